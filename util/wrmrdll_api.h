/* Symbol visibility of WRMRDLL, shared by its C++ and C headers.
 *
 * The library is built with hidden visibility, so that only the routines meant
 * for callers leave it; each of them is marked WRMRDLL_API. */
#ifndef WRMRDLL_API_H
#define WRMRDLL_API_H

#if defined(_WIN32)
#if defined(WRMRDLL_BUILDING)
#define WRMRDLL_API __declspec(dllexport)
#else
#define WRMRDLL_API __declspec(dllimport)
#endif
#else
#define WRMRDLL_API __attribute__((visibility("default")))
#endif

#endif /* WRMRDLL_API_H */
