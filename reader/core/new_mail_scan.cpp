#include "reader/core/new_mail_scan.h"

#include "msgbase/format_registry.h"
#include "reader/core/area_counts.h"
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
    // The messages above the last-read mark, from the base's index: the scan
    // costs per area, not per message. (An area whose mark stands above all
    // its messages keeps its flag, which start-up has cleared.)
    const AreaCounts counts = CountOpenBase(*s_.base);
    if (s_.counts.size() <= k) s_.counts.resize(k + 1);
    s_.counts[k] = counts;
    area.NewMail = counts.unread > 0 ? 1 : 0;
    opening_.Close();
  }
  s_.scanRunning = false;
}

}  // namespace reader
