#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// Hudson: board 7 of a base in the directory.
//  - Names are 35 characters and subjects 72 in MSGHDR.BBS.
//  - A header has zone (one byte), net and node for each address but no point
//    field, so points do not come back from a stored message.
//  - The date written is the texts "MM-DD-YY" and "HH:MM": no seconds, and a
//    date that is not valid is kept as its numbers.
//  - The export state does come back: a stored message waiting for the tosser
//    carries the "netmail/echomail waiting for export" attribute bit.
FormatTraits HudsonTraits() {
  FormatTraits t;
  t.name = "Hudson";
  t.letter = 'H';
  t.location = [](const std::string& dir) { return "007" + dir.substr(0, dir.size() - 1); };
  t.nameWidth = 35;
  t.subjectWidth = 72;
  t.pointsReadBack = false;
  t.unsentReadBack = true;
  t.secondsStep = 0;
  t.invalidDateKept = true;
  // The other Hudson tossers and readers lock the byte behind the info record.
  t.lockFileEnd = "msginfo.bbs";
  t.lockByte = 407;
  return t;
}

}  // namespace conformance
