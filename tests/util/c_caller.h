/* Calls into WRMRDLL from a C translation unit (c_caller.c). */
#ifndef TESTS_UTIL_C_CALLER_H
#define TESTS_UTIL_C_CALLER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void CCallerPadRight(unsigned char* result);
void CCallerFormattedDate(unsigned char* result);
uint32_t CCallerUnixTime(void);

#ifdef __cplusplus
}
#endif

#endif
