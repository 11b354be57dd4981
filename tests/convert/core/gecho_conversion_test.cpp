// GE2WRMR: GEcho setups built byte by byte, converted through the skeleton, and
// the AREAFS.FW that results.
#include <gtest/gtest.h>

#include "convert/core/gecho_conversion.h"
#include "platform/syscalls.h"
#include "tests/convert/core/run_harness.h"
#include "tests/convert/core/setup_fixtures.h"

namespace {

using convtest::GEchoArea;
using convtest::GEchoSetup;

// Runs the GEcho conversion on setups written into a test workplace and checks the area records,
// progress texts and failures that come out. A test writes SETUP.GE, AREAFILE.GE and the index
// AREAFILE.GEX, together or one by one when it needs odd bytes, and then runs the conversion
// through the skeleton. The output starts with four fixed netmail-type records, so converted areas
// are looked up from record 4 on. A table of broken setups drives one parameterised test, and the
// last test calls the conversion step by step to make a read fail at a chosen moment.
class GEchoTest : public ::testing::Test {
 protected:
  // Passes no waiting time, unlike the FrontDoor tests; the progress test checks that no wait
  // takes place.
  convtest::Outcome Run() {
    convert::GEchoConversion conversion;
    return convtest::Convert(conversion, place.SetupDir());
  }
  // Runs and expects success; answers the records of the area file.
  std::vector<areas::AreaRecord> Converted() {
    const convtest::Outcome outcome = Run();
    // EXPECT is needed here because ASSERT would not compile in a function that returns a value.
    // Callers therefore check the number of records before they index them.
    EXPECT_EQ(outcome.exitCode, std::nullopt) << outcome.FirstBoxText();
    EXPECT_TRUE(outcome.boxes.empty()) << outcome.FirstBoxText();
    EXPECT_EQ(outcome.closes, 1);
    return place.Records();
  }

  // Constructed anew for each test along with the fixture.
  convtest::Workplace place;
};

TEST_F(GEchoTest, TheFourNetmailTypeRecordsComeFirst) {
  // With no areas at all the four records must still be written, since they come from the setup
  // alone.
  place.WriteGEcho(GEchoSetup{}, {});
  const auto records = Converted();
  ASSERT_EQ(records.size(), 4u);

  struct Expected {
    const char* directory;
    const char* areaName;
    const char* description;
    const char* aka;
  };
  // Only the netmail area carries the point of the main address.
  const Expected expected[] = {
      {"C:\\GE\\NETMAIL\\", "Netmail", "Gecho Netmail Area ", "2:280/1.7"},
      {"C:\\GE\\RCVD\\", "RCVDmail", "Gecho RCVDmail Area ", "2:280/1"},
      {"C:\\GE\\SENT\\", "SENDmail", "Gecho SENDmail Area ", "2:280/1"},
      {"C:\\GE\\BAD\\", "BadEchomail", "Gecho Bad Echo Area ", "2:280/1"},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].areaName);
    const areas::AreaRecord& r = records[i];
    EXPECT_EQ(r.BoardName, expected[i].directory);
    EXPECT_EQ(r.Path, expected[i].directory);
    EXPECT_EQ(r.AreaName, expected[i].areaName);
    EXPECT_EQ(r.Description, expected[i].description);
    EXPECT_EQ(r.OriginLine, " ");
    EXPECT_EQ(r.Aka, expected[i].aka);
    EXPECT_EQ(r.MailType, areas::kNetmail);
    EXPECT_EQ(r.MsgbaseStyle, areas::kStyleFido);
  }
  // The reserved byte of every record is 0.
  const std::string bytes = testsupport::ReadFileBytes(place.AreaFile());
  // A record takes 405 bytes, so its last byte is at offset 404 within it: for the fourth record
  // that is 3 * 405 + 404 = 1619.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bytes[i * 405 + 404], '\0');
}

// The board number decides first: 1 to 200 is Hudson. For other boards, option 1024 selects the
// *.MSG style and its absence JAM.
TEST_F(GEchoTest, EachAreaBecomesAHudsonJamOrMsgRecord) {
  // The path is empty because a Hudson area takes its directory from the setup; the board number
  // becomes the board name "5".
  GEchoArea hudson{.name = "HUDSON.FIVE", .comment = "Board five", .path = "", .origin = "Hudson origin", .board = 5};
  // A JAM path is split after its last backslash: "C:\\JAM\\FIDO" gives the path "C:\\JAM\\" and
  // the board name "FIDO".
  GEchoArea jam{.name = "JAM.FIDO", .comment = "In JAM", .path = "C:\\JAM\\FIDO", .origin = "JAM origin", .board = 0};
  // 201 is the first board number above the Hudson range, so the area falls through to JAM just as
  // board 0 does.
  GEchoArea jamHigh{.name = "JAM.HIGH", .path = "D:\\MAIL\\JAM\\HIGH", .board = 201};
  // Without a backslash there is nothing to split: the whole text becomes the board name and the
  // path stays empty.
  GEchoArea jamBare{.name = "JAM.BARE", .path = "BARE", .board = 0};
  // Board 300 is outside the Hudson range, so option 1024 takes effect. The directory is kept
  // whole and the board name stays empty.
  GEchoArea msg{.name = "MSG.AREA", .path = "C:\\MSG\\AREA\\", .board = 300, .options = 1024};
  GEchoArea board200{.name = "HUDSON.LAST", .board = 200, .options = 1024};
  place.WriteGEcho(GEchoSetup{}, {hudson, jam, jamHigh, jamBare, msg, board200});
  const auto records = Converted();
  ASSERT_EQ(records.size(), 10u);

  struct Expected {
    const char* areaName;
    std::uint8_t style;
    const char* boardName;
    const char* path;
  };
  const Expected expected[] = {
      {"HUDSON.FIVE", areas::kStyleHudson, "5", "C:\\GE\\HUDSON\\"},
      {"JAM.FIDO", areas::kStyleJam, "FIDO", "C:\\JAM\\"},
      {"JAM.HIGH", areas::kStyleJam, "HIGH", "D:\\MAIL\\JAM\\"},
      {"JAM.BARE", areas::kStyleJam, "BARE", ""},
      {"MSG.AREA", areas::kStyleFido, "", "C:\\MSG\\AREA\\"},
      // Boards 1 to 200 are Hudson whatever the options say.
      {"HUDSON.LAST", areas::kStyleHudson, "200", "C:\\GE\\HUDSON\\"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].areaName);
    // The four netmail-type records come first, so area i is at 4 + i.
    const areas::AreaRecord& r = records[4 + i];
    EXPECT_EQ(r.AreaName, expected[i].areaName);
    EXPECT_EQ(r.MsgbaseStyle, expected[i].style);
    EXPECT_EQ(r.BoardName, expected[i].boardName);
    EXPECT_EQ(r.Path, expected[i].path);
  }
  // The area's comment is what ends up as the record's description.
  EXPECT_EQ(records[4].Description, "Board five");
  EXPECT_EQ(records[4].OriginLine, "Hudson origin");
  EXPECT_EQ(records[5].Description, "In JAM");
  EXPECT_EQ(records[5].OriginLine, "JAM origin");
}

TEST_F(GEchoTest, AnAreaTakesTheAddressOfItsIndex) {
  GEchoSetup setup;
  // The widest entry has a two-digit point on purpose: 5 + 1 + 5 + 1 + 5 + 1 + 2 makes exactly 20
  // characters. One more digit is a fault, which the AddressLongerThanAnAka case covers.
  setup.addresses = {{2, 280, 1, 7}, {2, 280, 1, 0}, {2, 280, 3, 0}, {21, 1, 100, 7}, {65535, 65535, 65535, 65}};
  place.WriteGEcho(setup, {{.name = "NO.POINT", .addressIndex = 2},
                           {.name = "POINT.SEVEN", .addressIndex = 3},
                           {.name = "WIDEST", .addressIndex = 4}});
  const auto records = Converted();
  ASSERT_EQ(records.size(), 7u);
  // A point of 0 is left off together with its dot.
  EXPECT_EQ(records[4].Aka, "2:280/3");
  EXPECT_EQ(records[5].Aka, "21:1/100.7");
  EXPECT_EQ(records[6].Aka, "65535:65535/65535.65");  // the 20 characters Aka holds
}

TEST_F(GEchoTest, AreasMarkedNotToConvertAreLeftOut) {
  // Option 16 or option 4 alone is enough to leave an area out, and option 1024 beside it does not
  // bring it back.
  place.WriteGEcho(GEchoSetup{}, {{.name = "FIRST"},
                                  {.name = "PASSTHRU", .options = 16},
                                  {.name = "HIDDEN", .options = 4 | 1024},
                                  {.name = "NEXT"}});
  const auto records = Converted();
  // Four fixed records plus two of the four areas; a left-out area leaves no blank record behind.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[4].AreaName, "FIRST");
  // The next area takes the number of the first one left out, and nothing
  // stands after the last area converted.
  EXPECT_EQ(records[5].AreaName, "NEXT");
}

TEST_F(GEchoTest, TheAreaKindGivesTheMailType) {
  // Kind 9 is none of GEcho's: the area keeps the mail type of the area before
  // it, also when that one was left out.
  place.WriteGEcho(GEchoSetup{}, {{.name = "ECHO", .kind = 0},
                                  {.name = "NET1", .kind = 1},
                                  {.name = "LOCAL", .kind = 2},
                                  {.name = "NET3", .kind = 3},
                                  {.name = "NET4", .kind = 4},
                                  {.name = "SKIPPED.ECHO", .options = 16, .kind = 0},
                                  {.name = "UNKNOWN", .kind = 9}});
  const auto records = Converted();
  // Seven areas are written and one is left out, so 4 + 6 records remain.
  ASSERT_EQ(records.size(), 10u);
  // The last entry belongs to UNKNOWN. Its neighbour in the output is NET4, but the skipped echo
  // area stood between them, so echo mail is expected; netmail here would mean that skipped areas
  // no longer update the remembered type.
  const std::int16_t expected[] = {areas::kEchoMail, areas::kNetmail, areas::kLocalMail,
                                   areas::kNetmail,  areas::kNetmail, areas::kEchoMail};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(records[4 + i].MailType, expected[i]) << records[4 + i].AreaName;
  }
}

TEST_F(GEchoTest, TheIndexGivesTheOrderAndItsPartialEntryIsIgnored) {
  GEchoSetup setup;
  place.Write("SETUP.GE", setup.Bytes());
  // The header takes 6 bytes and a record 250, so A starts at 6, B at 256 and C at 506.
  place.Write("AREAFILE.GE", convtest::GEchoAreaFile({{.name = "A"}, {.name = "B"}, {.name = "C"}}));
  // 25 bytes: two whole entries (B, then A) and five bytes of a third.
  std::string index = convtest::GEchoIndex({256, 6, 506});
  // An index entry takes 10 bytes, so 25 bytes hold two entries and half of the third.
  index.resize(25);
  place.Write("AREAFILE.GEX", index);
  const auto records = Converted();
  // C is in the area file but has no whole index entry, so it is not converted: the index, not the
  // area file, decides what is read.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[4].AreaName, "B");
  EXPECT_EQ(records[5].AreaName, "A");
}

TEST_F(GEchoTest, ARecordCutShortByTheEndOfTheFileIsSkipped) {
  place.Write("SETUP.GE", GEchoSetup{}.Bytes());
  std::string areaFile = convtest::GEchoAreaFile({{.name = "WHOLE"}, {.name = "CUT"}});
  areaFile.resize(6 + 250 + 241);  // the second record lacks its last byte of the 242 read
  place.Write("AREAFILE.GE", areaFile);
  // The index still names both records. The second starts at 256, inside the 497 bytes of the
  // file, and is skipped quietly; a position outside the file is a fault instead, as the
  // PositionPastTheEnd case shows.
  place.Write("AREAFILE.GEX", convtest::GEchoIndexFor(2));
  const auto records = Converted();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[4].AreaName, "WHOLE");
}

TEST_F(GEchoTest, TextsFillingTheirFieldsAreTakenWhole) {
  // The texts are longer than their fields, so they fill them: 51 bytes for name and path, 61 for
  // comment and origin.
  GEchoArea area{.name = std::string(60, 'N'), .comment = std::string(70, 'c'), .path = std::string(60, 'P'),
                 .origin = std::string(70, 'o')};
  GEchoSetup setup;
  setup.netmail = std::string(60, 'D');
  place.Write("SETUP.GE", setup.Bytes());
  std::string areaFile = convtest::GEchoAreaFile({area});
  // No NUL anywhere in the texts: every field runs to its end.
  for (std::size_t at : {6 + 50, 6 + 111, 6 + 162, 6 + 223}) areaFile[at] = 'x';
  place.Write("AREAFILE.GE", areaFile);
  place.Write("AREAFILE.GEX", convtest::GEchoIndexFor(1));
  std::string setupBytes = setup.Bytes();
  // The netmail directory starts at 665 and is 53 bytes long, so 717 is its last byte. The changed
  // setup then replaces the one written above.
  setupBytes[665 + 52] = 'x';
  place.Write("SETUP.GE", setupBytes);
  const auto records = Converted();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].Path, std::string(52, 'D') + "x");
  EXPECT_EQ(records[4].AreaName, std::string(50, 'N') + "x");
  EXPECT_EQ(records[4].Description, std::string(60, 'c') + "x");
  EXPECT_EQ(records[4].OriginLine, std::string(60, 'o') + "x");
  // The path holds no backslash, so all 51 characters land in the board name.
  EXPECT_EQ(records[4].BoardName, std::string(50, 'P') + "x");
}

TEST_F(GEchoTest, ConversionReplacesTheWholeAreaFile) {
  // An old area file of seven records: afterwards only what was converted stands.
  std::string old;
  // Seven records of 405 bytes, filled with 'a' to 'g', are longer than the five that follow, so
  // an overwrite that did not shorten the file would leave two old records at the end.
  for (int i = 0; i < 7; ++i) old += std::string(405, static_cast<char>('a' + i));
  testsupport::WriteFileBytes(place.AreaFile(), old);
  place.WriteGEcho(GEchoSetup{}, {{.name = "ONLY"}});
  const auto records = Converted();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[4].AreaName, "ONLY");
  EXPECT_EQ(place.SystemFiles(), std::vector<std::string>{"AREAFS.FW"});
}

TEST_F(GEchoTest, TheProgressWindowNamesWhatIsConverted) {
  place.WriteGEcho(GEchoSetup{}, {{.name = "JAM.FIDO", .path = "C:\\JAM\\FIDO"},
                                  {.name = "HUDSON", .board = 7},
                                  {.name = "SKIPPED", .path = "C:\\SKIP", .options = 4}});
  // Uses Run because the texts shown are part of the outcome, which Converted does not hand back.
  const convtest::Outcome outcome = Run();
  // Each area is announced before it is known whether it yields a record: SKIPPED appears here
  // though option 4 leaves it out. A JAM area shows its own full path, the Hudson area the setup's
  // Hudson directory.
  const std::vector<convtest::Shown> expected = {
      {"WRMR 0.01 ", "Copi\u00efng Files", "Welcome"},
      {"Now Copy\u00efng ", "Converting  To :", "Testing "},
      {"Now Coverting ", "Netmail", "C:\\GE\\NETMAIL\\"},
      {"Now Coverting ", "RCVDMAIL", "C:\\GE\\RCVD\\"},
      {"Now Coverting ", "SENDMAIL", "C:\\GE\\SENT\\"},
      {"Now Coverting ", "BADMAIL", "C:\\GE\\BAD\\"},
      {"Now Coverting ", "JAM.FIDO", "C:\\JAM\\FIDO"},
      {"Now Coverting ", "HUDSON", "C:\\GE\\HUDSON\\"},
      {"Now Coverting ", "SKIPPED", "C:\\SKIP"},
  };
  EXPECT_EQ(outcome.shown, expected);
  EXPECT_TRUE(outcome.waits.empty());  // GE2WRMR closes without a pause
}

TEST_F(GEchoTest, AreaNamesAreShownFromCodePage437) {
  // The byte 0x84 is "ä" in code page 437. The hex escape ends by itself because the S after it is
  // not a hex digit.
  place.WriteGEcho(GEchoSetup{}, {{.name = "R\x84SONNEMENT"}});
  const convtest::Outcome outcome = Run();
  // Guards back(), which is undefined on an empty vector.
  ASSERT_FALSE(outcome.shown.empty());
  // Element 1 of the three texts is the area name, here already converted to UTF-8 for display.
  EXPECT_EQ(outcome.shown.back()[1], "R\u00e4SONNEMENT");
  // The area file keeps the bytes as GEcho stored them.
  EXPECT_EQ(place.Records()[4].AreaName, "R\x84SONNEMENT");
}

// --- Faults: each ends the program with its message and exit code, and the area
// file that was there stays as it was, with nothing left beside it.

struct FaultCase {
  // Becomes the last part of the test name, so it must be unique and keep to characters googletest
  // allows.
  const char* name;
  // Spoils the workplace before the run. It is a plain function pointer, so the lambdas in the
  // table must not capture.
  void (*arrange)(const convtest::Workplace&);
  const char* text;
  int exitCode;
};

// Writes a setup that converts. Cases call it first and then replace or remove one file, as a
// later call would overwrite their change.
void WriteGood(const convtest::Workplace& place) {
  place.WriteGEcho(GEchoSetup{}, {{.name = "A"}, {.name = "B"}});
}

// The caption is not listed because the test expects "Error" for each row. Near misses sit right
// at a limit: 4929 setup bytes, 5 header bytes where 6 are needed, and a record size of 241 where
// 242 bytes are read.
const FaultCase kFaults[] = {
    {"NoSetup", [](const convtest::Workplace& p) { WriteGood(p); std::filesystem::remove(p.SetupDir() + "SETUP.GE"); },
     "Unable to open SETUP.GE", 255},
    {"ShortSetup",
     [](const convtest::Workplace& p) { WriteGood(p); p.Write("SETUP.GE", GEchoSetup{}.Bytes().substr(0, 4929)); },
     "A Fatal error ocured While opening Setup.GE", 255},
    {"Revision1",
     [](const convtest::Workplace& p) {
       GEchoSetup setup;
       setup.revision = 1;
       WriteGood(p);
       // Must come after WriteGood, which writes a setup with the accepted revision.
       p.Write("SETUP.GE", setup.Bytes());
     },
     "System file revision level mismatch", 251},
    {"NoAreaFile",
     [](const convtest::Workplace& p) { WriteGood(p); std::filesystem::remove(p.SetupDir() + "AREAFILE.GE"); },
     "A Fatal error ocured While opening Areafile.GE", 255},
    {"ShortHeader", [](const convtest::Workplace& p) { WriteGood(p); p.Write("AREAFILE.GE", std::string(5, '\0')); },
     "Error reading areafile Header", 255},
    {"RecordSize241",
     [](const convtest::Workplace& p) {
       WriteGood(p);
       p.Write("AREAFILE.GE", convtest::GEchoAreaFile({{.name = "A"}}, 241));
     },
     "Incompatible Areafile record size", 255},
    {"RecordSizeBeyondTheFile",
     [](const convtest::Workplace& p) {
       WriteGood(p);
       std::string file = convtest::GEchoAreaFile({{.name = "A"}});
       // Offset 2 of the header holds the record size. 60000 is above the 242 bytes needed but
       // larger than the whole file, so the size has an upper limit too.
       convtest::PutWord(file, 2, 60000);
       p.Write("AREAFILE.GE", file);
       // Position 6 is a valid start, which leaves the record size as the only thing wrong.
       p.Write("AREAFILE.GEX", convtest::GEchoIndex({6}));
     },
     "Incompatible Areafile record size", 255},
    {"NoIndex",
     [](const convtest::Workplace& p) { WriteGood(p); std::filesystem::remove(p.SetupDir() + "AREAFILE.GEX"); },
     "A Fatal error ocured While opening Areafile.GEX", 255},
    {"PositionPastTheEnd",
     [](const convtest::Workplace& p) { WriteGood(p); p.Write("AREAFILE.GEX", convtest::GEchoIndex({6, 506})); },
     "Entry 2 of Areafile.GEX points outside Areafile.GE", 255},
    {"PositionInTheHeader",
     [](const convtest::Workplace& p) { WriteGood(p); p.Write("AREAFILE.GEX", convtest::GEchoIndex({2})); },
     "Entry 1 of Areafile.GEX points outside Areafile.GE", 255},
    {"AddressIndexPastTheTable",
     [](const convtest::Workplace& p) {
       // 72 addresses fit between offset 32 and the Hudson directory at 612.
       GEchoSetup setup;
       // The range from 32 to 612 is 580 bytes, room for 72 addresses of 8 bytes. resize keeps the
       // addresses already there and fills the rest with 2:280/72.
       setup.addresses.resize(72, {2, 280, 72, 0});
       // Index 71 is the last valid one and must pass, so that the message names BAD and index 72.
       p.WriteGEcho(setup, {{.name = "OK", .addressIndex = 71}, {.name = "BAD", .addressIndex = 72}});
     },
     "Area BAD uses address 72, which Setup.GE does not hold", 255},
    // An Aka cut to its 20 characters, or one without a zone, would sign the
    // area's messages with an address that is not the system's.
    {"AddressLongerThanAnAka",
     [](const convtest::Workplace& p) {
       GEchoSetup setup;
       // The new address lands at index 3. Its three-digit point makes the text 21 characters, one
       // too many.
       setup.addresses.push_back({65535, 65535, 65535, 655});
       p.WriteGEcho(setup, {{.name = "OK"}, {.name = "WIDE", .addressIndex = 3}});
     },
     "Area WIDE uses address 65535:65535/65535.655, longer than the 20 characters an area's Aka holds", 255},
    {"UnusedAddress",
     [](const convtest::Workplace& p) { p.WriteGEcho(GEchoSetup{}, {{.name = "OK"}, {.name = "UNSET", .addressIndex = 5}}); },
     "Area UNSET uses address 0:0/0, which has no zone: an unused address of the setup?", 255},
    {"MainAddressUnset",
     [](const convtest::Workplace& p) {
       GEchoSetup setup;
       setup.addresses[0] = {0, 0, 0, 0};
       // The area uses index 1, so the fault must come from the netmail record, which takes the
       // main address at index 0.
       p.WriteGEcho(setup, {{.name = "OK", .addressIndex = 1}});
     },
     "Area Netmail uses address 0:0/0, which has no zone: an unused address of the setup?", 255},
};

// Keeps the fixture's workplace and Run and adds GetParam for the table row.
class GEchoFaultTest : public GEchoTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(GEchoFaultTest, EndsWithItsMessageAndLeavesTheAreaFile) {
  // Two old records with different contents, so that a change to either one shows up in the byte
  // comparison.
  const std::string old = std::string(405, 'o') + std::string(405, 'l');
  testsupport::WriteFileBytes(place.AreaFile(), old);
  GetParam().arrange(place);
  const convtest::Outcome outcome = Run();
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
  // Fatal, since boxes[0] is read next; exactly one box also means that a fault is not reported
  // twice.
  ASSERT_EQ(outcome.boxes.size(), 1u);
  EXPECT_EQ(outcome.boxes[0].text, GetParam().text);
  EXPECT_EQ(outcome.boxes[0].caption, "Error");
  EXPECT_EQ(outcome.boxes[0].icon, platform::MessageBoxIcon::Exclamation);
  EXPECT_EQ(testsupport::ReadFileBytes(place.AreaFile()), old);
  EXPECT_EQ(place.SystemFiles(), std::vector<std::string>{"AREAFS.FW"});
}

INSTANTIATE_TEST_SUITE_P(Faults, GEchoFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands in for the progress window, so that Open and Next can be called without the skeleton.
struct NoProgress : convert::ProgressReport {
  void ShowProgress(const std::string&, const std::string&, const std::string&) override {}
};

TEST_F(GEchoTest, AReadErrorEndsWithTheErrorNumber) {
  place.WriteGEcho(GEchoSetup{}, {{.name = "A"}});
  convert::GEchoConversion conversion;
  NoProgress progress;
  // std::monostate is the answer of an Open that succeeded.
  ASSERT_TRUE(std::holds_alternative<std::monostate>(conversion.Open(place.SetupDir(), progress)));
  // Takes the four netmail-type records first, so that the next step is the one that reads
  // AREAFILE.GE. A hook set before Open would already disturb the reading of the setup.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(std::holds_alternative<areas::AreaRecord>(conversion.Next(progress)));
  // The disk fails as AREAFILE.GE's header is read.
  auto previous = platform::sys::SetFaultHook(
      [](platform::sys::Call call) { return call == platform::sys::Call::Read ? EIO : 0; });
  const convert::Step step = conversion.Next(progress);
  // Restored before the assertions: a failing ASSERT returns from the test at once and would leave
  // the hook in place for later tests.
  platform::sys::SetFaultHook(previous);
  ASSERT_TRUE(std::holds_alternative<convert::Failure>(step));
  // The host's EIO is reported as error 30, the DOS number for a read fault, and the exit code
  // follows it.
  EXPECT_EQ(std::get<convert::Failure>(step).text, "I/O error 30 while reading AREAFILE.GE");
  EXPECT_EQ(std::get<convert::Failure>(step).exitCode, platform::kDosReadFault);
}

}  // namespace
