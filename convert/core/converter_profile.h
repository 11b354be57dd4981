// What differs between the converters that share the skeleton: the environment
// variable that fills the path dialog, the dialog's text, the setup files that
// must be present in the chosen directory, the program's icon and the pause
// after the conversion.
#pragma once

#include <string>
#include <vector>

namespace convert {

struct ConverterProfile {
  std::string programName;          // "GE2WRMR"
  std::string environmentVariable;  // its value is the path dialog's first text
  std::string pathDialogText;       // "Where did you store your GEcho"
  std::vector<std::string> requiredFiles;  // looked for in the chosen directory
  std::string notFoundText;         // shown after the directory when one is missing
  std::string iconName;             // the program's icon resource
  unsigned waitAfterConversionMs = 0;  // the progress window stays this long after the last record
};

}  // namespace convert
