/* WRMRWND as programs bind to it: the three routines exported by name with C
 * linkage.
 *
 * Texts cross as length-prefixed strings: one length byte, then up to 255 bytes
 * of text (UTF-8; the programs pass plain ASCII). A null text reads as the empty
 * text.
 *
 * Programs built for Windows bind by ordinal; wrmrwnd_export_ordinals holds the
 * name of each ordinal, the source of the module definition file of such a
 * build. */
#ifndef WRMRWND_EXPORTS_H
#define WRMRWND_EXPORTS_H

#include <stdint.h>

#include "waitwnd/wrmrwnd_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WrmrwndExportOrdinal {
  uint16_t ordinal;
  const char* name;
} WrmrwndExportOrdinal;

#define WRMRWND_EXPORT_COUNT 3
WRMRWND_API extern const WrmrwndExportOrdinal wrmrwnd_export_ordinals[WRMRWND_EXPORT_COUNT];

/* 1: shows the wait window with string `stringNumber` of the library's table as
 * its only line; a number not in the table shows nothing. */
WRMRWND_API void MAKETMPWINDOW(uint16_t stringNumber);
/* 2: removes the current wait window (nothing when there is none). */
WRMRWND_API void TMPGEDAAN(void);
/* 3: shows the wait window with the two given lines. */
WRMRWND_API void MAKESTRWINDOW(const unsigned char* firstLine, const unsigned char* secondLine);

#ifdef __cplusplus
}
#endif

#endif /* WRMRWND_EXPORTS_H */
