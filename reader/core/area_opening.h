// Opening and closing the current area's base, and making a message of it
// current: the last-read one (at start-up, after a change of area, after
// writing), or one by number. Where an area's base is there but does not open,
// the reader offers to repair it; where it still cannot be opened, the reader
// falls back to area 1, and halts when even that fails.
#pragma once

#include <string>

#include "msgbase/message_base.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

class AreaOpening {
 public:
  AreaOpening(ReaderState& state, Screen& screen) : s_(state), screen_(screen) {}

  void Close();
  // Opens the current area; when it cannot be opened, falls back to area 1 and
  // halts when that fails too. During the new-mail scan a failure is only
  // answered (false).
  bool Open();

  // The current area's base opened again where it is, after its files were
  // replaced (a pack): no box, no fallback, nothing shown. False, with no
  // base, when it does not open now.
  bool Reopen();
  // The base placed on message `number` again after it was opened anew: on
  // it, or, when it has gone, on the last message below it (Next goes on to
  // the first above). False when neither is there.
  bool PlaceOn(msgbase::MessageNumber number);
  // The number of the last message below `number`, or 0 (a walk from the
  // first message; the base is left where the walk ends).
  msgbase::MessageNumber LastBelow(msgbase::MessageNumber number);

  // The area's last-read number: LastRead.Bbs for a Hudson board, else the base's own.
  msgbase::MessageNumber LastRead();
  // Shows the message the base is positioned on; one the base cannot read whole
  // is shown as far as it goes, under a box that says why.
  void Show();
  // Shows the last-read message, else the first; an area without messages
  // shows "Board is empty".
  void ShowLastRead();
  // Makes message `number` current again after a failed move; when it has gone
  // meanwhile (another program deleted it), the last-read message.
  void ShowAgain(msgbase::MessageNumber number);

 private:
  bool OpenId();
  bool Opened(bool opened);
  bool OfferRepair();
  // An empty line, where the current area's base lies, and why it did not open.
  std::string ProblemLine() const;

  ReaderState& s_;
  Screen& screen_;
  std::string openProblem_;  // why the last OpenId failed, in words
};

}  // namespace reader
