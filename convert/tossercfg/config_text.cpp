/*
 * Trims, compares, splits and checks text byte by byte, without the C library's locale. Letter
 * case is folded for A to Z only, so bytes above 127 match only themselves, whatever the character
 * set. The functions keep no state and return new strings, not views into their argument.
 */
#include "convert/tossercfg/config_text.h"

namespace tossercfg {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

namespace {
// Wider than IsBlank: trimming also removes line ends and form feeds, while splitting separates at
// spaces and tabs only.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
}  // namespace

std::string TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsWhite(text[start])) ++start;
  return std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhite(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool WildcardMatchNoCase(std::string_view text, std::string_view pattern) {
  // The classic greedy match that remembers only the last '*': each character
  // of the text is revisited at most once per '*', so it stays linear-ish.
  std::size_t t = 0, p = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(text[t]))) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching resumes after it. With
      // "abcbd" and "a*bd", the 'b' at index 1 matches but 'c' does not match 'd'; the star grows
      // to "bc", and then "bd" fits.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up here, so the pattern matches only if nothing but stars was left of it.
  return p == pattern.size();
}

std::vector<std::string> SplitBlank(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // The test fails when the text ends in blanks, which would otherwise add an empty token.
    if (i > start) tokens.emplace_back(text.substr(start, i - start));
  }
  return tokens;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) return true;
  }
  return false;
}

std::string Shortened(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // The mark comes on top of the limit: with a limit of 40 the result has up to 44 characters.
  return std::string(text.substr(0, limit)) + " ...";
}

}  // namespace tossercfg
