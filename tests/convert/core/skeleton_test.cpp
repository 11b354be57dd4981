// The converters' skeleton: the path dialog's logic, the timer-driven run and
// the new area file with the converters' error reports, around a scripted
// conversion.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>

#include "convert/core/frontdoor_conversion.h"
#include "convert/core/gecho_conversion.h"
#include "convert/core/path_prompt.h"
#include "platform/syscalls.h"
#include "tests/convert/core/run_harness.h"
#include "tests/convert/core/setup_fixtures.h"

namespace {

using convert::PathPrompt;

// A conversion that hands out the records it was given.
class ScriptedConversion : public convert::Conversion {
 public:
  // The script is taken by value and moved into the queue, and Next() uses it up, so one object
  // serves one run. A braced list of AreaRecords is enough, because each converts to a Step.
  explicit ScriptedConversion(std::deque<convert::Step> steps) : steps_(std::move(steps)) {}
  // Returning {} yields std::monostate, the first alternative, which means the open succeeded. The
  // directory is noted so that an empty openedIn later proves that Open was not reached.
  std::variant<std::monostate, convert::Failure> Open(const std::string& directory,
                                                      convert::ProgressReport&) override {
    openedIn = directory;
    return {};
  }
  convert::Step Next(convert::ProgressReport&) override {
    // An exhausted script keeps answering EndOfAreas. Without this check front() would be called
    // on an empty deque, which is undefined.
    if (steps_.empty()) return convert::EndOfAreas{};
    convert::Step step = steps_.front();
    steps_.pop_front();
    return step;
  }
  std::string openedIn;

 private:
  std::deque<convert::Step> steps_;
};

// Builds both the records fed to a run and those expected back from the file, so the tests can
// compare whole records with ==.
areas::AreaRecord Named(const std::string& name) {
  areas::AreaRecord r;
  r.AreaName = name;
  r.MailType = areas::kEchoMail;
  r.MsgbaseStyle = areas::kStyleJam;
  return r;
}

// --- Path dialog -----------------------------------------------------------------

class PathPromptTest : public ::testing::Test {
 protected:
  convtest::Workplace place;
  platform::ScriptedMessageBoxes boxes;
};

TEST_F(PathPromptTest, TheFirstTextComesFromTheProgramsVariable) {
  testsupport::ScopedEnv ge("GE", "C:\\GECHO");
  testsupport::ScopedEnv fd("FD", "D:\\FD\\");
  EXPECT_EQ(PathPrompt(convert::GEchoProfile()).Text(), "C:\\GECHO");
  EXPECT_EQ(PathPrompt(convert::FrontDoorProfile()).Text(), "D:\\FD\\");
}

TEST_F(PathPromptTest, OkWaitsForText) {
  ::unsetenv("GE");
  // GE is removed first because a value in the tester's own environment would fill the prompt and
  // enable OK. One character is enough for OkEnabled().
  const PathPrompt prompt(convert::GEchoProfile());
  EXPECT_EQ(prompt.Text(), "");
  EXPECT_FALSE(prompt.OkEnabledAtOpening());
  EXPECT_FALSE(PathPrompt::OkEnabled(""));
  EXPECT_TRUE(PathPrompt::OkEnabled("C"));
}

TEST_F(PathPromptTest, ADirectoryWithoutItsSeparatorIsAccepted) {
  place.Write("setup.GE", convtest::GEchoSetup{}.Bytes());  // spelled as it may be on disk
  std::string typed = place.SetupDir();
  // SetupDir() ends in '/', which is cut off here. Accept() then adds a backslash, whereas the
  // untouched '/' in the second call counts as a separator and stays.
  typed.pop_back();
  PathPrompt prompt(convert::GEchoProfile());
  EXPECT_EQ(prompt.Accept(typed, nullptr), typed + "\\");
  EXPECT_EQ(prompt.Accept(place.SetupDir(), nullptr), place.SetupDir());
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PathPromptTest, AMissingSetupAsksAgainWithTheFirstCharacter) {
  PathPrompt prompt(convert::GEchoProfile());
  const std::string typed = place.SetupDir() + "nothing";
  // A refusal returns nullopt, shows one box and changes the prompt for its next opening, so the
  // order of these checks matters. The box quotes the typed path with the added backslash.
  EXPECT_EQ(prompt.Accept(typed, nullptr), std::nullopt);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, typed + "\\Setup.ge not found");
  EXPECT_EQ(boxes.Shown()[0].caption, "Error");
  EXPECT_EQ(boxes.Shown()[0].icon, platform::MessageBoxIcon::Exclamation);
  // The typed path is absolute, so its first character is '/'. OK still starts disabled, although
  // OkEnabled() accepts a text of one character: after a refusal the opening state does not follow
  // from the text alone.
  EXPECT_EQ(prompt.Text(), "/");
  EXPECT_FALSE(prompt.OkEnabledAtOpening());
}

TEST_F(PathPromptTest, FrontDoorNeedsBothFiles) {
  PathPrompt prompt(convert::FrontDoorProfile());
  // Empty files will do, since Accept() asks only whether both exist. The same prompt object
  // refuses while one is missing and accepts once the second is there.
  place.Write("FOLDER.FD", "");
  EXPECT_EQ(prompt.Accept(place.SetupDir(), nullptr), std::nullopt);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, place.SetupDir() + "Setup.fd or Folder.fd not found");
  place.Write("SETUP.FD", "");
  EXPECT_EQ(prompt.Accept(place.SetupDir(), nullptr), place.SetupDir());
}

// Either slash counts as a separator, so a Unix path is not given a second one. The empty text has
// no last character to test and becomes a lone backslash.
TEST(PathSeparator, IsAddedOnlyWhenMissing) {
  EXPECT_EQ(convert::WithSeparator("C:\\GE"), "C:\\GE\\");
  EXPECT_EQ(convert::WithSeparator("C:\\GE\\"), "C:\\GE\\");
  EXPECT_EQ(convert::WithSeparator("/home/point/ge/"), "/home/point/ge/");
  EXPECT_EQ(convert::WithSeparator(""), "\\");
}

// --- The run -----------------------------------------------------------------------

class RunTest : public ::testing::Test {
 protected:
  convtest::Workplace place;
};

TEST_F(RunTest, TicksWaitForTheDirectoryConvertOnceAndThenClose) {
  platform::ScriptedMessageBoxes boxes;
  ScriptedConversion conversion({Named("ONE"), Named("TWO")});
  convtest::RecordingWindow window;
  convert::ConverterRun run(conversion, window);
  run.Start();
  EXPECT_EQ(window.caption, "WRMR 0.01 ");
  EXPECT_EQ(window.lines[convert::kLine103], "");
  EXPECT_EQ(window.lines[convert::kLine104], "");

  run.Tick();  // the path dialog is still open
  EXPECT_EQ(run.CurrentState(), convert::ConverterRun::State::WaitingForDirectory);
  // A tick without a directory must not create the area file either, since the user may still
  // cancel the dialog.
  EXPECT_FALSE(testsupport::PathExists(place.AreaFile()));

  run.SetDirectory("C:\\SETUP\\");
  // This single tick does the whole conversion: it opens the directory, takes both records and
  // meets the end of the script. The window stays open until the next tick, so closes is still 0.
  run.Tick();
  EXPECT_EQ(run.CurrentState(), convert::ConverterRun::State::Finished);
  EXPECT_EQ(conversion.openedIn, "C:\\SETUP\\");
  EXPECT_EQ(place.Records(), (std::vector<areas::AreaRecord>{Named("ONE"), Named("TWO")}));
  EXPECT_EQ(window.closes, 0);

  run.Tick();
  EXPECT_EQ(run.CurrentState(), convert::ConverterRun::State::Closed);
  EXPECT_EQ(window.timerStops, 1);
  EXPECT_EQ(window.closes, 1);
  // A timer message may arrive after the close. In the Closed state a tick does nothing, so closes
  // stays at 1.
  run.Tick();
  EXPECT_EQ(window.closes, 1);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(RunTest, CancelBeforeTheRunWritesNothing) {
  ScriptedConversion conversion({Named("ONE")});
  convtest::RecordingWindow window;
  convert::ConverterRun run(conversion, window);
  run.Start();
  run.SetDirectory("C:\\SETUP\\");
  // Cancel comes when the directory is known but no tick has used it. The tick that follows must
  // neither start the conversion nor close the window a second time, hence the checks after it.
  run.Cancel();
  run.Tick();
  EXPECT_EQ(window.closes, 1);
  EXPECT_TRUE(conversion.openedIn.empty());
  EXPECT_FALSE(testsupport::PathExists(place.AreaFile()));
}

TEST_F(RunTest, TicksAndCancelDuringThePauseLeaveTheRunToFinish) {
  // FD2WRMR pauses after the last record; the window's timer and its Cancel
  // button still work meanwhile.
  ScriptedConversion conversion({Named("ONE")});
  convtest::RecordingWindow window;
  // The third argument is the pause in milliseconds that reaches the wait hook.
  convert::ConverterRun run(conversion, window, 1800);
  std::vector<unsigned> waits;
  // The hook runs inside the outer Tick(), so these two calls re-enter the run while it is still
  // converting. Were the inner Tick() to convert or pause again, waits would hold more than one
  // entry.
  const auto previous = platform::SetWaitHook([&](unsigned ms) {
    waits.push_back(ms);
    run.Tick();
    run.Cancel();
  });
  run.Start();
  run.SetDirectory("C:\\SETUP\\");
  run.Tick();
  // The hook refers to local variables, so it has to be taken out before they go out of scope.
  platform::SetWaitHook(previous);
  EXPECT_EQ(waits, std::vector<unsigned>{1800});
  EXPECT_EQ(window.closes, 0);
  EXPECT_EQ(run.CurrentState(), convert::ConverterRun::State::Finished);
  EXPECT_EQ(place.Records().size(), 1u);
}

// --- The area file -----------------------------------------------------------------

struct AreaFileFault {
  const char* name;
  platform::sys::Call call;
  int failingCall;  // the n-th such call (from 1) fails
  const char* text;
  int exitCode;
};

// The exit code goes with the text: 1 for creating or replacing the file, 2 for writing it. In the
// Write case two calls succeed and the third fails, so the temporary file is already partly
// filled. A failed rename is reported as a creation error.
const AreaFileFault kAreaFileFaults[] = {
    {"CannotCreate", platform::sys::Call::Mkstemp, 1, "Error creating new data-File.", 1},
    {"ThirdRecordNotWritten", platform::sys::Call::Write, 3, "Error writing Record to data-File.", 2},
    {"NotFlushed", platform::sys::Call::Fsync, 1, "Error writing Record to data-File.", 2},
    {"NotReplaced", platform::sys::Call::Rename, 1, "Error creating new data-File.", 1},
};

class AreaFileFaultTest : public RunTest, public ::testing::WithParamInterface<AreaFileFault> {};

TEST_P(AreaFileFaultTest, EndsWithTheConvertersReportAndLeavesTheAreaFile) {
  const std::string old = std::string(405, 'o');
  // The old content is written before the hook is set, so that preparing it cannot use up a
  // counted call.
  testsupport::WriteFileBytes(place.AreaFile(), old);
  ScriptedConversion conversion({Named("ONE"), Named("TWO"), Named("THREE")});
  int calls = 0;
  const AreaFileFault fault = GetParam();
  // Returning 0 lets the call go ahead. Because && stops early, only calls of the chosen kind are
  // counted, and only the n-th fails: with failingCall 3 the answers are 0, 0, ENOSPC, then 0
  // again.
  auto previous = platform::sys::SetFaultHook([&](platform::sys::Call call) {
    return call == fault.call && ++calls == fault.failingCall ? ENOSPC : 0;
  });
  const convtest::Outcome outcome = convtest::Convert(conversion, "C:\\SETUP\\");
  // Restored before the assertions, because a failing ASSERT returns at once and would leave a
  // hook that refers to dead locals.
  platform::sys::SetFaultHook(previous);
  EXPECT_EQ(outcome.exitCode, fault.exitCode);
  ASSERT_EQ(outcome.boxes.size(), 1u);
  EXPECT_EQ(outcome.boxes[0].text, fault.text);
  EXPECT_EQ(outcome.boxes[0].caption, "Error");
  EXPECT_EQ(outcome.boxes[0].icon, platform::MessageBoxIcon::Exclamation);
  EXPECT_EQ(testsupport::ReadFileBytes(place.AreaFile()), old);
  // The listing must hold the area file alone, which shows that the temporary file was removed
  // after the failure.
  EXPECT_EQ(place.SystemFiles(), std::vector<std::string>{"AREAFS.FW"});
}

INSTANTIATE_TEST_SUITE_P(Faults, AreaFileFaultTest, ::testing::ValuesIn(kAreaFileFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, AMissingSystemDirectoryCannotTakeTheAreaFile) {
  platform::WriteProfileString("Main", "WRMRpath", place.SystemDir() + "gone\\", "WRMR.ini");
  ScriptedConversion conversion({Named("ONE")});
  const convtest::Outcome outcome = convtest::Convert(conversion, "C:\\SETUP\\");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.FirstBoxText(), "Error creating new data-File.");
  EXPECT_TRUE(conversion.openedIn.empty());  // the area file comes first, as in every converter
}

TEST_F(RunTest, TheNewAreaFileIsReadableByEveryone) {
  ScriptedConversion conversion({Named("ONE")});
  // The umask belongs to the whole process, so it is fixed for the run and restored before any
  // ASSERT can return. mkstemp creates files with mode 0600; the expected 0644 is 0666 without the
  // bits of 022.
  const mode_t mask = ::umask(022);
  const convtest::Outcome outcome = convtest::Convert(conversion, "C:\\SETUP\\");
  ::umask(mask);
  ASSERT_EQ(outcome.exitCode, std::nullopt);
  const auto perms = std::filesystem::status(place.AreaFile()).permissions();
  EXPECT_EQ(perms, std::filesystem::perms(0644));
}

TEST_F(RunTest, TheSystemDirectoryIsADosPathThroughTheDrives) {
  // WRMRpath names a drive letter that [Drives] maps to the scratch directory.
  platform::WriteProfileString("Drives", "W", place.SystemDir(), "WRMR.ini");
  platform::WriteProfileString("Main", "WRMRpath", "W:\\", "WRMR.ini");
  ScriptedConversion conversion({Named("ONE")});
  const convtest::Outcome outcome = convtest::Convert(conversion, "C:\\SETUP\\");
  ASSERT_EQ(outcome.exitCode, std::nullopt) << outcome.FirstBoxText();
  EXPECT_EQ(place.Records(), std::vector<areas::AreaRecord>{Named("ONE")});
}

TEST_F(RunTest, TheSetupDirectoryIsADosPathThroughTheDrives) {
  platform::WriteProfileString("Drives", "G", place.SetupDir(), "WRMR.ini");
  place.WriteGEcho(convtest::GEchoSetup{}, {{.name = "VIA.DRIVE"}});
  platform::ScriptedMessageBoxes boxes;
  PathPrompt prompt(convert::GEchoProfile());
  // The lower-case "g:" finds the drive entry G, and the result is still the DOS path with a
  // separator added, not the mapped directory. The conversion therefore has to map it again when
  // it opens its files.
  const std::optional<std::string> directory = prompt.Accept("g:", nullptr);
  ASSERT_EQ(directory, "g:\\");
  convert::GEchoConversion conversion;
  const convtest::Outcome outcome = convtest::Convert(conversion, *directory);
  ASSERT_EQ(outcome.exitCode, std::nullopt) << outcome.FirstBoxText();
  EXPECT_EQ(place.Records().back().AreaName, "VIA.DRIVE");
}

}  // namespace
