// The text, date, address and file helpers the formats share.
#include <gtest/gtest.h>

#include "msgbase/common/address.h"
#include "msgbase/common/date_time.h"
#include "msgbase/common/file_helpers.h"
#include "msgbase/common/text_helpers.h"
#include "tests/support/test_support.h"

namespace {

using msgbase::DateTime;
using msgbase::MessageAddress;

TEST(TextHelpers, EdgeCases) {
  EXPECT_EQ(msgbase::PadLeft("7", '0', 3), "007");
  EXPECT_EQ(msgbase::PadLeft("1234", '0', 3), "123");
  EXPECT_EQ(msgbase::PadRight("", ' ', 20), std::string(20, ' '));
  EXPECT_EQ(msgbase::TextToNumber(" 12 "), 12);
  EXPECT_EQ(msgbase::TextToNumber("12a"), 0);
  EXPECT_EQ(msgbase::TextToNumber(""), 0);
  EXPECT_EQ(msgbase::TrimBoth("xxx", 'x'), "");
  EXPECT_EQ(msgbase::ExtractWord("INTL 2:280/1 2:280/2", 3), "2:280/2");
  EXPECT_EQ(msgbase::ExtractWord("INTL 2:280/1 2:280/2", 4), "");
  EXPECT_EQ(msgbase::ExtractWord("a;b", 2), ";b");
  EXPECT_EQ(msgbase::MonthName(0), "???");
  EXPECT_EQ(msgbase::MonthName(13), "???");
  std::uint8_t out[3] = {9, 9, 9};
  msgbase::TextToZeroText("abc", 3, out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), std::string("ab\0", 3));
  const std::uint8_t field[5] = {'a', 'b', 0, 'c', 'd'};
  EXPECT_EQ(msgbase::ZeroTextToText(field, 5), "ab");
  EXPECT_EQ(msgbase::ZeroTextToText(field, 2), "ab");
}

TEST(TextHelpers, FormatDateUpperCasesTheMask) {
  const DateTime date{1996, 3, 5, 9, 7, 0};
  EXPECT_EQ(msgbase::FormatDate("DD NNN YY  ", date), "05 Mar 96  ");
  EXPECT_EQ(msgbase::FormatDate("HH:II", date), " 9:07");
  EXPECT_EQ(msgbase::FormatDate("dd-mm-yyyy", date), "05-03-1996");
  EXPECT_EQ(msgbase::FormatDate("no tokens", date), "NO TOKENS");
}

TEST(DateTime, DosPackingUnixTimeAndDayNumbers) {
  const DateTime dt{1994, 3, 1, 12, 34, 56};
  EXPECT_EQ(msgbase::UnpackDosDateTime(msgbase::PackDosDateTime(dt)), dt);
  const std::uint32_t packed = msgbase::PackDosDateTime(dt);
  EXPECT_EQ(msgbase::DosDateText(packed), "03-01-94");
  EXPECT_EQ(msgbase::DosTimeText(packed), "12:34:56");
  EXPECT_EQ(msgbase::DosDateWord(packed), (14 << 9) | (3 << 5) | 1);
  EXPECT_EQ(msgbase::DateTimeToUnixTime({1970, 1, 1, 0, 0, 0}), 0u);
  EXPECT_EQ(msgbase::UnixTimeToDateTime(86399), (DateTime{1970, 1, 1, 23, 59, 59}));
  EXPECT_EQ(msgbase::DateTimeToUnixTime({1994, 3, 1, 12, 0, 0}), 762523200u);
  EXPECT_EQ(msgbase::DateToDayNumber(1970, 1, 1), 2440588);
  for (const std::int32_t day : {2440588, 2451545, 2451604 /* 2000-02-29 */, 2488069}) {
    int y = 0, m = 0, d = 0;
    msgbase::DayNumberToDate(day, y, m, d);
    EXPECT_EQ(msgbase::DateToDayNumber(y, m, d), day);
  }
  int y = 0, m = 0, d = 0;
  msgbase::DayNumberToDate(2451604, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000229);
}

TEST(Address, TextAndParsing) {
  EXPECT_EQ(msgbase::AddressToText({2, 280, 1, 0}), "2:280/1");
  EXPECT_EQ(msgbase::AddressToText({2, 280, 1, 5}), "2:280/1.5");
  const MessageAddress defaults{2, 280, 1, 0};
  struct Case {
    const char* text;
    MessageAddress expected;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{{"280/2", {2, 280, 2, 0}, true},
                                         {"5", {2, 280, 5, 0}, true},
                                         {".7", {2, 280, 1, 7}, true},
                                         {" 1:105/42.3 ", {1, 105, 42, 3}, true},
                                         {"2:x/1", {2, 0, 1, 0}, false},
                                         {"2:280/1.x", {2, 280, 1, 0}, true},
                                         {"2:280/1.", {2, 280, 1, 0}, true},
                                         {"1:105/42.3", {1, 105, 42, 3}, true},
                                         {"2:70000/1", {2, 4464, 1, 0}, true},
                                         {"2:280//1", {2, 280, 0, 0}, false},
                                         {"2:280/1.2.3", {2, 280, 1, 0}, true}}) {
    MessageAddress got;
    EXPECT_EQ(msgbase::ParseAddress(c.text, defaults, got), c.ok) << c.text;
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(FileHelpers, NamedBlocksAndExtending) {
  testsupport::TempDir dir;
  char buffer[4] = {};
  EXPECT_EQ(msgbase::ReadFileBlock(dir / "LastRead", buffer, 2, 0), msgbase::kFileMissing);
  EXPECT_FALSE(testsupport::PathExists(dir / "LastRead"));
  EXPECT_EQ(msgbase::WriteFileBlock(dir / "LastRead", "\x01\x02", 2, 6), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "LastRead"), std::string("\0\0\0\0\0\0\x01\x02", 8));
  EXPECT_EQ(msgbase::ReadFileBlock(dir / "lastread", buffer, 2, 6), 0);
  EXPECT_EQ(std::string(buffer, 2), "\x01\x02");
  EXPECT_EQ(msgbase::ReadFileBlock(dir / "LastRead", buffer, 4, 6), platform::kDosReadFault);

  testsupport::WriteFileBytes(dir / "big", std::string(100, 'x'));
  EXPECT_EQ(msgbase::ExtendFile(dir / "big", 20000), 0);
  const std::string big = testsupport::ReadFileBytes(dir / "big");
  EXPECT_EQ(big.size(), 20000u);
  EXPECT_EQ(big.substr(0, 100), std::string(100, 'x'));
  EXPECT_EQ(big.find_first_not_of('\0', 100), std::string::npos);
  EXPECT_EQ(msgbase::ExtendFile(dir / "big", 10), 0);  // never shrinks
  EXPECT_EQ(msgbase::GetFileSize(dir / "BIG"), 20000);
  EXPECT_EQ(msgbase::GetFileSize(dir / "none"), -1);
}

}  // namespace
