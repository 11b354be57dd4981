// FidoNet addresses: zone:net/node.point, point 0 meaning "no point".
#pragma once

#include <cstdint>
#include <string>

namespace msgbase {

struct MessageAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
  bool operator==(const MessageAddress&) const = default;
};

// "2:280/1", or "2:280/1.5" when the point is not 0.
std::string AddressToText(const MessageAddress& address);

// Parses "zone:net/node.point" where every part but the node may be left out and
// is then taken from `defaults` (the point from nothing: 0). False when the zone,
// net or node is not a decimal number; `result` is filled either way.
bool ParseAddress(const std::string& text, const MessageAddress& defaults, MessageAddress& result);

}  // namespace msgbase
