// The crashmail harness's NETMAIL (*.MSG) and WRM.JAMECHO (JAM) areas as the
// reader's area records, for the tests that start the reader on them.
#pragma once

#include <vector>

#include "shared/area_record.h"
#include "tests/interop/crashmail_harness.h"

namespace interop {

inline std::vector<areas::AreaRecord> NetmailAndJamAreas(const CrashmailHarness& harness) {
  areas::AreaRecord netmail;
  netmail.AreaName = "NETMAIL";
  netmail.Path = harness.NetmailDir();
  netmail.MailType = areas::kNetmail;
  netmail.MsgbaseStyle = areas::kStyleFido;
  areas::AreaRecord jam;
  jam.AreaName = CrashmailHarness::kJamEchoTag;
  jam.Path = harness.JamDir() + "/";
  jam.BoardName = "jamecho";
  jam.MailType = areas::kEchoMail;
  jam.MsgbaseStyle = areas::kStyleJam;
  return {netmail, jam};
}

}  // namespace interop
