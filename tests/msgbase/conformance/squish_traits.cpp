#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// Squish: base "TEST" (TEST.SQD, .SQI, .SQL) in the directory.
FormatTraits SquishTraits() {
  FormatTraits t;
  t.name = "Squish";
  t.letter = 'S';
  t.location = [](const std::string& dir) { return dir + "TEST"; };
  t.nameWidth = 35;
  t.subjectWidth = 71;
  return t;
}

}  // namespace conformance
