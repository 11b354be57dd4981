// The new-mail scan at start-up ([Main] Newmail YES): inside the "Newmail Scan"
// dialog every area is opened in turn, counted (area_counts.h) and marked
// "(NEW)" when a message follows its last-read one.
#pragma once

#include <functional>
#include <string>

#include "msgbase/common/date_time.h"
#include "reader/core/area_opening.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

class NewMailScan {
 public:
  NewMailScan(ReaderState& state, Screen& screen, AreaOpening& opening, ReaderDialogs& dialogs,
              std::function<msgbase::DateTime()> clock)
      : s_(state), screen_(screen), opening_(opening), dialogs_(dialogs), clock_(std::move(clock)) {}

  // Runs the dialog, which runs the scan. The current area is left closed.
  void Run();

 private:
  void ScanAreas(ScanDisplay& display);

  ReaderState& s_;
  Screen& screen_;
  AreaOpening& opening_;
  ReaderDialogs& dialogs_;
  std::function<msgbase::DateTime()> clock_;
};

}  // namespace reader
