// Choosing an area: the area pick dialog in its uses (Change Area 401, New Mail
// Area's 906, the target of a forward), the change of area that follows, and
// the five recent areas of the "&Area's" menu (801 to 805).
#pragma once

#include <cstddef>
#include <string>

#include "reader/core/area_opening.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

// Areas whose name has a space as its second character are never listed.
bool Listed(const areas::AreaEntry& area);

class AreaPick {
 public:
  AreaPick(ReaderState& state, Screen& screen, AreaOpening& opening, ReaderView& view, ReaderDialogs& dialogs)
      : s_(state), screen_(screen), opening_(opening), view_(view), dialogs_(dialogs) {}

  // The dialog: the chosen area's number, or 0 when it was cancelled (or, for
  // new mail, when no area has any).
  std::size_t Pick(AreaPickKind kind);
  // 401 and 906: the dialog, then the chosen area at its last-read message.
  void ChangeArea(AreaPickKind kind);
  // 801 to 805: recent area `index` (0 to 4), when there is one.
  void OpenRecentArea(std::size_t index);
  // Puts the current area into the recent areas, and their names into the menu.
  void AddRecentArea();
  // Opens `area` at its last-read message, or with `firstUnread` at the one after it.
  void SwitchToArea(std::size_t area, bool firstUnread = false);
  // The next area after the current one (round the end of the list) marked
  // with new mail, opened at its first unread message. With `ask`, a question
  // names it first ("No more messages in ..."); without a next one a box says
  // that no other area has new mail.
  void GoOnToNewMail(bool ask);

 private:
  std::string AreaRow(std::size_t n) const;
  void CountListedAreas();

  ReaderState& s_;
  Screen& screen_;
  AreaOpening& opening_;
  ReaderView& view_;
  ReaderDialogs& dialogs_;
};

}  // namespace reader
