// Case, padding, stripping, words, backslashes and NUL-terminated arrays.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "util/text_limit.h"
#include "util/wrmrdll.h"

namespace wrmrdll {
namespace {

using internal::Limit;

bool IsUpperAscii(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsLowerAscii(char ch) { return ch >= 'a' && ch <= 'z'; }

char UpCase(char ch) { return IsLowerAscii(ch) ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Words are separated by runs of these; a semicolon separates like a space, so
// that list rows such as "12;Netmail" split into their fields.
bool IsWordDelimiter(char ch) { return ch == ' ' || ch == '\t' || ch == ';'; }

}  // namespace

char LOCASE(char ch) { return IsUpperAscii(ch) ? static_cast<char>(ch - 'A' + 'a') : ch; }

std::string UPPER(const std::string& s) {
  std::string result = Limit(s);
  std::transform(result.begin(), result.end(), result.begin(), UpCase);
  return result;
}

std::string LOWER(const std::string& s) {
  std::string result = Limit(s);
  std::transform(result.begin(), result.end(), result.begin(), LOCASE);
  return result;
}

std::string PROPER(const std::string& s) {
  std::string result = Limit(s);
  // Only ASCII letters belong to a word: anything else (digits, punctuation and
  // 8-bit characters alike) ends it, so the next letter is capitalised.
  bool wordStart = true;
  for (char& ch : result) {
    if (!IsUpperAscii(ch) && !IsLowerAscii(ch)) {
      wordStart = true;
    } else if (wordStart) {
      ch = UpCase(ch);
      wordStart = false;
    } else {
      ch = LOCASE(ch);
    }
  }
  return result;
}

std::string PADRIGHT(const std::string& s, char ch, std::uint16_t n) {
  const std::size_t width = std::min<std::size_t>(n, kMaxTextLength);
  std::string result = s.substr(0, width);
  result.resize(width, ch);
  return result;
}

std::string PADLEFT(const std::string& s, char ch, std::uint16_t n) {
  if (s.size() >= n) return Limit(s.substr(0, n));
  // The padding comes first, so a width beyond 255 leaves only padding.
  return Limit(std::string(n - s.size(), ch) + s);
}

std::string STRIPLEAD(const std::string& s, char ch) {
  const std::size_t first = s.find_first_not_of(ch);
  return first == std::string::npos ? std::string() : Limit(s.substr(first));
}

std::string STRIPTRAIL(const std::string& s, char ch) {
  const std::size_t last = s.find_last_not_of(ch);
  return last == std::string::npos ? std::string() : Limit(s.substr(0, last + 1));
}

std::string STRIPBOTH(const std::string& s, char ch) { return STRIPTRAIL(STRIPLEAD(s, ch), ch); }

std::string WWRAP(const std::string& s, std::uint8_t n) {
  if (s.size() <= n) return s;
  // Positions count from 1: look left from n for a space, but no further back than
  // n - 20 and never below position 1. The space found stays on the line.
  const int width = n;
  int position = width;
  while (position >= 2 && position > width - 20 && s[position - 1] != ' ') --position;
  return s.substr(0, static_cast<std::size_t>(position));
}

std::uint16_t WORDCOUNT(const std::string& s) {
  std::uint16_t count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsWordDelimiter(s[i])) ++i;
    if (i == s.size()) break;
    if (count < UINT16_MAX) ++count;
    while (i < s.size() && !IsWordDelimiter(s[i])) ++i;
  }
  return count;
}

std::string EXTRACTWORD(const std::string& s, std::uint16_t n) {
  std::uint16_t count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsWordDelimiter(s[i])) ++i;
    if (i == s.size()) break;
    const std::size_t start = i;
    while (i < s.size() && !IsWordDelimiter(s[i])) ++i;
    if (++count == n) {
      // A semicolon right before the word travels with it: callers use it to
      // tell a field that followed a ";" from one that followed a space.
      const bool afterSemicolon = start > 0 && s[start - 1] == ';';
      return Limit((afterSemicolon ? ";" : "") + s.substr(start, i - start));
    }
  }
  return {};
}

void ADDBACKSLASH(std::string& s) {
  if (!s.empty() && s.back() != '\\') s.push_back('\\');
  s = Limit(std::move(s));
}

std::string WITHBACKSLASH(const std::string& s) {
  std::string result = s;
  ADDBACKSLASH(result);
  return result;
}

bool ISNUMERIC(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string AZ2STR(const char* az, std::uint8_t n) {
  if (az == nullptr) return {};
  return std::string(az, strnlen(az, n));
}

void STR2AZ(const std::string& s, std::uint8_t n, char* destination) {
  if (destination == nullptr || n == 0) return;
  const std::size_t count = std::min<std::size_t>(s.size(), n - 1U);
  std::memcpy(destination, s.data(), count);
  destination[count] = '\0';
}

}  // namespace wrmrdll
