// A JAM area filled by crashmail: every message, header field, kludge and text
// line reads back as it was sent. Only crashmail's writes are judged here: the
// Debian build computes unreliable CRCs and misreads header bytes of 0x80 and
// above when it scans, so our JAM writes are not checked through its export.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/open_area.h"
#include "tests/interop/crashmail_harness.h"
#include "tests/interop/message_reading.h"
#include "tests/interop/scenario.h"
#include "tests/support/test_support.h"

namespace interop {
namespace {

using msgbase::MessageBase;

bool IsPathLine(const std::string& line) { return line.rfind("\x01PATH:", 0) == 0; }
bool IsSeenByLine(const std::string& line) { return line.rfind("SEEN-BY:", 0) == 0; }

// JAM keeps kludges, SEEN-BY and PATH in header subfields, so a reader gets them
// back in an order of its own: the kludges (any order) before the text, the
// visible lines exactly and together, SEEN-BY and PATH lines each in the order
// sent, as plain text lines like any tosser writes them. Nothing may be lost,
// doubled or changed.
void ExpectSameText(const SentMessage& sent, const ReadMessage& read) {
  const auto bodyStart = std::search(read.lines.begin(), read.lines.end(), sent.body.begin(), sent.body.end());
  ASSERT_NE(bodyStart, read.lines.end()) << "the visible lines are not there, unchanged and together:\n"
                                         << ShowLines(read.lines);
  const auto bodyEnd = bodyStart + static_cast<std::ptrdiff_t>(sent.body.size());
  std::vector<std::string> kludges, seenBy, path, stray;
  for (auto it = read.lines.begin(); it != read.lines.end(); ++it) {
    if (it >= bodyStart && it < bodyEnd) continue;
    const std::string& line = *it;
    if (line.rfind("\x01SEEN-BY:", 0) == 0) {
      // SEEN-BY is a text line that tossers match without Ctrl-A; one handed
      // back as a kludge is copied or forwarded as a kludge and stops counting.
      ADD_FAILURE() << "SEEN-BY read back as a Ctrl-A kludge line: " << ShowLines({line});
      seenBy.push_back(line.substr(1));
    } else if (IsPathLine(line)) {
      path.push_back(line);
    } else if (IsSeenByLine(line)) {
      seenBy.push_back(line);
    } else if (!line.empty() && line[0] == msgbase::kCtrlA) {
      kludges.push_back(line);
      EXPECT_LT(it, bodyStart) << "kludge behind the text: " << ShowLines({line});
    } else {
      stray.push_back(line);
    }
  }
  std::vector<std::string> sentKludges = sent.kludges;
  std::sort(sentKludges.begin(), sentKludges.end());
  std::sort(kludges.begin(), kludges.end());
  EXPECT_EQ(kludges, sentKludges) << "read:\n" << ShowLines(kludges) << "sent:\n" << ShowLines(sentKludges);
  EXPECT_EQ(seenBy, sent.seenBy) << ShowLines(seenBy);
  EXPECT_EQ(path, sent.path) << ShowLines(path);
  EXPECT_TRUE(stray.empty()) << "lines that were never sent:\n" << ShowLines(stray);
}

class CrashmailInteropJam : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CrashmailInstalled()) GTEST_SKIP() << kCrashmailPath << " is not installed (Debian package crashmail)";
    if (!msgbase::CreateMessageBase('J')) {
      GTEST_SKIP() << "the JAM format is not built yet: CreateMessageBase('J') answers nullptr";
    }
    harness_ = std::make_unique<CrashmailHarness>(dir_.Path());
  }

  testsupport::TempDir dir_;
  std::unique_ptr<CrashmailHarness> harness_;
};

TEST_F(CrashmailInteropJam, TossedEchomailReadsBackAsSent) {
  const std::vector<SentMessage> sent = InboundJamEchoes();
  harness_->DropInbound(WritePacket(PacketOf(sent)));
  const CrashmailRun run = harness_->Toss();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  ASSERT_NE(run.output.find(std::string("Area ") + CrashmailHarness::kJamEchoTag + " -- " +
                            std::to_string(sent.size()) + " messages"),
            std::string::npos)
      << run.output;

  std::unique_ptr<MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea(harness_->JamAreaId(), base)) << harness_->JamAreaId();
  EXPECT_EQ(base->CountMessages(), sent.size());
  base->SeekFirst(1);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE("message " + std::to_string(i + 1) + ", \"" + sent[i].packed.subject + "\"");
    ASSERT_TRUE(base->SeekFound());
    const ReadMessage m = ReadCurrentMessage(*base);
    const SentMessage& s = sent[i];
    EXPECT_EQ(m.from, s.packed.fromName);
    EXPECT_EQ(m.to, s.packed.toName);
    EXPECT_EQ(m.subject, s.packed.subject);
    EXPECT_EQ(m.dateText, ExpectedDateText(s.packed.dateTime));
    EXPECT_TRUE(TimeTextMatches(m.timeText, s.packed.dateTime)) << m.timeText;
    // The origin of an echomail: crashmail takes it from the origin line.
    EXPECT_EQ(m.orig, s.orig) << msgbase::AddressToText(m.orig);
    EXPECT_FALSE(m.isLocal);
    EXPECT_FALSE(m.isPrivate);
    EXPECT_FALSE(m.isDeleted);
    ASSERT_TRUE(m.textEnded);
    ExpectSameText(s, m);
    base->SeekNext();
  }
  EXPECT_FALSE(base->SeekFound()) << "more messages than were sent";
  EXPECT_TRUE(msgbase::CloseArea(base));
}

// A message with a time zone, SEEN-BY and PATH, tossed by crashmail, reads back
// line for line as the packet carried it: the kludges in front (the time zone
// among them), the text, then SEEN-BY and then PATH behind it.
TEST_F(CrashmailInteropJam, TimeZoneSeenByAndPathStandWhereThePacketHadThem) {
  const SentMessage sent = InboundJamEchoWithTimeZone();
  harness_->DropInbound(WritePacket(PacketOf({sent})));
  const CrashmailRun run = harness_->Toss();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();

  std::unique_ptr<MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea(harness_->JamAreaId(), base)) << harness_->JamAreaId();
  base->SeekFirst(1);
  ASSERT_TRUE(base->SeekFound());
  const ReadMessage m = ReadCurrentMessage(*base);
  EXPECT_EQ(m.subject, sent.packed.subject);
  EXPECT_TRUE(m.textEnded);
  // The packet's text without its AREA line, in its order.
  const std::vector<std::string> expected = SplitTextLines(sent.StoredText());
  ASSERT_NE(std::find(expected.begin(), expected.end(), "\x01TZUTC: 0100"), expected.end());
  EXPECT_EQ(m.lines, expected) << "read:\n" << ShowLines(m.lines) << "sent:\n" << ShowLines(expected);
  base->SeekNext();
  EXPECT_FALSE(base->SeekFound());
  EXPECT_TRUE(msgbase::CloseArea(base));
}

TEST(CrashmailInteropJamScenario, CoversALongTextAndCp437Bytes) {
  // Guard the scenario itself: the checks above only mean something if it holds
  // what they are meant to cover.
  const std::vector<SentMessage> sent = InboundJamEchoes();
  std::size_t longest = 0;
  bool highBytes = false;
  for (const SentMessage& m : sent) {
    longest = std::max(longest, JoinTextLines(m.body).size());
    for (const std::string& line : m.body) {
      highBytes |= std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
  }
  EXPECT_GT(longest, 5000u);
  EXPECT_TRUE(highBytes);
}

}  // namespace
}  // namespace interop
