#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// Hudson: board 7 of a base in the directory. The header keeps zones as bytes but
// no points; the unsent flag is not read back from stored headers.
FormatTraits HudsonTraits() {
  FormatTraits t;
  t.name = "Hudson";
  t.letter = 'H';
  t.location = [](const std::string& dir) { return "007" + dir.substr(0, dir.size() - 1); };
  t.nameWidth = 35;
  t.subjectWidth = 72;
  t.pointsReadBack = false;
  t.unsentReadBack = false;
  return t;
}

}  // namespace conformance
