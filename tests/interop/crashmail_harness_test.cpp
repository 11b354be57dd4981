// The harness against crashmail itself, judged by the files crashmail writes and
// not by our message bases: the configuration is accepted, tossed messages land
// byte for byte where expected, hand-made *.MSG files are exported into packets
// our reader parses. These pin down what the peer does, so a failure of the
// message base tests points at our formats rather than at the set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/interop/crashmail_harness.h"
#include "tests/interop/msg_file.h"
#include "tests/interop/scenario.h"
#include "tests/support/test_support.h"

namespace interop {
namespace {

std::vector<std::string> MsgFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class CrashmailInteropHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CrashmailInstalled()) GTEST_SKIP() << kCrashmailPath << " is not installed (Debian package crashmail)";
    harness_ = std::make_unique<CrashmailHarness>(dir_.Path());
  }

  void TossMsgScenario() {
    harness_->DropInbound(WritePacket(PacketOf({InboundNetmail(), InboundMsgEcho()})));
    const CrashmailRun run = harness_->Toss();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
  }

  testsupport::TempDir dir_;
  std::unique_ptr<CrashmailHarness> harness_;
};

TEST_F(CrashmailInteropHarness, ConfigurationIsAcceptedAndEmptyRunsDoNothing) {
  for (const char* command : {"TOSS", "SCAN"}) {
    const CrashmailRun run = harness_->Run({command});
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.output.find("Configuration error"), std::string::npos) << run.output;
  }
  EXPECT_TRUE(harness_->OutboundPacketFiles().empty());
}

TEST_F(CrashmailInteropHarness, ConfigurationErrorIsReported) {
  // The harness must see a failing run as one: an unknown keyword stops crashmail.
  testsupport::WriteFileBytes(harness_->ConfigPath(), harness_->ConfigText() + "NOSUCHKEYWORD 1\n");
  const CrashmailRun run = harness_->Toss();
  EXPECT_NE(run.exitCode, 0) << run.Describe();
}

TEST_F(CrashmailInteropHarness, RootThatCannotBeQuotedIsRefused) {
  EXPECT_THROW(CrashmailHarness(dir_.Path() + "a\"b/"), std::invalid_argument);
  EXPECT_THROW(CrashmailHarness(dir_.Path() + "a\nb/"), std::invalid_argument);
}

TEST_F(CrashmailInteropHarness, TossKeepsNetmailAndEchomailByteForByte) {
  TossMsgScenario();
  EXPECT_TRUE(MsgFilesIn(harness_->InboundDir()).empty()) << "the packet was not tossed";
  EXPECT_EQ(MsgFilesIn(harness_->BadDir()), std::vector<std::string>{}) << harness_->ReadFileOrEmpty(harness_->LogPath());

  // Crashmail numbers from 2: 1.msg is its high-water mark.
  const SentMessage net = InboundNetmail();
  MsgImage m;
  ASSERT_TRUE(ReadMsgImage(harness_->NetmailDir() + "/2.msg", m)) << testing::PrintToString(MsgFilesIn(harness_->NetmailDir()));
  EXPECT_EQ(m.from, net.packed.fromName);
  EXPECT_EQ(m.to, net.packed.toName);
  EXPECT_EQ(m.subject, net.packed.subject);
  EXPECT_EQ(m.date, net.packed.dateTime);
  EXPECT_EQ(m.origNode, net.orig.node);
  EXPECT_EQ(m.origNet, net.orig.net);
  EXPECT_EQ(m.origZone, net.orig.zone);
  EXPECT_EQ(m.origPoint, net.orig.point);
  EXPECT_EQ(m.destNode, net.dest.node);
  EXPECT_EQ(m.destNet, net.dest.net);
  EXPECT_EQ(m.destZone, net.dest.zone);
  EXPECT_EQ(m.destPoint, net.dest.point);
  // Imported messages are flagged sent so that a scan never sends them back.
  EXPECT_EQ(m.attribute, attr::kPrivate | attr::kSent);
  EXPECT_EQ(m.text, net.StoredText());

  const SentMessage echo = InboundMsgEcho();
  ASSERT_TRUE(ReadMsgImage(harness_->MsgEchoDir() + "/2.msg", m));
  EXPECT_EQ(m.from, echo.packed.fromName);
  EXPECT_EQ(m.to, echo.packed.toName);
  EXPECT_EQ(m.subject, echo.packed.subject);
  EXPECT_EQ(m.date, echo.packed.dateTime);
  // Echomail keeps no addresses in the *.MSG header: they are all zero.
  EXPECT_EQ(m.origNet + m.origNode + m.destNet + m.destNode + m.origZone + m.destZone, 0);
  EXPECT_EQ(m.attribute, attr::kSent);
  // The AREA line goes; SEEN-BY and PATH stay as they came.
  EXPECT_EQ(m.text, echo.StoredText());
}

TEST_F(CrashmailInteropHarness, TossingTheSamePacketTwiceSendsTheDupeToBad) {
  TossMsgScenario();
  harness_->DropInbound(WritePacket(PacketOf({InboundMsgEcho()})));
  const CrashmailRun run = harness_->Toss();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  std::vector<std::string> bad = MsgFilesIn(harness_->BadDir());
  bad.erase(std::remove(bad.begin(), bad.end(), "1.msg"), bad.end());
  ASSERT_EQ(bad.size(), 1u) << run.output;
  MsgImage m;
  ASSERT_TRUE(ReadMsgImage(harness_->BadDir() + "/" + bad[0], m));
  EXPECT_EQ(m.subject, InboundMsgEcho().packed.subject);
  EXPECT_FALSE(std::filesystem::exists(harness_->MsgEchoDir() + "/3.msg"));
}

TEST_F(CrashmailInteropHarness, ScanExportsHandWrittenMsgFilesIntoPacketsForTheBoss) {
  TossMsgScenario();
  MsgImage net;
  net.from = CrashmailHarness::kSysopName;
  net.to = "Ivan Petrov";
  net.subject = "Hand-made netmail";
  net.date = "16 Feb 24  10:11:00";
  net.origNode = 1;
  net.origNet = 280;
  net.destNode = 100;
  net.destNet = 5020;
  net.attribute = attr::kPrivate | attr::kLocal;
  const std::vector<std::string> netLines = {"\x01INTL 2:5020/100 2:280/1", "\x01" "FMPT 7", "\x01TOPT 3",
                                             "\x01MSGID: 2:280/1.7 0000abcd", "Hi Ivan."};
  net.text = JoinTextLines(netLines);
  testsupport::WriteFileBytes(harness_->NetmailDir() + "/3.msg", MakeMsgFile(net));
  MsgImage echo;
  echo.from = CrashmailHarness::kSysopName;
  echo.to = "All";
  echo.subject = "Hand-made echomail";
  echo.date = "16 Feb 24  10:12:00";
  echo.attribute = attr::kLocal;
  const std::vector<std::string> echoLines = {"\x01MSGID: 2:280/1.7 0000abce", "Hello echo.", "--- Test",
                                              " * Origin: Test (2:280/1.7)"};
  echo.text = JoinTextLines(echoLines);
  testsupport::WriteFileBytes(harness_->MsgEchoDir() + "/3.msg", MakeMsgFile(echo));

  const CrashmailRun run = harness_->Scan();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  std::vector<Packet> packets;
  std::string error;
  ASSERT_TRUE(harness_->ReadOutboundPackets(packets, error)) << error;
  ASSERT_EQ(packets.size(), 2u) << run.output;
  const PackedMessage* exportedNet = nullptr;
  const PackedMessage* exportedEcho = nullptr;
  for (const Packet& p : packets) {
    EXPECT_EQ(p.header.orig, CrashmailHarness::PointAddress());
    EXPECT_EQ(p.header.dest, CrashmailHarness::BossAddress());
    EXPECT_TRUE(p.header.typeTwoPlus);
    ASSERT_EQ(p.messages.size(), 1u);
    (p.messages[0].text.rfind("AREA:", 0) == 0 ? exportedEcho : exportedNet) = &p.messages[0];
  }
  ASSERT_NE(exportedNet, nullptr);
  ASSERT_NE(exportedEcho, nullptr);

  EXPECT_EQ(exportedNet->fromName, net.from);
  EXPECT_EQ(exportedNet->subject, net.subject);
  EXPECT_EQ(exportedNet->dateTime, net.date);
  EXPECT_EQ(exportedNet->destNet, 5020);
  EXPECT_EQ(exportedNet->destNode, 100);
  EXPECT_EQ(exportedNet->attribute & attr::kPrivate, attr::kPrivate);
  std::vector<std::string> lines = SplitTextLines(exportedNet->text);
  // Crashmail appends its Via line to routed netmail.
  ASSERT_EQ(lines.size(), netLines.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), netLines);
  EXPECT_EQ(lines.back().rfind("\x01Via 2:280/1.7 @", 0), 0u) << lines.back();

  lines = SplitTextLines(exportedEcho->text);
  ASSERT_EQ(lines.size(), echoLines.size() + 2);
  EXPECT_EQ(lines[0], "AREA:WRM.MSGECHO");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), echoLines);
  // A point adds its boss, not itself, to the SEEN-BY, and no PATH.
  EXPECT_EQ(lines.back(), "SEEN-BY: 280/1");

  // Exported messages are flagged sent in the base.
  MsgImage after;
  ASSERT_TRUE(ReadMsgImage(harness_->MsgEchoDir() + "/3.msg", after));
  EXPECT_EQ(after.attribute, attr::kLocal | attr::kSent);
}

TEST_F(CrashmailInteropHarness, TossIntoJamKeepsTextBytesAndSplitsOffKludges) {
  const std::vector<SentMessage> sent = InboundJamEchoes();
  harness_->DropInbound(WritePacket(PacketOf(sent)));
  const CrashmailRun run = harness_->Toss();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  const std::string base = harness_->JamBasePath();
  const std::string jhr = CrashmailHarness::ReadFileOrEmpty(base + ".jhr");
  const std::string jdx = CrashmailHarness::ReadFileOrEmpty(base + ".jdx");
  const std::string jdt = CrashmailHarness::ReadFileOrEmpty(base + ".jdt");
  ASSERT_GE(jhr.size(), 1024u);
  EXPECT_EQ(jhr.substr(0, 4), std::string("JAM\0", 4));
  // One 8-byte index record per message.
  EXPECT_EQ(jdx.size(), 8 * sent.size());
  // The text file holds the visible lines, CP437 bytes untouched; kludges,
  // SEEN-BY and PATH go to the header's subfields.
  std::string bodies;
  for (const SentMessage& m : sent) bodies += JoinTextLines(m.body);
  EXPECT_EQ(jdt, bodies);
  for (const SentMessage& m : sent) {
    EXPECT_NE(jhr.find(m.packed.fromName), std::string::npos) << m.packed.fromName;
    EXPECT_NE(jhr.find(m.packed.subject), std::string::npos) << m.packed.subject;
    // MSGID, REPLY and PID have subfields of their own, stored without the
    // keyword; other kludges are kept whole.
    for (const std::string& k : m.kludges) {
      EXPECT_NE(jhr.find(k.substr(k.find(' ') + 1)), std::string::npos) << k;
    }
  }
}

}  // namespace
}  // namespace interop
