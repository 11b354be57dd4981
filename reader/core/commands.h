// The reader's command table: each command number (menu item, accelerator,
// toolbar button) mapped to the room that does it, and each key of the main
// window to its command or scroll. Numbers without a row (110, 606, 901, 851 to
// 855, unknown ones) do nothing.
#pragma once

#include "reader/core/area_pick.h"
#include "reader/core/command_numbers.h"
#include "reader/core/find.h"
#include "reader/core/fonts_and_switches.h"
#include "reader/core/marking.h"
#include "reader/core/live_arrival.h"
#include "reader/core/navigation.h"
#include "reader/core/ports.h"
#include "reader/core/printing.h"
#include "reader/core/reader_state.h"
#include "reader/core/startup.h"
#include "reader/core/thread_navigation.h"
#include "reader/core/toss_and_scan.h"
#include "reader/core/writing_handover.h"

namespace reader {

// Everything a command may reach.
struct CommandRooms {
  ReaderState& state;
  ReaderView& view;
  ReaderDialogs& dialogs;
  Navigation& navigation;
  AreaPick& pick;
  FontsAndSwitches& fonts;
  Printing& printing;
  WritingHandover& writing;
  Startup& startup;
  Find& find;
  Marking& marking;
  ThreadNavigation& threads;
  LiveArrival& live;
  TossAndScan& toss;
};

// The keys of the main window as the "Keys" dialog and the help page list
// them: the key, then what it does.
const std::vector<std::pair<std::string, std::string>>& KeyHelpRows();

class CommandTable {
 public:
  explicit CommandTable(CommandRooms rooms) : rooms_(rooms) {}

  void Command(int id);
  void KeyPressed(Key key);

 private:
  CommandRooms rooms_;
};

}  // namespace reader
