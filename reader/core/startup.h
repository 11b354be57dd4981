// The reader's start-up, from the first wait window to the last-read message of
// area 1 (the areas, the settings, the instance and toolkit checks, fonts and
// switches, the new-mail scan), and its orderly shutdown.
#pragma once

#include <string>

#include "platform/instance_lock.h"
#include "reader/core/area_opening.h"
#include "reader/core/area_pick.h"
#include "reader/core/first_run.h"
#include "reader/core/fonts_and_switches.h"
#include "reader/core/new_mail_scan.h"
#include "reader/core/ports.h"
#include "reader/core/program.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

struct StartupRooms {
  Screen& screen;
  AreaOpening& opening;
  AreaPick& pick;
  NewMailScan& scan;
  FontsAndSwitches& fonts;
};

class Startup {
 public:
  Startup(ReaderState& state, ReaderView& view, SoundPlayer& sound, WaitWindows& wait, StartupRooms rooms)
      : s_(state), view_(view), sound_(sound), wait_(wait), rooms_(rooms) {}

  void Start(ToolkitVersion runtime, ToolkitVersion built);
  // The dialog a start without WRMR.ini leads through (none: the defaults).
  void OfferFirstRun(FirstRunDialogs* dialogs) { firstRun_ = dialogs; }
  void ClockFailed();
  void Shutdown();
  bool ShutDown() const { return shutDown_; }

 private:
  void ReadAreasAndSettings();

  ReaderState& s_;
  ReaderView& view_;
  SoundPlayer& sound_;
  WaitWindows& wait_;
  StartupRooms rooms_;
  platform::InstanceLock instance_;
  bool shutDown_ = false;
  FirstRunDialogs* firstRun_ = nullptr;
};

}  // namespace reader
