#include "reader/core/new_mail_scan.h"

#include "msgbase/format_registry.h"
#include "reader/core/clock_texts.h"

namespace reader {
namespace {

constexpr std::size_t kScanAreaNameLength = 56;

}  // namespace

void NewMailScan::Run() {
  dialogs_.RunNewMailScan([this](ScanDisplay& display) { ScanAreas(display); });
}

void NewMailScan::ScanAreas(ScanDisplay& display) {
  s_.scanRunning = true;
  int lastType = 0;
  for (std::size_t k = 1; k <= s_.areas.Count(); ++k) {
    s_.currentArea = k;
    const bool opened = opening_.Open();
    display.SetTime(ScanClockText(clock_(), s_.dateStyle));
    areas::AreaEntry& area = s_.areas[k];
    if (!opened) {
      screen_.Box("unable to open Msgbase For : " + area.AreaName.substr(0, kScanAreaNameLength), "Error");
      continue;
    }
    const int style = area.MsgbaseStyle;
    const msgbase::MessageBaseFormat* format = msgbase::FormatByStyle(style);
    if (style != lastType && format != nullptr) {
      display.SetType(format->scanLabel);
      lastType = style;
    }
    display.SetArea(screen_.DecodeDefault(area.AreaName));
    msgbase::MessageBase& b = *s_.base;
    const msgbase::MessageNumber lastRead = opening_.LastRead();
    b.SeekFirst(lastRead);
    if (b.SeekFound()) {
      if (b.GetMessageNumber() == lastRead) {
        b.SeekNext();
        area.NewMail = b.SeekFound() ? 1 : 0;
      } else {
        area.NewMail = 1;  // the first message after the last-read number (0: nothing read yet)
      }
    }
    opening_.Close();
  }
  s_.scanRunning = false;
}

}  // namespace reader
