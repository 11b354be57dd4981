// Marking messages and what is done with the marked ones: the mark of the
// shown message (M, 1140), unmarking an area (1148), and on the marked messages
// of the current area: delete (1143), write to a file (1144), print (1145) and
// mark as read (1147). Forwarding them (1146) is a writing command
// (writing_handover.h). Marks live in the reader's state while it runs, per
// area; the message list marks and acts on them too.
//
// Each action goes the way the one-message command goes (the delete, the text
// of Print and Write To File), message after message, and shows the message
// that was shown again (after a delete that took it, the one before it).
#pragma once

#include <vector>

#include "msgbase/message_base.h"
#include "reader/core/area_opening.h"
#include "reader/core/navigation.h"
#include "reader/core/printing.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

class Marking {
 public:
  Marking(ReaderState& state, Screen& screen, AreaOpening& opening, Navigation& navigation, Printing& printing)
      : s_(state), screen_(screen), opening_(opening), navigation_(navigation), printing_(printing) {}

  // M: marks the shown message, or unmarks it.
  void ToggleShown();
  void UnmarkAll();
  // The marked messages of the current area, in number order; with none
  // marked a box says so and the answer is empty.
  std::vector<msgbase::MessageNumber> MarkedOrSay();

  // Asks "Delete the 3 marked messages?" (naming the unsent mail among them)
  // and deletes each; one that cannot be deleted stays marked, and a box
  // names it afterwards.
  void Delete(const std::vector<msgbase::MessageNumber>& numbers);
  // The messages as text (Write To File's), one after another, into one file
  // or one print job.
  void WriteToFile(const std::vector<msgbase::MessageNumber>& numbers);
  void Print(const std::vector<msgbase::MessageNumber>& numbers);
  // As if each had been read: the area's last-read mark moves on to the
  // highest of them (a base keeps one mark per area: the messages before it
  // count as read too), and those addressed to the user are marked received.
  void MarkRead(const std::vector<msgbase::MessageNumber>& numbers);

 private:
  MarkSet& Marks();
  // Positions the base on message `number`; false when it is not there.
  bool Seek(msgbase::MessageNumber number);
  // The messages as the lines of one text, the shown message shown again.
  std::vector<std::string> AsText(const std::vector<msgbase::MessageNumber>& numbers);
  bool HaveMessages();

  ReaderState& s_;
  Screen& screen_;
  AreaOpening& opening_;
  Navigation& navigation_;
  Printing& printing_;
};

}  // namespace reader
