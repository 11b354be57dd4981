// The text, date, address and file helpers the formats share.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "msgbase/common/address.h"
#include "msgbase/common/date_time.h"
#include "msgbase/common/file_helpers.h"
#include "msgbase/common/file_window.h"
#include "msgbase/common/text_helpers.h"
#include "platform/file.h"
#include "platform/syscalls.h"
#include "tests/support/test_support.h"

namespace {

using msgbase::DateTime;
using msgbase::MessageAddress;

TEST(TextHelpers, EdgeCases) {
  // Padding also cuts: the result has exactly the asked length, and a text that is too long keeps
  // its first characters, so "1234" at 3 becomes "123" and not "234".
  EXPECT_EQ(msgbase::PadLeft("7", '0', 3), "007");
  EXPECT_EQ(msgbase::PadLeft("1234", '0', 3), "123");
  EXPECT_EQ(msgbase::PadRight("", ' ', 20), std::string(20, ' '));
  // Blanks around a number are accepted, but one foreign character makes the whole text 0: "12a"
  // does not read as 12. A caller cannot tell a bad text from a real 0 by the result.
  EXPECT_EQ(msgbase::TextToNumber(" 12 "), 12);
  EXPECT_EQ(msgbase::TextToNumber("12a"), 0);
  EXPECT_EQ(msgbase::TextToNumber(""), 0);
  EXPECT_EQ(msgbase::TrimBoth("xxx", 'x'), "");
  // Words count from 1, and asking past the last one gives an empty text.
  EXPECT_EQ(msgbase::ExtractWord("INTL 2:280/1 2:280/2", 3), "2:280/2");
  EXPECT_EQ(msgbase::ExtractWord("INTL 2:280/1 2:280/2", 4), "");
  // The semicolon ends the word "a" but is not dropped as a blank is: it stays at the front of the
  // next word.
  EXPECT_EQ(msgbase::ExtractWord("a;b", 2), ";b");
  EXPECT_EQ(msgbase::MonthName(0), "???");
  EXPECT_EQ(msgbase::MonthName(13), "???");
  // Filled with nines so that the closing zero must have been written by the call. The size counts
  // that zero, so a field of 3 holds two characters and "abc" loses its "c".
  std::uint8_t out[3] = {9, 9, 9};
  msgbase::TextToZeroText("abc", 3, out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), std::string("ab\0", 3));
  const std::uint8_t field[5] = {'a', 'b', 0, 'c', 'd'};
  // Reading stops at the first zero byte, so the "cd" behind it is not seen. With size 2 there is
  // no zero within the field, and the size alone ends the text.
  EXPECT_EQ(msgbase::ZeroTextToText(field, 5), "ab");
  EXPECT_EQ(msgbase::ZeroTextToText(field, 2), "ab");
}

TEST(TextHelpers, FormatDateUpperCasesTheMask) {
  const DateTime date{1996, 3, 5, 9, 7, 0};
  EXPECT_EQ(msgbase::FormatDate("DD NNN YY  ", date), "05 Mar 96  ");
  // The hour is padded with a blank and the minutes, token II, with a zero: 9 and 7 give " 9:07".
  EXPECT_EQ(msgbase::FormatDate("HH:II", date), " 9:07");
  EXPECT_EQ(msgbase::FormatDate("dd-mm-yyyy", date), "05-03-1996");
  // Letters that are no token are upper-cased along with the mask, so fixed words in a mask do not
  // keep their case. The month name "Mar" above keeps its small letters.
  EXPECT_EQ(msgbase::FormatDate("no tokens", date), "NO TOKENS");
}

// The one decision of what a real date is, as every format and caller uses it.
TEST(DateTime, ValidDatesAndTimes) {
  // Date and time are expected separately, because each half is judged without regard to the
  // other: hour 24 leaves the date valid, and February 30 leaves the time valid.
  struct Case {
    const char* name;
    DateTime when;
    bool date, time;
  };
  const std::vector<Case> cases = {
      {"ordinary", {1994, 3, 1, 12, 34, 56}, true, true},
      {"first day of the window", {1980, 1, 1, 0, 0, 0}, true, true},
      {"last second of the window", {2079, 12, 31, 23, 59, 59}, true, true},
      {"before the window", {1979, 12, 31, 12, 0, 0}, false, true},
      {"after the window", {2080, 1, 1, 12, 0, 0}, false, true},
      {"leap day of a leap year", {2024, 2, 29, 12, 0, 0}, true, true},
      {"leap day of 2000 (divisible by 400)", {2000, 2, 29, 12, 0, 0}, true, true},
      {"no leap day in 2023", {2023, 2, 29, 12, 0, 0}, false, true},
      {"no leap day in 2100", {2100, 2, 29, 12, 0, 0}, false, true},
      {"February 30", {1996, 2, 30, 12, 0, 0}, false, true},
      {"April 31", {1994, 4, 31, 12, 0, 0}, false, true},
      {"December 31", {1994, 12, 31, 12, 0, 0}, true, true},
      {"day 0", {1994, 3, 0, 12, 0, 0}, false, true},
      {"month 0", {1994, 0, 1, 12, 0, 0}, false, true},
      {"month 13", {1994, 13, 1, 12, 0, 0}, false, true},
      {"hour 24", {1994, 3, 1, 24, 0, 0}, true, false},
      {"minute 60", {1994, 3, 1, 23, 60, 0}, true, false},
      {"second 60", {1994, 3, 1, 23, 59, 60}, true, false},
      {"the *.MSG stand-in 19:76", {1989, 9, 6, 19, 76, 0}, true, false},
      {"a field that held no number", {1994, msgbase::kNotANumber, 1, 12, 0, 0}, false, true},
      {"no date at all", {}, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(msgbase::IsValidDate(c.when), c.date) << c.name;
    EXPECT_EQ(msgbase::IsValidTime(c.when), c.time) << c.name;
    EXPECT_EQ(msgbase::IsValid(c.when), c.date && c.time) << c.name;
  }
  // The year here is not held to the 1980 to 2079 window. That makes 1900 the real check of the
  // century rule (divisible by 100 but not by 400), since the 2100 case above already fails for
  // lying outside the window.
  EXPECT_EQ(msgbase::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(msgbase::DaysInMonth(2000, 2), 29);
  // A month that does not exist has 0 days, so no day from 1 upward can fit in it.
  EXPECT_EQ(msgbase::DaysInMonth(1994, 13), 0);
}

// The texts "MM-DD-YY" and "HH:MM[:SS]" read by position, the two-digit year in
// its window; what is no number stays recognisably so.
TEST(DateTime, DateAndTimeTextsAreReadByPosition) {
  struct Case {
    const char* date;
    const char* time;
    bool withSeconds;
    DateTime expected;
  };
  // A short name for the marker of a field that held no number. It differs from 0, which is a
  // number that was read: "3-1-94" gives month 0 from "00", but a marked day from "-1".
  constexpr std::uint16_t N = msgbase::kNotANumber;
  const std::vector<Case> cases = {
      {"03-01-94", "12:30", false, {1994, 3, 1, 12, 30, 0}},
      {"01-01-79", "00:00", false, {2079, 1, 1, 0, 0, 0}},  // 00..79 are 20YY
      {"01-01-80", "00:00", false, {1980, 1, 1, 0, 0, 0}},  // 80..99 are 19YY
      {"01-01-00", "00:00", false, {2000, 1, 1, 0, 0, 0}},
      {"12-31-99", "23:59", false, {1999, 12, 31, 23, 59, 0}},
      {"03/01/94", "12.05", false, {1994, 3, 1, 12, 5, 0}},      // separators are not looked at
      {"03-01-1994", "12:30", false, {2019, 3, 1, 12, 30, 0}},   // characters 7-8: "19"
      {"3-1-94", "9:05", false, {1994, 0, N, 9, 5, 0}},          // zeros in front: "003-1-94"
      {"02-29-24", "12:00:59", true, {2024, 2, 29, 12, 0, 59}},  // seconds where asked for
      {"02-29-24", "12:00:59", false, {2024, 2, 29, 12, 0, 0}},  // and only there
      {"02-29-24", "12:00:xx", true, {2024, 2, 29, 12, 0, 0}},   // seconds that are none: 0
      {"13-45-94", "99:99", false, {1994, 13, 45, 99, 99, 0}},   // numbers kept, not valid
      {"xx-yy-zz", "ab:cd", false, {N, N, N, N, N, 0}},
      {"", "", true, {N, N, N, N, N, 0}},
  };
  for (const Case& c : cases) {
    // One value is filled by two calls, each setting its own half. Neither call refuses anything,
    // so impossible numbers such as 13-45 arrive here unchanged and must be checked by IsValid
    // afterwards.
    DateTime got;
    msgbase::ReadDateText(c.date, got);
    msgbase::ReadTimeText(c.time, c.withSeconds, got);
    EXPECT_EQ(got, c.expected) << c.date << " " << c.time;
  }
  // ParseDateTimeTexts gives real dates only.
  EXPECT_EQ(msgbase::ParseDateTimeTexts("02-29-24", "23:59:58"), (DateTime{2024, 2, 29, 23, 59, 58}));
  // One bad half is enough to lose the whole result: 2023 has no February 29, hour 24 is out of
  // range, and an empty date is not replaced by a default.
  EXPECT_FALSE(msgbase::ParseDateTimeTexts("02-29-23", "23:59").has_value());
  EXPECT_FALSE(msgbase::ParseDateTimeTexts("03-01-94", "24:00").has_value());
  EXPECT_FALSE(msgbase::ParseDateTimeTexts("", "12:00").has_value());
}

TEST(DateTime, TextsOfADateAsTheDisplayShowsThem) {
  const DateTime when{2024, 2, 29, 7, 5, 9};
  EXPECT_EQ(msgbase::DateText(when), "02-29-24");
  EXPECT_EQ(msgbase::TimeText(when, false), "07:05");
  EXPECT_EQ(msgbase::TimeText(when, true), "07:05:09");
  EXPECT_EQ(msgbase::IsoDateText(when), "2024-02-29");
  // The minute 76 does not matter here, as the ISO text is made from the date alone.
  EXPECT_EQ(msgbase::IsoDateText({1989, 9, 6, 19, 76, 0}), "1989-09-06");
  // No message: no texts.
  EXPECT_EQ(msgbase::DateText({}), "");
  EXPECT_EQ(msgbase::TimeText({}, true), "");
  EXPECT_EQ(msgbase::IsoDateText({}), "");
  // Midnight of a real day is a time, not "no time".
  EXPECT_EQ(msgbase::TimeText({1994, 3, 1, 0, 0, 0}, false), "00:00");
  // What a damaged stamp holds is shown in two digits each, never wider.
  const DateTime damaged{msgbase::kNotANumber, 13, 45, 99, 123, 0};
  // A year that is no number shows as 00, which the ISO form below turns into 2000. Other numbers
  // keep their last two digits, so minute 123 shows as 23.
  EXPECT_EQ(msgbase::DateText(damaged), "13-45-00");
  EXPECT_EQ(msgbase::TimeText(damaged, true), "99:23:00");
  EXPECT_EQ(msgbase::IsoDateText(damaged), "2000-13-45");
  // Each valid date read back from its own texts is the same date.
  for (const DateTime d : {DateTime{1980, 1, 1, 0, 0, 0}, DateTime{2079, 12, 31, 23, 59, 59},
                           DateTime{2000, 2, 29, 12, 30, 1}}) {
    // Two digits are enough for the year because the window spans exactly 100 years: 80 can only
    // be 1980 and 79 only 2079. The seconds must be asked for, or 23:59:59 would come back as
    // 23:59:00.
    EXPECT_EQ(msgbase::ParseDateTimeTexts(msgbase::DateText(d), msgbase::TimeText(d, true)), d);
  }
}

TEST(DateTime, DosPackingUnixTimeAndDayNumbers) {
  const DateTime dt{1994, 3, 1, 12, 34, 56};
  // Exact only because 56 is even: a DOS stamp counts seconds in steps of two, so an odd second
  // would not survive the round trip.
  EXPECT_EQ(msgbase::UnpackDosDateTime(msgbase::PackDosDateTime(dt)), dt);
  const std::uint32_t packed = msgbase::PackDosDateTime(dt);
  EXPECT_EQ(msgbase::DosDateText(packed), "03-01-94");
  EXPECT_EQ(msgbase::DosTimeText(packed), "12:34:56");
  // The year is stored as its distance from 1980, here 14, above four bits of month and five bits
  // of day.
  EXPECT_EQ(msgbase::DosDateWord(packed), (14 << 9) | (3 << 5) | 1);
  EXPECT_EQ(msgbase::DateTimeToUnixTime({1970, 1, 1, 0, 0, 0}), 0u);
  EXPECT_EQ(msgbase::UnixTimeToDateTime(86399), (DateTime{1970, 1, 1, 23, 59, 59}));
  // 8825 days since 1970 times 86400 is 762480000, and noon adds 43200.
  EXPECT_EQ(msgbase::DateTimeToUnixTime({1994, 3, 1, 12, 0, 0}), 762523200u);
  // Day numbers are Julian day numbers, on which 1970-01-01 is 2440588.
  EXPECT_EQ(msgbase::DateToDayNumber(1970, 1, 1), 2440588);
  for (const std::int32_t day : {2440588, 2451545, 2451604 /* 2000-02-29 */, 2488069}) {
    int y = 0, m = 0, d = 0;
    msgbase::DayNumberToDate(day, y, m, d);
    EXPECT_EQ(msgbase::DateToDayNumber(y, m, d), day);
  }
  // The round trips above would also pass if both functions were wrong in the same way, so one day
  // is tied to its calendar date, a leap day.
  int y = 0, m = 0, d = 0;
  msgbase::DayNumberToDate(2451604, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000229);
}

TEST(Address, TextAndParsing) {
  // Point 0 means no point and is left out of the text.
  EXPECT_EQ(msgbase::AddressToText({2, 280, 1, 0}), "2:280/1");
  EXPECT_EQ(msgbase::AddressToText({2, 280, 1, 5}), "2:280/1.5");
  // Parts missing in front are taken from here: "5" gets zone 2 and net 280, and ".7" gets the
  // node as well.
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
    // Compared for refused texts too, since the result is filled even then, with 0 for the part
    // that could not be read. A bad point is not an error and reads as 0, while a net too large
    // for 16 bits wraps: 70000 - 65536 = 4464.
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

// Typed addresses: one strict parse for every field a user types one into.
TEST(Address, TypedAddressesAreTakenOnlyWhenTheyAreOne) {
  using msgbase::AddressForm;
  const MessageAddress from{2, 280, 464, 7};
  struct Case {
    const char* text;
    AddressForm form;
    std::optional<MessageAddress> expected;  // nothing: refused
    const char* domain = "";
  };
  const Case cases[] = {
      // Good, in full.
      {"2:280/464", AddressForm::Full, MessageAddress{2, 280, 464, 0}},
      {"2:280/464.7", AddressForm::Full, MessageAddress{2, 280, 464, 7}},
      {"2:280/464.0", AddressForm::Full, MessageAddress{2, 280, 464, 0}},
      {" \t2:280/464.7 \t", AddressForm::Full, MessageAddress{2, 280, 464, 7}},
      {"65535:65535/65535.65535", AddressForm::Full, MessageAddress{65535, 65535, 65535, 65535}},
      {"1:0/0", AddressForm::Full, MessageAddress{1, 0, 0, 0}},
      {"002:0280/0464", AddressForm::Full, MessageAddress{2, 280, 464, 0}},
      {"2:280/464.7@fidonet", AddressForm::Full, MessageAddress{2, 280, 464, 7}, "fidonet"},
      {"21:1/101@fsxNet", AddressForm::Full, MessageAddress{21, 1, 101, 0}, "fsxNet"},
      // Letters, blanks inside, signs.
      {"2:280/abc", AddressForm::Full, std::nullopt},
      {"2:28o/464", AddressForm::Full, std::nullopt},
      {"2:280/464 7", AddressForm::Full, std::nullopt},
      {"2:280/464.7x", AddressForm::Full, std::nullopt},
      {"2 :280/464", AddressForm::Full, std::nullopt},
      {"2:280/ 464", AddressForm::Full, std::nullopt},
      {"2:280/+464", AddressForm::Full, std::nullopt},
      {"2:280/-1", AddressForm::Full, std::nullopt},
      {"0x2:280/464", AddressForm::Full, std::nullopt},
      // Out of range: every part is a 16-bit number, and zone 0 is no zone.
      {"2:280/65536", AddressForm::Full, std::nullopt},
      {"70000:280/464", AddressForm::Full, std::nullopt},
      {"2:280/464.99999", AddressForm::Full, std::nullopt},
      {"2:280/4294967297", AddressForm::Full, std::nullopt},  // no wrap to 1
      {"0:280/464", AddressForm::Full, std::nullopt},
      // Empty parts, doubled or missing separators.
      {"", AddressForm::Full, std::nullopt},
      {"   ", AddressForm::Full, std::nullopt},
      {":280/464", AddressForm::Full, std::nullopt},
      {"2:/464", AddressForm::Full, std::nullopt},
      {"2:280/", AddressForm::Full, std::nullopt},
      {"2:280/464.", AddressForm::Full, std::nullopt},
      {"2:280//464", AddressForm::Full, std::nullopt},
      {"2::280/464", AddressForm::Full, std::nullopt},
      {"2:280/464.7.1", AddressForm::Full, std::nullopt},
      {"2/280:464", AddressForm::Full, std::nullopt},
      {"280/464", AddressForm::Full, std::nullopt},
      {"464", AddressForm::Full, std::nullopt},
      // Domains.
      {"2:280/464@", AddressForm::Full, std::nullopt},
      {"2:280/464@fido net", AddressForm::Full, std::nullopt},
      {"2:280/464@fido@net", AddressForm::Full, std::nullopt},
      {"2:280/464 @fidonet", AddressForm::Full, std::nullopt},
      {"@fidonet", AddressForm::Full, std::nullopt},
      // Relative: what is left out is the defaults', what is there is checked.
      {"464", AddressForm::Relative, MessageAddress{2, 280, 464, 0}},
      {"464.1", AddressForm::Relative, MessageAddress{2, 280, 464, 1}},
      {"105/42", AddressForm::Relative, MessageAddress{2, 105, 42, 0}},
      {"1:105/42.3", AddressForm::Relative, MessageAddress{1, 105, 42, 3}},
      {"abc", AddressForm::Relative, std::nullopt},
      {"280/abc", AddressForm::Relative, std::nullopt},
      {".7", AddressForm::Relative, std::nullopt},
      {"2:464", AddressForm::Relative, std::nullopt},
      {"", AddressForm::Relative, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = msgbase::ParseTypedAddress(c.text, c.form, from);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << "\"" << c.text << "\"";
    if (!got) continue;
    EXPECT_EQ(got->address, *c.expected) << c.text;
    EXPECT_EQ(got->domain, c.domain) << c.text;
  }
  // A relative address needs a zone from somewhere.
  EXPECT_FALSE(msgbase::ParseTypedAddress("280/464", AddressForm::Relative, MessageAddress{}));
}

TEST(Address, TheRefusalNamesTheFieldAndWhatWasTyped) {
  EXPECT_EQ(msgbase::NotAnAddressText("Aka", " 2:280/abc "),
            "Aka \"2:280/abc\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7).");
  EXPECT_EQ(msgbase::NotAnAddressText("To address", " "),
            "To address is empty: fill in a FidoNet address (zone:net/node.point, for example 2:280/464.7).");
}

TEST(FileHelpers, NamedBlocksAndExtending) {
  testsupport::TempDir dir;
  char buffer[4] = {};
  // The last two arguments are length and offset. Reading a missing file reports it and must not
  // create it.
  EXPECT_EQ(msgbase::ReadFileBlock(dir / "LastRead", buffer, 2, 0), msgbase::kFileMissing);
  EXPECT_FALSE(testsupport::PathExists(dir / "LastRead"));
  // Writing at offset 6 creates the file and fills the six bytes before it with zeros.
  EXPECT_EQ(msgbase::WriteFileBlock(dir / "LastRead", "\x01\x02", 2, 6), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "LastRead"), std::string("\0\0\0\0\0\0\x01\x02", 8));
  // The name is found in any case, so a file written under one spelling is read under another.
  EXPECT_EQ(msgbase::ReadFileBlock(dir / "lastread", buffer, 2, 6), 0);
  EXPECT_EQ(std::string(buffer, 2), "\x01\x02");
  // Only two bytes remain at offset 6 of an 8-byte file, and a block that cannot be read in full
  // is an error, not a short read.
  EXPECT_EQ(msgbase::ReadFileBlock(dir / "LastRead", buffer, 4, 6), platform::kDosReadFault);

  testsupport::WriteFileBytes(dir / "big", std::string(100, 'x'));
  EXPECT_EQ(msgbase::ExtendFile(dir / "big", 20000), 0);
  const std::string big = testsupport::ReadFileBytes(dir / "big");
  EXPECT_EQ(big.size(), 20000u);
  EXPECT_EQ(big.substr(0, 100), std::string(100, 'x'));
  // The added part must be all zeros from the old end at 100 onward.
  EXPECT_EQ(big.find_first_not_of('\0', 100), std::string::npos);
  EXPECT_EQ(msgbase::ExtendFile(dir / "big", 10), 0);  // never shrinks
  EXPECT_EQ(msgbase::GetFileSize(dir / "BIG"), 20000);
  // A missing file gives -1, which keeps it apart from an empty one.
  EXPECT_EQ(msgbase::GetFileSize(dir / "none"), -1);
}

// A read window lends the bytes it holds (View) or copies them (Read), the
// same bytes either way, and goes to the file only for what it does not hold:
// pieces inside one window, across its end, longer than a window, at and past
// the end of the file, with the window starting at the piece or on a block.
TEST(FileWindow, ViewAndReadGiveTheFilesBytesAndReadOnlyWhatTheWindowLacks) {
  testsupport::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>('a' + i % 26 + (i / 26) % 3);
  testsupport::WriteFileBytes(dir / "data", bytes);
  platform::File file;
  ASSERT_EQ(file.Open(dir / "data", platform::OpenMode::ReadOnly), 0);
  int reads = 0;
  const platform::sys::FaultHook previous = platform::sys::SetFaultHook([&](platform::sys::Call call) {
    if (call == platform::sys::Call::Read) ++reads;
    return 0;
  });
  struct Piece {
    std::uint64_t offset;
    std::size_t count;
    int readsAtPiece, readsAligned;  // the file reads it takes after the piece before
  };
  // Windows of 64 bytes; the first piece fills one, the next pieces follow it.
  const Piece pieces[] = {
      {100, 10, 1, 1},   // the aligned window is 64..127
      {110, 20, 0, 1},   // across the aligned block's end: that window starts at the piece
      {150, 20, 1, 0},
      {120, 4, 1, 0},    // behind the window that starts at a piece
      {600, 200, 1, 1},  // longer than a window: read apart, the window stays
      {130, 4, 0, 0},
      {990, 10, 2, 2},   // the file's last bytes: a second read finds its end
      {995, 10, 0, 0},   // runs past the end of the file
      {1000, 0, 0, 0},
  };
  for (const auto start : {msgbase::BlockReader::AtPiece, msgbase::BlockReader::Aligned}) {
    msgbase::BlockReader window(64, start);
    for (const Piece& p : pieces) {
      reads = 0;
      std::span<const std::uint8_t> view;
      const platform::DosStatus status = window.View(file, p.offset, p.count, view);
      const std::string name = std::to_string(p.offset) + "+" + std::to_string(p.count) + (start ? " aligned" : "");
      if (p.offset + p.count > bytes.size()) {
        EXPECT_EQ(status, platform::kDosReadFault) << name;
        EXPECT_TRUE(view.empty()) << name;
        continue;
      }
      ASSERT_EQ(status, 0) << name;
      EXPECT_EQ(reads, start == msgbase::BlockReader::Aligned ? p.readsAligned : p.readsAtPiece) << name;
      EXPECT_EQ(std::string(view.begin(), view.end()), bytes.substr(p.offset, p.count)) << name;
      std::string copy(p.count, '?');
      ASSERT_EQ(window.Read(file, p.offset, copy.data(), copy.size()), 0) << name;
      EXPECT_EQ(copy, bytes.substr(p.offset, p.count)) << name;
    }
  }
  platform::sys::SetFaultHook(previous);
}

// A look never made is not recent; one made now is (the formats' tests of
// their walks show one growing old past the recheck interval).
TEST(FileWindow, ALookIsRecentFromWhenItIsMade) {
  EXPECT_FALSE(msgbase::LookTime{}.Recent());
  EXPECT_TRUE(msgbase::LookTime::Now().Recent());
}

}  // namespace
