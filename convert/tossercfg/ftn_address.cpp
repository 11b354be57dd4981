#include "convert/tossercfg/ftn_address.h"

#include "msgbase/common/address.h"

namespace tossercfg {

bool ParseFtnAddress(std::string_view text, FtnAddress& address) {
  // The same check as every address a user types: the area record's Aka is
  // what the reader will send from.
  const auto typed = msgbase::ParseTypedAddress(text, msgbase::AddressForm::Full);
  if (!typed) return false;
  const msgbase::MessageAddress& a = typed->address;
  address = FtnAddress{a.zone, a.net, a.node, a.point, typed->domain};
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
