// FD2WRMR: FrontDoor setups built byte by byte, converted through the skeleton,
// and the AREAFS.FW that results.
#include <gtest/gtest.h>

#include "convert/core/frontdoor_conversion.h"
#include "tests/convert/core/run_harness.h"
#include "tests/convert/core/setup_fixtures.h"

namespace {

using convtest::Folder;
using convtest::FrontDoorSetup;

// Runs the FrontDoor conversion on setups written into a test workplace and compares the area
// records, progress texts, message boxes and waits that come out. A test writes SETUP.FD and
// FOLDER.FD first, may then overwrite one of them, and only after that starts the conversion,
// directly or through the helper that adds the checks of a successful run and reads the area file
// back. A table of broken setups feeds one parameterised test, which expects a single message box,
// an exit code and an untouched old area file.
class FrontDoorTest : public ::testing::Test {
 protected:
  convtest::Outcome Run() {
    convert::FrontDoorConversion conversion;
    return convtest::Convert(conversion, place.SetupDir(), convert::FrontDoorProfile().waitAfterConversionMs);
  }
  // Uses EXPECT and not ASSERT because googletest's fatal assertions need a function that returns
  // void. After a failed expectation the area file is therefore still read, so callers check the
  // record count before they index.
  std::vector<areas::AreaRecord> Converted() {
    const convtest::Outcome outcome = Run();
    EXPECT_EQ(outcome.exitCode, std::nullopt) << outcome.FirstBoxText();
    EXPECT_TRUE(outcome.boxes.empty()) << outcome.FirstBoxText();
    EXPECT_EQ(outcome.closes, 1);
    return place.Records();
  }

  // googletest constructs a new fixture object for each test, so the workplace is set up anew each
  // time.
  convtest::Workplace place;
};

TEST_F(FrontDoorTest, NetmailFirstThenOneHudsonEchoRecordPerFolder) {
  // Origin numbers count from 1 but address indexes from 0: origin 2 gives "Second origin", while
  // address index 2 gives 2:280/3.5 and index 0 the main address.
  place.WriteFrontDoor(FrontDoorSetup{}, {{.title = "FIDO.TEST", .origin = 2, .addressIndex = 0, .board = 12},
                                          {.title = "MOOR.CHAT", .origin = 3, .addressIndex = 2, .board = 200}});
  const auto records = Converted();
  ASSERT_EQ(records.size(), 3u);

  const areas::AreaRecord& net = records[0];
  EXPECT_EQ(net.BoardName, "C:\\FD\\NETMAIL\\");
  EXPECT_EQ(net.Path, "C:\\FD\\NETMAIL\\");
  EXPECT_EQ(net.AreaName, "Netmail");
  EXPECT_EQ(net.Description, "Frontdoor Netmail Area ");
  EXPECT_EQ(net.OriginLine, " ");
  EXPECT_EQ(net.MsgbaseStyle, areas::kStyleFido);
  EXPECT_EQ(net.MailType, areas::kNetmail);
  EXPECT_EQ(net.Aka, "2:280/1.7");

  struct Expected {
    const char* title;
    const char* board;
    const char* origin;
    const char* aka;
  };
  const Expected expected[] = {{"FIDO.TEST", "12", "Second origin", "2:280/1.7"},
                               {"MOOR.CHAT", "200", "Third origin", "2:280/3.5"}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].title);
    // Record 0 is the netmail area, so folder i stands at 1 + i.
    const areas::AreaRecord& r = records[1 + i];
    EXPECT_EQ(r.AreaName, expected[i].title);
    EXPECT_EQ(r.BoardName, expected[i].board);
    EXPECT_EQ(r.Path, "C:\\FD\\MSGBASE\\");
    EXPECT_EQ(r.Description, "None");
    EXPECT_EQ(r.OriginLine, expected[i].origin);
    EXPECT_EQ(r.Aka, expected[i].aka);
    EXPECT_EQ(r.MsgbaseStyle, areas::kStyleHudson);
    EXPECT_EQ(r.MailType, areas::kEchoMail);
  }
}

TEST_F(FrontDoorTest, OriginNumbersZeroAndNone) {
  FrontDoorSetup setup;
  // The subscript is the origin number itself, not a position counted from 0: the folder with
  // origin 28 is expected to get this text.
  setup.origins[28] = "The last origin before the Hudson directory";
  place.WriteFrontDoor(setup, {{.title = "ZERO", .origin = 0},
                               {.title = "NONE", .origin = 255},
                               {.title = "LAST", .origin = 28},
                               {.title = "UNSET", .origin = 9}});
  const auto records = Converted();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[1].OriginLine, "First origin");  // 0 stands for origin line 1
  // 255 means no origin and gives a single space, as in the netmail record. Origin 9 is a valid
  // number whose line is empty, and that gives an empty string instead.
  EXPECT_EQ(records[2].OriginLine, " ");
  EXPECT_EQ(records[3].OriginLine, "The last origin before the Hudson directory");
  EXPECT_EQ(records[4].OriginLine, "");  // an origin line FrontDoor left empty
}

TEST_F(FrontDoorTest, AddressIndexOneWithoutAPoint) {
  place.WriteFrontDoor(FrontDoorSetup{}, {{.title = "BOSS", .addressIndex = 1}});
  const auto records = Converted();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Aka, "2:280/1");
}

TEST_F(FrontDoorTest, AnEmptyFolderFileGivesTheNetmailRecordOnly) {
  // Also over an older, longer area file: nothing of it stays behind.
  testsupport::WriteFileBytes(place.AreaFile(), std::string(405 * 5, 'x'));
  place.WriteFrontDoor(FrontDoorSetup{}, {});
  const auto records = Converted();
  // One record of 405 bytes has to replace the old 2025 bytes; leftovers would be read as further
  // records.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].AreaName, "Netmail");
  EXPECT_EQ(place.SystemFiles(), std::vector<std::string>{"AREAFS.FW"});
}

TEST_F(FrontDoorTest, APartialFolderAtTheEndIsNoFolder) {
  place.WriteFrontDoor(FrontDoorSetup{}, {});
  // Replaces the empty folder file just written. The second folder stops after 121 bytes, and the
  // conversion must drop it without an error, since Converted accepts no message box.
  place.Write("FOLDER.FD", Folder{.title = "WHOLE"}.Bytes() + Folder{.title = "PART"}.Bytes().substr(0, 121));
  const auto records = Converted();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].AreaName, "WHOLE");
}

TEST_F(FrontDoorTest, ALongerSetupFileIsReadForItsFirstBlock) {
  place.WriteFrontDoor(FrontDoorSetup{}, {{.title = "ONE"}});
  // Must follow WriteFrontDoor, which writes a setup of its own. The 100 extra bytes lie behind
  // the block that is read, so they change nothing; a setup that is too short is a fault.
  place.Write("SETUP.FD", FrontDoorSetup{}.Bytes() + std::string(100, '\xff'));
  EXPECT_EQ(Converted().size(), 2u);
}

TEST_F(FrontDoorTest, TheProgressWindowNamesEachFolderThenPauses) {
  place.WriteFrontDoor(FrontDoorSetup{}, {{.title = "FIDO.TEST"}});
  const convtest::Outcome outcome = Run();
  const std::vector<convtest::Shown> expected = {
      {"WRMR 0.01 ", "Copi\u00efng Files", "Welcome"},
      {"Now Copy\u00efng ", "Converting  To :", "Testing "},
      {"Now Coverting ", "0FD Netmail", "C:\\FD\\NETMAIL\\"},
      {"Now Coverting ", "FIDO.TEST", "C:\\FD\\MSGBASE\\"},
  };
  EXPECT_EQ(outcome.shown, expected);
  // The pause comes from the profile's waitAfterConversionMs, which Run hands to the skeleton: one
  // wait of 1800 ms.
  EXPECT_EQ(outcome.waits, std::vector<unsigned>{1800});
}

struct FaultCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; what they need
  // comes from the workplace passed in.
  void (*arrange)(const convtest::Workplace&);
  const char* caption;
  const char* text;
  int exitCode;
};

// Writes a setup that converts, so that a fault case can then spoil a single file and be sure
// which one causes the message.
void WriteGood(const convtest::Workplace& place) { place.WriteFrontDoor(FrontDoorSetup{}, {{.title = "A"}}); }

FrontDoorSetup OfVersion(std::uint16_t version) {
  FrontDoorSetup setup;
  setup.version = version;
  return setup;
}

// Compared character for character, so spelling, spaces and line breaks are part of what is
// expected.
const char* const kVersionText =
    "Cannot read these files of Frontdoor.\r\nWe have tryed it on Fd2.02 & Fd2.11 .\r\nSo Mabey you have an other "
    "version??";

const FaultCase kFaults[] = {
    {"NoSetup", [](const convtest::Workplace& p) { WriteGood(p); std::filesystem::remove(p.SetupDir() + "SETUP.FD"); },
     "Error", "A Fatal error ocured While opening Setup.FD", 255},
    {"ShortSetup",
     [](const convtest::Workplace& p) { WriteGood(p); p.Write("SETUP.FD", FrontDoorSetup{}.Bytes().substr(0, 14698)); },
     "Error", "I/O error 100 while reading Setup.FD: the file is shorter than 14699 bytes", 100},
    {"Version0x0200", [](const convtest::Workplace& p) { WriteGood(p); p.Write("SETUP.FD", OfVersion(0x0200).Bytes()); },
     " Fatal Error", kVersionText, 251},
    {"Version0", [](const convtest::Workplace& p) { WriteGood(p); p.Write("SETUP.FD", OfVersion(0).Bytes()); },
     " Fatal Error", kVersionText, 251},
    {"NoFolderFile",
     [](const convtest::Workplace& p) { WriteGood(p); std::filesystem::remove(p.SetupDir() + "FOLDER.FD"); },
     "Error", "A Fatal error ocured While opening Folder.FD", 10},
    {"OriginPastTheTable",
     [](const convtest::Workplace& p) {
       // Origin 29 is one past the last line, 28. The bad folder comes second, so the conversion
       // fails after it has already accepted a good one, and the old area file must survive even
       // then.
       p.WriteFrontDoor(FrontDoorSetup{}, {{.title = "GOOD"}, {.title = "BAD", .origin = 29}});
     },
     "Error", "Folder BAD uses origin line 29, which Setup.FD does not hold", 255},
    {"FolderAddressUnused",
     [](const convtest::Workplace& p) {
       p.WriteFrontDoor(FrontDoorSetup{}, {{.title = "GOOD"}, {.title = "UNSET", .addressIndex = 9}});
     },
     "Error", "Folder UNSET uses address 0:0/0, which has no zone: an unused address of the setup?", 255},
    {"MainAddressUnset",
     [](const convtest::Workplace& p) {
       FrontDoorSetup setup;
       // Only the zone is 0, which is enough to make an address unused. The folder takes index 1,
       // so the fault can come from the netmail area alone.
       setup.addresses[0] = {0, 280, 1, 0};
       p.WriteFrontDoor(setup, {{.title = "GOOD", .addressIndex = 1}});
     },
     "Error", "The netmail area uses address 0:280/1, which has no zone: an unused address of the setup?", 255},
};

// WithParamInterface adds GetParam to the existing fixture without bringing in a second
// ::testing::Test base.
class FrontDoorFaultTest : public FrontDoorTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FrontDoorFaultTest, EndsWithItsMessageAndLeavesTheAreaFile) {
  const std::string old = std::string(405, 'o');
  // The old area file must exist before the run, as the test later compares it byte for byte.
  testsupport::WriteFileBytes(place.AreaFile(), old);
  GetParam().arrange(place);
  const convtest::Outcome outcome = Run();
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
  ASSERT_EQ(outcome.boxes.size(), 1u);
  EXPECT_EQ(outcome.boxes[0].text, GetParam().text);
  EXPECT_EQ(outcome.boxes[0].caption, GetParam().caption);
  EXPECT_EQ(outcome.boxes[0].icon, platform::MessageBoxIcon::Exclamation);
  EXPECT_EQ(testsupport::ReadFileBytes(place.AreaFile()), old);
  EXPECT_EQ(place.SystemFiles(), std::vector<std::string>{"AREAFS.FW"});
  // A failed conversion ends without the closing pause.
  EXPECT_TRUE(outcome.waits.empty());
}

// The row's name becomes part of the test name, so it must be unique and use only characters
// googletest allows there.
INSTANTIATE_TEST_SUITE_P(Faults, FrontDoorFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
