#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// Squish: base "TEST" (TEST.SQD, .SQI, .SQL) in the directory.
// The date written is a DOS stamp: seconds in 2-second steps.
FormatTraits SquishTraits() {
  FormatTraits t;
  t.name = "Squish";
  t.letter = 'S';
  t.location = [](const std::string& dir) { return dir + "TEST"; };
  // The message header's from and to fields are 36 bytes, the subject 72, each
  // NUL-terminated.
  t.nameWidth = 35;
  t.subjectWidth = 71;
  // The 238-byte message header has no cost field (nor a mail kind): SetCost
  // has nowhere to go and GetCost answers 0.
  t.costReadBack = false;
  t.secondsStep = 2;
  // Every Squish program locks byte 0 of .SQD.
  t.lockFileEnd = ".sqd";
  t.lockByte = 0;
  return t;
}

}  // namespace conformance
