// What the reader's saving code stores in *.MSG areas, Debian's crashmail SCAN
// exports as written: every kludge (the writer's time zone included), the text,
// the tear line and the origin line, for a reply, a netmail and a forward (the
// outbound packet is parsed here).
#include <gtest/gtest.h>

#include <memory>

#include "msgbase/open_area.h"
#include "platform/message_box.h"
#include "reader/core/composition.h"
#include "tests/interop/crashmail_harness.h"
#include "tests/interop/message_reading.h"
#include "tests/interop/packet.h"
#include "tests/interop/scenario.h"
#include "tests/support/test_support.h"

namespace interop {
namespace {

// The escape stands in its own literal because a hex escape takes every hex digit after it:
// "\x01FMPT 7" in one piece would read as \x01F followed by MPT 7.
std::string K(const std::string& text) { return "\x01" + text; }

// The toss in SetUp puts one netmail and one echomail into the areas before a test saves its own
// message. ScanOne accepts exactly one exported message, so SCAN must pass over the tossed two and
// pack just the one the test saved.
class CrashmailExportsSavedMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CrashmailInstalled()) GTEST_SKIP() << kCrashmailPath << " is not installed (Debian package crashmail)";
    harness_ = std::make_unique<CrashmailHarness>(dir_.Path());
    harness_->DropInbound(WritePacket(PacketOf({InboundNetmail(), InboundMsgEcho()})));
    const CrashmailRun run = harness_->Toss();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
  }

  // The caller's base owns the open area, while the SaveTarget holds just a raw pointer to it. The
  // base therefore has to outlive the target, and it must stay open until the save is done; the
  // tests close it before SCAN runs on the files.
  reader::SaveTarget Target(std::unique_ptr<msgbase::MessageBase>& base, const std::string& areaId,
                            std::int16_t mailType, int utcOffsetMinutes = 60) {
    EXPECT_TRUE(msgbase::OpenArea(areaId, base)) << areaId;
    reader::SaveTarget t;
    t.base = base.get();
    t.area.MailType = mailType;
    t.area.OriginLine = "A wren's nest on the moor";
    // The fixed clock makes the MSGID serial predictable. The expected 5c162220 is 1544954400, the
    // seconds from 1978-01-01 00:00 to 2026-12-16 10:00:00. The offset below has no part in it:
    // the tests with 60 and with -300 minutes expect the same serial.
    t.clock = [] { return msgbase::DateTime{2026, 12, 16, 10, 0, 0}; };
    // Minutes east of UTC: 60 is expected back as "TZUTC: 0100", -300 as "TZUTC: -0500".
    t.utcOffset = [utcOffsetMinutes](const msgbase::DateTime&) { return utcOffsetMinutes; };
    return t;
  }

  // Runs SCAN and answers the lines of the one message it exported.
  std::vector<std::string> ScanOne(PackedMessage* exported = nullptr) {
    const CrashmailRun run = harness_->Scan();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<Packet> packets;
    std::string error;
    EXPECT_TRUE(harness_->ReadOutboundPackets(packets, error)) << error;
    // An ASSERT needs a function that returns void, so a wrong count is reported with ADD_FAILURE
    // and answered with no lines. Callers that use lines.back() first assert that the result is
    // not empty.
    if (packets.size() != 1 || packets[0].messages.size() != 1) {
      ADD_FAILURE() << "expected one exported message:\n" << run.output;
      return {};
    }
    if (exported) *exported = packets[0].messages[0];
    return SplitTextLines(packets[0].messages[0].text);
  }

  // The method hides the type's name inside the class, so the type is always written reader::Draft
  // here. The sender is a point, 2:280/1.7, which makes netmails carry FMPT 7.
  static reader::Draft Draft(const std::string& to, const std::string& toAddress, const std::string& subject,
                             const std::string& body) {
    reader::Draft d;
    d.fromName = CrashmailHarness::kSysopName;
    d.fromAddress = "2:280/1.7";
    d.toName = to;
    d.toAddress = toAddress;
    d.subject = subject;
    d.body = body;
    d.flags.local = true;
    return d;
  }

  // Declared before the harness so that it is destroyed after it: the harness works in this
  // directory.
  testsupport::TempDir dir_;
  std::unique_ptr<CrashmailHarness> harness_;
  platform::ScriptedMessageBoxes boxes_;
};

TEST_F(CrashmailExportsSavedMessages, AnEchomailReply) {
  // The answered message is the tossed echomail; its MSGID goes into REPLY.
  std::unique_ptr<msgbase::MessageBase> base;
  const reader::SaveTarget target = Target(base, harness_->MsgEchoAreaId(), areas::kEchoMail);
  ReadMessage answered;
  // The number 2 is used twice: to fetch the tossed echomail here and as the draft's replyTo
  // below. Both must name the same message.
  ASSERT_TRUE(ReadMessageNumber(*base, 2, answered));
  std::string answeredMsgid;
  for (const std::string& line : answered.lines) {
    // Ctrl-A and "MSGID: " are 1 + 7 = 8 bytes, so substr(8) leaves the bare identifier, which is
    // what SaveMessage takes and what REPLY must show.
    if (line.rfind(K("MSGID: "), 0) == 0) answeredMsgid = line.substr(8);
  }
  ASSERT_FALSE(answeredMsgid.empty());
  reader::Draft d = Draft(answered.from, "", "Re: " + answered.subject, "Hello,\r\n\r\n > Quoted.\r\n\r\nAnswer.");
  d.replyTo = "2";
  const reader::SaveResult saved = reader::SaveMessage(target, d, reader::SaveMode::Reply, false, answeredMsgid);
  ASSERT_TRUE(saved.saved);
  EXPECT_TRUE(msgbase::CloseArea(base));

  PackedMessage exported;
  const std::vector<std::string> lines = ScanOne(&exported);
  EXPECT_EQ(exported.fromName, CrashmailHarness::kSysopName);
  EXPECT_EQ(exported.subject, "Re: " + answered.subject);
  // The whole vector is compared, so the order of the kludges and the number of empty lines count
  // too. Each CRLF of the body ends one line, and the two empty strings after "Answer." stand
  // before the tear line.
  EXPECT_EQ(lines, (std::vector<std::string>{std::string("AREA:") + CrashmailHarness::kMsgEchoTag,
                                             K("MSGID: 2:280/1.7 5c162220"), K("PID: WRMR 0.04"),
                                             K("REPLY: " + answeredMsgid), K("TZUTC: 0100"), "Hello,", "",
                                             " > Quoted.", "",
                                             "Answer.", "", "", "--- WRMR 0.04",
                                             " * Origin: A wren's nest on the moor (2:280/1.7)", "SEEN-BY: 280/1"}));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(CrashmailExportsSavedMessages, ANetmailWithFlags) {
  std::unique_ptr<msgbase::MessageBase> base;
  // West of Greenwich: the offset keeps its sign through the packet.
  const reader::SaveTarget target = Target(base, harness_->NetmailAreaId(), areas::kNetmail, -300);
  reader::Draft d = Draft("Jan Smit", "2:280/1", "Poll schedule", "Once a day, please.");
  // Of these three flags, direct and immediate come back as words in "FLAGS DIR IMM"; the private
  // flag adds no word there.
  d.flags.isPrivate = true;
  d.flags.direct = true;
  d.flags.immediate = true;
  ASSERT_TRUE(reader::SaveMessage(target, d, reader::SaveMode::NewOrChanged, false, "").saved);
  EXPECT_TRUE(msgbase::CloseArea(base));

  PackedMessage exported;
  std::vector<std::string> lines = ScanOne(&exported);
  EXPECT_EQ(exported.destNet, 280);
  EXPECT_EQ(exported.destNode, 1);
  ASSERT_FALSE(lines.empty());
  // Compared up to the "@" alone, since a time of the run follows it. The line is then removed so
  // that the rest can be compared exactly.
  EXPECT_EQ(lines.back().rfind(K("Via 2:280/1.7 @"), 0), 0u) << lines.back();
  lines.pop_back();
  // INTL has no room for points, so the sender's 7 goes into FMPT. The receiver 2:280/1 has no
  // point, hence no TOPT line.
  EXPECT_EQ(lines, (std::vector<std::string>{K("INTL 2:280/1 2:280/1"), K("FMPT 7"), K("MSGID: 2:280/1.7 5c162220"),
                                             K("PID: WRMR 0.04"), K("FLAGS DIR IMM"), K("TZUTC: -0500"),
                                             "Once a day, please.", "",
                                             "--- WRMR 0.04", ""}));
}

TEST_F(CrashmailExportsSavedMessages, AForward) {
  std::unique_ptr<msgbase::MessageBase> base;
  const reader::SaveTarget target = Target(base, harness_->NetmailAreaId(), areas::kNetmail);
  // The receiver is given in lower case and no delivery flag is set, yet the export must show "Jan
  // Smit" and "FLAGS DIR": SaveForward supplies both. The body's last CRLF must not leave an empty
  // line before the tear line.
  reader::Draft d = Draft("jan smit", "2:280/1", "The wren is back", "");
  d.body = std::string(78, '-') + "\r\nForward from area : WRM.MSGECHO [FIDO]\r\n" + std::string(78, '-') +
           "\r\n\r\nThe forwarded words.\r\n";
  ASSERT_TRUE(reader::SaveForward(target, d).saved);
  EXPECT_TRUE(msgbase::CloseArea(base));

  PackedMessage exported;
  std::vector<std::string> lines = ScanOne(&exported);
  EXPECT_EQ(exported.toName, "Jan Smit");
  ASSERT_FALSE(lines.empty());
  lines.pop_back();  // crashmail's Via line
  EXPECT_EQ(lines, (std::vector<std::string>{K("INTL 2:280/1 2:280/1"), K("FMPT 7"), K("MSGID: 2:280/1.7 5c162220"),
                                             K("PID: WRMR 0.04"), K("FLAGS DIR"), K("TZUTC: 0100"), std::string(78, '-'),
                                             "Forward from area : WRM.MSGECHO [FIDO]", std::string(78, '-'), "",
                                             "The forwarded words.", "--- WRMR 0.04"}));
}

}  // namespace
}  // namespace interop
