// Composing a complete FidoNet message: the kludge lines in their order, the text
// with its tear and origin lines, the character set, the writer's own kludges,
// and the small texts (MSGID serial, TZUTC) peers parse.
#include <gtest/gtest.h>

#include "fidonet/composition.h"

namespace fidonet {
namespace {

using msgbase::MessageAddress;

// Puts the control byte that starts a kludge line before the text. Keeping "\x01" as a literal of
// its own matters: in "\x01FMPT" the F would be read as one more digit of the hex escape.
std::string K(const std::string& text) { return "\x01" + text; }

// The casts are required, because braces do not allow an int to be narrowed to 16 bits.
msgbase::DateTime At(int y, int mo, int d, int h, int mi, int s) {
  return {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(mo), static_cast<std::uint16_t>(d),
          static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(mi), static_cast<std::uint16_t>(s)};
}

// A message between two zones with a point at either end, so that the zone and point kludges are
// all needed. The fixed time fixes the MSGID serial too. Tests change their own copy.
MessageToCompose Netmail() {
  MessageToCompose m;
  m.kind = msgbase::kMailNet;
  m.fromName = "Robin Wren";
  m.toName = "Jan Smit";
  m.subject = "Poll schedule";
  m.from = {2, 5020, 1234, 5};
  m.to = {1, 261, 38, 7};
  m.body = "Once a day, please.";
  m.written = At(1994, 3, 1, 12, 0, 0);
  return m;
}

// Worked example: 1 March 1994 is 5903 days after 1 January 1978, so noon is 5903 * 86400 + 43200
// = 510062400 seconds, or 1e66ef40. Small values are filled up with zeros: 17 seconds give
// 00000011.
TEST(MsgidSerial, SecondsSince1978InEightLowerCaseHexDigits) {
  const struct {
    msgbase::DateTime at;
    const char* serial;
  } kCases[] = {
      {At(1994, 3, 1, 12, 0, 0), "1e66ef40"},
      {At(1978, 1, 1, 0, 0, 0), "00000000"},
      {At(1978, 1, 1, 0, 0, 17), "00000011"},
      {At(2026, 12, 16, 10, 0, 0), "5c162220"},
  };
  for (const auto& c : kCases) EXPECT_EQ(MsgidSerial(c.at), c.serial);
}

TEST(Tzutc, ValuesAsPeersWriteAndReadThem) {
  // The value has a sign only when it is negative, the text shown to the user has one in both
  // directions. The last two digits are minutes, not a fraction: -570 is 9 hours 30 minutes, so
  // -0930.
  const struct {
    int minutes;
    const char* value;
    const char* shown;
  } kCases[] = {
      {60, "0100", "UTC+01:00"},   {-300, "-0500", "UTC-05:00"}, {0, "0000", "UTC+00:00"},
      {330, "0530", "UTC+05:30"},  {-570, "-0930", "UTC-09:30"}, {765, "1245", "UTC+12:45"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TzutcValue(c.minutes), c.value);
    EXPECT_EQ(ParseTzutc(c.value), c.minutes) << c.value;
    EXPECT_EQ(UtcOffsetText(c.minutes), c.shown);
  }
  // Some writers put a "+" in front after all; read it.
  EXPECT_EQ(ParseTzutc(" +0200 "), 120);
  // Exactly four digits are wanted, so 100 and 01000 fail; 2500 fails on its hours and 0160 on its
  // minutes. One sign is allowed, and it needs digits behind it.
  for (const char* bad : {"", "abc", "100", "01000", "2500", "0160", "-", "+-100", "01:00"}) {
    EXPECT_FALSE(ParseTzutc(bad).has_value()) << bad;
  }
}

TEST(Compose, NetmailBetweenPointsOfTwoZonesKeepsZonesAndPoints) {
  MessageToCompose m = Netmail();
  m.netmailFlags.direct = true;
  m.netmailFlags.exclusive = true;
  m.utcOffsetMinutes = -300;
  // Set to show that it is ignored: the expected text has no origin line.
  m.origin = "never in netmail";
  const std::optional<OutgoingMessage> out = Compose(m);
  ASSERT_TRUE(out.has_value());
  // INTL has the destination first and leaves out the points, which FMPT (sender) and TOPT
  // (receiver) carry instead. FLAGS holds DIR for direct and XMA for exclusive.
  EXPECT_EQ(out->kludges, (std::vector<std::string>{K("INTL 1:261/38 2:5020/1234"), K("FMPT 5"), K("TOPT 7"),
                                                    K("MSGID: 2:5020/1234.5 1e66ef40"), K("PID: WRMR 0.04"),
                                                    K("FLAGS DIR XMA"), K("TZUTC: -0500")}));
  // The body has no line break at its end, so one CR ends its line and a second makes the empty
  // line above the tear line.
  EXPECT_EQ(out->text, "Once a day, please.\r\r--- WRMR 0.04\r\r");
  EXPECT_EQ(out->orig, (MessageAddress{2, 5020, 1234, 5}));
  EXPECT_EQ(out->dest, (MessageAddress{1, 261, 38, 7}));
  EXPECT_EQ(out->kind, msgbase::kMailNet);
  EXPECT_EQ(msgbase::DateText(out->written), "03-01-94");
  EXPECT_EQ(msgbase::TimeText(out->written, true), "12:00:00");
  EXPECT_TRUE(out->unsent);
}

TEST(Compose, EchomailReplyEndsWithTearAndOriginLine) {
  MessageToCompose m;
  m.kind = msgbase::kMailEcho;
  m.fromName = "  Robin Wren ";
  m.toName = "Jan Smit";
  m.subject = "Re: Wrens";
  m.from = {2, 280, 1, 5};
  m.replyMsgid = "2:280/2 12345678";
  m.replyTo = 7;
  // The spaces around it are trimmed before the text is cut to fit.
  m.origin = "  " + std::string(80, 'o') + "  ";
  // CR LF and a bare LF both come out as a single CR.
  m.body = "Hello Jan,\r\n\r\nTwice this week.\nRobin";
  m.written = At(1994, 3, 1, 12, 0, 0);
  const std::optional<OutgoingMessage> out = Compose(m);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->fromName, "Robin Wren");
  EXPECT_EQ(out->replyTo, 7);
  // Echomail has no INTL, FMPT or TOPT, and without a UTC offset there is no TZUTC.
  EXPECT_EQ(out->kludges, (std::vector<std::string>{K("MSGID: 2:280/1.5 1e66ef40"), K("PID: WRMR 0.04"),
                                                    K("REPLY: 2:280/2 12345678")}));
  // The origin's own text is cut so that the whole line, address and all,
  // takes 79 characters.
  EXPECT_EQ(out->text, "Hello Jan,\r\rTwice this week.\rRobin\r\r\r--- WRMR 0.04\r * Origin: " +
                           std::string(56, 'o') + " (2:280/1.5)\r");
  const std::string origin = out->text.substr(out->text.find(" * Origin: "));
  // " * Origin: " takes 11 characters and " (2:280/1.5)" 12, which leaves 56 of the 79 for the
  // text.
  EXPECT_EQ(origin.size(), 79u + 1u);  // and its CR
}

TEST(Compose, AForwardPutsTheTearLineUnderTheText) {
  MessageToCompose m = Netmail();
  // With this ending there is no empty line above the tear line and no CR after the last line.
  m.ending = BodyEnding::Direct;
  m.body = "----\r\nForwarded text";
  EXPECT_EQ(Compose(m)->text, "----\rForwarded text\r--- WRMR 0.04");
  m.kind = msgbase::kMailLocal;
  m.origin = "Moor";
  // Used in place of the sender's address 2:5020/1234.5, with the spaces around it removed.
  m.originAddress = " 2:280/464.7 ";
  EXPECT_EQ(Compose(m)->text, "----\rForwarded text\r--- WRMR 0.04\r * Origin: Moor (2:280/464.7)");
}

TEST(Compose, TheWritersOwnKludgesReplaceOursOrFollowThem) {
  MessageToCompose m = Netmail();
  // The MSGID takes the place of the generated one, while the other two follow after PID in the
  // order given. X-LANG comes without the control byte and gets one.
  m.extraKludges = {K("MSGID: 2:5020/1234.5 0badcafe"), "X-LANG: nl", K("FLAGS HLD")};
  const std::optional<OutgoingMessage> out = Compose(m);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->kludges, (std::vector<std::string>{K("INTL 1:261/38 2:5020/1234"), K("FMPT 5"), K("TOPT 7"),
                                                    K("MSGID: 2:5020/1234.5 0badcafe"), K("PID: WRMR 0.04"),
                                                    K("X-LANG: nl"), K("FLAGS HLD")}));
}

TEST(Compose, TextOutsideAsciiIsStoredInItsSetAndNamedByChrs) {
  MessageToCompose m = Netmail();
  m.charset = "CP866";
  m.subject = "Весна";
  const std::optional<OutgoingMessage> out = Compose(m);
  ASSERT_TRUE(out.has_value());
  // Five letters become five bytes, one each in CP866, where the UTF-8 source has two for each.
  EXPECT_EQ(out->subject, "\x82\xa5\xe1\xad\xa0");
  EXPECT_EQ(out->kludges.back(), K("CHRS: CP866 2"));

  // A character the set cannot hold: found with its line, and nothing composed.
  m.charset = "CP437";
  m.subject = "Prices";
  m.body = "Line one\r\nIt costs 5 €.\r\n";
  // Lines are counted from 1, and the euro sign is in the second line of the body.
  const std::optional<EncodingProblem> p = FindUnencodable(m);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->field, "Text");
  EXPECT_EQ(p->character, U'€');
  EXPECT_EQ(p->line, 2u);
  // The same message is refused as a whole; the character is not replaced by another.
  EXPECT_FALSE(Compose(m).has_value());
  // The origin line is checked where one is written.
  m.body = "5 euro";
  m.kind = msgbase::kMailEcho;
  m.origin = "€uro moor";
  ASSERT_TRUE(FindUnencodable(m).has_value());
  EXPECT_EQ(FindUnencodable(m)->field, "Origin");
  // The origin still holds the euro sign, but netmail writes no origin line, so it is no longer a
  // problem.
  m.kind = msgbase::kMailNet;
  EXPECT_FALSE(FindUnencodable(m).has_value());
}

}  // namespace
}  // namespace fidonet
