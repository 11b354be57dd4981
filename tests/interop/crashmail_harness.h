// Drives Debian's crashmail (a FidoNet tosser) as a black box: a scratch tree with
// its own configuration, an inbound to drop packets into, and an outbound to
// collect the packets it writes.
//
// The configured system is the point 2:280/1.7 whose boss 2:280/1 is its only
// link: echomail comes from and goes to the boss, every netmail is routed to it.
// No mailer and no network are involved: TOSS reads the inbound, SCAN exports
// local messages into 5D BinkleyTerm outbound files (packets left unpacked since
// the link has no packer, announced in a flow file).
//
// Areas:
//   NETMAIL      *.MSG  <root>netmail
//   BAD          *.MSG  <root>bad
//   WRM.MSGECHO  *.MSG  <root>msgecho
//   WRM.JAMECHO  JAM    <root>jam/jamecho (.jhr .jdt .jdx .jlr)
// With MSG_HIGHWATER crashmail keeps its high-water mark in 1.msg of every *.MSG
// area and never exports that message: messages are numbered from 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/common/address.h"
#include "tests/interop/packet.h"

namespace interop {

inline constexpr char kCrashmailPath[] = "/usr/bin/crashmail";

// True when the crashmail program is there to be run.
bool CrashmailInstalled();

struct CrashmailRun {
  int exitCode = -1;      // the program's exit status; -1 when it did not exit normally
  std::string output;     // standard output and standard error, interleaved
  bool timedOut = false;  // killed after the time limit
  // The exit code and the output, for assertion messages.
  std::string Describe() const;
};

class CrashmailHarness {
 public:
  static constexpr char kNetmailTag[] = "NETMAIL";
  static constexpr char kBadTag[] = "BAD";
  static constexpr char kMsgEchoTag[] = "WRM.MSGECHO";
  static constexpr char kJamEchoTag[] = "WRM.JAMECHO";
  static constexpr char kSysopName[] = "Wren Point";

  // Lays out the tree under `root` (an existing directory, ending with '/') and
  // writes the configuration. Throws std::invalid_argument for a root whose name
  // could change the meaning of the configuration (a quote, a control character).
  explicit CrashmailHarness(const std::string& root);

  static msgbase::MessageAddress PointAddress() { return {2, 280, 1, 7}; }
  static msgbase::MessageAddress BossAddress() { return {2, 280, 1, 0}; }

  const std::string& Root() const { return root_; }
  std::string ConfigPath() const { return root_ + "crashmail.prefs"; }
  std::string ConfigText() const;
  std::string InboundDir() const { return root_ + "inbound"; }
  std::string OutboundDir() const { return root_ + "outbound"; }
  std::string NetmailDir() const { return root_ + "netmail"; }
  std::string BadDir() const { return root_ + "bad"; }
  std::string MsgEchoDir() const { return root_ + "msgecho"; }
  std::string JamDir() const { return root_ + "jam"; }
  std::string JamBasePath() const { return JamDir() + "/jamecho"; }
  std::string LogPath() const { return root_ + "crashmail.log"; }

  // Area ids for msgbase::OpenArea.
  std::string NetmailAreaId() const { return "F" + NetmailDir(); }
  std::string BadAreaId() const { return "F" + BadDir(); }
  std::string MsgEchoAreaId() const { return "F" + MsgEchoDir(); }
  std::string JamAreaId() const { return "J" + JamBasePath(); }

  // A packet as crashmail expects one in the inbound: the link's packets are
  // named by eight hex digits and ".pkt". Answers the file's path.
  std::string DropInbound(const std::string& packetBytes);

  // Runs crashmail with "SETTINGS <config>" and the arguments (never through a
  // shell), in the root directory, killed after `timeoutSeconds`.
  CrashmailRun Run(const std::vector<std::string>& arguments, int timeoutSeconds = 120) const;
  CrashmailRun Toss() const { return Run({"TOSS"}); }
  CrashmailRun Scan() const { return Run({"SCAN"}); }

  // Every packet file in the outbound tree (*.pkt and the netmail *.out, *.cut,
  // *.hut, *.dut), sorted by path.
  std::vector<std::string> OutboundPacketFiles() const;
  // All of them parsed, in that order; false with `error` on the first bad one.
  bool ReadOutboundPackets(std::vector<Packet>& packets, std::string& error) const;

  // The bytes of a file of the tree, empty when it does not exist.
  static std::string ReadFileOrEmpty(const std::string& path);

 private:
  std::string root_;
  unsigned inboundSerial_ = 0x10000000;
};

}  // namespace interop
