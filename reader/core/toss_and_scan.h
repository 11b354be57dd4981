// Toss and Scan (1100, Ctrl+T): the reader runs the tosser of the settings,
// [Tossing] Tosparam split into words as a shell splits them (never through a
// shell unless the command names one: sh -c '...'), in [Tossing] Directory
// (the home directory when none is given). The current area's base is closed
// first, so that nothing the reader holds stands in the tosser's way; the
// tosser's window shows its output as it comes and how it ended; then the
// base is opened again on the shown message and every area is counted again
// as live arrival does, and the window says what arrived.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reader/core/area_opening.h"
#include "reader/core/live_arrival.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

inline constexpr const char* kTossCaption = "Toss and Scan";

// What the tosser window says of how `job` ended: "crashmail ended with exit
// status 0.", "crashmail was stopped.", "crashmail could not be started: …".
std::string TosserEndText(const TosserJob& job, const TosserEnd& end);

class TossAndScan {
 public:
  // `window` may be null: the command then does nothing.
  TossAndScan(ReaderState& state, Screen& screen, AreaOpening& opening, LiveArrival& live, ReaderView& view,
              TosserWindow* window)
      : s_(state), screen_(screen), opening_(opening), live_(live), view_(view), window_(window) {}

  void Run();

 private:
  // The job the settings give, or nothing after a box that says why not.
  std::optional<TosserJob> JobFromSettings();
  // The current area open again after the tosser, its shown message kept.
  void OpenAgain(msgbase::MessageNumber shown, std::size_t area);

  ReaderState& s_;
  Screen& screen_;
  AreaOpening& opening_;
  LiveArrival& live_;
  ReaderView& view_;
  TosserWindow* window_;
};

}  // namespace reader
