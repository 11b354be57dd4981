#include "convert/tossercfg/ftn_address.h"

namespace tossercfg {
namespace {

// Reads a decimal number at the front of `text`; false when none or too big.
bool ReadNumber(std::string_view& text, std::uint16_t& value) {
  std::size_t i = 0;
  std::uint32_t number = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
    if (number > 65535) return false;
    ++i;
  }
  if (i == 0) return false;
  value = static_cast<std::uint16_t>(number);
  text.remove_prefix(i);
  return true;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

bool ParseFtnAddress(std::string_view text, FtnAddress& address) {
  FtnAddress parsed;
  if (!ReadNumber(text, parsed.zone) || !Take(text, ':') || !ReadNumber(text, parsed.net) || !Take(text, '/') ||
      !ReadNumber(text, parsed.node)) {
    return false;
  }
  if (Take(text, '.') && !ReadNumber(text, parsed.point)) return false;
  if (Take(text, '@')) {
    if (text.empty()) return false;
    for (const char c : text) {
      if (static_cast<unsigned char>(c) <= ' ' || c == '@') return false;
    }
    parsed.domain = std::string(text);
    text = {};
  }
  if (!text.empty()) return false;
  address = parsed;
  return true;
}

std::string Address4D(const FtnAddress& a) {
  std::string text = std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.point != 0) text += "." + std::to_string(a.point);
  return text;
}

bool Same4D(const FtnAddress& a, const FtnAddress& b) {
  return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point;
}

}  // namespace tossercfg
