// The pieces of a stored message on their own: the header's date text both
// ways, the Opus stamps, the kludge lines that carry zones and points, and
// which file names are messages.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "msgbase/fido/kludge_scan.h"
#include "msgbase/fido/message_directory.h"
#include "msgbase/fido/msg_record.h"

namespace {

using namespace msgbase::fido_detail;

using msgbase::DateTime;

// The 20-byte date field as a file holds it: the text, then NUL bytes.
DateTime Parse(const std::string& text) {
  // Zeroed first, so a short text is followed by NULs. A text of 20 characters or more fills the
  // field and leaves no NUL, which one case below relies on.
  std::uint8_t field[20] = {};
  std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), sizeof field));
  return ParseHeaderDate(field);
}

TEST(FidoHeaderDate, ParsesTheThreeLayoutsAndNothingElse) {
  struct Case {
    const char* name;
    std::string field;
    const char* date;  // as the reader shows it
    const char* time;
    std::uint16_t second;
  };
  const std::vector<Case> cases = {
      {"FTS-0001, two spaces", "01 Jan 95  12:34:56", "01-01-95", "12:34", 56},
      {"FTS-0001, one space", "01 Jan 95 12:34:56", "01-01-95", "12:34", 56},
      {"FTS-0001 without seconds", "01 Jan 95  12:34", "01-01-95", "12:34", 0},
      {"one-digit day with a space", " 5 Mar 96  09:07:00", "03-05-96", "09:07", 0},
      {"month in any case", "24 dEC 99  23:59:00", "12-24-99", "23:59", 0},
      {"unknown month gives 00", "01 Xyz 95  12:34:56", "00-01-95", "12:34", 56},
      {"SEAdog with weekday", "Sun  1 Jan 95 12:34", "01-01-95", "12:34", 0},
      {"SEAdog two-digit day", "Wed 14 Feb 96 08:05", "02-14-96", "08:05", 0},
      {"day-month-year", "15-06-1995 10:30", "06-15-95", "10:30", 0},
      {"empty field", "", "09-06-89", "19:76", 0},
      {"blank field", "          ", "09-06-89", "19:76", 0},
      {"no layout", "1995/06/15 10:30", "09-06-89", "19:76", 0},
      // crashmail leaves garbage behind the NUL: only the text before it counts.
      {"text ends at its NUL", std::string("01 Jan 95  12:34\0\xff\xff", 19), "01-01-95", "12:34", 0},
      {"a 20-byte field without NUL", "01 Jan 95  12:34:56X", "01-01-95", "12:34", 56},
      {"short text padded", "01 Jan 95", "01-01-95", "00:00", 0},
      {"letters where digits belong", "1a Jan 95  1b:34:5c", "01-00-95", "00:34", 0},
  };
  for (const Case& c : cases) {
    const DateTime got = Parse(c.field);
    EXPECT_EQ(msgbase::DateText(got), c.date) << c.name;
    EXPECT_EQ(msgbase::TimeText(got, false), c.time) << c.name;
    // Checked apart, because the time text compared above shows hours and minutes alone.
    EXPECT_EQ(got.second, c.second) << c.name;
  }
  // The years as every two-digit date is read; the stand-in is 1989.
  EXPECT_EQ(Parse("31 Dec 79  23:59:59"), (DateTime{2079, 12, 31, 23, 59, 59}));
  // Two-digit years from 80 belong to the 1900s and those up to 79 to the 2000s, so 79 and 80 are
  // the two sides of the split.
  EXPECT_EQ(Parse("01 Jan 80  00:00:00"), (DateTime{1980, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Parse("yesterday"), kUnknownDate);
  EXPECT_FALSE(msgbase::IsValid(kUnknownDate));
}

// A date field cut short is no date (the stand-in), and nothing behind the
// bytes given is read: each cut is in a buffer of exactly that size.
TEST(FidoHeaderDate, AFieldCutShortGivesTheStandIn) {
  // 19 characters and the literal's own NUL make 20 bytes. The last cut, 19 bytes, has the whole
  // visible text but is still refused: the field has to be complete.
  const std::string text("01 Jan 95  12:34:56", 20);
  for (std::size_t length = 0; length < text.size(); ++length) {
    const std::vector<std::uint8_t> cut(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    const DateTime got = ParseHeaderDate(cut);
    EXPECT_EQ(msgbase::DateText(got), "09-06-89") << length;
    EXPECT_EQ(msgbase::TimeText(got, false), "19:76") << length;
  }
  // One byte less than a stamp's two 16-bit words.
  std::uint8_t stamp[3] = {1, 2, 3};
  PutStamp(stamp, {1994, 3, 1, 12, 30, 0});  // no room for a stamp: nothing written
  EXPECT_EQ(std::vector<std::uint8_t>(stamp, stamp + 3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(FidoHeaderDate, WritesDayMonthNameYearAndTheTimeWithSeconds) {
  struct Case {
    DateTime when;
    const char* field;  // the 19 characters before the NUL
  };
  // Parts outside their range still have to fill their columns: a bad month becomes three question
  // marks and a missing number 00, so the field keeps its fixed width.
  const std::vector<Case> cases = {
      {{1994, 3, 1, 14, 5, 33}, "01 Mar 94  14:05:33"},
      {{2005, 12, 31, 0, 0, 0}, "31 Dec 05  00:00:00"},
      {{1994, 13, 1, 12, 0, 0}, "01 ??? 94  12:00:00"},  // no such month
      {{1994, 0, 1, 12, 0, 0}, "01 ??? 94  12:00:00"},
      {{msgbase::kNotANumber, msgbase::kNotANumber, msgbase::kNotANumber, 99, 99, 0}, "00 ??? 00  99:99:00"},
  };
  for (const Case& c : cases) {
    // The NUL belongs to the returned field: 19 characters and the NUL are the 20 bytes the header
    // reserves.
    EXPECT_EQ(HeaderDateField(c.when), std::string(c.field) + '\0') << c.field;
  }
  // Every valid date with its seconds reads back as it was written.
  for (const DateTime when : {DateTime{2001, 7, 4, 8, 9, 59}, DateTime{1980, 1, 1, 0, 0, 0},
                              DateTime{2079, 12, 31, 23, 59, 58}, DateTime{2024, 2, 29, 12, 0, 1}}) {
    std::uint8_t field[20] = {};
    const std::string bytes = HeaderDateField(when);
    // Stops the test before the copy below, which would overrun the field if the text were longer
    // than 20 bytes.
    ASSERT_EQ(bytes.size(), sizeof field);
    std::memcpy(field, bytes.data(), bytes.size());
    EXPECT_EQ(ParseHeaderDate(field), when) << bytes;
  }
}

TEST(FidoStamps, DateWordFirstThenTimeWord) {
  std::uint8_t stamp[4] = {};
  PutStamp(stamp, {1994, 3, 1, 12, 30, 0});
  // DOS date (1994-1980)<<9 | 3<<5 | 1 = 0x1C61; time 12<<11 | 30<<5 = 0x63C0.
  EXPECT_EQ(stamp[0], 0x61);
  // Each word is stored low byte first, so 0x1C61 lies in the file as 61 1C and 0x63C0 as C0 63.
  EXPECT_EQ(stamp[1], 0x1C);
  EXPECT_EQ(stamp[2], 0xC0);
  EXPECT_EQ(stamp[3], 0x63);
}

TEST(FidoAttributes, EachFlagIsOneBitOfItsByte) {
  struct Case {
    std::uint16_t mask;
    std::size_t byte;
    std::uint8_t bit;
  };
  // The 16-bit attribute word starts at byte 186 with its low half. Private, 0x0001, is bit 0x01
  // there; local, 0x0100, is bit 0x01 of byte 187.
  const std::vector<Case> cases = {
      {attr::kPrivate, 186, 0x01},         {attr::kCrash, 186, 0x02},     {attr::kReceived, 186, 0x04},
      {attr::kSent, 186, 0x08},            {attr::kFileAttach, 186, 0x10}, {attr::kKillSent, 186, 0x80},
      {attr::kLocal, 187, 0x01},           {attr::kFileRequest, 187, 0x08}, {attr::kReceiptRequest, 187, 0x10},
      {attr::kIsReceipt, 187, 0x20},       {attr::kAuditRequest, 187, 0x40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributeByteOffset(c.mask), c.byte) << c.mask;
    EXPECT_EQ(AttributeByteMask(c.mask), c.bit) << c.mask;
  }
}

TEST(FidoKludges, ZonesAndPointsFromIntlFmptTopt) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    KludgeAddresses expected;
  };
  // Expected values are in the order destination zone, origin zone, destination point, origin
  // point. An empty value means that no line gave it, which differs from 0: INTL with an
  // unreadable zone does set 0, while a TOPT that is no number leaves its point empty.
  const std::vector<Case> cases = {
      {"INTL gives destination then origin zone", {"\x01INTL 2:280/1 1:105/42"}, {2, 1, {}, {}}},
      {"points", {"\x01" "FMPT 3", "\x01TOPT 7"}, {{}, {}, 7, 3}},
      {"keyword in any case, Ctrl-A optional", {"intl 3:1/2 4:5/6", "\x01topt 9"}, {3, 4, 9, {}}},
      {"leading line feed dropped", {"\n\x01" "FMPT 5"}, {{}, {}, {}, 5}},
      {"INTL words separated by tabs", {"\x01INTL\t2:280/1\t1:105/42"}, {2, 1, {}, {}}},
      {"INTL without zones gives 0", {"\x01INTL x:1/2"}, {0, 0, {}, {}}},
      {"TOPT that is no number is ignored", {"\x01TOPT x7"}, {}},
      {"FMPT without a word is ignored", {"\x01" "FMPT"}, {}},
      {"other kludges ignored", {"\x01MSGID: 2:280/1 12345678", "\x01PID: x", "Hello"}, {}},
      {"later line wins", {"\x01TOPT 1", "\x01TOPT 2"}, {{}, {}, 2, {}}},
  };
  for (const Case& c : cases) {
    KludgeAddresses got;
    // The same result is passed for each line, so values gather across lines and a later one
    // replaces an earlier one, as TOPT 1 then TOPT 2 gives 2.
    for (const std::string& line : c.lines) RecogniseKludge(line, got);
    EXPECT_EQ(got.destZone, c.expected.destZone) << c.name;
    EXPECT_EQ(got.origZone, c.expected.origZone) << c.name;
    EXPECT_EQ(got.destPoint, c.expected.destPoint) << c.name;
    EXPECT_EQ(got.origPoint, c.expected.origPoint) << c.name;
  }
}

TEST(FidoKludges, ScannerSplitsAtCarriageReturnsAndSkipsLineFeeds) {
  KludgeScanner scanner;
  // The byte 0x8D inside FMPT must be dropped like a line feed, or the keyword would not be
  // recognised. The literal is split before FM because F would extend the hex escape.
  const std::string text = "Hello\r\n\x01INTL 2:280/1 1:105/42\r\x01" "FM\x8DPT 3\rbody\r\x01TOPT 7";  // last line open
  for (const char c : text) scanner.Feed(static_cast<std::uint8_t>(c));
  // The last line has no carriage return; without Finish its TOPT 7 would stay unread.
  scanner.Finish();
  EXPECT_EQ(scanner.Found().destZone, 2);
  EXPECT_EQ(scanner.Found().origZone, 1);
  EXPECT_EQ(scanner.Found().origPoint, 3);
  EXPECT_EQ(scanner.Found().destPoint, 7);
}

TEST(FidoKludges, OnlyTheStartOfALongLineCounts) {
  // A 200-character line whose tail reads like a kludge is body text.
  KludgeScanner scanner;
  // The keyword starts behind column 150. A scanner that began afresh when its line buffer was
  // full could take the tail for a new line and find point 5.
  const std::string text = std::string(150, 'x') + " TOPT 5\r";
  for (const char c : text) scanner.Feed(static_cast<std::uint8_t>(c));
  scanner.Finish();
  EXPECT_FALSE(scanner.Found().destPoint.has_value());
}

TEST(FidoNames, WhichFilesAreMessages) {
  struct Case {
    const char* name;
    std::uint32_t number;
  };
  // 0 means that the file is no message, so 0.msg is none either. The largest number is
  // 2147483647, the top of a signed 32-bit integer; one more gives 0, and the 20-digit name must
  // not wrap round to some valid number. In 5.1.MSG the digits before the first dot count.
  const std::vector<Case> cases = {
      {"1.msg", 1},        {"5.MSG", 5},        {"0009.MSG", 9},    {"12.Msg", 12},
      {"README.MSG", 0},   {"5A.MSG", 0},       {"5.txt", 0},       {".msg", 0},
      {"5.1.MSG", 5},      {"0.msg", 0},        {"2147483647.msg", 2147483647u},
      {"2147483648.msg", 0}, {"99999999999999999999.msg", 0}, {"-5.msg", 0}, {"wrmrAbc123", 0},
      {"5.msgx", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageNumberOfName(c.name), c.number) << c.name;
  // New names are written without leading zeros and with a lower-case extension.
  EXPECT_EQ(NewMessageName(42), "42.msg");
}

}  // namespace
