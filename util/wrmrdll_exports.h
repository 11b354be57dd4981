/* WRMRDLL as programs bind to it: every routine exported by name with C linkage.
 *
 * Texts cross as length-prefixed strings: one length byte, then up to 255 bytes
 * of text. A routine that returns text writes it into `result`, a buffer of 256
 * bytes that the caller provides; the result is cut to 255 characters. `result`
 * may be the same buffer as a text argument. A null text argument reads as the
 * empty text; a null `result` receives nothing.
 *
 * Programs built for Windows bind by ordinal; wrmrdll_export_ordinals holds the
 * name of each ordinal (26 is not used), the source of the module definition
 * file of such a build. */
#ifndef WRMRDLL_EXPORTS_H
#define WRMRDLL_EXPORTS_H

#include <stdbool.h>
#include <stdint.h>

#include "util/wrmrdll_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* year (four digits), month, day, hour, minute, second: 12 bytes. */
typedef struct WrmrDateTimeRecord {
  uint16_t year;
  uint16_t month;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
} WrmrDateTimeRecord;

typedef struct WrmrExportOrdinal {
  uint16_t ordinal;
  const char* name;
} WrmrExportOrdinal;

#define WRMRDLL_EXPORT_COUNT 42
WRMRDLL_API extern const WrmrExportOrdinal wrmrdll_export_ordinals[WRMRDLL_EXPORT_COUNT];

/* Ordinals 1-12 */
WRMRDLL_API char LOCASE(char ch);
WRMRDLL_API void PADRIGHT(unsigned char* result, const unsigned char* s, char ch, uint16_t n);
WRMRDLL_API void PADLEFT(unsigned char* result, const unsigned char* s, char ch, uint16_t n);
WRMRDLL_API void STRIPLEAD(unsigned char* result, const unsigned char* s, char ch);
WRMRDLL_API void STRIPTRAIL(unsigned char* result, const unsigned char* s, char ch);
WRMRDLL_API void STRIPBOTH(unsigned char* result, const unsigned char* s, char ch);
WRMRDLL_API void UPPER(unsigned char* result, const unsigned char* s);
WRMRDLL_API void LOWER(unsigned char* result, const unsigned char* s);
WRMRDLL_API void PROPER(unsigned char* result, const unsigned char* s);
WRMRDLL_API void WWRAP(unsigned char* result, const unsigned char* s, uint8_t n);
WRMRDLL_API void EXTRACTWORD(unsigned char* result, const unsigned char* s, uint16_t n);
WRMRDLL_API uint16_t WORDCOUNT(const unsigned char* s);

/* Ordinals 13-25 */
WRMRDLL_API void COMMASTR(unsigned char* result, int32_t n);
WRMRDLL_API void LONG2STR(unsigned char* result, int32_t n);
WRMRDLL_API void BIN2STR(unsigned char* result, uint8_t n);
WRMRDLL_API uint8_t STR2BIN(const unsigned char* s);
WRMRDLL_API int32_t STR2LONG(const unsigned char* s);
WRMRDLL_API void HEXLONG(unsigned char* result, uint32_t n);
WRMRDLL_API void HEXSTR(unsigned char* result, uint16_t n);
WRMRDLL_API void HEXBYTE(unsigned char* result, uint8_t n);
WRMRDLL_API void DATESTR(unsigned char* result, uint32_t packed);
WRMRDLL_API void TIMESTR(unsigned char* result, uint32_t packed);
/* Changes `s` in place; its buffer must hold 256 bytes. */
WRMRDLL_API void ADDBACKSLASH(unsigned char* s);
WRMRDLL_API void WITHBACKSLASH(unsigned char* result, const unsigned char* s);
WRMRDLL_API void FORMATTEDDATE(unsigned char* result, const WrmrDateTimeRecord* record,
                               const unsigned char* mask);

/* Ordinals 27-43 */
WRMRDLL_API void FORMATTEDDOSDATE(unsigned char* result, uint32_t packed, const unsigned char* mask);
WRMRDLL_API void DOWSTR(unsigned char* result, uint16_t n);
WRMRDLL_API void DOWSHORTSTR(unsigned char* result, uint16_t n);
WRMRDLL_API void REFORMATDATE(unsigned char* result, const unsigned char* shortDate,
                              const unsigned char* mask);
WRMRDLL_API uint32_t LONGDATE(const unsigned char* shortDate);
WRMRDLL_API uint16_t TIMESTR2WORD(const unsigned char* time);
WRMRDLL_API void WORD2TIMESTR(unsigned char* result, uint16_t n);
WRMRDLL_API void MONTHSTR(unsigned char* result, uint16_t n);
WRMRDLL_API void AZ2STR(unsigned char* result, const char* az, uint8_t n);
WRMRDLL_API void STR2AZ(const unsigned char* s, uint8_t n, char* destination);
WRMRDLL_API void MKDATETOSTR(unsigned char* result, const unsigned char* yymmdd);
WRMRDLL_API void STRTOMKDATE(unsigned char* result, const unsigned char* shortDate);
WRMRDLL_API char CLEANCHAR(char ch);
WRMRDLL_API bool ISNUMERIC(const unsigned char* s);
WRMRDLL_API void INTTOSTR(unsigned char* result, int32_t n);
WRMRDLL_API uint32_t UNIXTIME(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                              uint16_t second);
/* `owner` is a window of the toolkit, or null. */
WRMRDLL_API bool SHOWERROR(void* owner, uint16_t n, bool stop);

#ifdef __cplusplus
}
#endif

#endif /* WRMRDLL_EXPORTS_H */
