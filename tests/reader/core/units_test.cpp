// The small pieces of the core on their own: clocks, the toolkit check, the
// view's text rules, LastRead.Bbs and Font.DAT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fidonet/shown_addresses.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/user_dirs.h"
#include "reader/core/clock_texts.h"
#include "reader/core/date_texts.h"
#include "reader/core/font_file.h"
#include "reader/core/message_view.h"
#include "reader/core/reader.h"
#include "tests/support/test_support.h"

namespace reader {
namespace {

// Each test hands fixed inputs to one small function of the reader and compares the result with an
// exact text, value or byte sequence. Most tests walk a table of cases or a run of direct calls,
// and where a loop covers many rows the failure message names the row. The date tests parse a
// style setting first and then format with the parsed style, so both steps are checked together.
// Only the font tests use a fixture and touch the disk: they read and write records through
// Font.DAT, then look at its raw bytes or at the message boxes that were shown.
TEST(Clock, MainWindowAndScanDialogTexts) {
  const DateStyle classic = ParseDateStyle("classic");
  EXPECT_EQ(ClockText({2024, 3, 7, 9, 5, 3}, classic), "Time : 09:05  Date : 3-7-2024");
  EXPECT_EQ(ClockText({1994, 12, 31, 23, 59, 59}, classic), "Time : 23:59  Date : 12-31-1994");
  // The scan clock pads a one-digit hour with a blank (" 9:05:03"), while the main window's clock
  // pads it with a zero ("09:05"). Both classic clocks put the month first and leave month and day
  // unpadded.
  EXPECT_EQ(ScanClockText({2024, 3, 7, 9, 5, 3}, classic), " 9:05:03  3\\7\\2024");
  EXPECT_EQ(ScanClockText({2024, 11, 17, 14, 0, 0}, classic), "14:00:00  11\\17\\2024");
  // Any other style writes the clock's date as the header and the lists do.
  const DateStyle iso = ParseDateStyle("YYYY-MM-DD");
  EXPECT_EQ(ClockText({2024, 3, 7, 9, 5, 3}, iso), "Time : 09:05  Date : 2024-03-07");
  EXPECT_EQ(ScanClockText({2024, 3, 7, 9, 5, 3}, iso), " 9:05:03  2024-03-07");
}

TEST(Dates, OneStyleForEveryDateTheReaderWrites) {
  struct Case {
    const char* setting;
    DateStyle::Kind kind;
    const char* text;  // 7 March 2024
  };
  // A pattern is matched with its letter case but without outer blanks, the words Classic and
  // Locale in any case. Whatever is not understood falls back to Locale instead of failing.
  // Classic here means day first with two-digit fields, "07/03/24", unlike the month-first dates
  // of the classic clocks.
  const Case cases[] = {
      {"DD-MM-YYYY", DateStyle::Kind::Pattern, "07-03-2024"},
      {" dd.mm.yyyy", DateStyle::Kind::Locale, ""},  // lower-case letters are no fields: the locale's
      {"DD.MM.YYYY ", DateStyle::Kind::Pattern, "07.03.2024"},
      {"MM/DD/YY", DateStyle::Kind::Pattern, "03/07/24"},
      {"YYYY-MM-DD", DateStyle::Kind::Pattern, "2024-03-07"},
      {"Classic", DateStyle::Kind::Classic, "07/03/24"},
      {"CLASSIC", DateStyle::Kind::Classic, "07/03/24"},
      {"Locale", DateStyle::Kind::Locale, ""},
      {"", DateStyle::Kind::Locale, ""},
      {"DD-Mon-YYYY", DateStyle::Kind::Locale, ""},
      {"--", DateStyle::Kind::Locale, ""},
  };
  const msgbase::DateTime march{2024, 3, 7, 9, 5, 3};
  for (const Case& c : cases) {
    const DateStyle style = ParseDateStyle(c.setting);
    EXPECT_EQ(style.kind, c.kind) << c.setting;
    // The locale's text depends on the machine running the tests, so those rows leave their text
    // empty and only the kind is compared.
    if (c.kind != DateStyle::Kind::Locale) {
      EXPECT_EQ(DateText(style, march), c.text) << c.setting;
    }
    // An all-zero date and an impossible one must give an empty text in every style, the locale's
    // included.
    EXPECT_EQ(DateText(style, msgbase::DateTime{}), "") << "no date: " << c.setting;
    EXPECT_EQ(DateText(style, msgbase::DateTime{2024, 2, 30, 0, 0, 0}), "") << "30 February: " << c.setting;
  }
  // The locale's short date: MM/DD/YY in the C locale (the tests' usual one).
  const std::string locale = DateText(DateStyle{}, march);
  std::string named;
  // The same precedence as the C library's: LC_ALL beats LC_TIME, which beats LANG, and an empty
  // variable counts as unset. The loop must stop at the first one found, or a weaker variable
  // would replace it.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      named = value;
      break;
    }
  }
  // The last test is a "starts with", so that names such as C.UTF-8 count as the C locale too.
  if (named.empty() || named == "C" || named == "POSIX" || named.rfind("C.", 0) == 0) {
    EXPECT_EQ(locale, "03/07/24");
  } else {
    // Other locales differ in order and separators, so only the day is looked for. In 7 March 2024
    // neither the month nor the year contains "07".
    EXPECT_NE(locale.find("07"), std::string::npos) << named << ": " << locale;
  }
}

TEST(ToolkitVersion, SameMajorAndAtLeastTheMinorBuiltWith) {
  struct Case {
    ToolkitVersion runtime, built;
    bool ok;
  };
  // The patch number plays no part: 6.4.0 is enough for a program built with 6.4.2. A lower minor
  // fails whatever its patch (6.3.9 against 6.4.0), and another major fails in both directions,
  // newer or older.
  const Case cases[] = {
      {{6, 4, 2}, {6, 4, 2}, true},  {{6, 5, 0}, {6, 4, 2}, true},  {{6, 4, 0}, {6, 4, 2}, true},
      {{6, 3, 9}, {6, 4, 0}, false}, {{5, 15, 2}, {6, 4, 0}, false}, {{7, 0, 0}, {6, 4, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolkitVersionSufficient(c.runtime, c.built), c.ok)
        << c.runtime.major << "." << c.runtime.minor << " vs " << c.built.major << "." << c.built.minor;
  }
}

TEST(MessageViewRules, QuotesAreLinesWithGreaterThanInTheirFirstSevenCharacters) {
  struct Case {
    std::string line;
    LineKind kind;
  };
  // The edge lies between six and seven leading blanks: after six the ">" is the seventh character
  // and still marks a quote, after seven it is the eighth and the line is plain text. A kludge is
  // known by its leading \x01, so SEEN-BY without one is text.
  const Case cases[] = {
      {"> quoted", LineKind::Quote},       {"JS> quoted", LineKind::Quote},    {"    > fifth", LineKind::Quote},
      {"      >seventh", LineKind::Quote}, {"       >eighth", LineKind::Text}, {"plain text", LineKind::Text},
      {"", LineKind::Text},                {"\x01MSGID: 1:2/3 4", LineKind::Kludge},
      {"\x01PATH: 280/1", LineKind::Kludge}, {"SEEN-BY: 280/1", LineKind::Text}, {"--- Wrenmoor", LineKind::Text},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfLine(c.line), c.kind) << "'" << c.line << "'";
}

TEST(MessageViewRules, AreaCaptionLabels) {
  areas::AreaRecord a;
  a.AreaName = "NETMAIL";
  a.MsgbaseStyle = areas::kStyleFido;
  a.MailType = areas::kNetmail;
  EXPECT_EQ(AreaCaption(a), "NETMAIL  [ *.MSG ]    [ NetMail ]");
  a.MsgbaseStyle = areas::kStyleJam;
  a.MailType = areas::kLocalMail;
  EXPECT_EQ(AreaCaption(a), "NETMAIL  [ JAM ]    [ Local Mail ]");
  a.MsgbaseStyle = 9;  // unknown style: no label and no spaces for it
  a.MailType = areas::kEchoMail;
  EXPECT_EQ(AreaCaption(a), "NETMAIL  [ EchoMail ]");
  // Mail type 0 adds no label either, so the caption is the name alone, and its 60 characters come
  // out as 55.
  a.MailType = 0;
  a.AreaName = std::string(60, 'X');
  EXPECT_EQ(AreaCaption(a), std::string(55, 'X'));
}

TEST(MessageViewRules, NamesAndPoints) {
  // Outer blanks and letter case are ignored, but the whole name has to match.
  EXPECT_TRUE(SameName("  piet PUK ", "Piet Puk"));
  EXPECT_FALSE(SameName("Piet", "Piet Puk"));
  EXPECT_FALSE(SameName("", ""));  // a user without a name receives nothing
  // The given point replaces one that is already there, be it 0 or 7, and is added where the
  // address has none.
  EXPECT_EQ(fidonet::WithPoint("2:280/1.0", "5"), "2:280/1.5");
  EXPECT_EQ(fidonet::WithPoint("2:280/1", "5"), "2:280/1.5");
  EXPECT_EQ(fidonet::WithPoint("2:280/1.7", "5"), "2:280/1.5");
}

TEST(MessageViewRules, AttributeWordsInTheirOrder) {
  AttributeFlags f;
  EXPECT_TRUE(AttributeWords(f).empty());
  f.received = true;
  f.isPrivate = true;
  f.exclusive = true;
  f.crash = true;
  f.deleted = true;  // never shown
  f.unsent = true;   // never shown
  EXPECT_EQ(AttributeWords(f), (std::vector<std::string>{"PVT ", "Crash ", "RCVD ", "Xmail "}));
}

// The file's path is asked for at each use instead of being stored. Members are built in the order
// written, so the scratch home exists before the message boxes and the exit trap and outlives
// both. GoogleTest makes a new fixture for each test, so boxes shown in one are not counted in
// another.
class FontFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return platform::WindowsDirectory() + "Font.DAT"; }
  testsupport::ScratchHome home_;
  platform::ScriptedMessageBoxes boxes_;
  platform::ExitTrap trap_;
};

TEST_F(FontFileTest, MissingFileIsCreatedWithTheTwoDefaults) {
  // Asking for one record of a missing file writes both, which is why the size below is 100 bytes:
  // two records of 50.
  EXPECT_EQ(ReadFontRecord(kHeaderFontRecord), DefaultHeaderFont());
  const std::string bytes = testsupport::ReadFileBytes(Path());
  ASSERT_EQ(bytes.size(), 100u);
  // Record 1, the body font: height -12, weight 400, quality 2, pitch and family 49, "Terminal".
  EXPECT_EQ(bytes.substr(0, 2), "\xF4\xFF");
  // Numbers are stored low byte first: 0x0190 is 400. The height above is 0xFFF4, which is -12 in
  // 16 bits.
  EXPECT_EQ(bytes.substr(8, 2), std::string("\x90\x01", 2));
  EXPECT_EQ(bytes[16], 2);
  EXPECT_EQ(bytes[17], 49);
  // The length is given because the text holds a NUL that must be compared too; a plain literal
  // would end before it.
  EXPECT_EQ(bytes.substr(18, 9), std::string("Terminal\0", 9));
  // Record 2, the header font: 12, bold, precisions 3 and 2, variable pitch, "Times New Roman".
  EXPECT_EQ(bytes.substr(50, 2), std::string("\x0C\x00", 2));
  // Record 2 begins at byte 50, so each offset is the one in record 1 plus 50: the weight at 8 is
  // now at 58, the face name at 18 is now at 68. 0x02BC is 700, bold.
  EXPECT_EQ(bytes.substr(58, 2), std::string("\xBC\x02", 2));
  EXPECT_EQ(bytes[64], 3);
  EXPECT_EQ(bytes[65], 2);
  EXPECT_EQ(bytes[67], 2);
  EXPECT_EQ(bytes.substr(68, 16), std::string("Times New Roman\0", 16));
  EXPECT_EQ(ReadFontRecord(kBodyFontRecord), DefaultBodyFont());
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(FontFileTest, HalfAFileReportsTheMissingRecordAndTheNextWriteAppendsIt) {
  platform::MakeDirectories(platform::WindowsDirectory());
  const FontRecordBytes body = EncodeLogFont(DefaultBodyFont());
  testsupport::WriteFileBytes(Path(), std::string(body.begin(), body.end()));
  // A record beyond the end of an existing file comes back as an empty description, not as the
  // default header font. The defaults are written only when the whole file is missing.
  EXPECT_EQ(ReadFontRecord(kHeaderFontRecord), LogFont{});
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Record does not exist");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Wrenmoor");
  LogFont chosen = DefaultHeaderFont();
  chosen.faceName = "DejaVu Serif";
  chosen.italic = 1;
  WriteFontRecord(kHeaderFontRecord, chosen);
  EXPECT_EQ(testsupport::ReadFileBytes(Path()).size(), 100u);
  EXPECT_EQ(ReadFontRecord(kHeaderFontRecord), chosen);
}

TEST_F(FontFileTest, DescriptionsSurviveTheirBytesAndLongFacesAreCut) {
  LogFont f;
  // Negative numbers must keep their sign through the bytes, and the character set 204 must not
  // turn negative, although it is too large for a signed byte.
  f.height = -17;
  f.width = 3;
  f.escapement = 900;
  f.orientation = -900;
  f.weight = 700;
  f.italic = 1;
  f.underline = 1;
  f.strikeOut = 1;
  f.charSet = 204;
  f.outPrecision = 3;
  f.clipPrecision = 2;
  f.quality = 1;
  f.pitchAndFamily = 0x31;
  f.faceName = "Face";
  const FontRecordBytes bytes = EncodeLogFont(f);
  EXPECT_EQ(DecodeLogFont(bytes.data()), f);
  f.faceName = std::string(40, 'F');
  const FontRecordBytes cut = EncodeLogFont(f);
  // The face name fills bytes 18 to 49, which is 32 bytes: 31 characters and the closing NUL. Of
  // the 40 letters, 31 remain.
  EXPECT_EQ(cut[49], 0);  // the NUL always fits
  EXPECT_EQ(DecodeLogFont(cut.data()).faceName, std::string(31, 'F'));
  // With no NUL in the field the decoder has to stop at the record's end by itself, after 50 - 18
  // = 32 characters.
  FontRecordBytes noNul{};
  std::fill(noNul.begin() + 18, noNul.end(), 'G');
  EXPECT_EQ(DecodeLogFont(noNul.data()).faceName, std::string(32, 'G'));
}

}  // namespace
}  // namespace reader
