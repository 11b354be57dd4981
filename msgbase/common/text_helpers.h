// Text and date helpers of the message bases. Where a helper does exactly what a
// routine of the string library does, it is that routine; the helpers differ only
// where the stored files need it (FormatDate upper-cases its mask, texts in and
// out of NUL-terminated fields have no 255-character limit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "msgbase/common/date_time.h"
#include "util/wrmrdll.h"

namespace msgbase {

inline char LowerChar(char c) { return wrmrdll::LOCASE(c); }
inline void AddBackslash(std::string& text) { wrmrdll::ADDBACKSLASH(text); }
inline std::string WithBackslash(const std::string& text) { return wrmrdll::WITHBACKSLASH(text); }
// The decimal value of the text without spaces at its ends; 0 when it is none.
inline std::int32_t TextToNumber(const std::string& text) { return wrmrdll::STR2LONG(text); }
inline std::string NumberToText(std::int32_t n) { return wrmrdll::LONG2STR(n); }
inline std::string PadLeft(const std::string& text, char fill, std::uint16_t n) {
  return wrmrdll::PADLEFT(text, fill, n);
}
inline std::string PadRight(const std::string& text, char fill, std::uint16_t n) {
  return wrmrdll::PADRIGHT(text, fill, n);
}
inline std::string UpperText(const std::string& text) { return wrmrdll::UPPER(text); }
inline std::string TrimLeading(const std::string& text, char c) { return wrmrdll::STRIPLEAD(text, c); }
inline std::string TrimTrailing(const std::string& text, char c) { return wrmrdll::STRIPTRAIL(text, c); }
inline std::string TrimBoth(const std::string& text, char c) { return wrmrdll::STRIPBOTH(text, c); }
// Words are runs of characters other than space, tab and ";"; see EXTRACTWORD.
inline std::string ExtractWord(const std::string& text, std::uint16_t n) { return wrmrdll::EXTRACTWORD(text, n); }
inline std::string MonthName(int month) { return wrmrdll::MONTHSTR(static_cast<std::uint16_t>(month)); }
// "MM-DD-YY" and "HH:MM:SS" of a DOS packed date and time.
inline std::string DosDateText(std::uint32_t packed) { return wrmrdll::DATESTR(packed); }
inline std::string DosTimeText(std::uint32_t packed) { return wrmrdll::TIMESTR(packed); }

// The mask cut to 15 characters and upper-cased, with its first DD, YY (YYYY),
// MM, HH, SS, II and NNN overwritten by the date's values.
std::string FormatDate(const std::string& mask, const DateTime& date);

// The n bytes at `bytes` as a text, cut before the first NUL.
std::string ZeroTextToText(const std::uint8_t* bytes, std::size_t n);
// A NUL-terminated copy in n bytes: all of a text shorter than n and a NUL,
// otherwise its first n - 1 characters and a NUL.
void TextToZeroText(const std::string& text, std::size_t n, std::uint8_t* destination);

}  // namespace msgbase
