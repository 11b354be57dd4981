#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// *.MSG: a directory of n.msg files; the location is the directory itself.
// The 190-byte header has from and to names of 36 bytes and a subject of 72,
// each NUL-terminated (35 and 71 characters). Zones and points have no header
// field but come back from the INTL, FMPT and TOPT kludge lines that the text
// carries, so the suite's defaults hold. The one departure: the files have no
// export mark a reader could keep (tossers go by the Sent bit and their own
// high-water mark), so every message answers IsUnsent true. The date written is
// the header's date text, seconds included; a date that is not valid is kept
// there as its numbers.
FormatTraits FidoTraits() {
  FormatTraits t;
  t.name = "Fido";
  t.letter = 'F';
  t.location = [](const std::string& dir) { return dir.substr(0, dir.size() - 1); };
  t.nameWidth = 35;
  t.subjectWidth = 71;
  t.unsentReadBack = false;
  t.invalidDateKept = true;
  return t;
}

}  // namespace conformance
