// The exported C forms of WRMRDLL: length-prefixed strings in, the C++ routines of
// util/wrmrdll.h in the middle, a length-prefixed result written into the
// caller's 256-byte buffer.
//
// Each adapter reads all of its text arguments before it writes the result, so a
// caller may pass one buffer as both (UPPER(s, s)).
#include "util/wrmrdll_exports.h"

#include <algorithm>
#include <string>

#include "util/wrmrdll.h"

// Name of each ordinal. Programs built for Windows bind by ordinal, so these
// numbers never change; 26 has been left out.
extern "C" const WrmrExportOrdinal wrmrdll_export_ordinals[WRMRDLL_EXPORT_COUNT] = {
    {1, "LOCASE"},        {2, "PADRIGHT"},      {3, "PADLEFT"},       {4, "STRIPLEAD"},
    {5, "STRIPTRAIL"},    {6, "STRIPBOTH"},     {7, "UPPER"},         {8, "LOWER"},
    {9, "PROPER"},        {10, "WWRAP"},        {11, "EXTRACTWORD"},  {12, "WORDCOUNT"},
    {13, "COMMASTR"},     {14, "LONG2STR"},     {15, "BIN2STR"},      {16, "STR2BIN"},
    {17, "STR2LONG"},     {18, "HEXLONG"},      {19, "HEXSTR"},       {20, "HEXBYTE"},
    {21, "DATESTR"},      {22, "TIMESTR"},      {23, "ADDBACKSLASH"}, {24, "WITHBACKSLASH"},
    {25, "FORMATTEDDATE"}, {27, "FORMATTEDDOSDATE"}, {28, "DOWSTR"},  {29, "DOWSHORTSTR"},
    {30, "REFORMATDATE"}, {31, "LONGDATE"},     {32, "TIMESTR2WORD"}, {33, "WORD2TIMESTR"},
    {34, "MONTHSTR"},     {35, "AZ2STR"},       {36, "STR2AZ"},       {37, "MKDATETOSTR"},
    {38, "STRTOMKDATE"},  {39, "CLEANCHAR"},    {40, "ISNUMERIC"},    {41, "INTTOSTR"},
    {42, "UNIXTIME"},     {43, "SHOWERROR"},
};

namespace {

// Byte 0 holds the length and the text follows, so {3, 'a', 'b', 'c'} gives "abc". The length
// alone decides the end, and a zero byte inside the text is kept. A null pointer reads as an empty
// text.
std::string FromPascal(const unsigned char* s) {
  if (s == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Writes the length byte and then the characters, with no terminator; buffer bytes after the text
// keep their old contents. Text beyond kMaxTextLength is cut, as the length has to fit in one
// byte. With a null `result` nothing is written.
void ToPascal(const std::string& text, unsigned char* result) {
  if (result == nullptr) return;
  const std::size_t length = std::min(text.size(), wrmrdll::kMaxTextLength);
  result[0] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, result + 1);
}

// The fields are matched by position and all have the same type, so a changed order in either
// record would still compile but mix up the values.
wrmrdll::DateTimeRecord FromC(const WrmrDateTimeRecord* record) {
  if (record == nullptr) return {};
  return {record->year, record->month, record->day, record->hour, record->minute, record->second};
}

// Six fields of two bytes make 12 with no padding. Callers fill this memory themselves, so an
// added or widened field has to stop the build.
static_assert(sizeof(WrmrDateTimeRecord) == 12, "six 16-bit fields, as callers lay them out");

}  // namespace

extern "C" {

// The wrmrdll:: prefix matters in all these adapters, since the exported functions bear the same
// names. Without it LOCASE would call itself.
char LOCASE(char ch) { return wrmrdll::LOCASE(ch); }

void PADRIGHT(unsigned char* result, const unsigned char* s, char ch, uint16_t n) {
  ToPascal(wrmrdll::PADRIGHT(FromPascal(s), ch, n), result);
}

void PADLEFT(unsigned char* result, const unsigned char* s, char ch, uint16_t n) {
  ToPascal(wrmrdll::PADLEFT(FromPascal(s), ch, n), result);
}

void STRIPLEAD(unsigned char* result, const unsigned char* s, char ch) {
  ToPascal(wrmrdll::STRIPLEAD(FromPascal(s), ch), result);
}

void STRIPTRAIL(unsigned char* result, const unsigned char* s, char ch) {
  ToPascal(wrmrdll::STRIPTRAIL(FromPascal(s), ch), result);
}

void STRIPBOTH(unsigned char* result, const unsigned char* s, char ch) {
  ToPascal(wrmrdll::STRIPBOTH(FromPascal(s), ch), result);
}

void UPPER(unsigned char* result, const unsigned char* s) { ToPascal(wrmrdll::UPPER(FromPascal(s)), result); }

void LOWER(unsigned char* result, const unsigned char* s) { ToPascal(wrmrdll::LOWER(FromPascal(s)), result); }

void PROPER(unsigned char* result, const unsigned char* s) {
  ToPascal(wrmrdll::PROPER(FromPascal(s)), result);
}

void WWRAP(unsigned char* result, const unsigned char* s, uint8_t n) {
  ToPascal(wrmrdll::WWRAP(FromPascal(s), n), result);
}

void EXTRACTWORD(unsigned char* result, const unsigned char* s, uint16_t n) {
  ToPascal(wrmrdll::EXTRACTWORD(FromPascal(s), n), result);
}

uint16_t WORDCOUNT(const unsigned char* s) { return wrmrdll::WORDCOUNT(FromPascal(s)); }

// 1234567 becomes "1,234,567", stored as the length byte 9 and nine characters.
void COMMASTR(unsigned char* result, int32_t n) { ToPascal(wrmrdll::COMMASTR(n), result); }

void LONG2STR(unsigned char* result, int32_t n) { ToPascal(wrmrdll::LONG2STR(n), result); }

void BIN2STR(unsigned char* result, uint8_t n) { ToPascal(wrmrdll::BIN2STR(n), result); }

uint8_t STR2BIN(const unsigned char* s) { return wrmrdll::STR2BIN(FromPascal(s)); }

// Answers 0 for a text that is no number or does not fit 32 bits, and so for a null pointer too; a
// caller cannot tell these from a real "0".
int32_t STR2LONG(const unsigned char* s) { return wrmrdll::STR2LONG(FromPascal(s)); }

void HEXLONG(unsigned char* result, uint32_t n) { ToPascal(wrmrdll::HEXLONG(n), result); }

void HEXSTR(unsigned char* result, uint16_t n) { ToPascal(wrmrdll::HEXSTR(n), result); }

void HEXBYTE(unsigned char* result, uint8_t n) { ToPascal(wrmrdll::HEXBYTE(n), result); }

// The date is in the upper 16 bits: 0x20650000 holds year 16 from 1980, month 3 and day 5, and
// gives "03-05-96".
void DATESTR(unsigned char* result, uint32_t packed) { ToPascal(wrmrdll::DATESTR(packed), result); }

void TIMESTR(unsigned char* result, uint32_t packed) { ToPascal(wrmrdll::TIMESTR(packed), result); }

// Changes the caller's buffer in place, so `s` needs room for a longer text than it holds now. The
// C++ routine works on a std::string, hence the copy out and back.
void ADDBACKSLASH(unsigned char* s) {
  if (s == nullptr) return;
  std::string text = FromPascal(s);
  wrmrdll::ADDBACKSLASH(text);
  ToPascal(text, s);
}

void WITHBACKSLASH(unsigned char* result, const unsigned char* s) {
  ToPascal(wrmrdll::WITHBACKSLASH(FromPascal(s)), result);
}

// With 5 March 1996 the mask "DD-NNN-YYYY" gives "05-Mar-1996". Only the first 15 characters of a
// mask are used.
void FORMATTEDDATE(unsigned char* result, const WrmrDateTimeRecord* record, const unsigned char* mask) {
  ToPascal(wrmrdll::FORMATTEDDATE(FromC(record), FromPascal(mask)), result);
}

void FORMATTEDDOSDATE(unsigned char* result, uint32_t packed, const unsigned char* mask) {
  ToPascal(wrmrdll::FORMATTEDDOSDATE(packed, FromPascal(mask)), result);
}

// Days count from 0 for Sunday, while MONTHSTR counts from 1 for January; numbers out of range
// give question marks.
void DOWSTR(unsigned char* result, uint16_t n) { ToPascal(wrmrdll::DOWSTR(n), result); }

void DOWSHORTSTR(unsigned char* result, uint16_t n) { ToPascal(wrmrdll::DOWSHORTSTR(n), result); }

void REFORMATDATE(unsigned char* result, const unsigned char* shortDate, const unsigned char* mask) {
  ToPascal(wrmrdll::REFORMATDATE(FromPascal(shortDate), FromPascal(mask)), result);
}

// The reverse of DATESTR, with the time half left at zero: "03-05-96" gives 0x20650000.
uint32_t LONGDATE(const unsigned char* shortDate) { return wrmrdll::LONGDATE(FromPascal(shortDate)); }

// Hours go in the high byte and minutes in the low one: "13:45" is 13 * 256 + 45 = 3373, which
// WORD2TIMESTR turns back.
uint16_t TIMESTR2WORD(const unsigned char* time) { return wrmrdll::TIMESTR2WORD(FromPascal(time)); }

void WORD2TIMESTR(unsigned char* result, uint16_t n) { ToPascal(wrmrdll::WORD2TIMESTR(n), result); }

void MONTHSTR(unsigned char* result, uint16_t n) { ToPascal(wrmrdll::MONTHSTR(n), result); }

void AZ2STR(unsigned char* result, const char* az, uint8_t n) { ToPascal(wrmrdll::AZ2STR(az, n), result); }

// `destination` is filled by the C++ routine itself and not by ToPascal, so it gets no length byte
// from here.
void STR2AZ(const unsigned char* s, uint8_t n, char* destination) {
  wrmrdll::STR2AZ(FromPascal(s), n, destination);
}

// Moves characters by position without checking them: "960305" becomes "03-05-96". STRTOMKDATE
// does the opposite.
void MKDATETOSTR(unsigned char* result, const unsigned char* yymmdd) {
  ToPascal(wrmrdll::MKDATETOSTR(FromPascal(yymmdd)), result);
}

void STRTOMKDATE(unsigned char* result, const unsigned char* shortDate) {
  ToPascal(wrmrdll::STRTOMKDATE(FromPascal(shortDate)), result);
}

char CLEANCHAR(char ch) { return wrmrdll::CLEANCHAR(ch); }

bool ISNUMERIC(const unsigned char* s) { return wrmrdll::ISNUMERIC(FromPascal(s)); }

void INTTOSTR(unsigned char* result, int32_t n) { ToPascal(wrmrdll::INTTOSTR(n), result); }

// 2 January 1970 at midnight gives 86400. A month outside 1 to 12 gives 0, the same value as the
// first moment of 1970.
uint32_t UNIXTIME(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                  uint16_t second) {
  return wrmrdll::UNIXTIME(year, month, day, hour, minute, second);
}

// With `stop` set the program is ended with `n` as its exit code, so the answer matters only
// without it. A number that has no text shows no box and answers true.
bool SHOWERROR(void* owner, uint16_t n, bool stop) { return wrmrdll::SHOWERROR(owner, n, stop); }

}  // extern "C"
