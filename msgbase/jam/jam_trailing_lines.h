// The SEEN-BY, PATH and Via lines at the very end of a text being built.
//
// In a packet they stand behind the origin line; JAM keeps them in subfields
// (2001, 2002, 8) and not in the text, and readers rebuild them behind it. That
// a line is at the end is known only when the text ends, and a long text is
// spooled to a file as it comes: so a completed line of that form (and the run
// of such lines before it) is held back here until the next character shows
// that more text follows (they are text after all) or the text ends (they go to
// subfields). Only a run in the order a reader rebuilds it (SEEN-BY lines, then
// PATH, then Via) is held, and only lines that come back byte for byte, so a
// stored message reads back exactly as it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/jam/jam_layout.h"

namespace msgbase::jam_detail {

class TrailingLines {
 public:
  // Takes the next character of the text; appends to `text` the characters now
  // known to be message text, in order.
  void Put(char c, std::string& text);
  // The text ends: a line still open is text, and so are the lines held before it.
  void Finish(std::string& text);
  // Gives up the first held line, which goes to `text`; false when none is held.
  bool ReleaseFirst(std::string& text);
  // The held lines as subfields, in their order, and what they take in a header.
  std::vector<Subfield> Subfields() const;
  std::size_t SubfieldBytes() const;
  void Clear();

 private:
  struct Held {
    std::uint16_t id;
    std::size_t lineLength;   // in pending_, the carriage return included
    std::size_t valueLength;  // the subfield's data
  };
  void ReleaseAll(std::string& text);
  void CompleteLine(std::string& text);
  bool OpenLineMayQualify() const;
  void KeepWithinLimit(std::string& text);

  std::string pending_;  // the held lines, then the open line being watched
  std::vector<Held> held_;
  std::size_t heldBytes_ = 0;  // of pending_, the held lines
  bool watching_ = false;      // pending_ ends with an open line that may still qualify
  bool atLineStart_ = true;    // the next character would start a line
};

}  // namespace msgbase::jam_detail
