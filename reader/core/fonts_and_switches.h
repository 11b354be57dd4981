// The reader's settings the user changes from the menu: the header and body
// fonts with their colours (903, 904; Font.DAT), and the Sound (902) and
// Tossing (905) switches and those of new mail (1102 to 1104) with their check
// marks and WRMR.ini keys.
#pragma once

#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

class FontsAndSwitches {
 public:
  FontsAndSwitches(ReaderState& state, Screen& screen, ReaderView& view, ReaderDialogs& dialogs)
      : s_(state), screen_(screen), view_(view), dialogs_(dialogs) {}

  // Both fonts from Font.DAT, handed to the window.
  void LoadFonts();
  // The font dialog for the header or the body font; a choice is stored in
  // Font.DAT (the colour only until the program ends).
  void ChooseFont(FontRole role);
  // The switches as the settings give them at start-up, with their check marks.
  void SetSwitches(bool soundOn, bool tossingOn);
  void ToggleSound();
  void ToggleTossing();
  // Mail arriving while the reader runs: the status bar's notice (1102), its
  // sound (1103); the area list's order, new mail first (1104).
  void ToggleArrivalNotice();
  void ToggleArrivalSound();
  void ToggleNewMailFirst();

 private:
  ReaderState& s_;
  Screen& screen_;
  ReaderView& view_;
  ReaderDialogs& dialogs_;
};

}  // namespace reader
