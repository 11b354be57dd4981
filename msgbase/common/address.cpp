/*
 * Writes FidoNet addresses as text and reads them back, with one tolerant and one strict reader.
 * ParseAddress first tries ParsePlainAddress, then cuts the text at its separators and fills the
 * result even when it answers false. ParseTypedAddress takes the text off from the front, piece by
 * piece, through TakeNumber and TakeChar, and gives nothing as soon as a piece does not fit. The
 * functions share no state.
 */
#include "msgbase/common/address.h"

#include "msgbase/common/text_helpers.h"

namespace msgbase {
namespace {

bool IsNumber(const std::string& text) { return !text.empty() && wrmrdll::ISNUMERIC(text); }

std::uint16_t Word(const std::string& text) { return static_cast<std::uint16_t>(TextToNumber(text)); }

// "zone:net/node" or "zone:net/node.point", digits only, as tossers store them
// in every header of a base: read without the general parse's string copies.
bool ParsePlainAddress(std::string_view text, MessageAddress& result) {
  std::uint32_t parts[4] = {0, 0, 0, 0};
  // separators[part] is the character that may end number `part`: in "2:280/464.7" the colon moves
  // from 0 to 1, the slash to 2 and the dot to 3.
  const char separators[] = {':', '/', '.'};
  std::size_t part = 0, digits = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // Five digits keep a part below 100000, so the sum cannot overflow; a longer number is left
      // to the general parse.
      if (++digits > 5) return false;
      parts[part] = parts[part] * 10 + static_cast<std::uint32_t>(c - '0');
    } else if (part < 3 && digits > 0 && c == separators[part]) {
      ++part;
      digits = 0;
    } else {
      return false;
    }
  }
  // The text must have reached the node and end in a digit: "2:280" and "2:280/" both fail here.
  // `result` is written after this test, so a refusal leaves it as it was.
  if (digits == 0 || part < 2) return false;
  result.zone = static_cast<std::uint16_t>(parts[0]);
  result.net = static_cast<std::uint16_t>(parts[1]);
  result.node = static_cast<std::uint16_t>(parts[2]);
  result.point = static_cast<std::uint16_t>(parts[3]);
  return true;
}

// --- Typed addresses -------------------------------------------------------------------

std::string_view Unblanked(std::string_view text) {
  // The answer is a view into the caller's characters, not a copy, and lives no longer than they
  // do.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number at the front of `text`, at most 65535: taken off into `value`.
bool TakeNumber(std::string_view& text, std::uint16_t& value) {
  std::size_t i = 0;
  std::uint32_t number = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
    // Tested after each digit, so `number` stays below 655360 before the refusal, however long the
    // run of digits is. `text` and `value` change on success alone.
    if (number > 0xFFFF) return false;
    ++i;
  }
  if (i == 0) return false;
  value = static_cast<std::uint16_t>(number);
  text.remove_prefix(i);
  return true;
}

// A character that does not match is left in place, which lets a caller use this to ask for an
// optional part.
bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// Domains are names such as "fidonet" or "fsxnet": letters, digits and the
// joiners a name uses.
bool IsDomain(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

}  // namespace

std::string AddressToText(const MessageAddress& address) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  if (address.point != 0) text += "." + std::to_string(address.point);
  return text;
}

bool ParseAddress(std::string_view text, const MessageAddress& defaults, MessageAddress& result) {
  // The defaults are not needed on this path: zone, net and node are all written out, and a
  // missing point is 0.
  if (ParsePlainAddress(text, result)) return true;
  std::string rest = TrimBoth(UpperText(std::string(text)), ' ');
  bool ok = true;
  result = defaults;
  // A default's point belongs to another address and must not be carried over to this one.
  result.point = 0;

  // Each step cuts its part off `rest`, so the order zone, net, point, node matters. "280/464"
  // with default zone 2 has no colon and keeps the 2, then gives net 280 and node 464.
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
  // An empty node keeps the default's node and does not make the answer false.
  if (!node.empty()) {
    ok = ok && IsNumber(node);
    result.node = Word(node);
  }
  return ok;
}

std::optional<TypedAddress> ParseTypedAddress(std::string_view text, AddressForm form,
                                              const MessageAddress& defaults) {
  text = Unblanked(text);
  TypedAddress typed;
  // The domain comes off first, since its letters and dots would upset the number parts. A second
  // "@" would fall into the domain, where IsDomain refuses it.
  if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
    if (!IsDomain(text.substr(at + 1))) return std::nullopt;
    typed.domain = std::string(text.substr(at + 1));
    text = text.substr(0, at);
  }
  MessageAddress& a = typed.address;
  a = defaults;
  a.point = 0;
  // Looked up before anything is taken off, because a leading number alone does not tell whether
  // it is zone, net or node.
  const bool hasZone = text.find(':') != std::string_view::npos;
  const bool hasNet = text.find('/') != std::string_view::npos;
  if (form == AddressForm::Full && !hasZone) return std::nullopt;
  if (hasZone && !hasNet) return std::nullopt;  // "2:464" names no net
  // In their order: [zone ":"] [net "/"] node ["." point], and nothing after.
  if (hasZone && !(TakeNumber(text, a.zone) && TakeChar(text, ':'))) return std::nullopt;
  if (hasNet && !(TakeNumber(text, a.net) && TakeChar(text, '/'))) return std::nullopt;
  if (!TakeNumber(text, a.node)) return std::nullopt;
  // Once the dot is taken a number must follow, so "2:280/464." is refused.
  if (TakeChar(text, '.') && !TakeNumber(text, a.point)) return std::nullopt;
  // Whatever is left over refuses the address, such as the "x" of "2:280/464x". The zone test
  // covers a typed 0 as well as a 0 from the defaults.
  if (!text.empty() || a.zone == 0) return std::nullopt;
  return typed;
}

std::string NotAnAddressText(const std::string& field, const std::string& text) {
  const std::string_view shown = Unblanked(text);
  constexpr const char* kForm = "(zone:net/node.point, for example 2:280/464.7).";
  if (shown.empty()) return field + " is empty: fill in a FidoNet address " + kForm;
  return field + " \"" + std::string(shown) + "\" is not a FidoNet address " + kForm;
}

}  // namespace msgbase
