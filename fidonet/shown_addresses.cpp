#include "fidonet/shown_addresses.h"

#include "util/wrmrdll.h"

namespace fidonet {
namespace {

using msgbase::MessageAddress;
using wrmrdll::EXTRACTWORD;
using wrmrdll::STRIPBOTH;

constexpr char kCtrlA = '\x01';

// Everything from the first "@" on (a domain: "2:280/1@fidonet") removed.
std::string WithoutDomain(const std::string& address) { return address.substr(0, address.find('@')); }

// Characters `from` to `to` (1-based, inclusive) of `line`, upper-cased.
std::string UpperPart(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < from) return {};
  return wrmrdll::UPPER(line.substr(from - 1, to - from + 1));
}

// A FidoNet address "zone:net/node[.point]" (a domain cut off), or nothing for
// anything else (gateways put e-mail addresses into MSGIDs).
std::optional<MessageAddress> FidoNetAddress(const std::string& text) {
  const std::string address = STRIPBOTH(WithoutDomain(text), ' ');
  MessageAddress parsed;
  if (address.find(':') == std::string::npos || address.find('/') == std::string::npos ||
      !msgbase::ParseAddress(address, {}, parsed)) {
    return std::nullopt;
  }
  return parsed;
}

// The address at the end of an origin line: " * Origin: text (2:280/1.5)".
std::optional<MessageAddress> OriginAddress(const std::string& line) {
  if (line.rfind(" * Origin:", 0) != 0) return std::nullopt;
  const std::size_t close = line.find_last_of(')');
  if (close == std::string::npos) return std::nullopt;
  const std::size_t open = line.find_last_of('(', close);
  if (open == std::string::npos) return std::nullopt;
  return FidoNetAddress(line.substr(open + 1, close - open - 1));
}

// No net and node: whatever zone a format makes up (*.MSG says 1 without INTL),
// the base does not know the address.
bool NoNode(const MessageAddress& a) { return a.net == 0 && a.node == 0; }

std::uint16_t PointOf(const std::string& word) {
  const std::int32_t n = wrmrdll::STR2LONG(word);
  return n > 0 && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
}

}  // namespace

std::string WithPoint(const std::string& address, const std::string& point) {
  const std::size_t slash = address.find('/');
  const std::size_t dot = address.find('.', slash == std::string::npos ? 0 : slash);
  return address.substr(0, dot) + "." + point;
}

std::string AddressWithPoint(const MessageAddress& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

AddressScan::AddressScan(const MessageAddress& headerFrom, const MessageAddress& headerTo)
    : from_{headerFrom, AddressWithPoint(headerFrom)}, to_{headerTo, AddressWithPoint(headerTo)} {}

void AddressScan::Feed(const std::string& line) {
  if (!line.empty() && line[0] != kCtrlA) {
    if (const auto origin = OriginAddress(line)) originAddress_ = origin;
    return;
  }
  if (line.empty()) return;
  if (!msgidSeen_ && UpperPart(line, 2, 6) == "MSGID") {
    const std::string word = EXTRACTWORD(line, 2);
    if (const auto address = FidoNetAddress(word)) from_ = {*address, STRIPBOTH(WithoutDomain(word), ' ')};
    msgidSeen_ = true;
  }
  if (!intlSeen_ && UpperPart(line, 2, 5) == "INTL") {
    // "^AINTL 2:280/1 2:280/2": destination first.
    const std::string to = WithoutDomain(EXTRACTWORD(line, 2));
    MessageAddress parsed;
    (void)msgbase::ParseAddress(to, {}, parsed);
    to_ = {parsed, to};
    intlFrom_ = FidoNetAddress(EXTRACTWORD(line, 3));
    intlSeen_ = true;
  }
  if (UpperPart(line, 2, 5) == "FMPT") {
    from_.text = WithPoint(from_.text, EXTRACTWORD(line, 2));
    from_.value.point = PointOf(EXTRACTWORD(line, 2));
  }
  if (UpperPart(line, 2, 5) == "TOPT") {
    to_.text = WithPoint(to_.text, EXTRACTWORD(line, 2));
    to_.value.point = PointOf(EXTRACTWORD(line, 2));
  }
}

ShownAddress AddressScan::From() const {
  ShownAddress from = from_;
  if (from.value.zone != 0 && !NoNode(from.value)) return from;
  // The base keeps no zone (or nothing): the INTL's sender, else the origin
  // line's address, when it is the same node or the base keeps none at all.
  for (const auto& known : {intlFrom_, originAddress_}) {
    if (!known) continue;
    const bool sameNode = known->net == from.value.net && known->node == from.value.node;
    if (!NoNode(from.value) && !sameNode) continue;
    from.value = {known->zone, known->net, known->node, from.value.point != 0 ? from.value.point : known->point};
    from.text = AddressWithPoint(from.value);
    return from;
  }
  return from;
}

}  // namespace fidonet
