// Start-up, settings, the second instance, the toolkit check, toggles and
// shutdown of the reader's core.
#include <algorithm>

#include "platform/install_dirs.h"
#include "platform/instance_lock.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

// Takes the reader from launch to exit on small generated setups and checks what the user would
// meet: refused starts and their exit codes, settings read from the ini, sounds, menu checks, wait
// windows and fonts. A case writes the area file and ini keys first and calls StartReader
// afterwards, because the start reads them; the effects are then read from the fixture's recorders
// such as view_, sound_, dialogs_, boxes_ and wait_. Cases that start twice or more shut down and
// reset the reader in between and clear the recorders they compare, since these outlive a single
// reader.
class StartupTest : public ReaderTest {
 protected:
  // Leaves the reader unstarted, so that a case can still write ini keys which the start has to
  // see.
  void OneArea() {
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    WriteAreas({netmail_});
    Fill(netmail_, 2);
  }
  areas::AreaRecord netmail_;
};

TEST_F(StartupTest, WithoutWrmrIniSoundAndTossingAreOnAndNoScanRuns) {
  OneArea();
  StartReader();
  EXPECT_TRUE(R().SoundOn());
  EXPECT_TRUE(R().TossingOn());
  // Check 902 follows the sound setting and 905 the tossing one. at() throws if the start never
  // set the check, so a missing update fails too.
  EXPECT_TRUE(view_.checks.at(902));
  EXPECT_TRUE(view_.checks.at(905));
  EXPECT_EQ(dialogs_.scans, 0);
  // SoundPath empty: the sounds installed beside the program (here the build's).
  ASSERT_FALSE(platform::ShareDirectory().empty());
  EXPECT_EQ(sound_.played, (std::vector<std::string>{platform::ShareDirectory() + "sounds/Startup.wav"}));
  // The order matters: the first window is done before the second one opens, so the two never
  // overlap.
  EXPECT_EQ(wait_.calls, (std::vector<std::string>{"str:Reading areafs.fw|Please wait a moment", "done",
                                                    "str:Now let's Start the Program|Please wait a moment",
                                                    "done"}));
  // Area 1 at its last-read message (none stored: the first), and the recent list.
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_EQ(R().CurrentArea(), 1u);
  EXPECT_EQ(view_.recentItems, (std::vector<std::string>{"&1. NETMAIL"}));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(StartupTest, SoundSettingIsComparedWithoutCaseButWithItsSpaces) {
  struct Case {
    const char* value;
    bool on;
  };
  // The trailing blank survives the reading of this key, so "On " differs from "on" and turns
  // sound off; Newmail below is cut to three characters instead.
  const Case cases[] = {{"On", true}, {"on", true}, {"ON", true}, {"off", false}, {"OFF", false}, {"On ", false}};
  OneArea();
  for (const Case& c : cases) {
    Ini("Main", "Sound", c.value);
    sound_.played.clear();
    view_.checks.clear();
    StartReader();
    EXPECT_EQ(R().SoundOn(), c.on) << "'" << c.value << "'";
    // An entry missing from the cleared map reads as false, so with sound off the start need not
    // touch the check.
    EXPECT_EQ(view_.checks[902], c.on) << "'" << c.value << "'";
    EXPECT_EQ(!sound_.played.empty(), c.on) << "'" << c.value << "'";
    reader_->Shutdown();
    reader_.reset();
  }
}

// The sound service is given a file it can open: a path of this system, or a
// DOS path through the drive mapping, with '/' throughout and the names found
// without regard to case.
TEST_F(StartupTest, SoundsComeFromTheSoundPath) {
  OneArea();
  Ini("Main", "SoundPath", "/usr/share/wrenmoor/sound");
  StartReader();
  R().Command(reader::command::kNext);
  EXPECT_EQ(sound_.played,
            (std::vector<std::string>{"/usr/share/wrenmoor/sound/Startup.wav", "/usr/share/wrenmoor/sound/Next.wav"}));
  reader_->Shutdown();
  reader_.reset();

  testsupport::MakeDir(home_.Dir() / "fido");
  testsupport::MakeDir(home_.Dir() / "fido/Sound");
  // On disk the names are "Sound" and "startup.wav", while the setting says SOUND and the reader
  // asks for "Startup.wav". C:\SOUND first maps to fido/SOUND, then both names are matched to the
  // ones on disk.
  testsupport::WriteFileBytes(home_.Dir() / "fido/Sound/startup.wav", "RIFF");
  Ini("Drives", "C", home_.Dir() / "fido");
  Ini("Main", "SoundPath", "C:\\SOUND");
  sound_.played.clear();
  StartReader();
  EXPECT_EQ(sound_.played, (std::vector<std::string>{home_.Dir() / "fido/Sound/startup.wav"}));
}

TEST_F(StartupTest, NewmailYesInAnyCaseScansBeforeTheFirstMessage) {
  // Three characters are compared without regard to case: "Yes " is cut to "Yes" and scans, while
  // " Yes" is cut to " Ye" and does not.
  struct Case {
    const char* value;
    int scans;
  };
  // "Yes " reaches the reader as "Yes": its buffer holds three characters.
  const Case cases[] = {{"Yes", 1}, {"yes", 1}, {"YES", 1}, {"No", 0}, {"Y", 0}, {"Yes ", 1}, {" Yes", 0}};
  OneArea();
  for (const Case& c : cases) {
    Ini("Main", "Newmail", c.value);
    dialogs_.scans = 0;
    StartReader();
    EXPECT_EQ(dialogs_.scans, c.scans) << "'" << c.value << "'";
    // After the scan the reader is back on area 1, with its message shown.
    EXPECT_EQ(R().CurrentArea(), 1u);
    EXPECT_EQ(Subject(), "Message 1");
    reader_->Shutdown();
    reader_.reset();
  }
}

TEST_F(StartupTest, AnAreaFileOf250RecordsGives200Areas) {
  std::vector<areas::AreaRecord> records;
  records.push_back(FidoArea("NETMAIL", areas::kNetmail));
  // Counting from 2 gives 250 records together with NETMAIL, 50 more than the reader keeps. The
  // copies differ from the first record only in AreaName.
  for (int i = 2; i <= 250; ++i) {
    areas::AreaRecord r = records[0];
    r.AreaName = "AREA" + std::to_string(i);
    records.push_back(r);
  }
  WriteAreas(records);
  StartReader();
  EXPECT_EQ(R().Areas().Count(), 200u);
  // Queued before the command, because the dialog takes its answer while the command runs. No
  // value means a cancelled pick; only the rows offered are of interest.
  dialogs_.pickAnswers.push_back(std::nullopt);
  R().Command(reader::command::kChangeArea);
  ASSERT_EQ(dialogs_.pickRows.size(), 1u);
  EXPECT_EQ(dialogs_.pickRows[0].size(), 200u);
}

TEST_F(StartupTest, ASecondInstanceIsRefusedAndTheFirstKeepsRunning) {
  OneArea();
  platform::InstanceLock first;
  // The test itself plays the running copy. The lock name must be the one the reader asks for, or
  // the start below would go through.
  ASSERT_TRUE(first.Acquire("WRMRMAIN"));
  ExpectStartExits(0);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Wrenmoor is already Running");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Wrenmoor 0.04");
  EXPECT_EQ(boxes_.Shown()[0].icon, platform::MessageBoxIcon::Stop);
  EXPECT_EQ(view_.redraws, 0);  // no area was opened, no message shown
  // Destroying the refused reader first puts its clean-up under test as well: it must not release
  // a lock that it never got.
  reader_.reset();
  // The first copy still holds its lock.
  platform::InstanceLock third;
  EXPECT_FALSE(third.Acquire("WRMRMAIN"));
}

TEST_F(StartupTest, AnOlderToolkitThanBuiltWithEndsWith246) {
  OneArea();
  // The braces hold the toolkit version found at run time. It has to stay below the version built
  // with, or this start would not end.
  ExpectStartExits(246, {6, 2, 0});
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "This program requires Windows 3.1 or Higher");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Sorry Wrong Windows Version");
}

TEST_F(StartupTest, MissingAreaFileEndsTheProgram) {
  // No area file has been written at this point. That ends with 151, whereas a file without
  // records ends with 1, as a later case shows.
  ExpectStartExits(151);
  ASSERT_FALSE(boxes_.Shown().empty());
}

TEST_F(StartupTest, AnArea1ThatCannotOpenHaltsAfterTwoBoxes) {
  areas::AreaRecord broken = FidoArea("NETMAIL");
  broken.Path = home_.Dir() / "no/such/dir/";
  WriteAreas({broken});
  ExpectStartExits(1);
  // Each box ends with where the base lies, as typed (not the upper-cased area
  // id), and why it cannot be opened.
  const std::string why = "\r\n\r\n*.MSG base at " + home_.Dir() / "no/such/dir/" + ":\r\npath not found (status 3)";
  // The fallback for an area that fails to open is area 1, which here is the broken area itself.
  // The second failure leaves nowhere to go, so the program halts.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "unable to open msgbase type\r\nor msgbase not found\r\nSwitching to area number 1" + why,
                            "Unable to open Msgbase Files\r\nFor the second time\r\nProgramm will halt now" + why}));
  EXPECT_EQ(boxes_.Shown()[1].caption, "Error");
}

TEST_F(StartupTest, AnEmptyAreaFileHaltsInsteadOfShowingNothing) {
  WriteAreas({});
  ExpectStartExits(1);
  EXPECT_EQ(boxes_.Shown().size(), 2u);
}

TEST_F(StartupTest, SoundAndTossingTogglesWriteTheirKeys) {
  OneArea();
  // Tossing starts off, so its toggle is checked from off to on, while sound starts on and goes
  // off and back.
  Ini("Tossing", "Alr", "off");
  StartReader();
  EXPECT_FALSE(R().TossingOn());
  R().Command(reader::command::kSound);
  EXPECT_FALSE(R().SoundOn());
  EXPECT_FALSE(view_.checks.at(902));
  // Read while the reader is still running: a toggle stores its key at once and does not wait for
  // Shutdown.
  EXPECT_EQ(IniValue("Main", "Sound"), "Off");
  R().Command(reader::command::kNext);
  EXPECT_EQ(sound_.played, (std::vector<std::string>{reader::SoundFile(reader::InstalledSoundDirectory(), "Startup.wav")}));  // nothing more while off
  R().Command(reader::command::kSound);
  EXPECT_EQ(IniValue("Main", "Sound"), "On");
  R().Command(reader::command::kTossing);
  EXPECT_TRUE(R().TossingOn());
  EXPECT_TRUE(view_.checks.at(905));
  EXPECT_EQ(IniValue("Tossing", "Alr"), "On");
}

TEST_F(StartupTest, FontsComeFromFontDatCreatedWhenMissing) {
  OneArea();
  StartReader();
  // Header first, then body; the colour case below relies on this order when it takes fonts[1] for
  // the body.
  ASSERT_EQ(view_.fonts.size(), 2u);
  EXPECT_EQ(view_.fonts[0].first, reader::FontRole::Header);
  EXPECT_EQ(view_.fonts[0].second.faceName, "Times New Roman");
  EXPECT_EQ(view_.fonts[0].second.weight, 700);
  EXPECT_EQ(view_.fonts[1].first, reader::FontRole::Body);
  EXPECT_EQ(view_.fonts[1].second.faceName, "Terminal");
  EXPECT_EQ(testsupport::ReadFileBytes(home_.WindowsDir() + "Font.DAT").size(), 100u);
}

TEST_F(StartupTest, AChosenBodyColourLastsUntilTheProgramEnds) {
  OneArea();
  StartReader();
  reader::FontChoice choice{reader::DefaultBodyFont(), 0x0000FF};
  choice.font.faceName = "DejaVu Sans Mono";
  dialogs_.fontAnswer = choice;
  R().Command(reader::command::kBodyFont);
  EXPECT_EQ(R().State().bodyColour, 0x0000FFu);
  EXPECT_EQ(view_.fonts.back().second.faceName, "DejaVu Sans Mono");
  reader_->Shutdown();
  reader_.reset();
  // Cleared so that fonts[1] below can only come from the second start, which proves that the face
  // name was stored.
  view_.fonts.clear();
  StartReader();
  EXPECT_EQ(R().State().bodyColour, 0u);  // colours are not stored
  EXPECT_EQ(view_.fonts[1].second.faceName, "DejaVu Sans Mono");
  // Cancelling the dialog changes nothing.
  dialogs_.fontAnswer.reset();
  // The count is compared, not the last font, because applying the old font again would also be a
  // change.
  const std::size_t applied = view_.fonts.size();
  R().Command(reader::command::kHeaderFont);
  EXPECT_EQ(view_.fonts.size(), applied);
}

TEST_F(StartupTest, TitleShowsRedrawingUntilTheBodyIsPainted) {
  OneArea();
  StartReader();
  EXPECT_EQ(view_.titles.back(), "WRMR is redrawing the screen Please wait...");
  // The fixture paints nothing by itself, so the case reports the finished painting; until then
  // the waiting title stays.
  R().BodyPainted();
  EXPECT_EQ(view_.titles.back(), "Wrenmoor 0.04...  Area : NETMAIL");
  EXPECT_EQ(R().TitleText(), "Wrenmoor 0.04...  Area : NETMAIL");
}

TEST_F(StartupTest, ShutdownClosesEverythingBehindAWaitWindow) {
  OneArea();
  StartReader();
  wait_.calls.clear();
  R().Command(reader::command::kExit);
  EXPECT_EQ(view_.closeRequests, 1);
  R().Shutdown();
  EXPECT_EQ(wait_.calls, (std::vector<std::string>{"str:Stopping Program|Please wait a moment", "done"}));
  EXPECT_EQ(R().State().base, nullptr);
  EXPECT_EQ(R().Areas().Count(), 0u);
  R().Shutdown();  // twice is harmless
  R().Command(reader::command::kNext);
  // Still the one pair from the first Shutdown: neither the second call nor a command after it
  // opens a wait window.
  EXPECT_EQ(wait_.calls.size(), 2u);
}

TEST_F(StartupTest, ClockFailureEndsWith155) {
  OneArea();
  StartReader();
  // Caught by hand because the exit code has to be read from the exception; ADD_FAILURE covers a
  // ClockFailed that returns.
  try {
    R().ClockFailed();
    ADD_FAILURE() << "the program went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.exitCode, 155);
  }
}

}  // namespace
}  // namespace readertest
