/* A caller written in C: it proves that the exported header is plain C and that
 * the Pascal-string calling shape works from C. */
#include "tests/util/c_caller.h"

#include "util/wrmrdll_exports.h"

void CCallerPadRight(unsigned char* result) {
  const unsigned char ab[3] = {2, 'a', 'b'};
  PADRIGHT(result, ab, '.', 4);
}

void CCallerFormattedDate(unsigned char* result) {
  const WrmrDateTimeRecord record = {1994, 3, 5, 9, 7, 3};
  const unsigned char mask[10] = {9, 'D', 'D', ' ', 'N', 'N', 'N', ' ', 'Y', 'Y'};
  FORMATTEDDATE(result, &record, mask);
}

uint32_t CCallerUnixTime(void) { return UNIXTIME(1994, 3, 1, 12, 0, 0); }
