// WRMRDLL for our own C++ programs: the string, number and date routines and the
// error message box.
//
// Texts are 8-bit byte strings (the Windows ANSI code page for what the user
// typed, the DOS code page for message text). Every text result is cut to 255
// characters, the most a length-prefixed string holds, so these routines give
// exactly what the exported C forms (util/wrmrdll_exports.h) give to programs
// that bind to the library by name.
//
// Two date encodings appear here:
//   packed date-time  the 32-bit DOS directory format: high word the date (bits 15-9
//                     year - 1980, 8-5 month, 4-0 day), low word the time (bits
//                     15-11 hour, 10-5 minute, 4-0 seconds / 2);
//   short date text   "MM-DD-YY"; a two-digit year of 80 or more is 19YY, below 80
//                     it is 20YY.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "util/wrmrdll_api.h"

namespace wrmrdll {

// The longest text a routine returns; longer results are cut to it.
inline constexpr std::size_t kMaxTextLength = 255;

// A date and time as the message bases keep it: a four-digit year, month 1-12,
// day, hour, minute, second.
struct DateTimeRecord {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
};

// --- Characters and case -------------------------------------------------------

// "A" to "Z" become "a" to "z"; every other character is returned unchanged.
WRMRDLL_API char LOCASE(char ch);
// `s` with "a" to "z" upper-cased; 8-bit characters unchanged.
WRMRDLL_API std::string UPPER(const std::string& s);
// `s` with every character passed through LOCASE.
WRMRDLL_API std::string LOWER(const std::string& s);
// Each word starts with a capital and goes on in lower case. Every character that
// is not an ASCII letter starts a new word, so "o'neil" gives "O'Neil".
WRMRDLL_API std::string PROPER(const std::string& s);
// A printable 7-bit look-alike for a code page 437 control or extended character;
// 32 to 127 are returned unchanged.
WRMRDLL_API char CLEANCHAR(char ch);

// --- Padding, stripping, words -------------------------------------------------

// `s` cut to `n` characters, or extended on the right with `ch` to exactly `n`.
WRMRDLL_API std::string PADRIGHT(const std::string& s, char ch, std::uint16_t n);
// `n` - length copies of `ch` before `s` when `s` is shorter than `n`, otherwise
// the first `n` characters of `s`.
WRMRDLL_API std::string PADLEFT(const std::string& s, char ch, std::uint16_t n);
// `s` without its leading, trailing or both runs of `ch`.
WRMRDLL_API std::string STRIPLEAD(const std::string& s, char ch);
WRMRDLL_API std::string STRIPTRAIL(const std::string& s, char ch);
WRMRDLL_API std::string STRIPBOTH(const std::string& s, char ch);
// The first line of `s` wrapped at width `n`: `s` itself when it fits, else `s` cut
// after the last space at or before `n` (looking back at most 19 characters; with
// no space there, cut at n - 20, but never below one character; width 0 gives the
// empty text).
WRMRDLL_API std::string WWRAP(const std::string& s, std::uint8_t n);
// Words are runs of characters other than space, tab and semicolon.
WRMRDLL_API std::uint16_t WORDCOUNT(const std::string& s);
// The n-th word (from 1), with a ";" in front when a semicolon stands right before
// it ("abc;def" and "abc ;def" both give ";def" as word 2); empty when there are
// fewer words.
WRMRDLL_API std::string EXTRACTWORD(const std::string& s, std::uint16_t n);
// Appends a backslash when `s` is not empty and does not end in one (in place, or
// as a new text).
WRMRDLL_API void ADDBACKSLASH(std::string& s);
WRMRDLL_API std::string WITHBACKSLASH(const std::string& s);
// True when every character is "0" to "9"; true for the empty text.
WRMRDLL_API bool ISNUMERIC(const std::string& s);

// --- NUL-terminated character arrays -------------------------------------------

// The first `n` characters at `az`, cut before the first NUL among them; empty for
// a null pointer.
WRMRDLL_API std::string AZ2STR(const char* az, std::uint8_t n);
// Writes `s` NUL-terminated into at most `n` bytes of `destination`: all of `s` and
// a NUL when `s` is shorter than `n`, else its first n - 1 characters and a NUL.
// Writes nothing when `n` is 0.
WRMRDLL_API void STR2AZ(const std::string& s, std::uint8_t n, char* destination);

// --- Numbers -------------------------------------------------------------------

// Decimal with a comma between groups of three digits: -1234567 gives "-1,234,567".
WRMRDLL_API std::string COMMASTR(std::int32_t n);
// Plain decimal text, no leading spaces or zeros (two names for one routine).
WRMRDLL_API std::string LONG2STR(std::int32_t n);
WRMRDLL_API std::string INTTOSTR(std::int32_t n);
// The value of `s` without spaces at its ends, when it is a decimal integer with
// an optional sign that fits in 32 bits; otherwise 0.
WRMRDLL_API std::int32_t STR2LONG(const std::string& s);
// Eight "0"/"1" characters, most significant bit first.
WRMRDLL_API std::string BIN2STR(std::uint8_t n);
// `s` without spaces at its ends, padded on the left with "0" to 8 characters or
// cut to its first 8; each "1" at position i (1 to 8) adds 2 ^ (8 - i).
WRMRDLL_API std::uint8_t STR2BIN(const std::string& s);
// Upper-case hexadecimal of 8, 4 and 2 digits.
WRMRDLL_API std::string HEXLONG(std::uint32_t n);
WRMRDLL_API std::string HEXSTR(std::uint16_t n);
WRMRDLL_API std::string HEXBYTE(std::uint8_t n);

// --- Dates and times -----------------------------------------------------------

// A packed date-time as "MM-DD-YY" and as "HH:MM:SS".
WRMRDLL_API std::string DATESTR(std::uint32_t packed);
WRMRDLL_API std::string TIMESTR(std::uint32_t packed);
// The mask (its first 15 characters) with the first occurrence of each token, found
// without regard to case, overwritten by its value: DD day, MM month, YY year (four
// digits when the mask holds YYYY), HH hour (space-padded), II minute, SS second,
// NNN month name. "DD NNN YY" on 5 March 1994 gives "05 Mar 94".
WRMRDLL_API std::string FORMATTEDDATE(const DateTimeRecord& record, const std::string& mask);
// A packed date-time unpacked, then as FORMATTEDDATE.
WRMRDLL_API std::string FORMATTEDDOSDATE(std::uint32_t packed, const std::string& mask);
// A short date text "MM-DD-YY" at 00:00:00, as FORMATTEDDATE.
WRMRDLL_API std::string REFORMATDATE(const std::string& shortDate, const std::string& mask);
// A short date text "MM-DD-YY" as a packed date-time at 00:00:00.
WRMRDLL_API std::uint32_t LONGDATE(const std::string& shortDate);
// "Sunday" to "Saturday" for 0 to 6, else "?????"; the first three letters of it.
WRMRDLL_API std::string DOWSTR(std::uint16_t n);
WRMRDLL_API std::string DOWSHORTSTR(std::uint16_t n);
// "Jan" to "Dec" for 1 to 12, else "???".
WRMRDLL_API std::string MONTHSTR(std::uint16_t n);
// "HH:MM" to hour * 256 + minute, and back.
WRMRDLL_API std::uint16_t TIMESTR2WORD(const std::string& time);
WRMRDLL_API std::string WORD2TIMESTR(std::uint16_t n);
// "YYMMDD" to "MM-DD-YY", and "MM-DD-YY" to "YYMMDD".
WRMRDLL_API std::string MKDATETOSTR(const std::string& yymmdd);
WRMRDLL_API std::string STRTOMKDATE(const std::string& shortDate);
// Seconds since 1970-01-01 00:00:00, no time zone applied. A year below 1900
// counts from 1900 (94 is 1994). Meaningful from 1970 to 2099; 0 for a month
// outside 1 to 12.
WRMRDLL_API std::uint32_t UNIXTIME(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                                   std::uint16_t hour, std::uint16_t minute, std::uint16_t second);

// --- Error message box ---------------------------------------------------------

// Shows the library's text number `n` (a DOS error code, or one of 151-155) in a
// box with an OK button and the stop icon, captioned "Error #:" and `n` in three
// places. True when the box was confirmed or there is no text `n` (nothing is
// shown then). With `stop`, the program then ends with exit code `n`.
WRMRDLL_API bool SHOWERROR(platform::WindowHandle owner, std::uint16_t n, bool stop);

}  // namespace wrmrdll
