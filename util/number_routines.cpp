// Numbers to text and back: decimal, grouped, binary and hexadecimal.
#include <cstdint>
#include <string>

#include "util/wrmrdll.h"

namespace wrmrdll {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string Hex(std::uint32_t n, int digits) {
  std::string result(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    result[static_cast<std::size_t>(i)] = kHexDigits[n & 0xFU];
    n >>= 4;
  }
  return result;
}

// `s` without spaces at either end (no cut: the input of a parse may be longer
// than a result may be).
std::string TrimSpaces(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string LONG2STR(std::int32_t n) { return std::to_string(n); }

std::string INTTOSTR(std::int32_t n) { return std::to_string(n); }

std::string COMMASTR(std::int32_t n) {
  // Work on the magnitude in 64 bits, so that -2147483648 has one too.
  const std::int64_t value = n;
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string result = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return result;
}

std::int32_t STR2LONG(const std::string& s) {
  const std::string text = TrimSpaces(s);
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == text.size()) return 0;
  // The limit is one more for a negative number: -2147483648 is valid.
  const std::int64_t limit = negative ? INT64_C(2147483648) : INT64_C(2147483647);
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > limit) return 0;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::string BIN2STR(std::uint8_t n) {
  std::string result(8, '0');
  for (int bit = 0; bit < 8; ++bit) {
    if (((n >> bit) & 1U) != 0) result[static_cast<std::size_t>(7 - bit)] = '1';
  }
  return result;
}

std::uint8_t STR2BIN(const std::string& s) {
  std::string bits = TrimSpaces(s);
  bits = bits.size() < 8 ? std::string(8 - bits.size(), '0') + bits : bits.substr(0, 8);
  // Only a "1" sets its bit; any other character counts as a "0".
  unsigned value = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    if (bits[i] == '1') value |= 1U << (7 - i);
  }
  return static_cast<std::uint8_t>(value);
}

std::string HEXLONG(std::uint32_t n) { return Hex(n, 8); }

std::string HEXSTR(std::uint16_t n) { return Hex(n, 4); }

std::string HEXBYTE(std::uint8_t n) { return Hex(n, 2); }

}  // namespace wrmrdll
