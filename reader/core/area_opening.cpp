#include "reader/core/area_opening.h"

#include <string>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/program_exit.h"
#include "reader/core/message_view.h"

namespace reader {
namespace {

// The program cannot open even the netmail area.
constexpr int kHaltExitCode = 1;

}  // namespace

void AreaOpening::Close() {
  if (s_.base) (void)msgbase::CloseArea(s_.base);
}

bool AreaOpening::OpenId() {
  s_.currentAreaId =
      s_.currentArea >= 1 && s_.currentArea <= s_.areas.Count() ? msgbase::BuildAreaId(s_.areas[s_.currentArea]) : "";
  return msgbase::OpenArea(s_.currentAreaId, s_.base);
}

bool AreaOpening::Open() {
  Close();
  if (OpenId()) return true;
  if (s_.scanRunning) return false;
  screen_.Box("unable to open msgbase type\r\nor msgbase not found\r\nSwitching to area number 1", "Error");
  s_.currentArea = 1;
  if (OpenId()) return true;
  screen_.Box("Unable to open Msgbase Files\r\nFor the second time\r\nProgramm will halt now", "Error",
              platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop);
  platform::ExitProgram(kHaltExitCode);
}

msgbase::MessageNumber AreaOpening::LastRead() {
  return s_.base->GetLastRead(0);
}

void AreaOpening::Show() {
  s_.boardEmpty = false;
  LoadCurrentMessage(s_);
}

void AreaOpening::ShowLastRead() {
  if (!s_.base) {
    ShowEmptyBoard(s_);
    return;
  }
  msgbase::MessageBase& b = *s_.base;
  b.SeekFirst(LastRead());
  if (!b.SeekFound()) b.SeekFirst(1);
  if (!b.SeekFound()) {
    ShowEmptyBoard(s_);
  } else {
    Show();
  }
}

void AreaOpening::ShowAgain(msgbase::MessageNumber number) {
  s_.base->SeekFirst(number);
  if (s_.base->SeekFound()) {
    Show();
  } else {
    ShowLastRead();
  }
}

}  // namespace reader
