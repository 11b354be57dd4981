// Converting without a window, for scripts and a first set-up from a terminal:
// the source named on the command line is converted without asking. The same
// run as in the window (the area file is replaced only after a whole
// conversion); the report goes to `out`, a failure's text to standard error
// (the message box service without a window) and the program ends with its
// exit code.
#pragma once

#include <iosfwd>
#include <string>

#include "convert/core/conversion.h"

namespace convert {

int RunWithoutWindow(Conversion& conversion, const std::string& source, std::ostream& out);

}  // namespace convert
