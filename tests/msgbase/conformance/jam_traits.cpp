#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// JAM: base "TEST" (TEST.JHR, .JDT, .JDX, .JLR) in the directory.
FormatTraits JamTraits() {
  FormatTraits t;
  t.name = "Jam";
  t.letter = 'J';
  t.location = [](const std::string& dir) { return dir + "TEST"; };
  t.nameWidth = 100;
  t.subjectWidth = 100;
  t.unsentReadBack = false;
  return t;
}

}  // namespace conformance
