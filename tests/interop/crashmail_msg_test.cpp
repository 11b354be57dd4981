// *.MSG areas shared with crashmail: what it tosses we read field by field and
// line by line; what we store as a local unsent message it exports, and the
// packet it writes carries what we stored.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/open_area.h"
#include "tests/interop/crashmail_harness.h"
#include "tests/interop/message_reading.h"
#include "tests/interop/msg_file.h"
#include "tests/interop/scenario.h"
#include "tests/support/test_support.h"

namespace interop {
namespace {

using msgbase::MessageAddress;
using msgbase::MessageBase;

// The message crashmail tosses first into an empty *.MSG area: 1.msg is its
// high-water mark.
constexpr msgbase::MessageNumber kFirstTossed = 2;

// The local messages we store, as the reader's saving code fills them in.
struct LocalMessage {
  std::uint8_t kind = msgbase::kMailNet;
  std::string from, to, subject;
  std::string dateText, timeText;  // "MM-DD-YY", "HH:MM"
  std::optional<msgbase::DateTime> written;  // given as one value instead of the texts
  MessageAddress orig, dest;
  bool isPrivate = false;
  std::vector<std::string> kludges;  // with their Ctrl-A
  std::vector<std::string> lines;
};

LocalMessage LocalNetmail() {
  LocalMessage m;
  m.kind = msgbase::kMailNet;
  m.from = CrashmailHarness::kSysopName;
  m.to = "Ivan Petrov";
  m.subject = "Re: Interop netmail";
  m.dateText = "02-16-24";
  m.timeText = "10:11";
  m.orig = CrashmailHarness::PointAddress();
  m.dest = {2, 5020, 100, 3};
  m.isPrivate = true;
  m.kludges = {"\x01INTL 2:5020/100 2:280/1", "\x01" "FMPT 7", "\x01TOPT 3", "\x01MSGID: 2:280/1.7 65cf3a01",
               "\x01REPLY: 2:5020/100.3 1a2b3c4d", "\x01PID: Wrenmoor 0.1"};
  m.lines = {"Hello Ivan,", "", "your netmail arrived.", "", "Wren"};
  return m;
}

LocalMessage LocalEchomail() {
  LocalMessage m;
  m.kind = msgbase::kMailEcho;
  m.from = CrashmailHarness::kSysopName;
  m.to = "Olga Smirnova";
  m.subject = "Re: Interop echo";
  m.dateText = "02-16-24";
  m.timeText = "10:12";
  m.orig = CrashmailHarness::PointAddress();
  m.dest = {};
  m.kludges = {"\x01MSGID: 2:280/1.7 65cf3a02", "\x01REPLY: 2:5020/200 5e6f7a8b", "\x01PID: Wrenmoor 0.1"};
  m.lines = {"Hello Olga,", "", "OS> an answer under the quote, and", "", "my reply to it.", "--- Wrenmoor",
             " * Origin: Wrenmoor test point (2:280/1.7)"};
  return m;
}

// Stores the message as a new message of the open area; answers its number, or
// 0 with a failure recorded.
msgbase::MessageNumber StoreLocal(MessageBase& base, const LocalMessage& m) {
  base.SetMailKind(m.kind);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetLocal(true);
  base.SetPrivate(m.isPrivate);
  base.SetFromName(m.from);
  base.SetToName(m.to);
  base.SetSubject(m.subject);
  if (m.written) {
    base.SetWritten(*m.written);
  } else {
    base.SetDateText(m.dateText);
    base.SetTimeText(m.timeText);
  }
  base.SetOrigAddress(m.orig);
  base.SetDestAddress(m.dest);
  for (const std::string& k : m.kludges) base.PutKludgeLine(k);
  for (const std::string& line : m.lines) base.PutLine(line);
  const bool locked = base.LockBase();
  const msgbase::Status status = base.WriteMessage();
  if (locked) base.UnlockBase();
  EXPECT_EQ(status, 0) << "WriteMessage failed";
  return status == 0 ? base.GetMessageNumber() : 0;
}

void ExpectFlagsMatch(const ReadMessage& m, std::uint16_t attribute) {
  EXPECT_EQ(m.isPrivate, (attribute & attr::kPrivate) != 0);
  EXPECT_EQ(m.isCrash, (attribute & attr::kCrash) != 0);
  EXPECT_EQ(m.isReceived, (attribute & attr::kReceived) != 0);
  EXPECT_EQ(m.isSent, (attribute & attr::kSent) != 0);
  EXPECT_EQ(m.isFileAttach, (attribute & attr::kFileAttach) != 0);
  EXPECT_EQ(m.isKillSent, (attribute & attr::kKillSent) != 0);
  EXPECT_EQ(m.isLocal, (attribute & attr::kLocal) != 0);
  EXPECT_EQ(m.isFileRequest, (attribute & attr::kFileRequest) != 0);
  EXPECT_EQ(m.isReceiptRequest, (attribute & attr::kReceiptRequest) != 0);
  EXPECT_EQ(m.isReceipt, (attribute & attr::kIsReceipt) != 0);
  EXPECT_EQ(m.isAuditRequest, (attribute & attr::kAuditRequest) != 0);
  EXPECT_FALSE(m.isDeleted);
}

// The date of an exported message against the "MM-DD-YY" and "HH:MM" stored.
void ExpectExportedDate(const std::string& fidoDate, const LocalMessage& m) {
  FidoDate d;
  ASSERT_TRUE(ParseFidoDate(fidoDate, d)) << "exported date \"" << fidoDate << "\"";
  EXPECT_EQ(ExpectedDateText(fidoDate), m.dateText) << fidoDate;
  EXPECT_EQ(ExpectedTimeText(fidoDate), m.timeText) << fidoDate;
}

class CrashmailInteropMsg : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CrashmailInstalled()) GTEST_SKIP() << kCrashmailPath << " is not installed (Debian package crashmail)";
    if (!msgbase::CreateMessageBase('F')) {
      GTEST_SKIP() << "the *.MSG format is not built yet: CreateMessageBase('F') answers nullptr";
    }
    harness_ = std::make_unique<CrashmailHarness>(dir_.Path());
    harness_->DropInbound(WritePacket(PacketOf({InboundNetmail(), InboundMsgEcho()})));
    const CrashmailRun run = harness_->Toss();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
  }

  std::unique_ptr<MessageBase> Open(const std::string& areaId) {
    std::unique_ptr<MessageBase> base;
    EXPECT_TRUE(msgbase::OpenArea(areaId, base)) << "OpenArea(" << areaId << ")";
    return base;
  }

  // Stores the message in the area, runs SCAN and answers the one message
  // exported (with the packet's header), after checking the stored message is
  // now flagged sent.
  void StoreAndExport(const std::string& areaId, const LocalMessage& local, PacketHeader& header,
                      PackedMessage& exported) {
    msgbase::MessageNumber number = 0;
    {
      std::unique_ptr<MessageBase> base = Open(areaId);
      ASSERT_TRUE(base);
      number = StoreLocal(*base, local);
      ASSERT_NE(number, 0);
      EXPECT_TRUE(msgbase::CloseArea(base));
    }
    // Crashmail never exports 1.msg, its high-water mark: a new message must
    // follow the messages there.
    ASSERT_GT(number, kFirstTossed) << "the new message did not get the next free number";

    const CrashmailRun run = harness_->Scan();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<Packet> packets;
    std::string error;
    ASSERT_TRUE(harness_->ReadOutboundPackets(packets, error)) << error;
    ASSERT_EQ(packets.size(), 1u) << "crashmail exported nothing or more than our message:\n" << run.output;
    ASSERT_EQ(packets[0].messages.size(), 1u) << run.output;
    header = packets[0].header;
    exported = packets[0].messages[0];

    std::unique_ptr<MessageBase> base = Open(areaId);
    ASSERT_TRUE(base);
    ReadMessage after;
    ASSERT_TRUE(ReadMessageNumber(*base, number, after));
    EXPECT_TRUE(after.isSent) << "crashmail flagged the exported message sent";
    EXPECT_TRUE(after.isLocal);
  }

  testsupport::TempDir dir_;
  std::unique_ptr<CrashmailHarness> harness_;
};

TEST_F(CrashmailInteropMsg, TossedNetmailReadsBackAsSent) {
  const SentMessage sent = InboundNetmail();
  MsgImage raw;
  ASSERT_TRUE(ReadMsgImage(harness_->NetmailDir() + "/2.msg", raw)) << "crashmail did not toss the netmail";
  std::unique_ptr<MessageBase> base = Open(harness_->NetmailAreaId());
  ASSERT_TRUE(base);
  ReadMessage m;
  ASSERT_TRUE(ReadMessageNumber(*base, kFirstTossed, m));
  EXPECT_EQ(m.from, sent.packed.fromName);
  EXPECT_EQ(m.to, sent.packed.toName);
  EXPECT_EQ(m.subject, sent.packed.subject);
  EXPECT_EQ(m.dateText, ExpectedDateText(sent.packed.dateTime));
  EXPECT_TRUE(TimeTextMatches(m.timeText, sent.packed.dateTime)) << m.timeText;
  EXPECT_EQ(m.orig, sent.orig) << msgbase::AddressToText(m.orig);
  EXPECT_EQ(m.dest, sent.dest) << msgbase::AddressToText(m.dest);
  ExpectFlagsMatch(m, raw.attribute);
  EXPECT_TRUE(m.isPrivate);
  ASSERT_TRUE(m.textEnded);
  std::vector<std::string> expected = sent.kludges;
  expected.insert(expected.end(), sent.body.begin(), sent.body.end());
  EXPECT_EQ(m.lines, expected) << "read:\n" << ShowLines(m.lines) << "sent:\n" << ShowLines(expected);
  base->SeekNext();
  EXPECT_FALSE(base->SeekFound()) << "a second message after the tossed one";
}

TEST_F(CrashmailInteropMsg, TossedEchomailReadsBackAsSent) {
  const SentMessage sent = InboundMsgEcho();
  MsgImage raw;
  ASSERT_TRUE(ReadMsgImage(harness_->MsgEchoDir() + "/2.msg", raw)) << "crashmail did not toss the echomail";
  std::unique_ptr<MessageBase> base = Open(harness_->MsgEchoAreaId());
  ASSERT_TRUE(base);
  ReadMessage m;
  ASSERT_TRUE(ReadMessageNumber(*base, kFirstTossed, m));
  EXPECT_EQ(m.from, sent.packed.fromName);
  EXPECT_EQ(m.to, sent.packed.toName);
  EXPECT_EQ(m.subject, sent.packed.subject);
  EXPECT_EQ(m.dateText, ExpectedDateText(sent.packed.dateTime));
  EXPECT_TRUE(TimeTextMatches(m.timeText, sent.packed.dateTime)) << m.timeText;
  // Crashmail writes no addresses into the header of an echomail; the zone
  // may come from elsewhere, the net and node can only be the ones stored.
  EXPECT_EQ(m.orig.net, raw.origNet);
  EXPECT_EQ(m.orig.node, raw.origNode);
  EXPECT_EQ(m.dest.net, raw.destNet);
  EXPECT_EQ(m.dest.node, raw.destNode);
  ExpectFlagsMatch(m, raw.attribute);
  ASSERT_TRUE(m.textEnded);
  // Everything as it came but the AREA line: kludges, the quote, SEEN-BY, PATH.
  const std::vector<std::string> expected = SplitTextLines(sent.StoredText());
  EXPECT_EQ(m.lines, expected) << "read:\n" << ShowLines(m.lines) << "sent:\n" << ShowLines(expected);
}

TEST_F(CrashmailInteropMsg, LocalNetmailIsExportedAsStored) {
  const LocalMessage local = LocalNetmail();
  PacketHeader header;
  PackedMessage exported;
  ASSERT_NO_FATAL_FAILURE(StoreAndExport(harness_->NetmailAreaId(), local, header, exported));
  EXPECT_EQ(header.orig, CrashmailHarness::PointAddress());
  EXPECT_EQ(header.dest, CrashmailHarness::BossAddress());
  EXPECT_EQ(exported.fromName, local.from);
  EXPECT_EQ(exported.toName, local.to);
  EXPECT_EQ(exported.subject, local.subject);
  ExpectExportedDate(exported.dateTime, local);
  EXPECT_EQ(exported.origNet, local.orig.net);
  EXPECT_EQ(exported.origNode, local.orig.node);
  EXPECT_EQ(exported.destNet, local.dest.net);
  EXPECT_EQ(exported.destNode, local.dest.node);
  EXPECT_EQ(exported.attribute & attr::kPrivate, attr::kPrivate);
  // Our lines exactly once each, in order, and crashmail's Via line behind them.
  std::vector<std::string> lines = SplitTextLines(exported.text);
  std::vector<std::string> expected = local.kludges;
  expected.insert(expected.end(), local.lines.begin(), local.lines.end());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("\x01Via 2:280/1.7 @", 0), 0u) << ShowLines({lines.back()});
  lines.pop_back();
  EXPECT_EQ(lines, expected) << "exported:\n" << ShowLines(lines) << "stored:\n" << ShowLines(expected);
}

// The date written given as one value keeps its seconds in the *.MSG date text,
// and crashmail carries that text into the packet as it stands.
TEST_F(CrashmailInteropMsg, TheSecondsOfTheDateWrittenReachThePacket) {
  LocalMessage local = LocalNetmail();
  local.written = msgbase::DateTime{2024, 2, 29, 23, 59, 37};
  PacketHeader header;
  PackedMessage exported;
  ASSERT_NO_FATAL_FAILURE(StoreAndExport(harness_->NetmailAreaId(), local, header, exported));
  EXPECT_EQ(exported.dateTime, "29 Feb 24  23:59:37");
  EXPECT_EQ(exported.subject, local.subject);
}

TEST_F(CrashmailInteropMsg, LocalEchomailIsExportedAsStored) {
  const LocalMessage local = LocalEchomail();
  PacketHeader header;
  PackedMessage exported;
  ASSERT_NO_FATAL_FAILURE(StoreAndExport(harness_->MsgEchoAreaId(), local, header, exported));
  EXPECT_EQ(header.orig, CrashmailHarness::PointAddress());
  EXPECT_EQ(header.dest, CrashmailHarness::BossAddress());
  EXPECT_EQ(exported.fromName, local.from);
  EXPECT_EQ(exported.toName, local.to);
  EXPECT_EQ(exported.subject, local.subject);
  ExpectExportedDate(exported.dateTime, local);
  // Echomail travels with the 2D addresses of the hop: from the boss's net/node.
  EXPECT_EQ(exported.origNet, 280);
  EXPECT_EQ(exported.origNode, 1);
  std::vector<std::string> lines = SplitTextLines(exported.text);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), std::string("AREA:") + CrashmailHarness::kMsgEchoTag);
  // Behind our origin line crashmail adds SEEN-BY (the boss; a point does not
  // list itself) and no PATH of its own.
  EXPECT_EQ(lines.back(), "SEEN-BY: 280/1");
  std::vector<std::string> ours(lines.begin() + 1, lines.end() - 1);
  std::vector<std::string> expected = local.kludges;
  expected.insert(expected.end(), local.lines.begin(), local.lines.end());
  EXPECT_EQ(ours, expected) << "exported:\n" << ShowLines(ours) << "stored:\n" << ShowLines(expected);
}

}  // namespace
}  // namespace interop
