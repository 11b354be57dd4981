// What differs between the converters that share the skeleton: the environment
// variable that fills the path dialog, the dialog's text, the setup files that
// must be present in the chosen directory, the program's icon and the pause
// after the conversion.
#pragma once

#include <string>
#include <vector>

#include "convert/core/controls.h"

namespace convert {

struct ConverterProfile {
  std::string programName;          // "GE2WRMR"
  std::string environmentVariable;  // its value is the path dialog's first text
  std::string pathDialogText;       // "Where did you store your GEcho"
  std::vector<std::string> requiredFiles;  // looked for in the chosen directory
  std::string notFoundText;         // shown after the directory when one is missing
  std::string iconName;             // the program's icon resource
  unsigned waitAfterConversionMs = 0;  // the progress window stays this long after the last record

  // The Linux tossers' converters name a configuration file, not a directory:
  // the field starts with the file the tosser itself would read, and the file
  // must exist.
  bool pathIsFile = false;
  std::string initialPath;          // the field's first text when the variable is unset
  // They also ask, once, for the origin line of the echo and local areas.
  bool asksOriginLine = false;
  std::string pathDialogCaption = kPathDialogCaption;  // GE2WRMR and FD2WRMR share it
};

}  // namespace convert
