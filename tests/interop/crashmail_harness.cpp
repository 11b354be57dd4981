/*
 * Lays out a scratch tree, writes a crashmail configuration into it, and runs the program there as
 * a child process. The constructor must succeed first, since it creates the directories and the
 * configuration that the later calls use. From then on a test drops packets into the inbound, runs
 * a command and parses what lies in the outbound. The methods share the root path, from which the
 * file locations are built, and a serial number that names inbound packets. Nothing here empties
 * the tree between runs, so an outbound listing also shows packets still there from earlier ones.
 */
#include "tests/interop/crashmail_harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/process_run.h"

namespace interop {
namespace fs = std::filesystem;

bool CrashmailInstalled() { return ::access(kCrashmailPath, X_OK) == 0; }

// A timeout replaces the exit code in the text, while the captured output follows in both cases.
std::string CrashmailRun::Describe() const {
  std::string text = timedOut ? "crashmail timed out" : "crashmail exit code " + std::to_string(exitCode);
  return text + ", output:\n" + output;
}

CrashmailHarness::CrashmailHarness(const std::string& root) : root_(root) {
  // Paths are made by plain concatenation: without the slash, "/tmp/x" would give "/tmp/xinbound",
  // outside the root. Both checks come before anything is written to disk.
  if (root_.empty() || root_.back() != '/') throw std::invalid_argument("harness root must end with '/'");
  // Paths are written quoted into the configuration: a quote or a line break in
  // one would end the keyword's argument early.
  for (char c : root_) {
    // The cast matters where char is signed: byte 0xC3 would be -61, below 0x20, and a root with
    // UTF-8 letters would be refused.
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) {
      throw std::invalid_argument("harness root \"" + root_ + "\" cannot be quoted in crashmail's configuration");
    }
  }
  // Directories that already exist are accepted, so a harness can be built again over the same
  // root; its messages stay and only the configuration is rewritten.
  for (const std::string& dir : {InboundDir(), OutboundDir(), NetmailDir(), BadDir(), MsgEchoDir(), JamDir(),
                                 root_ + "temp", root_ + "create"}) {
    fs::create_directories(dir);
  }
  std::ofstream out(ConfigPath(), std::ios::binary | std::ios::trunc);
  out << ConfigText();
  // A failed open is caught here too, because writing to an unopened stream just leaves it in its
  // error state.
  if (!out) throw std::runtime_error("cannot write " + ConfigPath());
}

std::string CrashmailHarness::ConfigText() const {
  const std::string point = msgbase::AddressToText(PointAddress());
  const std::string boss = msgbase::AddressToText(BossAddress()) + ".0";
  // Adds quotes but escapes nothing; it relies on the constructor having refused roots with quotes
  // or control characters.
  auto q = [](const std::string& text) { return "\"" + text + "\""; };
  std::ostringstream c;
  // Keywords are read in order: an AKA must come before the NODE, ROUTE and
  // area lines that name it.
  c << "SYSOP " << q(kSysopName) << "\n"
    << "LOGFILE " << q(LogPath()) << "\n"
    << "LOGLEVEL 5\n"
    << "DUPEFILE " << q(root_ + "crashmail.dupes") << " 1000\n"
    << "DUPEMODE BAD\n"
    << "LOOPMODE LOG\n"
    << "DEFAULTZONE 2\n"
    << "INBOUND " << q(InboundDir()) << "\n"
    << "OUTBOUND " << q(OutboundDir()) << "\n"
    << "TEMPDIR " << q(root_ + "temp") << "\n"
    << "CREATEPKTDIR " << q(root_ + "create") << "\n"
    << "PACKETDIR " << q(OutboundDir()) << "\n"
    << "STATSFILE " << q(root_ + "crashmail.stats") << "\n"
    // SEEN-BY lines are kept in the bases, so a reader shows what arrived.
    << "IMPORTSEENBY\n"
    << "MSG_HIGHWATER\n"
    << "JAM_HIGHWATER\n"
    << "AKA " << point << "\n"
    << "DOMAIN \"FidoNet\"\n"
    // The boss: no packet password, no packer (packets go out unpacked).
    << "NODE " << boss << " \"\" \"\"\n"
    << "ROUTE \"*:*/*.*\" " << q(boss) << " " << point << "\n"
    << "NETMAIL " << q(kNetmailTag) << " " << point << " MSG " << q(NetmailDir()) << "\n"
    << "AREA " << q(kBadTag) << " " << point << " MSG " << q(BadDir()) << "\n"
    << "AREA " << q(kMsgEchoTag) << " " << point << " MSG " << q(MsgEchoDir()) << "\n"
    << "EXPORT %" << boss << "\n"
    << "AREA " << q(kJamEchoTag) << " " << point << " JAM " << q(JamBasePath()) << "\n"
    << "EXPORT %" << boss << "\n";
  return c.str();
}

std::string CrashmailHarness::DropInbound(const std::string& packetBytes) {
  char name[16];
  // Eight digits, ".pkt" and the terminating NUL take 13 of the 16 bytes. The first packet is
  // 10000000.pkt, the next 10000001.pkt; a new harness starts over at the first name.
  std::snprintf(name, sizeof name, "%08x.pkt", inboundSerial_++);
  const std::string path = InboundDir() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << packetBytes;
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

CrashmailRun CrashmailHarness::Run(const std::vector<std::string>& arguments, int timeoutSeconds) const {
  std::vector<std::string> words = {"SETTINGS", ConfigPath()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const testsupport::ProgramRun program = testsupport::RunProgram(kCrashmailPath, words, root_, timeoutSeconds);
  CrashmailRun run;
  run.exitCode = program.started ? program.exitCode : -1;
  // When the program could not be started, the reason takes the place of its output, so Describe()
  // shows it after exit code -1.
  run.output = program.started ? program.output : "cannot start " + std::string(kCrashmailPath) + ": " + program.error;
  run.timedOut = program.timedOut;
  return run;
}

std::vector<std::string> CrashmailHarness::OutboundPacketFiles() const {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(OutboundDir())) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // *.pkt: echomail packets announced in a flow file; *.?ut: netmail packets
    // of the BinkleyTerm outbound (normal, crash, hold, direct).
    if (ext == ".pkt" || ext == ".out" || ext == ".cut" || ext == ".hut" || ext == ".dut") {
      files.push_back(entry.path().string());
    }
  }
  // Directory iteration has no specified order; sorting gives callers a repeatable one.
  std::sort(files.begin(), files.end());
  return files;
}

bool CrashmailHarness::ReadOutboundPackets(std::vector<Packet>& packets, std::string& error) const {
  packets.clear();
  for (const std::string& file : OutboundPacketFiles()) {
    Packet packet;
    if (!ReadPacket(ReadFileOrEmpty(file), packet, error)) {
      // The packets parsed before the bad file stay in the vector, so a caller that gets false may
      // still find some there.
      error = file + ": " + error;
      return false;
    }
    packets.push_back(std::move(packet));
  }
  return true;
}

// A missing file and an empty one give the same result; callers that must tell them apart need
// their own check.
std::string CrashmailHarness::ReadFileOrEmpty(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace interop
