// The sender's and the addressee's addresses as a reader shows them. A base's
// header keeps what its format can hold (*.MSG and Hudson no point, JAM only
// what a subfield says); the kludge lines of the text say more:
//   - the first MSGID that carries a FidoNet address gives the sender's address;
//   - the first INTL gives the addressee's zone:net/node ("INTL <to> <from>");
//   - FMPT and TOPT give the points;
//   - where the sender's address is still unknown (no zone, or no net and node),
//     the INTL's second address, else the origin line's address, fills it in.
// Lines are fed in stored order while the text is read; the reader's view and
// `wrmrmsg show` both use this, so a user sees the same addresses in both.
#pragma once

#include <optional>
#include <string>

#include "msgbase/common/address.h"

namespace fidonet {

struct ShownAddress {
  msgbase::MessageAddress value;
  // As the reader's view shows it: the header's address with its point always
  // ("2:280/1.0"), a kludge's address as the kludge wrote it, without a domain.
  std::string text;
};

class AddressScan {
 public:
  AddressScan(const msgbase::MessageAddress& headerFrom, const msgbase::MessageAddress& headerTo);

  // One stored line of the message (a kludge with its leading Ctrl-A).
  void Feed(const std::string& line);

  // The addresses, the fallbacks for an unknown sender applied.
  ShownAddress From() const;
  ShownAddress To() const { return to_; }

 private:
  ShownAddress from_;
  ShownAddress to_;
  bool msgidSeen_ = false;
  bool intlSeen_ = false;
  std::optional<msgbase::MessageAddress> intlFrom_;
  std::optional<msgbase::MessageAddress> originAddress_;
};

// `address` ("2:280/1", "2:280/1.0") with its point set to `point`.
std::string WithPoint(const std::string& address, const std::string& point);

// "2:280/1.0": zone, net, node and point, the point always written.
std::string AddressWithPoint(const msgbase::MessageAddress& address);

}  // namespace fidonet
