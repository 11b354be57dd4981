#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// Ezycom: board 12 of a message base rooted in the directory (its files go to
// AREA1\MSGH012.BBS and MSGT012.BBS there).
//
// The header record keeps everything the contract stores, so nothing is waived:
//   - names are string[35] and the subject string[72];
//   - both addresses are four words each, zone and point included;
//   - cost has its own word;
//   - audit request has its net attribute bit (0x40), as Ezycom's structures
//     define it;
//   - the two export bits (0x02 netmail, 0x20 echomail) tell IsUnsent of a
//     stored message whatever kind was set for writing;
//   - the date written is a DOS stamp: seconds in 2-second steps;
//   - texts have no length limit of their own (the length is a longint);
//   - deleted messages keep their record until Ezycom's packer removes them,
//     and seeks and CountMessages step over them.
FormatTraits EzycomTraits() {
  FormatTraits t;
  t.name = "Ezycom";
  t.letter = 'E';
  t.location = [](const std::string& dir) { return "0012" + dir; };
  t.nameWidth = 35;
  t.subjectWidth = 72;
  t.secondsStep = 2;
  // Our Ezycom writers (Ezycom itself locks nothing) lock the last byte a 32-bit
  // offset names in the area's header file.
  t.lockFileEnd = "msgh012.bbs";
  t.lockByte = 0x7FFFFFFF;
  return t;
}

}  // namespace conformance
