/*
 * Turns FidoNet addresses into text and back. Parsing first tries a strict scan that takes only
 * the full digits-only form; anything else goes to a tolerant parse that cuts the text at its
 * separators and fills gaps from the caller's defaults.
 */
#include "msgbase/common/address.h"

#include "msgbase/common/text_helpers.h"

namespace msgbase {
namespace {

// The empty test makes ":280/1" fail, while "280/1" without the colon takes the default zone.
bool IsNumber(const std::string& text) { return !text.empty() && wrmrdll::ISNUMERIC(text); }

std::uint16_t Word(const std::string& text) { return static_cast<std::uint16_t>(TextToNumber(text)); }

// "zone:net/node" or "zone:net/node.point", digits only, as tossers store them
// in every header of a base: read without the general parse's string copies.
bool ParsePlainAddress(const std::string& text, MessageAddress& result) {
  std::uint32_t parts[4] = {0, 0, 0, 0};
  const char separators[] = {':', '/', '.'};
  std::size_t part = 0, digits = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // At most five digits keep a part at 99999 or less, so the 32-bit sum cannot overflow.
      if (++digits > 5) return false;
      parts[part] = parts[part] * 10 + static_cast<std::uint32_t>(c - '0');
    } else if (part < 3 && digits > 0 && c == separators[part]) {
      // `part` also picks the separator expected next, which fixes the order; after the point's
      // "." no other is accepted.
      ++part;
      digits = 0;
    } else {
      return false;
    }
  }
  // "2:280" ends with part 1 and "2:280/" with no digits, so both go to the general parse, with
  // `result` still untouched.
  if (digits == 0 || part < 2) return false;
  result.zone = static_cast<std::uint16_t>(parts[0]);
  result.net = static_cast<std::uint16_t>(parts[1]);
  result.node = static_cast<std::uint16_t>(parts[2]);
  result.point = static_cast<std::uint16_t>(parts[3]);
  return true;
}

}  // namespace

std::string AddressToText(const MessageAddress& address) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  if (address.point != 0) text += "." + std::to_string(address.point);
  return text;
}

bool ParseAddress(const std::string& text, const MessageAddress& defaults, MessageAddress& result) {
  if (ParsePlainAddress(text, result)) return true;
  std::string rest = TrimBoth(UpperText(text), ' ');
  bool ok = true;
  result = defaults;
  result.point = 0;

  if (const auto colon = rest.find(':'); colon != std::string::npos) {
    const std::string zone = TrimBoth(rest.substr(0, colon), ' ');
    ok = ok && IsNumber(zone);
    result.zone = Word(zone);
    rest = rest.substr(colon + 1);
  }
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    const std::string net = TrimBoth(rest.substr(0, slash), ' ');
    ok = ok && IsNumber(net);
    result.net = Word(net);
    rest = rest.substr(slash + 1);
  }
  if (const auto dot = rest.find('.'); dot != std::string::npos) {
    result.point = Word(TrimBoth(rest.substr(dot + 1), ' '));  // not a number: 0
    rest = rest.substr(0, dot);
  }
  const std::string node = TrimBoth(rest, ' ');
  // An empty node keeps the default and is no error, so an empty text yields the defaults with
  // point 0.
  if (!node.empty()) {
    ok = ok && IsNumber(node);
    result.node = Word(node);
  }
  return ok;
}

}  // namespace msgbase
