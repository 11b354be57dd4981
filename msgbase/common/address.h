// FidoNet addresses: zone:net/node.point, point 0 meaning "no point".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
// Tolerant, for addresses read from stored messages: a tosser's odd text still
// gives what it can.
bool ParseAddress(std::string_view text, const MessageAddress& defaults, MessageAddress& result);

// --- Addresses a user types -----------------------------------------------------------
//
// A typed address is taken only when it is one: zone:net/node[.point][@domain],
// each number decimal and at most 65535, nothing else in the field but blanks
// around it. A lenient parse here turned "2:280/abc" into 2:280/0, the net's
// host, and sent the mail there without a word.

enum class AddressForm {
  Full,     // zone:net/node[.point], the zone not 0: an area's Aka, a sender
  Relative  // the zone, or zone and net, may be left out ("464", "280/464.7"):
            // taken from the defaults, as a netmail addressee typed in the editor
};

struct TypedAddress {
  MessageAddress address;
  std::string domain;  // after "@", empty when none was written; not part of MessageAddress
};

// The address in `text`, or nothing when it is not one in `form`. In the
// relative form the parts left out come from `defaults` (whose zone must then
// not be 0 either).
std::optional<TypedAddress> ParseTypedAddress(std::string_view text, AddressForm form,
                                              const MessageAddress& defaults = {});

// The refusal shown for a typed address that is not one, naming the field:
// "To address "2:280/abc" is not a FidoNet address (zone:net/node.point, for
// example 2:280/464.7)." An empty field is said to be empty.
std::string NotAnAddressText(const std::string& field, const std::string& text);

}  // namespace msgbase
