// What every converted configuration must satisfy, whatever the input: the
// records hold exactly what was decided (nothing cut by the record file),
// record 1 is a netmail area, and no text carries a control character other
// than a tab.
#pragma once

#include <string>

#include "convert/tossercfg/tosser_config.h"

namespace tossercfg::fuzz {

// A scratch directory of this process, ending with '/'.
const std::string& ScratchDirectory();
void WriteFile(const std::string& path, const char* data, std::size_t size);

// Aborts when a property does not hold.
void CheckConversion(const TosserConfig& config);

}  // namespace tossercfg::fuzz
