/*
 * Builds fixed messages and the packet header that carries them, each message held twice: as
 * separate lines and addresses to compare against, and as the packed form that travels. A builder
 * fills the kludges, body, SEEN-BY and PATH lines first and packs last, since the packed text is
 * made from those lines at that moment. Echomails start from a shared helper that sets the hop
 * addresses, names and first two kludges. The packet then takes only the packed halves, so the
 * lists stay behind for the checks.
 */
#include "tests/interop/scenario.h"

namespace interop {

std::string SentMessage::StoredText() const {
  std::vector<std::string> lines = kludges;
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), seenBy.begin(), seenBy.end());
  lines.insert(lines.end(), path.begin(), path.end());
  return JoinTextLines(lines);
}

PacketHeader BossToPointHeader() {
  PacketHeader h;
  h.orig = {2, 280, 1, 0};
  h.dest = {2, 280, 1, 7};
  h.year = 2024;
  h.month = 1;  // February
  h.day = 15;
  h.hour = 14;
  h.minute = 0;
  h.second = 5;
  return h;
}

namespace {

// Must run after the last change to the line lists: text set here does not follow later edits. An
// echomail gets its area line in front, as in "AREA:WRM.MSGECHO\r", and a netmail, whose tag is
// empty, starts straight with its kludges.
void Pack(SentMessage& m) {
  const std::string stored = m.StoredText();
  m.packed.text = (m.areaTag.empty() ? "" : "AREA:" + m.areaTag + "\r") + stored;
}

// Leaves the message unpacked, so the caller adds its lines and then calls Pack. The kludges begin
// as MSGID, then PID, an order the time zone message relies on.
SentMessage Echo(const std::string& tag, const std::string& from, msgbase::MessageAddress orig,
                 const std::string& subject, const std::string& date, const std::string& msgid) {
  SentMessage m;
  m.areaTag = tag;
  m.orig = orig;
  m.dest = {};
  // Echomail travels with the 2D addresses of the hop: the boss to its point.
  m.packed.origNode = 1;
  m.packed.origNet = 280;
  m.packed.destNode = 1;
  m.packed.destNet = 280;
  m.packed.dateTime = date;
  m.packed.toName = "All";
  m.packed.fromName = from;
  m.packed.subject = subject;
  m.kludges = {"\x01MSGID: " + msgbase::AddressToText(orig) + " " + msgid, "\x01PID: PktTest 1.0"};
  return m;
}

}  // namespace

SentMessage InboundNetmail() {
  SentMessage m;
  m.orig = {2, 5020, 100, 3};
  m.dest = {2, 280, 1, 7};
  // The packed fields hold net and node only. Zones and points travel in the kludges below: INTL
  // names the destination first, then the origin, FMPT gives the sender's point 3 and TOPT the
  // receiver's point 7.
  m.packed.origNode = 100;
  m.packed.origNet = 5020;
  m.packed.destNode = 1;
  m.packed.destNet = 280;
  m.packed.attribute = attr::kPrivate;
  m.packed.dateTime = "15 Feb 24  13:45:30";
  m.packed.toName = "Wren Point";
  m.packed.fromName = "Ivan Petrov";
  m.packed.subject = "Interop netmail";
  // The literal before FMPT is split because F is a hex digit and would otherwise be read as part
  // of the \x01 escape.
  m.kludges = {"\x01INTL 2:280/1 2:5020/100", "\x01" "FMPT 3", "\x01TOPT 7", "\x01MSGID: 2:5020/100.3 1a2b3c4d",
               "\x01PID: PktTest 1.0"};
  m.body = {"Hello Wren,", "", "this netmail checks the *.MSG netmail area.", "Greetings, Ivan"};
  Pack(m);
  return m;
}

SentMessage InboundMsgEcho() {
  SentMessage m = Echo("WRM.MSGECHO", "Olga Smirnova", {2, 5020, 200, 0}, "Interop echo", "15 Feb 24  13:46:10",
                       "5e6f7a8b");
  m.body = {"Hello all,",
            "",
            "IP> a quoted line from Ivan",
            "IP> and a second one",
            "",
            "an answer under the quote, and",
            "a last line.",
            "--- PktTest 1.0",
            " * Origin: Interop Origin (2:5020/200)"};
  // A bare number takes the net before it, so 200 here means 5020/200.
  m.seenBy = {"SEEN-BY: 280/1 5020/100 200"};
  m.path = {"\x01PATH: 5020/200 280/1"};
  Pack(m);
  return m;
}

std::vector<SentMessage> InboundJamEchoes() {
  std::vector<SentMessage> all;
  {
    SentMessage m = Echo("WRM.JAMECHO", "J\x81rgen M\x81ller", {2, 5020, 300, 0}, "Umlaute",
                         "15 Feb 24  13:47:00", "00c0ffee");
    m.kludges.push_back("\x01" "CHRS: CP437 2");
    // CP437: 0x81 u-umlaut, 0x84 a-umlaut, 0x94 o-umlaut, 0x9A U-umlaut, 0xE1
    // sharp s, 0xC4/0xB3 box drawing.
    m.body = {"Gr\x81\x9A" "e aus M\x81nchen: \x84\x94\x81\xE1 \xC4\xC4\xB3", "Zweite Zeile.",
              "--- PktTest 1.0", " * Origin: Muenchen (2:5020/300)"};
    m.seenBy = {"SEEN-BY: 280/1 5020/300"};
    m.path = {"\x01PATH: 5020/300 280/1"};
    Pack(m);
    all.push_back(m);
  }
  {
    SentMessage m = Echo("WRM.JAMECHO", "Ivan Petrov", {2, 5020, 100, 0}, "A long message",
                         "15 Feb 24  13:48:20", "00c0fff0");
    // Answers the first message of this set: the serial 00c0ffee must stay the same as the one
    // given there.
    m.kludges.push_back("\x01REPLY: 2:5020/300 00c0ffee");
    // Each line has 70 characters besides its number, so 80 lines give 5,600 plus 151 digits:
    // 5,751 before any line ends.
    for (int i = 1; i <= 80; ++i) {
      m.body.push_back("Line " + std::to_string(i) +
                       " of a long message, long enough to pass five thousand characters.");
    }
    m.body.push_back("--- PktTest 1.0");
    m.body.push_back(" * Origin: Interop Origin (2:5020/100)");
    m.seenBy = {"SEEN-BY: 280/1 5020/100"};
    m.path = {"\x01PATH: 5020/100 280/1"};
    Pack(m);
    all.push_back(m);
  }
  {
    SentMessage m = Echo("WRM.JAMECHO", "Pavel Point", {2, 5020, 100, 5}, "From a point",
                         "16 Feb 24  08:00:59", "00c0fff1");
    m.kludges.push_back("\x01TZUTC: 0300");
    m.body = {"A message from a point, with two SEEN-BY lines.", "--- PktTest 1.0",
              " * Origin: Point of Ivan (2:5020/100.5)"};
    // The sender's point 5 shows only in the MSGID and origin line; SEEN-BY and PATH name its
    // node, 5020/100.
    m.seenBy = {"SEEN-BY: 280/1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24",
                "SEEN-BY: 5020/100 101 102"};
    m.path = {"\x01PATH: 5020/100 280/1"};
    Pack(m);
    all.push_back(m);
  }
  return all;
}

SentMessage InboundJamEchoWithTimeZone() {
  SentMessage m = Echo("WRM.JAMECHO", "Olga Smirnova", {2, 5020, 200, 0}, "Zoned", "16 Feb 24  09:30:00",
                       "00c0fff2");
  // Goes in between MSGID and PID, not at the end, because the stored text is compared in this
  // order.
  m.kludges.insert(m.kludges.begin() + 1, "\x01TZUTC: 0100");
  m.body = {"Written at half past nine, an hour east of Greenwich.", "--- PktTest 1.0",
            " * Origin: Interop Origin (2:5020/200)"};
  m.seenBy = {"SEEN-BY: 280/1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24",
              "SEEN-BY: 5020/100 200"};
  m.path = {"\x01PATH: 5020/200", "\x01PATH: 5020/100 280/1"};
  Pack(m);
  return m;
}

Packet PacketOf(const std::vector<SentMessage>& messages) {
  Packet p;
  p.header = BossToPointHeader();
  for (const SentMessage& m : messages) p.messages.push_back(m.packed);
  return p;
}

}  // namespace interop
