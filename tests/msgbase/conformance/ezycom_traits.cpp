#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// Ezycom: board 12 of a message base rooted in the directory.
FormatTraits EzycomTraits() {
  FormatTraits t;
  t.name = "Ezycom";
  t.letter = 'E';
  t.location = [](const std::string& dir) { return "0012" + dir; };
  t.nameWidth = 35;
  t.subjectWidth = 72;
  return t;
}

}  // namespace conformance
