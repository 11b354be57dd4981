/* Symbol visibility of WRMRWND, shared by its C++ and C headers.
 *
 * The library is built with hidden visibility, so that only the routines meant
 * for callers leave it; each of them is marked WRMRWND_API. */
#ifndef WRMRWND_API_H
#define WRMRWND_API_H

#if defined(_WIN32)
#if defined(WRMRWND_BUILDING)
#define WRMRWND_API __declspec(dllexport)
#else
#define WRMRWND_API __declspec(dllimport)
#endif
#else
#define WRMRWND_API __attribute__((visibility("default")))
#endif

#endif /* WRMRWND_API_H */
