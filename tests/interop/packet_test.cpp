// The packet writer and reader the interop tests rely on: a packet built byte by
// byte reads back field by field, the writer produces those same bytes, and every
// damaged packet is refused with a message rather than read past its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/interop/packet.h"

namespace interop {
namespace {

// Writes the low byte first without using the helpers of packet.cpp, so a byte-order mistake there
// cannot hide in the expected bytes.
void Le16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Zeros(std::string& out, std::size_t n) { out.append(n, '\0'); }

// A type 2+ packet from 2:280/1 to its point 2:280/1.7, written out field by
// field in file order, with one netmail.
std::string HandBuiltPacket() {
  // Positions come only from what was appended before. One value too many or too few shifts the
  // rest, which the size check after the header catches.
  std::string p;
  Le16(p, 1);      // 0  origin node
  Le16(p, 1);      // 2  destination node
  Le16(p, 2024);   // 4  year
  Le16(p, 1);      // 6  month, 0-based: February
  Le16(p, 15);     // 8  day
  Le16(p, 13);     // 10 hour
  Le16(p, 45);     // 12 minute
  Le16(p, 30);     // 14 second
  Le16(p, 0);      // 16 baud
  Le16(p, 2);      // 18 packet type
  Le16(p, 280);    // 20 origin net
  Le16(p, 280);    // 22 destination net
  p += '\xFE';     // 24 product code, low byte
  p += '\x03';     // 25 revision, major
  // Six characters and two NULs fill the 8 bytes, so the origin zone lands at 34.
  p += "SECRET";   // 26 password, 8 bytes NUL-padded
  Zeros(p, 2);
  Le16(p, 2);      // 34 origin zone (QMail copy)
  Le16(p, 2);      // 36 destination zone (QMail copy)
  Le16(p, 0);      // 38 auxiliary net
  Le16(p, 0x0100); // 40 capability word, byte-swapped copy
  p += '\x12';     // 42 product code, high byte
  p += '\x04';     // 43 revision, minor
  Le16(p, 0x0001); // 44 capability word: type 2+
  Le16(p, 2);      // 46 origin zone
  Le16(p, 2);      // 48 destination zone
  Le16(p, 0);      // 50 origin point
  Le16(p, 7);      // 52 destination point
  // The two halves of 0x12345678, low half first.
  Le16(p, 0x5678); // 54 product data
  Le16(p, 0x1234);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_EQ(p.size(), 58u);
  // The packed message.
  Le16(p, 2);       // message type
  Le16(p, 100);     // origin node
  Le16(p, 1);       // destination node
  // The message comes from net 5020 while the header says 280, so a reader that mixed up the two
  // origins would be noticed.
  Le16(p, 5020);    // origin net
  Le16(p, 280);     // destination net
  Le16(p, 0x0101);  // attribute: private, local
  Le16(p, 17);      // cost
  p += "15 Feb 24  13:45:30";
  Zeros(p, 1);      // the date field is 20 bytes
  p += "Point Seven";
  Zeros(p, 1);
  p += "Ivan Petrov";
  Zeros(p, 1);
  p += "Hello";
  Zeros(p, 1);
  // The bytes 0x84 and 0x94 must come back unchanged, which shows that the text passes without
  // character conversion. The CRs belong to the text; only the NUL ends it.
  p += "\x01INTL 2:280/1 2:5020/100\rHi \x84\x94.\r";
  Zeros(p, 1);
  Le16(p, 0);  // end of packet
  return p;
}

// The same packet as a value. It has to be kept in step with HandBuiltPacket, since one test
// compares the two byte for byte.
Packet HandBuiltPacketValue() {
  Packet packet;
  PacketHeader& h = packet.header;
  // Zone, net, node, point. typeTwoPlus and origNetFromAux keep their defaults, true and false,
  // which match the capability word and the plain origin net in the bytes.
  h.orig = {2, 280, 1, 0};
  h.dest = {2, 280, 1, 7};
  h.year = 2024;
  // The header month counts from 0, so February is 1 here while the message date spells it out.
  h.month = 1;
  h.day = 15;
  h.hour = 13;
  h.minute = 45;
  h.second = 30;
  h.password = "SECRET";
  h.productCodeLow = 0xFE;
  h.productCodeHigh = 0x12;
  h.revisionMajor = 3;
  h.revisionMinor = 4;
  h.productData = 0x12345678;
  PackedMessage m;
  m.origNode = 100;
  m.destNode = 1;
  m.origNet = 5020;
  m.destNet = 280;
  m.attribute = attr::kPrivate | attr::kLocal;
  m.cost = 17;
  m.dateTime = "15 Feb 24  13:45:30";
  m.toName = "Point Seven";
  m.fromName = "Ivan Petrov";
  m.subject = "Hello";
  m.text = "\x01INTL 2:280/1 2:5020/100\rHi \x84\x94.\r";
  packet.messages.push_back(m);
  return packet;
}

TEST(CrashmailInteropPacket, HandBuiltBytesReadBackFieldByField) {
  Packet packet;
  std::string error;
  ASSERT_TRUE(ReadPacket(HandBuiltPacket(), packet, error)) << error;
  const PacketHeader& h = packet.header;
  EXPECT_EQ(h.orig, (msgbase::MessageAddress{2, 280, 1, 0}));
  EXPECT_EQ(h.dest, (msgbase::MessageAddress{2, 280, 1, 7}));
  EXPECT_EQ(h.year, 2024);
  EXPECT_EQ(h.month, 1);
  EXPECT_EQ(h.day, 15);
  EXPECT_EQ(h.hour, 13);
  EXPECT_EQ(h.minute, 45);
  EXPECT_EQ(h.second, 30);
  EXPECT_EQ(h.password, "SECRET");
  EXPECT_EQ(h.productCodeLow, 0xFE);
  EXPECT_EQ(h.productCodeHigh, 0x12);
  EXPECT_EQ(h.revisionMajor, 3);
  EXPECT_EQ(h.revisionMinor, 4);
  EXPECT_EQ(h.productData, 0x12345678u);
  EXPECT_TRUE(h.typeTwoPlus);
  EXPECT_FALSE(h.origNetFromAux);
  // ASSERT stops the test before messages[0] is touched in an empty list.
  ASSERT_EQ(packet.messages.size(), 1u);
  const PackedMessage& m = packet.messages[0];
  EXPECT_EQ(m.origNode, 100);
  EXPECT_EQ(m.destNode, 1);
  EXPECT_EQ(m.origNet, 5020);
  EXPECT_EQ(m.destNet, 280);
  EXPECT_EQ(m.attribute, attr::kPrivate | attr::kLocal);
  EXPECT_EQ(m.cost, 17);
  EXPECT_EQ(m.dateTime, "15 Feb 24  13:45:30");
  EXPECT_EQ(m.toName, "Point Seven");
  EXPECT_EQ(m.fromName, "Ivan Petrov");
  EXPECT_EQ(m.subject, "Hello");
  EXPECT_EQ(m.text, "\x01INTL 2:280/1 2:5020/100\rHi \x84\x94.\r");
}

// Comparing whole strings also covers what reading back ignores: the early zone pair of a type 2+
// header, the padding and the unused auxiliary net.
TEST(CrashmailInteropPacket, WriterProducesTheHandBuiltBytes) {
  EXPECT_EQ(WritePacket(HandBuiltPacketValue()), HandBuiltPacket());
}

TEST(CrashmailInteropPacket, SeveralMessagesAndLongTextsRoundTrip) {
  Packet packet = HandBuiltPacketValue();
  PackedMessage echo = packet.messages[0];
  echo.attribute = 0;
  // 35, 35 and 71 characters are the longest the limits of 36, 36 and 72 allow with the NUL.
  echo.toName = std::string(35, 'T');
  echo.fromName = std::string(35, 'F');
  echo.subject = std::string(71, 'S');
  echo.text = "AREA:WRM.TEST\r";
  // Brings the text to about 10,700 bytes, to show that it has no limit of its own.
  for (int i = 0; i < 400; ++i) echo.text += "Line " + std::to_string(i) + " of a long message\r";
  packet.messages.push_back(echo);
  // A short message behind the long one checks that reading resumes at the right offset.
  packet.messages.push_back(packet.messages[0]);
  Packet back;
  std::string error;
  ASSERT_TRUE(ReadPacket(WritePacket(packet), back, error)) << error;
  ASSERT_EQ(back.messages.size(), 3u);
  EXPECT_EQ(back.messages[1].toName, echo.toName);
  EXPECT_EQ(back.messages[1].fromName, echo.fromName);
  EXPECT_EQ(back.messages[1].subject, echo.subject);
  EXPECT_EQ(back.messages[1].text, echo.text);
  EXPECT_EQ(back.messages[2].text, packet.messages[0].text);
}

TEST(CrashmailInteropPacket, EveryTruncationIsACleanError) {
  Packet packet = HandBuiltPacketValue();
  // With two messages, some cuts fall exactly between messages, where only the terminator check
  // can notice the loss.
  packet.messages.push_back(packet.messages[0]);
  const std::string bytes = WritePacket(packet);
  // The full length is left out because it is valid. Each shorter prefix lacks at least the last
  // terminator byte, so none may be accepted.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    Packet out;
    std::string error;
    EXPECT_FALSE(ReadPacket(bytes.substr(0, size), out, error)) << "cut to " << size << " bytes";
    EXPECT_FALSE(error.empty()) << "cut to " << size << " bytes";
  }
}

TEST(CrashmailInteropPacket, DamagedPacketsAreRefusedWithTheReason) {
  const std::string good = HandBuiltPacket();
  // The offsets work out as 58 for the message, 92 for the to-name, 104 for the from-name and 116
  // for the subject, each name taking 11 characters and a NUL.
  const std::size_t message = pkthdr::kSize;
  const std::size_t toName = message + pktmsg::kFixedSize;
  const std::size_t fromName = toName + std::string("Point Seven").size() + 1;
  const std::size_t subject = fromName + std::string("Ivan Petrov").size() + 1;
  struct Case {
    const char* what;
    std::string bytes;
    const char* errorPart;
  };
  std::vector<Case> cases;
  {
    std::string b = good;
    b[pkthdr::kPacketType] = 3;
    cases.push_back({"packet type 3", b, "packet type 3"});
  }
  {
    std::string b = good;
    // Only the low byte changes; the high byte is already 0, so the type reads as 1.
    b[message + pktmsg::kMessageType] = 1;
    cases.push_back({"message type 1", b, "type 1"});
  }
  {
    // A to-name that runs on past its 36 bytes.
    std::string b = good.substr(0, toName) + std::string(40, 'x') + good.substr(toName);
    cases.push_back({"to-name without NUL", b, "to-name"});
  }
  {
    // The inserted 40 characters join the 11 of the name, so its NUL comes at byte 52, beyond the
    // 36 allowed. The to-name before it stays intact and lets parsing get this far.
    std::string b = good.substr(0, fromName) + std::string(40, 'x') + good.substr(fromName);
    cases.push_back({"from-name without NUL", b, "from-name"});
  }
  {
    std::string b = good.substr(0, subject) + std::string(72, 'x') + good.substr(subject);
    cases.push_back({"subject of 72 characters", b, "subject"});
  }
  cases.push_back({"bytes after the terminator", good + "junk", "after the packet terminator"});
  // Ends the data right behind the NUL of the message text, so the loop finds no bytes for another
  // type.
  cases.push_back({"no terminator", good.substr(0, good.size() - 2), "terminator"});
  for (const Case& c : cases) {
    Packet out;
    std::string error;
    EXPECT_FALSE(ReadPacket(c.bytes, out, error)) << c.what;
    // Matching part of the error makes sure the packet was refused for the intended damage and not
    // for some other reason.
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
  }
}

TEST(CrashmailInteropPacket, PlainTypeTwoHeaderTakesZonesFromTheQMailFields) {
  std::string b = HandBuiltPacket();
  // No valid capability word: the trailing zone and point fields do not count.
  b[pkthdr::kCapValid] = 0;
  // Only the swapped copy is cleared. The capability word still has bit 0 set, so this also shows
  // that the word alone is not enough.
  b[pkthdr::kCapValid + 1] = 0;
  // Zones 1 and 3 differ from the 2 in the trailing fields, so the result shows which pair was
  // read.
  b[pkthdr::kQmOrigZone] = 1;
  b[pkthdr::kQmDestZone] = 3;
  Packet packet;
  std::string error;
  ASSERT_TRUE(ReadPacket(b, packet, error)) << error;
  EXPECT_FALSE(packet.header.typeTwoPlus);
  EXPECT_EQ(packet.header.orig, (msgbase::MessageAddress{1, 280, 1, 0}));
  // The bytes still hold destination point 7, yet 0 is expected because a plain header's point
  // fields are ignored.
  EXPECT_EQ(packet.header.dest, (msgbase::MessageAddress{3, 280, 1, 0}));
}

TEST(CrashmailInteropPacket, PointOriginWithNetInTheAuxiliaryField) {
  Packet packet = HandBuiltPacketValue();
  // The origin needs a non-zero point, as the reader turns to the auxiliary net only then.
  packet.header.orig = {2, 280, 1, 7};
  packet.header.dest = {2, 280, 1, 0};
  packet.header.origNetFromAux = true;
  const std::string bytes = WritePacket(packet);
  EXPECT_EQ(static_cast<unsigned char>(bytes[pkthdr::kOrigNet]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[pkthdr::kOrigNet + 1]), 0xFF);
  // 280 is 0x0118, so the low byte is 0x18.
  EXPECT_EQ(static_cast<unsigned char>(bytes[pkthdr::kAuxNet]), 280 & 0xFF);
  Packet back;
  std::string error;
  ASSERT_TRUE(ReadPacket(bytes, back, error)) << error;
  EXPECT_TRUE(back.header.origNetFromAux);
  // The net must come back as 280, not as the 0xFFFF stored in the origin net field.
  EXPECT_EQ(back.header.orig, (msgbase::MessageAddress{2, 280, 1, 7}));
}

TEST(CrashmailInteropPacket, WriterRefusesFieldsThatDoNotFit) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(Packet&);
  };
  // The three texts and the password are one character over their limits. The NUL case passes a
  // length of 3, since a string built from the literal alone would stop at "a". The last case
  // fails because the packet's destination has point 7.
  const Case cases[] = {
      {"to-name of 36", [](Packet& p) { p.messages[0].toName = std::string(36, 'x'); }},
      {"from-name of 36", [](Packet& p) { p.messages[0].fromName = std::string(36, 'x'); }},
      {"subject of 72", [](Packet& p) { p.messages[0].subject = std::string(72, 'x'); }},
      {"short date", [](Packet& p) { p.messages[0].dateTime = "15 Feb 24 13:45"; }},
      {"NUL in text", [](Packet& p) { p.messages[0].text = std::string("a\0b", 3); }},
      {"password of 9", [](Packet& p) { p.header.password = "123456789"; }},
      {"point in a type 2 header", [](Packet& p) { p.header.typeTwoPlus = false; }},
  };
  for (const Case& c : cases) {
    // A fresh packet for each case keeps the changes from adding up, so each throw has a single
    // cause.
    Packet packet = HandBuiltPacketValue();
    c.change(packet);
    EXPECT_THROW(WritePacket(packet), std::invalid_argument) << c.what;
  }
}

TEST(CrashmailInteropPacket, FidoDates) {
  FidoDate d;
  ASSERT_TRUE(ParseFidoDate("05 Dec 99  07:08:09", d));
  EXPECT_EQ(d, (FidoDate{5, 12, 99, 7, 8, 9}));
  EXPECT_EQ(FormatFidoDate(d), "05 Dec 99  07:08:09");
  // A four-digit year is accepted when formatting and comes out as its last two digits.
  EXPECT_EQ(FormatFidoDate(FidoDate{15, 2, 2024, 13, 45, 0}), "15 Feb 24  13:45:00");
  // In order: a one-digit day, a single space before the time, an unknown month, hour 24, day 32,
  // no seconds, dashes for spaces, and an empty text.
  for (const char* bad : {"5 Dec 99  07:08:09", "05 Dec 99 07:08:09", "05 Dex 99  07:08:09", "05 Dec 99  24:08:09",
                          "32 Dec 99  07:08:09", "05 Dec 99  07:08", "05-Dec-99  07:08:09", ""}) {
    EXPECT_FALSE(ParseFidoDate(bad, d)) << bad;
  }
}

TEST(CrashmailInteropPacket, TextLines) {
  // The CRs close "a" and "b", the line feed vanishes, the next CR closes an empty line, and "c"
  // is kept without a CR of its own.
  EXPECT_EQ(SplitTextLines("a\rb\r\n\rc"), (std::vector<std::string>{"a", "b", "", "c"}));
  // A text ending in CR gives one line and no empty one after it.
  EXPECT_EQ(SplitTextLines("\x01PID: x\r"), (std::vector<std::string>{"\x01PID: x"}));
  EXPECT_EQ(JoinTextLines({"a", "", "b"}), "a\r\rb\r");
}

}  // namespace
}  // namespace interop
