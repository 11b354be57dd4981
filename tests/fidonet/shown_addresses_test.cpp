// The addresses a reader shows: the header's, the kludges' (MSGID, INTL, FMPT,
// TOPT) and the fallbacks for a sender the base keeps no address of.
#include <gtest/gtest.h>

#include <vector>

#include "fidonet/shown_addresses.h"

namespace fidonet {
namespace {

using msgbase::MessageAddress;

// Feeds message lines to an AddressScan that starts from the header's two addresses, then compares
// the sender and receiver it settles on, both as numbers and as text. Each case gets a new scan,
// because what earlier lines said is remembered: of two MSGIDs the first one counts.
TEST(ShownAddresses, KludgesOverTheHeaderAndTheFallbacks) {
  const struct {
    const char* name;
    MessageAddress headerFrom, headerTo;
    // "\x01" and "FMPT" are separate literals in the cases below because a hex escape takes in
    // every hex digit that follows, and F is one.
    std::vector<std::string> lines;
    MessageAddress from;
    // Checked beside the numbers because it tells what they cannot: a MSGID of 2:280/1 shows no
    // point, while the header's 2:280/1 shows as 2:280/1.0, both with point 0.
    std::string fromText;
    MessageAddress to;
    std::string toText;
  } kCases[] = {
      {"the header alone, its point always written", {2, 280, 1, 0}, {2, 280, 2, 0}, {"Hello"},
       {2, 280, 1, 0}, "2:280/1.0", {2, 280, 2, 0}, "2:280/2.0"},
      {"MSGID with a domain, FMPT, INTL and TOPT", {1, 280, 1, 0}, {1, 280, 9, 0},
       {"\x01MSGID: 2:280/1@fidonet 1a2b3c4d", "\x01" "FMPT 5", "\x01INTL 2:280/9 2:280/1", "\x01TOPT 3", "Text"},
       {2, 280, 1, 5}, "2:280/1.5", {2, 280, 9, 3}, "2:280/9.3"},
      {"a MSGID that is no FidoNet address keeps the header's", {2, 280, 1, 0}, {},
       {"\x01MSGID: <1234@news.example.org> 5678", "Text"}, {2, 280, 1, 0}, "2:280/1.0", {}, "0:0/0.0"},
      {"only the first MSGID counts", {}, {},
       {"\x01MSGID: 2:280/1 1", "\x01MSGID: 3:3/3 2"}, {2, 280, 1, 0}, "2:280/1", {}, "0:0/0.0"},
      {"no sender in the base: the origin line's address", {1, 0, 0, 0}, {},
       {"Hi", "--- x", " * Origin: Moor (and fen) (2:280/464.7@fidonet)"}, {2, 280, 464, 7}, "2:280/464.7", {},
       "0:0/0.0"},
      {"no zone in the base: the INTL's sender, with FMPT's point", {0, 280, 464, 0}, {0, 5020, 52, 0},
       {"\x01INTL 2:5020/52 2:280/464", "\x01" "FMPT 7", "Hi"}, {2, 280, 464, 7}, "2:280/464.7",
       {2, 5020, 52, 0}, "2:5020/52"},
      {"no zone, an origin of another node is not taken", {0, 280, 464, 0}, {},
       {" * Origin: Elsewhere (2:5020/1)"}, {0, 280, 464, 0}, "0:280/464.0", {}, "0:0/0.0"},
      {"an origin line in the middle of a quote is text", {}, {},
       {"> * Origin: quoted (2:2/2) trailing"}, {}, "0:0/0.0", {}, "0:0/0.0"},
  };
  for (const auto& c : kCases) {
    AddressScan scan(c.headerFrom, c.headerTo);
    for (const std::string& line : c.lines) scan.Feed(line);
    // Read after the last line, since FMPT can follow the MSGID or INTL whose point it supplies.
    EXPECT_EQ(scan.From().value, c.from) << c.name;
    EXPECT_EQ(scan.From().text, c.fromText) << c.name;
    EXPECT_EQ(scan.To().value, c.to) << c.name;
    EXPECT_EQ(scan.To().text, c.toText) << c.name;
  }
}

}  // namespace
}  // namespace fidonet
