// Debian's crashmail tosses into a JAM and a *.MSG area while the reader's core
// runs, its watcher driven in the test's loop: the counts and the new-mail
// marks follow, the message being read stays, an open editor is left alone;
// and the reader's own Toss and Scan runs crashmail and says what arrived.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "reader/core/live_arrival.h"
#include "tests/interop/crashmail_areas.h"
#include "tests/interop/crashmail_harness.h"
#include "tests/interop/packet.h"
#include "tests/interop/scenario.h"
#include "tests/reader/core/live_fixture.h"
#include "tests/support/process_run.h"

namespace readertest {
namespace {

class CrashmailWhileTheReaderRuns : public LiveReaderTest {
 protected:
  void SetUp() override {
    LiveReaderTest::SetUp();
    if (!interop::CrashmailInstalled()) GTEST_SKIP() << interop::kCrashmailPath << " is not installed";
    if (!msgbase::CreateMessageBase('J')) GTEST_SKIP() << "the JAM format is not built";
    testsupport::MakeDir(home_.Dir() / "crashmail/");
    harness_ = std::make_unique<interop::CrashmailHarness>(home_.Dir() / "crashmail/");

    // The first toss makes the areas and their first mail.
    harness_->DropInbound(interop::WritePacket(interop::PacketOf(interop::InboundJamEchoes())));
    harness_->DropInbound(interop::WritePacket(interop::PacketOf({interop::InboundNetmail()})));
    const interop::CrashmailRun run = harness_->Toss();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    WriteAreas(interop::NetmailAndJamAreas(*harness_));
    Ini("Main", "Name", interop::CrashmailHarness::kSysopName);
  }

  // Mail of a second toss: an echomail for the JAM area and a netmail, neither
  // a dupe of the first.
  void DropSecondToss() {
    harness_->DropInbound(interop::WritePacket(interop::PacketOf({interop::InboundJamEchoWithTimeZone()})));
    interop::SentMessage netmail = interop::InboundNetmail();
    netmail.kludges[3] = "\x01MSGID: 2:5020/100.3 1a2b3c4e";
    netmail.packed.subject = "Second netmail";
    netmail.packed.text = netmail.StoredText();
    harness_->DropInbound(interop::WritePacket(interop::PacketOf({netmail})));
  }

  void GoToJam() {
    dialogs_.pickAnswers.emplace_back(std::string(interop::CrashmailHarness::kJamEchoTag) + " ");
    R().Command(reader::command::kChangeArea);
  }

  std::unique_ptr<interop::CrashmailHarness> harness_;
};

TEST_F(CrashmailWhileTheReaderRuns, ATossIsFollowedAndAnOpenEditorIsLeftAlone) {
  StartLive();
  GoToJam();
  const std::string shown = Subject();
  ASSERT_EQ(shown, "Umlaute");
  const std::size_t jamMessages = interop::InboundJamEchoes().size();
  EXPECT_EQ(Footer(), std::to_string(jamMessages - 1) + " unread of " + std::to_string(jamMessages));
  EXPECT_FALSE(IsNew(1));
  EXPECT_FALSE(IsNew(2));

  // The user writes a message while crashmail tosses beside the reader.
  std::string footerWhileOpen;
  std::size_t noticesWhileOpen = 99;
  liveEditor_.whileOpen = [&] {
    DropSecondToss();
    const interop::CrashmailRun run = harness_->Toss();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    Deliver();
    Advance(10 * reader::LiveArrival::kQuietMs);
    footerWhileOpen = Footer();
    noticesWhileOpen = view_.notices.size();
  };
  R().Command(reader::command::kNewMessage);
  EXPECT_EQ(footerWhileOpen, std::to_string(jamMessages - 1) + " unread of " + std::to_string(jamMessages));
  EXPECT_EQ(noticesWhileOpen, 0u) << "the reader refreshed under the open editor";

  // The editor closed: the toss is counted, the message read stays.
  RunTimers();
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"2 new messages in 2 areas"}));
  EXPECT_EQ(Subject(), shown);
  EXPECT_EQ(Footer(), std::to_string(jamMessages) + " unread of " + std::to_string(jamMessages + 1));
  EXPECT_TRUE(IsNew(1));
  EXPECT_TRUE(IsNew(2));
  EXPECT_EQ(CountsOf(1).total, 2u);
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());

  // Next goes on through to the tossed message.
  for (std::size_t i = 0; i < jamMessages; ++i) R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Zoned");
  EXPECT_EQ(Footer(), "0 unread of " + std::to_string(jamMessages + 1));
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

// Ctrl+T with the converted settings: crashmail runs from the reader (the
// window's port runs it for real), and the window says what it tossed.
TEST_F(CrashmailWhileTheReaderRuns, TossAndScanRunsCrashmailAndSaysWhatArrived) {
  Ini("Tossing", "Directory", harness_->Root());
  Ini("Tossing", "Tosparam", "crashmail SETTINGS crashmail.prefs TOSS SCAN");
  tosser_.run = [](const reader::TosserJob& job) {
    const testsupport::ProgramRun run = testsupport::RunProgram(job.program, job.arguments, job.directory, 60);
    reader::TosserEnd end;
    end.started = run.started;
    end.exitCode = run.exitCode;
    end.error = run.error;
    return end;
  };
  StartLive();
  GoToJam();
  DropSecondToss();
  R().KeyPressed(reader::Key::CtrlT);
  ASSERT_EQ(tosser_.shown.size(), 1u);
  EXPECT_EQ(tosser_.shown[0],
            (std::vector<std::string>{"crashmail ended with exit status 0.", "2 new messages in 2 areas."}));
  EXPECT_EQ(Subject(), "Umlaute");
  EXPECT_TRUE(IsNew(1));
  EXPECT_TRUE(IsNew(2));
  for (const auto& entry : std::filesystem::directory_iterator(harness_->InboundDir())) {
    ADD_FAILURE() << entry.path() << " was not tossed";
  }
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

}  // namespace
}  // namespace readertest
