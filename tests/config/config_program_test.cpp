// The configuration program's start and menu: the second-copy refusal, the
// order of the start, the switches' exact comparisons and toggles, and which
// dialog each command opens.
#include <gtest/gtest.h>

#include "config/core/config_program.h"
#include "platform/instance_lock.h"
#include "platform/profile.h"
#include "tests/config/config_fixture.h"

namespace {

using config::ConfigProgram;
using config::FormId;
namespace cmd = config::command;

// Members are built in the order they stand, so program_ comes after the view and the dialogs it
// is given, and the home comes first and goes last. The constructor points the fake dialogs at the
// view's event list, so that what the window does and which dialog opens land in one sequence
// whose order a test can compare.
class ConfigProgramTest : public ::testing::Test {
 protected:
  ConfigProgramTest() { dialogs_.events = &view_.events; }
  // The default "<absent>" keeps a key that is not in the file apart from one stored with an empty
  // value.
  static std::string Ini(const std::string& key) {
    return platform::ReadProfileString("Main", key, "<absent>", 64, "WRMR.ini");
  }

  configtest::ConfigHome home_;
  platform::ScriptedMessageBoxes boxes_;
  configtest::FakeConfigView view_;
  configtest::FakeDialogs dialogs_;
  ConfigProgram program_{view_, dialogs_};
};

TEST_F(ConfigProgramTest, ASecondCopyIsToldAndEnds) {
  // The lock is held until the test ends, so Start runs while another copy seems to be up. The
  // empty lists at the end show that the refusal comes before the splash and before any dialog.
  platform::InstanceLock first;
  ASSERT_TRUE(first.Acquire("WRMRCFG"));
  EXPECT_FALSE(program_.Start());
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "WRMR Setup is already Running");
  EXPECT_EQ(boxes_.Shown()[0].caption, "WRMR Setup 0.01");
  EXPECT_EQ(boxes_.Shown()[0].icon, platform::MessageBoxIcon::Exclamation);
  EXPECT_TRUE(view_.events.empty());
  EXPECT_TRUE(dialogs_.forms.empty());
}

TEST_F(ConfigProgramTest, StartShowsTheSplashThenMainSetupThenSetsTheMarks) {
  settings::Write({"Main", "Sound"}, "On");
  settings::Write({"Main", "Newmail"}, "No");
  ASSERT_TRUE(program_.Start());
  // "form MAIN" comes from the fake dialogs and the rest from the view. In the shared list it
  // proves that the marks are set after Main Setup closes and before the splash goes.
  EXPECT_EQ(view_.events, (std::vector<std::string>{"splash", "form MAIN", "check 111 on", "check 110 off",
                                                     "splash gone"}));
  EXPECT_EQ(dialogs_.forms, std::vector<FormId>{FormId::MainSetup});
}

TEST_F(ConfigProgramTest, TheMarksCompareExactlyAfterStrippingSpaces) {
  struct Case {
    const char* sound;
    const char* newmail;
    bool soundMark;
    bool newmailMark;
  };
  // "On\t" fits the buffer whole but keeps its tab, since spaces alone are stripped, and so gives
  // no mark. Its "Yes" is marked all the same, which shows that each switch is judged by its own
  // key.
  const Case cases[] = {
      // The program reads 3 characters (a buffer of 4): " On " is " On", but
      // " Yes " is " Ye".
      {"On", "Yes", true, true},    {" On ", " Yes ", true, false}, {"on", "YES", false, false},
      {"ON", "yes", false, false},  {"", "", false, false},        {"Off", "No", false, false},
      {"On\t", "Yes", false, true},
  };
  for (const Case& c : cases) {
    settings::Write({"Main", "Sound"}, c.sound);
    settings::Write({"Main", "Newmail"}, c.newmail);
    configtest::FakeConfigView view;
    configtest::FakeDialogs dialogs;
    // Each case gets its own program, because the marks come from what Start reads.
    ConfigProgram program(view, dialogs);
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.SoundChecked(), c.soundMark) << "Sound=" << c.sound;
    EXPECT_EQ(program.NewmailChecked(), c.newmailMark) << "Newmail=" << c.newmail;
  }
}

TEST_F(ConfigProgramTest, SoundToggledTwiceWritesOnThenOffAndEndsAsItWas) {
  settings::Write({"Main", "Sound"}, "Off");
  ASSERT_TRUE(program_.Start());
  // Drops what Start recorded, so that the comparison at the end sees the two toggles alone.
  view_.events.clear();
  program_.Command(cmd::kSound);
  EXPECT_EQ(Ini("Sound"), "On");
  EXPECT_TRUE(program_.SoundChecked());
  program_.Command(cmd::kSound);
  EXPECT_EQ(Ini("Sound"), "Off");
  EXPECT_FALSE(program_.SoundChecked());
  EXPECT_EQ(view_.events, (std::vector<std::string>{"check 111 on", "check 111 off"}));
}

TEST_F(ConfigProgramTest, NewmailToggleWritesYesAndNo) {
  ASSERT_TRUE(program_.Start());  // no key: unmarked
  // With no key the switch starts off, so the first command turns it on and writes "Yes".
  program_.Command(cmd::kNewmailScan);
  EXPECT_EQ(Ini("Newmail"), "Yes");
  program_.Command(cmd::kNewmailScan);
  EXPECT_EQ(Ini("Newmail"), "No");
  EXPECT_EQ(Ini("Sound"), "<absent>");  // the other switch is not touched
}

TEST_F(ConfigProgramTest, EachCommandOpensItsDialog) {
  ASSERT_TRUE(program_.Start());
  // Start has already opened Main Setup once; without this the list would hold six forms.
  dialogs_.forms.clear();
  for (int id : {cmd::kOriginLines, cmd::kReplyText, cmd::kForwardText, cmd::kTosser, cmd::kMainSetup}) {
    program_.Command(id);
  }
  EXPECT_EQ(dialogs_.forms, (std::vector<FormId>{FormId::OriginLines, FormId::ReplyText, FormId::ForwardText,
                                                 FormId::Tosser, FormId::MainSetup}));
  program_.Command(cmd::kHelp);
  program_.Command(cmd::kDriveMapping);
  program_.Command(cmd::kAreaConfig);
  EXPECT_EQ(dialogs_.helps, 1);
  EXPECT_EQ(dialogs_.driveMaps, 1);
  EXPECT_EQ(dialogs_.areaEditors, 1);
  EXPECT_TRUE(testsupport::PathExists(home_.AreaFile()));  // the area editor opened (and created) the file

  // Numbers just outside or between the real commands must do nothing: the forms stay at 5, and
  // one help, one drive map and one area editor still add up to 3.
  for (int id : {0, 100, 108, 109, 112, 901}) program_.Command(id);
  EXPECT_EQ(dialogs_.forms.size(), 5u);
  EXPECT_EQ(dialogs_.helps + dialogs_.driveMaps + dialogs_.areaEditors, 3);
}

TEST_F(ConfigProgramTest, TheMenuHoldsEveryCommandOnce) {
  std::vector<int> commands;
  for (const config::MenuItem& item : config::MenuItems()) commands.push_back(item.command);
  // The list is in menu order, not in number order, so a moved entry fails here as well as a
  // missing or doubled one.
  EXPECT_EQ(commands, (std::vector<int>{101, 103, 104, 105, 106, 110, 111, 102, 107, 900}));
}

TEST_F(ConfigProgramTest, AreaEditorErrorsGoToTheTextWindow) {
  // The area file's directory does not exist, so the editor cannot create the file.
  settings::Write(settings::areaEditor::WRMRpath.key, home_.SystemDir() + "missing/dir/");
  ASSERT_TRUE(program_.Start());
  // While the trap lives, the program's exit arrives as a ProgramExit exception instead of ending
  // the test process.
  platform::ExitTrap trap;
  // Stays empty if no exit happens, which differs from an exit with code 0.
  std::optional<int> exitCode;
  try {
    program_.Command(cmd::kAreaConfig);
  } catch (const platform::ProgramExit& exit) {
    exitCode = exit.exitCode;
  }
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(view_.consoleLines, std::vector<std::string>{"Error creating new data-File."});
}

TEST_F(ConfigProgramTest, AnErasureInTheAreaEditorCompactsWhenItCloses) {
  areatest::WriteAreaFile(home_.AreaFile(), areatest::Numbered(3));
  // The hook runs while the fake area editor is open, before the close that compacts the file.
  dialogs_.onAreaEditor = [](config::AreaEditor& editor, configtest::FakeAreaView&) {
    editor.Command(config::area_control::kErase);  // record 1
  };
  program_.Command(cmd::kAreaConfig);
  const auto records = configtest::ReadAreaFile(home_.AreaFile());
  // Three records less the erased one leave two, and AREA2 has moved up into the first place.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].AreaName, "AREA2");
}

}  // namespace
