// One conversion from its source to the area file, without a window: what the
// converters' run and the reader's first start (importing a tosser's areas)
// both do. The records go to a new area file that replaces AREAFS.FW (in the
// directory of the converters' [Main] WRMRpath) only when every record was
// written; a failure leaves the old area file as it was.
#pragma once

#include <optional>
#include <string>

#include "convert/core/conversion.h"

namespace convert {

// Opens `source` with `conversion` and writes its records. Answers the failure
// that stopped it: the conversion's own, or the area file's (the converters'
// text, the error kind as exit code). Shows nothing and never ends the program.
std::optional<Failure> WriteAreaFile(Conversion& conversion, const std::string& source, ProgressReport& progress);

}  // namespace convert
