// Moving between the messages of the current area: next (108, Right), previous
// (109, Left), first (Home), the reply links (numeric-pad + and -), a jump to a
// number (the message list, after writing), and deleting the shown message
// (403, Delete), after which the message before it becomes current.
#pragma once

#include <string>

#include "msgbase/message_base.h"
#include "reader/core/area_opening.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

// Whether the current message (its header read) is mail written here and not
// sent yet: its deletion is asked about.
bool ReallyUnsent(msgbase::MessageBase& base);
// "Message 12 could not be deleted:" and why.
std::string DeleteFailedText(msgbase::MessageNumber number, const msgbase::MessageBase& base, msgbase::Status status);

class Navigation {
 public:
  Navigation(ReaderState& state, Screen& screen, AreaOpening& opening, ReaderView& view)
      : s_(state), screen_(screen), opening_(opening), view_(view) {}

  void Next();
  // Next without the "No more message's found" box: false (the message shown
  // stays) when the shown message is the area's last.
  bool TryNext();
  void Prev();
  // The first message of the area, then a redraw.
  void First();
  // Follows a reply link of the shown message (0: none, nothing happens).
  void FollowLink(msgbase::MessageNumber number);
  // Shows message `number` and redraws; when it is not there a box says so and
  // the current message stays. An area that was empty may hold it now.
  void GoToNumber(msgbase::MessageNumber number);
  void DeleteShown();
  // After message `deleted` (the shown one) has gone: the message before it
  // becomes current (else the one after it, with a box), and the view is redrawn.
  void ShowAfterDeleting(msgbase::MessageNumber deleted);

 private:
  // Shows the first message of an area that was empty when it was shown and
  // has received mail since; false when it is still empty.
  bool ShowArrivedInEmptyArea();
  // GoToNumber without the redraw.
  void GoTo(msgbase::MessageNumber number);

  ReaderState& s_;
  Screen& screen_;
  AreaOpening& opening_;
  ReaderView& view_;
};

}  // namespace reader
