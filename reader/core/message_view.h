// Reading the current message of the current base into the reader's display
// records: the header texts and numbers, the attribute flags, the body lines
// with their kinds, the Ctrl-A lines for Hidden Info, and the automatic
// "received" mark of a message addressed to the user. Used wherever a message
// becomes current (area_opening.h). What is painted from these records is
// header_texts.h.
#pragma once

#include <optional>
#include <string>

#include "reader/core/reader_state.h"
#include "shared/area_record.h"

namespace reader {

// "NAME  [ *.MSG ]    [ NetMail ]": the area's name (at most 55 characters),
// the format label and the mail-type label, each left out when unknown.
std::string AreaCaption(const areas::AreaRecord& area);

// Names compared as the user sees them: without case and surrounding spaces.
// An empty name matches nothing.
bool SameName(const std::string& a, const std::string& b);

// What a stored line is on the screen.
LineKind KindOfLine(const std::string& line);

// Reads the message the base is positioned on (SeekFound true). Stores its
// number as the last-read message and marks a message to the user received.
// When the base cannot read it whole (a damaged header or text), what it could
// read is shown and the answer says why in the base's words.
std::optional<std::string> LoadCurrentMessage(ReaderState& state);

// LoadCurrentMessage without changing anything stored (neither the last-read
// mark nor the received mark): the marked-message commands read each message
// of the set into the display records so, and show the message that was shown
// again afterwards.
std::optional<std::string> ReadCurrentMessage(ReaderState& state);
// Either of the two: `asShown` the first.
std::optional<std::string> ReadMessage(ReaderState& state, bool asShown);
// Mail arrived or went in the current area: the footer's counts and the
// area's counts read again from its base, the shown message left as it is
// (the base stays on it).
void RecountCurrentArea(ReaderState& state);

// The display of an area without messages: "Board is empty", no body.
void ShowEmptyBoard(ReaderState& state);

}  // namespace reader
