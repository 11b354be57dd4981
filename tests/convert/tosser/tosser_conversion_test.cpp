// CM2WRMR and FC2WRMR through the converters' skeleton: a configuration file
// converted without a window into AREAFS.FW, the report of what was left out,
// the origin line, the file path prompt, and failures that leave the old area
// file as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "convert/core/console_run.h"
#include "convert/core/converter_run.h"
#include "convert/core/path_prompt.h"
#include "convert/tosser/tosser_conversion.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/program_exit.h"
#include "shared/area_record.h"
#include "shared/command_line.h"
#include "shared/settings.h"
#include "tests/shared/area_fixture.h"
#include "tests/support/test_support.h"

namespace convert {
namespace {

using areatest::ReadAreaFile;

// Each test works in its own scratch home: SetUp names a system directory there in WRMR.ini, the
// conversion writes its area file into it, and AreaFile() says where to read it back. Message
// boxes and the program's exit are caught by members, so a failing conversion can be checked from
// inside the test.
class TosserConverter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slash at the end matters: AreaFile() joins the file name straight onto this text.
    systemDir_ = home_.Dir() / "sys/";
    testsupport::MakeDir(systemDir_);
    // This has to be set before a conversion runs, since it is how the output finds its way to
    // systemDir_.
    ASSERT_TRUE(platform::WriteProfileString("Main", "WRMRpath", systemDir_, "WRMR.ini"));
    // No directory is made for this path; it is only written into configurations and compared as
    // text in the records.
    base_ = home_.Dir() / "fido";
  }
  std::string AreaFile() const { return systemDir_ + "AREAFS.FW"; }

  // A fidoconfig with an include, a variable, a pass-through area, a
  // backtick command and a line that is not fidoconfig at all.
  std::string WriteFidoconfig() {
    testsupport::WriteFileBytes(home_.Dir() / "areas.inc",
                                "EchoArea RU.LINUX " + base_ + "/ru.linux -b Jam -d \"Linux talk\"\n"
                                "EchoArea FIDOTEST passthrough\n");
    const std::string config = home_.Dir() / "fidoconfig";
    testsupport::WriteFileBytes(config, "Sysop \"Joe Point\"\n"
                                        "Address 2:5020/1234.5\n"
                                        "Origin Where the config says\n"
                                        "set base=" + base_ + "\n"
                                        "NetmailArea NETMAIL [base]/netmail -b Msg\n"
                                        "LocalArea PERSONAL [base]/personal -b Squish -d \"Mine\"\n"
                                        "include " + std::string(home_.Dir() / "areas.inc") + "\n"
                                        "set host=`hostname`\n");
    return config;
  }

  // Declared first, so it is destroyed last, after the trap and the message boxes.
  testsupport::ScratchHome home_;
  // Turns the end of the program into a platform::ProgramExit exception that a test can catch.
  platform::ExitTrap exitTrap_;
  platform::ScriptedMessageBoxes boxes_;
  std::string systemDir_, base_;
};

// Seven old records must shrink to three, so the file is replaced and not merely overwritten from
// its start.
TEST_F(TosserConverter, AFidoconfigBecomesExactlyItsAreasWithAReport) {
  // An old, longer area file: afterwards it holds only what was converted.
  testsupport::WriteFileBytes(AreaFile(), std::string(7 * areas::kAreaRecordSize, '\0'));
  TosserConversion conversion = TosserConversion::Fidoconfig();
  // A line set here wins over the `Origin` line that WriteFidoconfig puts in the configuration.
  conversion.SetOriginLine("A wren's nest on the moor");
  std::ostringstream out;
  ASSERT_EQ(RunWithoutWindow(conversion, WriteFidoconfig(), out), 0);

  const std::vector<areas::AreaRecord> records = ReadAreaFile(AreaFile());
  // Four areas are configured and the pass-through one is left out: 4 - 1 = 3. The check is fatal
  // because the lines below index the records.
  ASSERT_EQ(records.size(), 3u) << out.str();
  EXPECT_EQ(records[0].AreaName, "NETMAIL");
  EXPECT_EQ(records[0].MailType, areas::kNetmail);
  EXPECT_EQ(records[0].MsgbaseStyle, areas::kStyleFido);
  EXPECT_EQ(records[0].Path, base_ + "/netmail");
  // Netmail gets no origin line, even though one was set for the conversion.
  EXPECT_EQ(records[0].OriginLine, "");
  EXPECT_EQ(records[1].AreaName, "PERSONAL");
  EXPECT_EQ(records[1].MailType, areas::kLocalMail);
  EXPECT_EQ(records[1].MsgbaseStyle, areas::kStyleSquish);
  // A Squish or Jam path is split at its last slash: base_ + "/personal" becomes the directory
  // base_ + "/" and the base name "personal". The Msg area above keeps its whole path, as that is
  // a directory.
  EXPECT_EQ(records[1].Path, base_ + "/");
  EXPECT_EQ(records[1].BoardName, "personal");
  EXPECT_EQ(records[1].OriginLine, "A wren's nest on the moor");
  EXPECT_EQ(records[2].AreaName, "RU.LINUX");
  EXPECT_EQ(records[2].MsgbaseStyle, areas::kStyleJam);
  EXPECT_EQ(records[2].Description, "Linux talk");
  // The area line names no address of its own, so the configuration's `Address` is used.
  EXPECT_EQ(records[2].Aka, "2:5020/1234.5");

  // The report names the pass-through area and the backtick line, each with its line.
  const std::string report = out.str();
  EXPECT_NE(report.find("3 records written from"), std::string::npos) << report;
  // The line number is counted within the included file, not within the file that includes it.
  EXPECT_NE(report.find("areas.inc(2)"), std::string::npos) << report;
  EXPECT_NE(report.find("FIDOTEST"), std::string::npos) << report;
  EXPECT_NE(report.find("fidoconfig(8)"), std::string::npos) << report;
  EXPECT_NE(report.find("Written: "), std::string::npos);
  // A conversion that succeeds reports to the stream alone.
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TosserConverter, WithoutAnOriginLineTheConfigurationsOwnIsTaken) {
  TosserConversion conversion = TosserConversion::Fidoconfig();
  std::ostringstream out;
  ASSERT_EQ(RunWithoutWindow(conversion, WriteFidoconfig(), out), 0);
  const std::vector<areas::AreaRecord> records = ReadAreaFile(AreaFile());
  ASSERT_EQ(records.size(), 3u);
  // Checked on the echo area, since the netmail record's origin line is empty in either case.
  EXPECT_EQ(records[2].OriginLine, "Where the config says");
}

TEST_F(TosserConverter, AnUnreadableConfigurationWritesNothing) {
  // The filler differs from anything a conversion would write, so even a partly rewritten file
  // shows up in the last comparison.
  testsupport::WriteFileBytes(AreaFile(), std::string(2 * areas::kAreaRecordSize, 'x'));
  TosserConversion conversion = TosserConversion::Crashmail();
  std::ostringstream out;
  try {
    RunWithoutWindow(conversion, home_.Dir() / "no-such.prefs", out);
    // Reached only when the call returns. It does not stop the test, so the checks on the box and
    // the area file still run.
    ADD_FAILURE() << "the program went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.exitCode, 255);
  }
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  // rfind with position 0 tests for a prefix; whatever follows the file name in the message is
  // left open.
  EXPECT_EQ(boxes_.Shown()[0].text.rfind("Cannot read " + std::string(home_.Dir() / "no-such.prefs"), 0), 0u)
      << boxes_.Shown()[0].text;
  EXPECT_EQ(testsupport::ReadFileBytes(AreaFile()), std::string(2 * areas::kAreaRecordSize, 'x'));
}

TEST_F(TosserConverter, ThePathPromptNamesAFileThatMustExist) {
  const std::string prefs = home_.Dir() / "crashmail.prefs";
  testsupport::WriteFileBytes(prefs, "SYSOP \"Joe\"\n");
  {
    // The prompt takes its first text from this variable, so the variable must be set before the
    // prompt is built. The inner block ends its life before the next profile is tried.
    testsupport::ScopedEnv env("CMCONFIGFILE", prefs.c_str());
    PathPrompt prompt(CrashmailProfile());
    EXPECT_EQ(prompt.Text(), prefs);
    EXPECT_EQ(prompt.Accept(prefs, nullptr), prefs);
    EXPECT_TRUE(boxes_.Shown().empty());
    // A missing file gives no path and one message box, where the accepted path above gave none.
    EXPECT_EQ(prompt.Accept(prefs + ".old", nullptr), std::nullopt);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, prefs + ".old not found");
  }
  {
    testsupport::ScopedEnv env("FIDOCONFIG", prefs.c_str());
    // The same file serves again: only the profile, and with it the variable that is read, has
    // changed.
    EXPECT_EQ(PathPrompt(FidoconfigProfile()).Text(), prefs);
  }
}

// The reader's Toss and Scan gets the tosser of the configuration read, when
// no tosser command is set yet; one that is set stays, and the report says
// what the command would be.
TEST_F(TosserConverter, TheTosserCommandIsOfferedToTheReader) {
  // Written once, before any tosser command is set; the first conversion below depends on that
  // setting being empty.
  const std::string config = WriteFidoconfig();
  {
    TosserConversion conversion = TosserConversion::Fidoconfig();
    std::ostringstream out;
    ASSERT_EQ(RunWithoutWindow(conversion, config, out), 0);
    EXPECT_EQ(settings::Read(settings::reader::Tosparam), "hpt -c fidoconfig toss scan");
    // The command names the configuration without its directory, so it works only when run from
    // the directory stored here.
    EXPECT_EQ(settings::Read(settings::reader::TossDirectory), std::string(home_.Dir().Path()));
    EXPECT_NE(out.str().find("Toss and Scan (Ctrl+T) now runs: hpt -c fidoconfig toss scan (in " +
                             std::string(home_.Dir().Path()) + ")."),
              std::string::npos)
        << out.str();
  }
  // From here on the user has a command of their own, which the second conversion must leave
  // alone.
  ASSERT_TRUE(platform::WriteProfileString("Tossing", "Tosparam", "mytosser --all", "WRMR.ini"));
  const std::string prefs = home_.Dir() / "crashmail.prefs";
  testsupport::WriteFileBytes(prefs, "SYSOP \"Joe\"\nNETMAIL \"NETMAIL\" 2:280/1.7 MSG \"" + base_ + "/netmail\"\n");
  TosserConversion conversion = TosserConversion::Crashmail();
  std::ostringstream out;
  ASSERT_EQ(RunWithoutWindow(conversion, prefs, out), 0);
  EXPECT_EQ(settings::Read(settings::reader::Tosparam), "mytosser --all");
  EXPECT_NE(out.str().find("keeps your tosser command: mytosser --all"), std::string::npos) << out.str();
  // The Crashmail command is still worked out and shown, though it is not stored.
  EXPECT_NE(out.str().find("it would be: crashmail SETTINGS crashmail.prefs TOSS SCAN (in " +
                           std::string(home_.Dir().Path()) + ")"),
            std::string::npos)
      << out.str();
}

TEST(TosserCommand, NamesTheConfigurationSoThatTheReaderSplitsItBack) {
  const std::optional<TosserCommand> plain = CrashmailCommand("/home/point/fido/crashmail.prefs");
  ASSERT_TRUE(plain);
  // The path is cut after its last slash: the first part becomes the directory to run in, the rest
  // goes into the command line.
  EXPECT_EQ(plain->directory, "/home/point/fido/");
  EXPECT_EQ(plain->commandLine, "crashmail SETTINGS crashmail.prefs TOSS SCAN");
  const std::optional<TosserCommand> spaced = HptCommand("/home/point/my fido/it's config");
  ASSERT_TRUE(spaced);
  EXPECT_EQ(spaced->directory, "/home/point/my fido/");
  // The space calls for quotes, and the apostrophe cannot stand inside them: the quote is closed,
  // \' is added, and a new quote is opened.
  EXPECT_EQ(spaced->commandLine, R"(hpt -c 'it'\''s config' toss scan)");
  std::string why;
  // Splitting gives back one word with its space and apostrophe, so the quoting and the reader's
  // splitter agree.
  EXPECT_EQ(commandline::SplitWords(spaced->commandLine, "/home/point", &why),
            (std::vector<std::string>{"hpt", "-c", "it's config", "toss", "scan"}));
  // Longer than the 78 characters of a setting: nothing is offered.
  EXPECT_FALSE(CrashmailCommand("/" + std::string(78, 'd') + "/c.prefs"));
  // "hpt -c " takes 7 characters and " toss scan" 10, so a name of 62 makes 79, one too many, and
  // 61 makes exactly 78.
  EXPECT_FALSE(HptCommand("/fido/" + std::string(62, 'c')));  // 79 characters
  EXPECT_TRUE(HptCommand("/fido/" + std::string(61, 'c')));
}

// The window program: a conversion with a report keeps the window open on it
// until the user closes it; without one the window closes by itself.
struct RecordingWindow : ProgressWindow {
  // Filled by ShowReport alone, so a non-empty list proves that the window was given a report.
  std::vector<std::string> report;
  int closes = 0;
  void SetCaption(const std::string&) override {}
  void SetLine(int, const std::string&) override {}
  void StopTimer() override {}
  void Close() override { ++closes; }
  void ShowReport(const std::vector<std::string>& lines) override { report = lines; }
};

TEST_F(TosserConverter, AReportStaysOnShowUntilTheUserClosesIt) {
  TosserConversion conversion = TosserConversion::Fidoconfig();
  RecordingWindow window;
  ConverterRun run(conversion, window);
  run.Start();
  // For this conversion the "directory" is the path of the configuration file itself.
  run.SetDirectory(WriteFidoconfig());
  // A single tick does the whole conversion and leaves the run in ShowingReport.
  run.Tick();
  EXPECT_EQ(run.CurrentState(), ConverterRun::State::ShowingReport);
  EXPECT_FALSE(window.report.empty());
  // Further ticks must change nothing now: the timer may not close the window while the report is
  // being read.
  run.Tick();
  run.Tick();
  EXPECT_EQ(window.closes, 0);
  // The user's closing is what ends the run, and it closes the window exactly once.
  run.Cancel();
  EXPECT_EQ(window.closes, 1);
}

}  // namespace
}  // namespace convert
