// Numbers to text and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "util/wrmrdll.h"

namespace {

// The smallest value has no positive counterpart in 32 bits, so a routine that formats by negating
// first would overflow on it.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The sign does not count as a digit: -999 gets no comma, and -123456 has one after 123 and none
// after the minus.
TEST(Commastr, GroupsOfThreeFromTheRight) {
  struct Case {
    std::int32_t n;
    const char* out;
  };
  const Case cases[] = {
      {1234567, "1,234,567"}, {123, "123"},        {-123456, "-123,456"},       {0, "0"},
      {999, "999"},           {1000, "1,000"},     {100000, "100,000"},         {-1, "-1"},
      {-999, "-999"},         {-1000, "-1,000"},   {kMax, "2,147,483,647"},     {kMin, "-2,147,483,648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(wrmrdll::COMMASTR(c.n), c.out);
  }
}

// Both routines must give the same text over the whole 32-bit range.
TEST(Long2StrIntToStr, PlainDecimal) {
  struct Case {
    std::int32_t n;
    const char* out;
  };
  const Case cases[] = {{0, "0"}, {42, "42"}, {-42, "-42"}, {kMax, "2147483647"}, {kMin, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(wrmrdll::LONG2STR(c.n), c.out);
    EXPECT_EQ(wrmrdll::INTTOSTR(c.n), c.out);
  }
}

// After spaces are stripped from both ends, the whole text must be a decimal number with an
// optional sign. A value out of range gives 0 and is neither clamped nor wrapped. Since bad text
// also gives 0, the result alone does not tell it from a real zero.
TEST(Str2Long, DecimalOrZero) {
  struct Case {
    const char* name;
    std::string s;
    std::int32_t value;
  };
  const Case cases[] = {
      {"spaces around", " 42 ", 42},
      {"trailing letter", "4x", 0},
      {"empty", "", 0},
      {"only spaces", "   ", 0},
      {"negative", "-17", -17},
      {"plus sign", "+5", 5},
      {"sign alone", "-", 0},
      {"leading zeros", "007", 7},
      {"space inside", "4 2", 0},
      {"tab is not stripped", "\t42", 0},
      {"hexadecimal is not decimal", "$1F", 0},
      {"largest", "2147483647", kMax},
      {"one too large", "2147483648", 0},
      {"smallest", "-2147483648", kMin},
      {"one too small", "-2147483649", 0},
      {"far too large", "99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::STR2LONG(c.s), c.value);
  }
}

// The highest bit comes first and all eight are written, so 0x5A = 64 + 16 + 8 + 2 reads 01011010.
TEST(Binary, ToAndFromText) {
  struct Case {
    std::uint8_t n;
    const char* bits;
  };
  const Case cases[] = {
      {0, "00000000"}, {5, "00000101"}, {128, "10000000"}, {255, "11111111"}, {0x5A, "01011010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(wrmrdll::BIN2STR(c.n), c.bits);
    EXPECT_EQ(wrmrdll::STR2BIN(c.bits), c.n);
  }
}

// Spaces are stripped first, then the text is brought to eight digits, with zeros on the left or
// by cutting on the right. "100000001" keeps its first eight digits and gives 128, losing the
// final 1. In "1x1" the x still takes a place, so the result is 4 + 1 = 5.
TEST(Str2Bin, PadsCutsAndIgnoresOtherCharacters) {
  struct Case {
    const char* name;
    std::string s;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"short text padded on the left", "101", 5},
      {"spaces stripped", " 11 ", 3},
      {"nine ones cut to eight", "111111111", 255},
      {"only the first eight count", "100000001", 128},
      {"empty", "", 0},
      {"other characters count as 0", "1x1", 5},
      {"a 2 is not a 1", "2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::STR2BIN(c.s), c.value);
  }
}

// The width follows the size of the number, eight, four or two digits, with leading zeros kept.
TEST(Hex, FixedWidthUpperCase) {
  EXPECT_EQ(wrmrdll::HEXLONG(0xDEADBEEFU), "DEADBEEF");
  EXPECT_EQ(wrmrdll::HEXLONG(0), "00000000");
  EXPECT_EQ(wrmrdll::HEXLONG(0x1A), "0000001A");
  EXPECT_EQ(wrmrdll::HEXSTR(0xABC), "0ABC");
  EXPECT_EQ(wrmrdll::HEXSTR(0xFFFF), "FFFF");
  EXPECT_EQ(wrmrdll::HEXBYTE(0x0F), "0F");
  EXPECT_EQ(wrmrdll::HEXBYTE(0xFF), "FF");
  EXPECT_EQ(wrmrdll::HEXBYTE(0), "00");
}

}  // namespace
