// The exported C forms of WRMRWND: length-prefixed strings in, the C++ routines
// of waitwnd/wrmrwnd.h behind them.
#include <string>

#include "waitwnd/wrmrwnd.h"
#include "waitwnd/wrmrwnd_exports.h"

// Name of each ordinal. Programs built for Windows bind by ordinal, so these
// numbers never change.
extern "C" const WrmrwndExportOrdinal wrmrwnd_export_ordinals[WRMRWND_EXPORT_COUNT] = {
    {1, "MAKETMPWINDOW"},
    {2, "TMPGEDAAN"},
    {3, "MAKESTRWINDOW"},
};

namespace {

std::string FromPascal(const unsigned char* s) {
  if (s == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

}  // namespace

extern "C" void MAKETMPWINDOW(uint16_t stringNumber) { wrmrwnd::MAKETMPWINDOW(stringNumber); }

extern "C" void TMPGEDAAN(void) { wrmrwnd::TMPGEDAAN(); }

extern "C" void MAKESTRWINDOW(const unsigned char* firstLine, const unsigned char* secondLine) {
  wrmrwnd::MAKESTRWINDOW(FromPascal(firstLine), FromPascal(secondLine));
}
