// A netmail posted with `wrmrmsg post` between points of two zones: the stored
// *.MSG file carries INTL, FMPT and TOPT beside its 2D header, and Debian's
// crashmail SCAN exports it with every address part intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "tests/interop/crashmail_harness.h"
#include "tests/interop/msg_file.h"
#include "tests/interop/packet.h"
#include "tests/support/test_support.h"
#include "tools/wrmrmsg/wrmrmsg.h"

namespace interop {
namespace {

// Callers pass the kludge without its Ctrl-A, so expected values stay readable and still match the
// raw line.
std::string K(const std::string& text) { return "\x01" + text; }

// Matches a whole line, Ctrl-A included, and says nothing about its position; the order of the
// kludges is left open here.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Both ends have a point and the zones differ, so the addresses cannot fit the header alone. The
// same parts are checked twice, in the file that post stored and in the packet SCAN made from it,
// which shows at which of the two steps a part was lost.
TEST(CrashmailExportsWrmrmsgPosts, NetmailBetweenPointsOfTwoZones) {
  if (!CrashmailInstalled()) GTEST_SKIP() << kCrashmailPath << " is not installed (Debian package crashmail)";
  testsupport::ScratchHome home;
  testsupport::TempDir dir;
  CrashmailHarness harness(dir.Path());

  std::istringstream in("Please poll twice a day.\n");
  std::ostringstream out, err;
  const int code = wrmrmsg::Run({"post", harness.NetmailAreaId(), "--kind", "net", "--from", "Wren Point", "--to",
                                 "Jan Smit", "--subject", "Polling", "--orig", "2:280/1.7", "--dest",
                                 "1:261/38.7"},
                                in, out, err);
  ASSERT_EQ(code, 0) << err.str();
  // The first output line is the number of the new message, and that number names its file: "5"
  // leads to 5.msg in the netmail directory.
  const std::string number = out.str().substr(0, out.str().find('\n'));

  // The stored file: a 2D header, the rest in kludges.
  MsgImage stored;
  ASSERT_TRUE(ReadMsgImage(harness.NetmailDir() + "/" + number + ".msg", stored));
  // 2:280/1.7 to 1:261/38.7 leaves 280/1 and 261/38 for the header. The zones are found in INTL,
  // which names the destination first, and the points in FMPT and TOPT.
  EXPECT_EQ(stored.origNet, 280);
  EXPECT_EQ(stored.origNode, 1);
  EXPECT_EQ(stored.destNet, 261);
  EXPECT_EQ(stored.destNode, 38);
  const std::vector<std::string> storedLines = SplitTextLines(stored.text);
  for (const std::string& k : {K("INTL 1:261/38 2:280/1"), K("FMPT 7"), K("TOPT 7")}) {
    EXPECT_TRUE(HasLine(storedLines, k)) << k;
  }

  const CrashmailRun run = harness.Scan();
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  std::vector<Packet> packets;
  std::string error;
  ASSERT_TRUE(harness.ReadOutboundPackets(packets, error)) << error;
  // Both counts are fatal assertions because the next line indexes the first packet and its first
  // message.
  ASSERT_EQ(packets.size(), 1u) << run.output;
  ASSERT_EQ(packets[0].messages.size(), 1u);
  const PackedMessage& exported = packets[0].messages[0];
  EXPECT_EQ(exported.origNet, 280);
  EXPECT_EQ(exported.origNode, 1);
  EXPECT_EQ(exported.destNet, 261);
  EXPECT_EQ(exported.destNode, 38);
  const std::vector<std::string> lines = SplitTextLines(exported.text);
  for (const std::string& k : {K("INTL 1:261/38 2:280/1"), K("FMPT 7"), K("TOPT 7"), K("PID: WRMR 0.04")}) {
    EXPECT_TRUE(HasLine(lines, k)) << k << "\n" << exported.text;
  }
  // The serial after the address differs from run to run, so a prefix is compared. Its closing
  // space keeps a longer point number such as 2:280/1.70 from matching.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind(K("MSGID: 2:280/1.7 "), 0) == 0; }));
  EXPECT_TRUE(HasLine(lines, "Please poll twice a day."));
}

}  // namespace
}  // namespace interop
