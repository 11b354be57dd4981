// What we write into a JAM base, the npm package fidonet-jam reads back: every
// header field, subfield and text, for short messages, a spooled long one and a
// deleted one; its CRC-32 of names and MSGIDs equals what we store; the time
// zone, SEEN-BY, PATH and Via lines in the subfields it looks for, not the text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "msgbase/jam/jam_layout.h"
#include "msgbase/open_area.h"
#include "reader/core/composition.h"
#include "tests/support/test_support.h"

namespace {

using msgbase::MessageAddress;

// Set by the build: the directory with dump_jam.js, where npm also puts node_modules. Commands
// wrap it in single quotes, so the path must not contain one.
const std::string kPackageDir = WRMR_FIDONET_JAM_DIR;

// Runs a shell command, answering its exit code and standard output.
std::pair<int, std::string> RunShell(const std::string& command) {
  // Just standard output comes through the pipe; callers that want error texts in the result add
  // 2>&1 to the command themselves.
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, output};
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // Called after the output was read to its end, because closing earlier could cut off a command
  // that is still writing. A command ended by a signal has no exit code and gives -1, the same as
  // a pipe that could not be opened.
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Texts are compared as hex so that quotes, line ends and CP437 bytes pass through the line format
// of the dump unharmed.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Unsigned matters: the byte 0x84 must give the indices 8 and 4, while a signed char could turn
  // it into a negative index.
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// One message as it is put into the base, together with the attribute word expected back. Empty
// msgid, reply and pid mean that no such kludge is written, and a default dest means that no
// destination address is expected in the dump.
struct Written {
  std::uint8_t kind = msgbase::kMailEcho;
  std::string from, to, subject, date = "03-01-94", time = "12:00";
  std::optional<msgbase::DateTime> written;  // given as one value instead of the texts
  MessageAddress orig, dest;
  std::uint16_t cost = 0;
  std::uint32_t replyTo = 0;
  bool isPrivate = false, crash = false, local = true;
  std::string msgid, reply, pid;
  std::vector<std::string> otherKludges;  // without Ctrl-A
  std::string text;                       // as put, lines ended by CR
  std::uint32_t attribute = 0;            // what the header must hold
};

// The order matters: WriteAndDump deletes the last message, so the one whose attribute holds the
// deleted bit has to stay at the end, and replyTo = 1 in the echomails points at the netmail in
// front.
std::vector<Written> Messages() {
  std::vector<Written> all;
  Written net;
  net.kind = msgbase::kMailNet;
  net.from = "Jan Smit";
  net.to = "Piet Puk";
  // The hex escape ends at the t, which is no hex digit, so the subject holds the single byte
  // 0x84.
  net.subject = "Hallo Pi\x84t";  // CP437 a-umlaut
  net.orig = {2, 280, 1, 7};
  net.dest = {1, 105, 42, 3};
  net.cost = 12;
  net.isPrivate = net.crash = true;
  net.msgid = "2:280/1.7 1a2b3c4d";
  net.reply = "1:105/42.3 00000001";
  net.pid = "Wrenmoor 0.1";
  net.otherKludges = {"CHRS: CP437 2", "FLAGS DIR"};
  net.text = "Hello Piet,\r\rThe \x8E and \x99 stay bytes.\r--- Wrenmoor 0.1\r";
  // Netmail type, local, private, crash and direct add up to 0x02000505, which the dump shows as
  // decimal 33555717. The first four come from the setters and the mail kind, the last from the
  // kludge above.
  net.attribute = 0x02000000 | 0x1 | 0x4 | 0x100 | 0x400;  // FLAGS DIR sets the direct bit too
  all.push_back(net);

  Written echo;
  echo.from = "Piet Puk";
  echo.to = "All";
  echo.subject = "Moorland weather";
  echo.orig = {2, 280, 1, 7};
  echo.msgid = "2:280/1.7 0badcafe";
  echo.pid = "Wrenmoor 0.1";
  // Links to the first message by its number. The later messages are copies of this one, so they
  // carry the same link, names, origin and PID unless a field is set again.
  echo.replyTo = 1;
  echo.date = "12-31-99";
  echo.time = "23:59";
  echo.text = "Fog again.\r * Origin: A point in the moor (2:280/1.7)\r";
  echo.attribute = 0x01000000 | 0x1;
  all.push_back(echo);

  Written longOne = echo;
  longOne.subject = "long";
  // The copied date and time texts remain in the struct but are not used once this value is set.
  longOne.written = msgbase::DateTime{2024, 2, 29, 23, 59, 37};  // a leap day, to the second
  longOne.msgid = "2:280/1.7 0badcaff";
  longOne.text.clear();
  // The size is tested before each append, so the text ends with a whole line and is at least 9000
  // bytes long.
  for (int i = 0; longOne.text.size() < 9000; ++i) longOne.text += "line " + std::to_string(i) + " of a long text\r";
  all.push_back(longOne);

  Written gone = echo;
  gone.subject = "to be deleted";
  gone.msgid = "2:280/1.7 0badcb00";
  // The deleted bit is an expectation alone; the message is written like the others and gets the
  // bit from DeleteMessage.
  gone.attribute = 0x01000000 | 0x1 | 0x80000000;
  all.push_back(gone);
  return all;
}

class JamInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunShell("command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1").first != 0) {
      GTEST_SKIP() << "node and npm are not installed (Debian packages nodejs, npm): fidonet-jam cannot run";
    }
    if (!testsupport::PathExists(kPackageDir + "/node_modules/fidonet-jam")) {
      // CTest runs each test of this file as a process of its own, several at
      // once: the first installs the package under the lock, the others wait
      // for it and find it there (npm ci empties node_modules first, so two at
      // once break each other's install).
      const auto [code, output] =
          RunShell("cd '" + kPackageDir + "' && flock .npm-ci.lock sh -c "
                   "'[ -f node_modules/fidonet-jam/package.json ] || npm ci --no-audit --no-fund' 2>&1");
      ASSERT_EQ(code, 0) << "npm ci failed:\n" << output;
    }
  }

  // Writes the messages, deletes the last one; answers the dump by message index.
  std::map<int, std::map<std::string, std::string>> WriteAndDump(const std::vector<Written>& messages) {
    const std::string location = dir_.Path() + "interop";
    {
      // The object that creates the files is gone at the end of this block, before OpenArea opens
      // them through a second one.
      auto fresh = msgbase::CreateMessageBase('J');
      fresh->SetBasePath(location);
      EXPECT_EQ(fresh->CreateBase(0, 0), 0);
    }
    std::unique_ptr<msgbase::MessageBase> base;
    // The area id is the format letter followed by the base path, the same J that
    // CreateMessageBase takes.
    EXPECT_TRUE(msgbase::OpenArea("J" + location, base));
    for (const Written& w : messages) {
      base->SetMailKind(w.kind);
      base->StartNewMessage();
      base->SetLocal(w.local);
      base->SetPrivate(w.isPrivate);
      base->SetCrash(w.crash);
      base->SetFromName(w.from);
      base->SetToName(w.to);
      base->SetSubject(w.subject);
      // Either the single value or the two texts are set, never both. The texts have no seconds,
      // so just the first form can show that seconds are kept.
      if (w.written) {
        base->SetWritten(*w.written);
      } else {
        base->SetDateText(w.date);
        base->SetTimeText(w.time);
      }
      base->SetOrigAddress(w.orig);
      base->SetDestAddress(w.dest);
      base->SetCost(w.cost);
      base->SetReplyTo(static_cast<msgbase::MessageNumber>(w.replyTo));
      if (!w.msgid.empty()) base->PutKludgeLine("\x01MSGID: " + w.msgid);
      if (!w.reply.empty()) base->PutKludgeLine("\x01REPLY: " + w.reply);
      if (!w.pid.empty()) base->PutKludgeLine("\x01PID: " + w.pid);
      // The Ctrl-A is a literal of its own here because kludges such as CHRS and FLAGS begin with
      // hex digits, which the escape would otherwise take in.
      for (const std::string& k : w.otherKludges) base->PutKludgeLine("\x01" + k);
      base->PutText(w.text);
      EXPECT_EQ(base->WriteMessage(), 0);
    }
    // Numbers start at 1 in a fresh base, so the count of messages is also the number of the last
    // one. The list must not be empty. The header is read before the deletion so that the message
    // sought is the current one.
    base->SeekFirst(static_cast<msgbase::MessageNumber>(messages.size()));
    base->ReadHeader();
    EXPECT_EQ(base->DeleteMessage(), 0);
    // Closed before the dump, as another process reads the files next.
    EXPECT_TRUE(msgbase::CloseArea(base));
    return Dump(location);
  }

  // The base at `location` as fidonet-jam reads it, by message index.
  static std::map<int, std::map<std::string, std::string>> Dump(const std::string& location) {
    // With 2>&1, an error text of node lands in output and is shown when the exit code is not 0.
    const auto [code, output] = RunShell("node '" + kPackageDir + "/dump_jam.js' '" + location + "' 2>&1");
    EXPECT_EQ(code, 0) << output;
    std::map<int, std::map<std::string, std::string>> dump;
    // Lines {"m":N,"k":"key","v":"value"}; keys and values hold no quotes.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
      // In {"m":1,"k":"Cost","v":"12"} k is 6 and v is 16. The key starts at k + 6 = 12 and has 16
      // - 6 - 6 = 4 characters; the value starts at v + 7 = 23 and has 27 - 16 - 9 = 2, the 9
      // being the separator's 7 and the closing quote and brace. The size test keeps that
      // subtraction from wrapping below zero, and lines of another shape are skipped.
      const std::size_t k = line.find(",\"k\":\""), v = line.find("\",\"v\":\"");
      if (line.rfind("{\"m\":", 0) != 0 || k == std::string::npos || v == std::string::npos || line.size() < v + 9) {
        continue;
      }
      // atoi stops at the comma after the number. Index 0 holds the values of the base itself,
      // messages count from 1.
      const int m = std::atoi(line.c_str() + 5);
      dump[m][line.substr(k + 6, v - k - 6)] = line.substr(v + 7, line.size() - v - 9);
    }
    return dump;
  }

  testsupport::TempDir dir_;
};

TEST_F(JamInterop, FidonetJamReadsEveryFieldWeWrite) {
  const std::vector<Written> messages = Messages();
  // Not const, because operator[] adds what it does not find. A key the dump lacks therefore reads
  // as an empty string and fails against any expected value that is not empty.
  auto dump = WriteAndDump(messages);
  // The bytes of "JAM" and a closing zero, in hex. This one is fatal, as no other field means
  // anything if the base was not read.
  ASSERT_EQ(dump[0]["signature"], "4a414d00");
  EXPECT_EQ(dump[0]["basemsgnum"], "1");
  // A deleted message keeps its place: with four messages size stays 4 while activemsgs falls to
  // 3, and the counter stands at 4 + 1 = 5.
  EXPECT_EQ(dump[0]["size"], std::to_string(messages.size()));
  EXPECT_EQ(dump[0]["activemsgs"], std::to_string(messages.size() - 1));
  EXPECT_EQ(dump[0]["modcounter"], std::to_string(messages.size() + 1));  // stores and the deletion
  // 0xFFFFFFFF, the value JAM uses when no password is set.
  EXPECT_EQ(dump[0]["passwordcrc"], "4294967295");

  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Written& w = messages[i];
    auto& m = dump[static_cast<int>(i + 1)];
    SCOPED_TRACE("message " + std::to_string(i + 1) + " \"" + w.subject + "\"");
    EXPECT_EQ(m["MessageNumber"], std::to_string(i + 1));
    EXPECT_EQ(m["Revision"], "1");
    EXPECT_EQ(m["Attribute"], std::to_string(w.attribute));
    EXPECT_EQ(m["Attribute2"], "0");
    EXPECT_EQ(m["Cost"], std::to_string(w.cost));
    EXPECT_EQ(m["ReplyTo"], std::to_string(w.replyTo));
    // The length counts the bytes as put, each line end being a single CR.
    EXPECT_EQ(m["TxtLen"], std::to_string(w.text.size()));
    EXPECT_EQ(m["PasswordCRC"], "4294967295");
    EXPECT_EQ(m["TimesRead"], "0");
    // Local time as written, no zone applied: 03-01-94 12:00 and 12-31-99 23:59;
    // the value with seconds keeps them (2024-02-29 23:59:37).
    if (w.written) {
      // 2024-02-29 00:00 is 1709164800, and 23:59:37 adds 86377.
      EXPECT_EQ(m["DateWritten"], "1709251177");
    } else {
      // 946684740 is one minute before 2000-01-01 00:00, so the year 99 has to be taken as 1999.
      EXPECT_EQ(m["DateWritten"], w.date == "03-01-94" ? "762523200" : "946684740");
    }
    EXPECT_EQ(m["from"], Hex(w.from));
    EXPECT_EQ(m["to"], Hex(w.to));
    EXPECT_EQ(m["subj"], Hex(w.subject));
    EXPECT_EQ(m["origAddr"], Hex(msgbase::AddressToText(w.orig)));
    EXPECT_EQ(m["toAddr"], w.dest == MessageAddress{} ? "" : Hex(msgbase::AddressToText(w.dest)));
    EXPECT_EQ(m["msgid"], Hex(w.msgid));
    EXPECT_EQ(m["replyid"], Hex(w.reply));
    EXPECT_EQ(m["pid"], Hex(w.pid));
    // The dump joins the remaining kludges with LF, in the order they were put. MSGID, REPLY and
    // PID do not appear among them, since they have subfields of their own.
    std::string kludges;
    for (const std::string& k : w.otherKludges) kludges += (kludges.empty() ? "" : "\n") + k;
    EXPECT_EQ(m["kludges"], Hex(kludges));
    // The package hands texts back with LF for CR.
    std::string text = w.text;
    for (char& c : text) c = c == '\r' ? '\n' : c;
    EXPECT_EQ(m["text"], Hex(text));
    // Its CRC-32 is the JAM CRC: of the receiver (in the index, unless deleted)
    // and of the MSGID (in the header).
    EXPECT_EQ(m["crc_to"], std::to_string(msgbase::jam_detail::JamCrc(w.to)));
    // The index entry of the deleted message holds 0xFFFFFFFF in place of the name's CRC, so a
    // search by receiver no longer finds it.
    EXPECT_EQ(m["ToCRC"], (w.attribute & 0x80000000u) ? "4294967295" : m["crc_to"]);
    EXPECT_EQ(m["MSGIDcrc"], m["crc_msgid"]);
    EXPECT_EQ(m["REPLYcrc"], std::to_string(msgbase::jam_detail::JamCrc(w.reply)));
  }
}

// An echomail with TZUTC and, at the end of its text, SEEN-BY and PATH lines as
// a packet has them; a netmail with Via lines at its end.
TEST_F(JamInterop, TimeZoneSeenByPathAndViaAreSubfieldsNotText) {
  const std::string location = dir_.Path() + "trail";
  {
    auto fresh = msgbase::CreateMessageBase('J');
    fresh->SetBasePath(location);
    ASSERT_EQ(fresh->CreateBase(0, 0), 0);
  }
  std::unique_ptr<msgbase::MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea("J" + location, base));
  // Kept apart from the lines put after it, so the same string serves as the expected text and its
  // size as the expected TxtLen.
  const std::string echoText = "Fog again.\r--- Wrenmoor 0.1\r * Origin: A point in the moor (2:280/1.7)\r";
  base->SetMailKind(msgbase::kMailEcho);
  base->StartNewMessage();
  base->SetFromName("Jan Smit");
  base->SetToName("All");
  base->SetSubject("Fog");
  base->SetOrigAddress({2, 280, 1, 7});
  base->PutKludgeLine("\x01MSGID: 2:280/1.7 0badcafe");
  base->PutKludgeLine("\x01TZUTC: 0100");
  base->PutText(echoText);
  base->PutLine("SEEN-BY: 280/1 2 3");
  base->PutLine("SEEN-BY: 5020/100");
  base->PutLine("\x01PATH: 280/2");
  base->PutLine("\x01PATH: 280/1");
  ASSERT_EQ(base->WriteMessage(), 0);

  const std::string netText = "Hello Piet,\r";
  base->SetMailKind(msgbase::kMailNet);
  base->StartNewMessage();
  base->SetFromName("Jan Smit");
  base->SetToName("Piet Puk");
  base->SetSubject("Route");
  base->SetOrigAddress({2, 280, 1, 7});
  base->SetDestAddress({2, 5020, 100, 0});
  base->PutKludgeLine("\x01TZUTC: -0500");
  base->PutText(netText);
  base->PutLine("\x01Via 2:280/1 @20240305.090730 Wrenmoor");
  ASSERT_EQ(base->WriteMessage(), 0);
  EXPECT_TRUE(msgbase::CloseArea(base));

  auto dump = Dump(location);
  ASSERT_EQ(dump[0]["size"], "2");
  // Builds one entry as the dump writes it, id and hex value: sub(2004, "0100") is
  // "2004:30313030".
  const auto sub = [](int id, const std::string& value) { return std::to_string(id) + ":" + Hex(value); };
  auto& echo = dump[1];
  // The exact string fixes the order as well: first the kludges as put, then the SEEN-BY and PATH
  // lines, one subfield for each line with its prefix removed, and last receiver, sender, subject
  // and origin address. No destination was set, so subfield 1 is absent.
  EXPECT_EQ(echo["subfields"], sub(4, "2:280/1.7 0badcafe") + "," + sub(2004, "0100") + "," +
                                   sub(2001, "280/1 2 3") + "," + sub(2001, "5020/100") + "," +
                                   sub(2002, "280/2") + "," + sub(2002, "280/1") + "," + sub(3, "All") + "," +
                                   sub(2, "Jan Smit") + "," + sub(6, "Fog") + "," + sub(0, "2:280/1.7"));
  std::string text = echoText;
  for (char& c : text) c = c == '\r' ? '\n' : c;
  EXPECT_EQ(echo["text"], Hex(text));  // no SEEN-BY, no PATH
  // A length equal to the text alone shows that the trailing lines are not counted in it either.
  EXPECT_EQ(echo["TxtLen"], std::to_string(echoText.size()));
  // The package decodes subfield 2004 as the message's time zone, not as an FTS
  // kludge; of SEEN-BY and PATH its decoded header keeps the last value of each.
  EXPECT_EQ(echo["timezone"], Hex("0100"));
  EXPECT_EQ(echo["kludges"], "");
  EXPECT_EQ(echo["seenby"], Hex("5020/100"));
  EXPECT_EQ(echo["path"], Hex("280/1"));

  auto& net = dump[2];
  EXPECT_EQ(net["subfield_ids"], "2004,8,3,2,6,1,0");
  // Cuts the list before the receiver's subfield. Hex values hold neither comma nor colon, so
  // ",3:" can match nothing but the start of an entry. The Via value begins at the address,
  // without Ctrl-A and the word.
  EXPECT_EQ(net["subfields"].substr(0, net["subfields"].find(",3:")),
            sub(2004, "-0500") + "," + sub(8, "2:280/1 @20240305.090730 Wrenmoor"));
  EXPECT_EQ(net["timezone"], Hex("-0500"));
  EXPECT_EQ(net["text"], Hex("Hello Piet,\n"));
}

// What the reader's saving code stores (a new message, a reply, a netmail and a
// forward) reaches another JAM reader with its kludges in the right subfields.
TEST_F(JamInterop, SavedMessagesCarryTheirKludgesInSubfields) {
  const std::string location = dir_.Path() + "saved";
  {
    auto fresh = msgbase::CreateMessageBase('J');
    fresh->SetBasePath(location);
    ASSERT_EQ(fresh->CreateBase(0, 0), 0);
  }
  std::unique_ptr<msgbase::MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea("J" + location, base));
  reader::SaveTarget echo;
  echo.base = base.get();
  echo.area.AreaName = "WREN.TALK";
  echo.area.MailType = areas::kEchoMail;
  echo.area.OriginLine = "A wren's nest on the moor";
  echo.clock = [] { return msgbase::DateTime{1994, 3, 1, 12, 0, 0}; };
  // A copy that shares the open base and the clock with echo; the mail type alone differs.
  // Echomail and netmail thus end up in one base, numbered 1 to 4 in the order of the saves.
  reader::SaveTarget net = echo;
  net.area.MailType = areas::kNetmail;

  reader::Draft first;
  first.fromName = "Robin Wren";
  first.toName = "All";
  first.subject = "Wrens";
  first.fromAddress = "2:280/464.7";
  first.flags.local = true;
  first.body = "Who counts wrens this winter?";
  ASSERT_TRUE(reader::SaveMessage(echo, first, reader::SaveMode::NewOrChanged, false, "").saved);

  // Copied from first, so sender, address and the local flag carry over. The empty reply id of the
  // first save becomes a real one here, and replyTo names message 1.
  reader::Draft reply = first;
  reply.toName = "Jan Smit";
  reply.toAddress = "2:280/464";
  reply.subject = "Re: Wrens";
  reply.replyTo = "1";
  reply.body = "Hello Jan,\r\n\r\n JS> Count them all.\r\n\r\nI will.";
  ASSERT_TRUE(reader::SaveMessage(echo, reply, reader::SaveMode::Reply, false, "2:280/464 6a1b2c3d").saved);

  reader::Draft netmail = first;
  netmail.toName = "Jan Smit";
  netmail.toAddress = "2:280/464";
  netmail.subject = "Poll schedule";
  netmail.flags.isPrivate = true;
  netmail.flags.direct = true;
  // Expected back as XMA in the FLAGS kludge, after DIR; the private flag again adds no word.
  netmail.flags.exclusive = true;
  netmail.body = "Once a day, please.";
  ASSERT_TRUE(reader::SaveMessage(net, netmail, reader::SaveMode::NewOrChanged, false, "").saved);

  // Built from nothing rather than copied, so no flag is set and both names are in lower case. The
  // expected row still has capitals and "FLAGS DIR", which SaveForward must add.
  reader::Draft forward;
  forward.fromName = "robin wren";
  forward.toName = "jan smit";
  forward.toAddress = "2:280/464";
  forward.subject = "Wrens";
  forward.fromAddress = "2:280/464.7";
  forward.body = "--- 8< ---\r\nForwarded words";
  ASSERT_TRUE(reader::SaveForward(net, forward).saved);
  EXPECT_TRUE(msgbase::CloseArea(base));

  auto dump = Dump(location);
  ASSERT_EQ(dump[0]["size"], "4");
  // The serial 1e66ef40 is 510062400, the seconds from 1978-01-01 00:00 to the fixed clock,
  // 1994-03-01 12:00. The clock stands still, so the same MSGID is expected in all four messages.
  const std::string msgid = Hex("2:280/464.7 1e66ef40");
  const std::string pid = Hex("WRMR 0.04");
  const std::string origin = " * Origin: A wren's nest on the moor (2:280/464.7)";
  // The rows follow the order of the saves. Just the echomail rows have an origin line after the
  // tear line, and the reply keeps its toAddr although it is echomail.
  const struct {
    const char* what;
    std::string from, to, subject, toAddr, replyid, kludges, text, replyTo;
  } kExpected[] = {
      {"new echomail", "Robin Wren", "All", "Wrens", "", "", "",
       "Who counts wrens this winter?\n\n\n--- WRMR 0.04\n" + origin + "\n", "0"},
      {"reply", "Robin Wren", "Jan Smit", "Re: Wrens", "2:280/464", "2:280/464 6a1b2c3d", "",
       "Hello Jan,\n\n JS> Count them all.\n\nI will.\n\n\n--- WRMR 0.04\n" + origin + "\n", "1"},
      {"netmail", "Robin Wren", "Jan Smit", "Poll schedule", "2:280/464", "", "FLAGS DIR XMA",
       "Once a day, please.\n\n--- WRMR 0.04\n\n", "0"},
      {"forward", "Robin Wren", "Jan Smit", "Wrens", "2:280/464", "", "FLAGS DIR",
       "--- 8< ---\nForwarded words\n--- WRMR 0.04", "0"},
  };
  for (int i = 0; i < 4; ++i) {
    const auto& e = kExpected[i];
    auto& m = dump[i + 1];
    SCOPED_TRACE(e.what);
    EXPECT_EQ(m["from"], Hex(e.from));
    EXPECT_EQ(m["to"], Hex(e.to));
    EXPECT_EQ(m["subj"], Hex(e.subject));
    EXPECT_EQ(m["origAddr"], Hex("2:280/464.7"));
    EXPECT_EQ(m["toAddr"], Hex(e.toAddr));
    EXPECT_EQ(m["msgid"], msgid);
    EXPECT_EQ(m["pid"], pid);
    EXPECT_EQ(m["replyid"], Hex(e.replyid));
    EXPECT_EQ(m["kludges"], Hex(e.kludges));
    EXPECT_EQ(m["ReplyTo"], e.replyTo);
    // Compares the start of the text, as long as the expected hex, two digits to a byte. Anything
    // stored after the expected part, such as a line end behind the forward's tear line, is not
    // checked.
    EXPECT_EQ(m["text"].substr(0, Hex(e.text).size()), Hex(e.text));
    EXPECT_EQ(m["MSGIDcrc"], m["crc_msgid"]);
  }
}

}  // namespace
