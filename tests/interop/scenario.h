// The mail the interop tests send through crashmail: what the boss 2:280/1 hands
// its point 2:280/1.7, built once here so the raw-file checks of the harness and
// the message base checks compare against the same messages.
#pragma once

#include <string>
#include <vector>

#include "msgbase/common/address.h"
#include "tests/interop/packet.h"

namespace interop {

// One message as the tests expect to see it again.
struct SentMessage {
  PackedMessage packed;               // as it travels in the packet
  msgbase::MessageAddress orig;       // full addresses (from INTL/FMPT/TOPT or
  msgbase::MessageAddress dest;       //   the origin line of an echomail)
  std::vector<std::string> kludges;   // Ctrl-A lines in front of the text, in order
  std::vector<std::string> body;      // the visible lines, tearline and origin included
  std::vector<std::string> seenBy;    // "SEEN-BY: ..." lines
  std::vector<std::string> path;      // "\x01PATH: ..." lines
  std::string areaTag;                // empty for netmail
  // The text as stored by a tosser: kludges, body, SEEN-BY, PATH (no AREA line).
  std::string StoredText() const;
};

// A packet header from the boss to our point.
PacketHeader BossToPointHeader();

// A netmail from 2:5020/100.3 to our point.
SentMessage InboundNetmail();
// An echomail for WRM.MSGECHO with a quote, several lines, SEEN-BY and PATH.
SentMessage InboundMsgEcho();
// Echomail for WRM.JAMECHO: a CHRS kludge and CP437 text bytes, one message of
// more than 5,000 characters, one from a point with two SEEN-BY lines.
std::vector<SentMessage> InboundJamEchoes();

// Echomail for WRM.JAMECHO with a time zone (TZUTC 0100), two SEEN-BY lines
// and two PATH lines, in the form crashmail keeps them (sorted, wrapped).
SentMessage InboundJamEchoWithTimeZone();

// The packet carrying these messages.
Packet PacketOf(const std::vector<SentMessage>& messages);

}  // namespace interop
