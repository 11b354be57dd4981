// FidoNet addresses as both tossers write them: zone:net/node[.point][@domain].
// The area record holds the 4D form without the domain, the point left out when
// it is 0 ("2:200/108.0" and "2:200/108" are one address).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tossercfg {

struct FtnAddress {
  std::uint16_t zone = 0, net = 0, node = 0, point = 0;
  std::string domain;  // empty when none was written
};

// Strict: every number present, decimal, at most 65535, the zone not 0; a
// domain after '@' is a name (letters, digits, "-", "_", "."). Blanks around the
// address are no part of it. False for anything else.
bool ParseFtnAddress(std::string_view text, FtnAddress& address);

// "2:200/108" or "2:200/108.7": the address without its domain.
std::string Address4D(const FtnAddress& address);

bool Same4D(const FtnAddress& a, const FtnAddress& b);

}  // namespace tossercfg
