// Toss and Scan: the settings' tosser run as its words, in its directory, with
// the current base closed; what arrived counted afterwards and said in the
// window; a command a shell would be needed for refused with the reason.
#include <string>
#include <vector>

#include "platform/user_dirs.h"
#include "reader/core/toss_and_scan.h"
#include "tests/reader/core/live_fixture.h"
#include "tests/support/process_run.h"

namespace readertest {
namespace {

// Runs the reader's toss against real programs. SetUp stores two messages in NETMAIL and one in
// ECHO; a test then sets its command, starts the reader and calls Toss(), which presses the key
// and gives back what the window showed. The run function stands between the two, starting the
// program and noting whether the reader still held its base.
class TossAndScanTest : public LiveReaderTest {
 protected:
  void SetUp() override {
    LiveReaderTest::SetUp();
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    echo_ = FidoArea("ECHO");
    // The order here gives the area numbers the tests use: ECHO is second, hence CountsOf(2) and
    // IsNew(2).
    WriteAreas({netmail_, echo_});
    Fill(netmail_, 2);
    Fill(echo_, 1);
    // The closing slash matters: the tests append file names directly, and compare the job's
    // directory with this very string.
    tosserDir_ = home_.Dir() / "tosser/";
    testsupport::MakeDir(tosserDir_);
    Ini("Tossing", "Directory", tosserDir_);
    // The job is run for real, as the window does.
    tosser_.run = [this](const reader::TosserJob& job) {
      // Taken before the program starts, as the base is open again by the time Toss() returns.
      baseOpenWhileRunning_ = R().State().base != nullptr;
      const testsupport::ProgramRun run = testsupport::RunProgram(job.program, job.arguments, job.directory, 30);
      output_ = run.output;
      reader::TosserEnd end;
      end.started = run.started;
      end.error = run.error;
      end.exitCode = run.exitCode;
      // An end by signal is told apart from an exit status, so "kill -9 $$" is reported as
      // stopped.
      end.stopped = run.signal != 0;
      return end;
    };
  }
  // Runs Ctrl+T; answers the lines the window showed after the run, or none.
  std::vector<std::string> Toss() {
    // A refused command shows nothing, so the count from before the key tells a new result from
    // that of an earlier run.
    const std::size_t runs = tosser_.shown.size();
    R().KeyPressed(reader::Key::CtrlT);
    return tosser_.shown.size() > runs ? tosser_.shown.back() : std::vector<std::string>{};
  }

  areas::AreaRecord netmail_, echo_;
  std::string tosserDir_;
  std::string output_;
  // Starts as true, so a job that never runs cannot pass for one that ran with the base closed.
  bool baseOpenWhileRunning_ = true;
};

TEST_F(TossAndScanTest, TheTosserRunsAsItsWordsInItsDirectoryWithTheBaseClosed) {
  // One word for each way of keeping a blank: single quotes, double quotes and a backslash. The ~
  // must become the home directory without a shell's help.
  Ini("Tossing", "Tosparam", "touch 'tossed here' \"and here\" ~/x\\ y");
  StartLive();
  EXPECT_EQ(Toss(), (std::vector<std::string>{"touch ended with exit status 0.", "No new mail."}));
  ASSERT_EQ(tosser_.jobs.size(), 1u);
  EXPECT_EQ(tosser_.jobs[0].program, "touch");
  EXPECT_EQ(tosser_.jobs[0].arguments,
            (std::vector<std::string>{"tossed here", "and here", platform::HomeDirectory() + "/x y"}));
  EXPECT_EQ(tosser_.jobs[0].directory, tosserDir_);
  EXPECT_EQ(tosser_.jobs[0].commandLine, "touch 'tossed here' \"and here\" ~/x\\ y");
  // The names were given without a path, so finding the files here proves which directory the
  // program ran in.
  EXPECT_TRUE(testsupport::PathExists(tosserDir_ + "tossed here"));
  EXPECT_TRUE(testsupport::PathExists(tosserDir_ + "and here"));
  EXPECT_FALSE(baseOpenWhileRunning_) << "the current base stood in the tosser's way";
  EXPECT_NE(R().State().base, nullptr);
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TossAndScanTest, WhatTheTosserStoredIsCountedAndSaidAndTheShownMessageStays) {
  // The "tosser" stores two messages into ECHO (copies of its one message)
  // through a shell of its own.
  Ini("Tossing", "Directory", echo_.Path);
  // The && is inside quotes and reaches sh as part of one argument; outside quotes the command
  // would be refused. The bare file names work because the directory is ECHO's own path.
  Ini("Tossing", "Tosparam", "sh -c 'cp 2.msg 5.msg && cp 2.msg 6.msg'");
  StartLive();
  R().Command(reader::command::kNext);
  ASSERT_EQ(Subject(), "Message 2");
  // Taken after the step to "Message 2", so that only redraws caused by the toss would show.
  const int redraws = view_.redraws;
  EXPECT_EQ(Toss(), (std::vector<std::string>{"sh ended with exit status 0.", "2 new messages in 1 area."}));
  EXPECT_EQ(Subject(), "Message 2");
  EXPECT_EQ(view_.redraws, redraws);
  EXPECT_TRUE(IsNew(2));
  // One message from SetUp and the two copies.
  EXPECT_EQ(CountsOf(2).total, 3u);
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"2 new messages in 1 area"}));
}

// Before the background count has reached an area: what the toss brings is
// counted from what the area held before it.
TEST_F(TossAndScanTest, ATossRightAfterStartUpCountsWhatItBrought) {
  Ini("Tossing", "Directory", echo_.Path);
  Ini("Tossing", "Tosparam", "cp 2.msg 7.msg");
  // The reader is built here instead of by StartLive(), so that ECHO's count is still unknown when
  // the key is pressed; the check below makes sure of it.
  reader_ = std::make_unique<reader::Reader>(
      reader::ReaderPorts{view_, dialogs_, sound_, wait_, liveEditor_, clock_, nullptr, nullptr, &watcher_, &tosser_});
  reader_->Start({6, 4, 2}, {6, 4, 2});
  ASSERT_FALSE(CountsOf(2).known);
  // The file number jumps from 2 to 7, yet one message is reported: messages are counted, not the
  // distance between numbers.
  EXPECT_EQ(Toss(), (std::vector<std::string>{"cp ended with exit status 0.", "1 new message in 1 area."}));
}

TEST_F(TossAndScanTest, HowTheTosserEndedIsSaid) {
  struct Case {
    std::string command;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"sh -c 'exit 3'", "sh ended with exit status 3."},
      {"sh -c 'kill -9 $$'", "sh was stopped."},
      {"no-such-tosser-anywhere TOSS", "no-such-tosser-anywhere could not be started: No such file or directory"},
  };
  StartLive();
  // One reader serves all the cases, so each new command must be picked up from the settings at
  // the toss, and the base must come back even after a program that failed or never started.
  for (const Case& c : cases) {
    Ini("Tossing", "Tosparam", c.command);
    const std::vector<std::string> lines = Toss();
    ASSERT_FALSE(lines.empty()) << c.command;
    // Only the first line tells how the program ended; the line about new mail comes after it.
    EXPECT_EQ(lines[0], c.said) << c.command;
    EXPECT_NE(R().State().base, nullptr) << "the base was not opened again after " << c.command;
  }
}

TEST_F(TossAndScanTest, ACommandThatIsNotThereOrNeedsAShellIsRefusedWithTheReason) {
  struct Case {
    std::string command;
    std::string directory;
    std::string boxBegins;
  };
  // An empty directory here means the fixture's own, which exists, so the command alone is at
  // fault in those cases.
  const std::vector<Case> cases = {
      {" ", "", "No tosser command is set."},
      {"crashmail TOSS && crashmail SCAN", "", "The tosser command cannot be run as it stands: it holds & outside quotes"},
      {"crashmail SETTINGS $HOME/crashmail.prefs", "", "The tosser command cannot be run as it stands: it holds $"},
      {"crashmail 'TOSS", "", "The tosser command cannot be run as it stands: a single quote (') is not closed"},
      {"crashmail TOSS", "/no/such/directory/", "The tosser's directory /no/such/directory/ does not exist."},
  };
  StartLive();
  for (const Case& c : cases) {
    // Boxes of the case before would spoil the count of one below.
    boxes_.Clear();
    Ini("Tossing", "Tosparam", c.command);
    Ini("Tossing", "Directory", c.directory.empty() ? tosserDir_ : c.directory);
    EXPECT_TRUE(Toss().empty()) << c.command;
    ASSERT_EQ(boxes_.Shown().size(), 1u) << c.command;
    EXPECT_EQ(boxes_.Shown()[0].caption, reader::kTossCaption);
    // rfind from position 0 can match only at the beginning, so the box may say more after the
    // reason.
    EXPECT_EQ(boxes_.Shown()[0].text.rfind(c.boxBegins, 0), 0u) << boxes_.Shown()[0].text;
  }
  // No refused command, nor the one with the missing directory, got as far as a job.
  EXPECT_TRUE(tosser_.jobs.empty());
  EXPECT_NE(R().State().base, nullptr);
}

TEST_F(TossAndScanTest, WithoutADirectoryTheTosserRunsInTheHomeDirectory) {
  // A blank directory counts as not set, and "true" leaves nothing behind in the home directory.
  Ini("Tossing", "Directory", " ");
  Ini("Tossing", "Tosparam", "true");
  StartLive();
  (void)Toss();
  ASSERT_EQ(tosser_.jobs.size(), 1u);
  EXPECT_EQ(tosser_.jobs[0].directory, platform::HomeDirectory());
}

}  // namespace
}  // namespace readertest
