#include "msgbase/common/address.h"

#include "msgbase/common/text_helpers.h"

namespace msgbase {
namespace {

bool IsNumber(const std::string& text) { return !text.empty() && wrmrdll::ISNUMERIC(text); }

std::uint16_t Word(const std::string& text) { return static_cast<std::uint16_t>(TextToNumber(text)); }

}  // namespace

std::string AddressToText(const MessageAddress& address) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  if (address.point != 0) text += "." + std::to_string(address.point);
  return text;
}

bool ParseAddress(const std::string& text, const MessageAddress& defaults, MessageAddress& result) {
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
  if (!node.empty()) {
    ok = ok && IsNumber(node);
    result.node = Word(node);
  }
  return ok;
}

}  // namespace msgbase
