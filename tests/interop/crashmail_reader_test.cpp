// The reader on areas that Debian's crashmail filled: after a toss into the JAM
// echo and the netmail area, the new-mail scan runs over them and every message
// is shown without an error box.
#include <memory>
#include <sstream>

#include "convert/core/console_run.h"
#include "convert/tosser/tosser_conversion.h"

#include "tests/interop/crashmail_areas.h"
#include "tests/interop/crashmail_harness.h"
#include "tests/interop/packet.h"
#include "tests/interop/scenario.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

class ReaderOnCrashmailAreas : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    if (!interop::CrashmailInstalled()) GTEST_SKIP() << interop::kCrashmailPath << " is not installed";
    if (!msgbase::CreateMessageBase('J')) GTEST_SKIP() << "the JAM format is not built";
    testsupport::MakeDir(home_.Dir() / "crashmail/");
    harness_ = std::make_unique<interop::CrashmailHarness>(home_.Dir() / "crashmail/");
  }

  std::unique_ptr<interop::CrashmailHarness> harness_;
};

TEST_F(ReaderOnCrashmailAreas, ScanAndReadEveryTossedMessage) {
  const std::vector<interop::SentMessage> echoes = interop::InboundJamEchoes();
  harness_->DropInbound(interop::WritePacket(interop::PacketOf(echoes)));
  harness_->DropInbound(interop::WritePacket(interop::PacketOf({interop::InboundNetmail()})));
  const interop::CrashmailRun run = harness_->Toss();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();

  WriteAreas(interop::NetmailAndJamAreas(*harness_));
  Ini("Main", "Name", interop::CrashmailHarness::kSysopName);
  Ini("Main", "Newmail", "Yes");

  StartReader();
  EXPECT_EQ(dialogs_.scans, 1);
  EXPECT_EQ(ReadEveryMessage(interop::CrashmailHarness::kJamEchoTag), static_cast<int>(echoes.size()));
  EXPECT_EQ(ReadEveryMessage("NETMAIL"), 1);
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

// The interop tests' own crashmail.prefs, converted by CM2WRMR into the area
// file the reader starts on: every area opens, the scan runs, every tossed
// message is shown, and no error box comes up.
TEST_F(ReaderOnCrashmailAreas, TheConvertedCrashmailPrefsOpensEveryArea) {
  harness_->DropInbound(interop::WritePacket(interop::PacketOf(interop::InboundJamEchoes())));
  harness_->DropInbound(interop::WritePacket(interop::PacketOf({interop::InboundNetmail(), interop::InboundMsgEcho()})));
  const interop::CrashmailRun run = harness_->Toss();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();

  convert::TosserConversion conversion = convert::TosserConversion::Crashmail();
  std::ostringstream out;
  ASSERT_EQ(convert::RunWithoutWindow(conversion, harness_->ConfigPath(), out), 0);
  Ini("Main", "Name", interop::CrashmailHarness::kSysopName);
  Ini("Main", "Newmail", "Yes");

  StartReader();
  EXPECT_EQ(dialogs_.scans, 1);
  const std::vector<std::string> rows = [&] {
    dialogs_.pickAnswers.emplace_back(std::nullopt);
    R().Command(reader::command::kChangeArea);
    return dialogs_.pickRows.back();
  }();
  EXPECT_EQ(rows.size(), 4u) << out.str();
  EXPECT_EQ(ReadEveryMessage(interop::CrashmailHarness::kJamEchoTag), static_cast<int>(interop::InboundJamEchoes().size()));
  EXPECT_EQ(ReadEveryMessage(interop::CrashmailHarness::kMsgEchoTag), 1);
  EXPECT_EQ(ReadEveryMessage("NETMAIL"), 1);
  EXPECT_EQ(ReadEveryMessage(interop::CrashmailHarness::kBadTag), 0);
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

}  // namespace
}  // namespace readertest
