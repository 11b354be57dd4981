#include "tests/msgbase/conformance/format_traits.h"

namespace conformance {

// JAM: base "TEST" (TEST.jhr, .jdt, .jdx, .jlr) in the directory.
//   - Names and subjects are subfields of up to 100 bytes (the JAM document's
//     limit), so that is where they are cut.
//   - A JAM header has no export mark: tossers export local messages not yet
//     sent, and IsUnsent answers true for every message.
//   - INTL, FMPT and TOPT are not stored as lines: the full 4D addresses travel in
//     the address subfields and come back through GetOrigAddress/GetDestAddress.
//   - ReadLeadingKludges gives the kludge subfields only: reading the start of
//     every text for a kludge line left there would cost the thread view a
//     read of the whole .JDT.
FormatTraits JamTraits() {
  FormatTraits t;
  t.name = "Jam";
  t.letter = 'J';
  t.location = [](const std::string& dir) { return dir + "TEST"; };
  t.nameWidth = 100;
  t.subjectWidth = 100;
  t.unsentReadBack = false;
  t.rebuiltKludges = {"INTL", "FMPT", "TOPT"};
  t.leadingKludgesOfHeaderOnly = true;
  // JAM programs lock byte 0 of .JHR.
  t.lockFileEnd = ".jhr";
  t.lockByte = 0;
  return t;
}

}  // namespace conformance
