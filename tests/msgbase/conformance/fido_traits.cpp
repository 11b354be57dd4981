#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// *.MSG: a directory of n.msg files. Zones and points come back from the INTL,
// FMPT and TOPT kludge lines of the text; the header has names of 35 and a
// subject of 71 characters. Every message counts as unsent.
FormatTraits FidoTraits() {
  FormatTraits t;
  t.name = "Fido";
  t.letter = 'F';
  t.location = [](const std::string& dir) { return dir.substr(0, dir.size() - 1); };
  t.nameWidth = 35;
  t.subjectWidth = 71;
  t.unsentReadBack = false;
  return t;
}

}  // namespace conformance
