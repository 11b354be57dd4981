// Whether the message base that an area record names is there: the record's
// format (msgbase/format_registry.h) first says whether the record can name a
// base at all (a base name given, a board in range), then the format's own
// BaseExists looks for its files (no base is opened, so a base that another
// program holds locked or that is damaged still counts as there). Names resolve
// as every program resolves them: drive letters through [Drives], components
// without case.
#pragma once

#include <optional>
#include <string>

#include "shared/area_record.h"

namespace config {

// Nothing when the base is there (or the record chose no style yet, or is
// erased); otherwise a sentence for the user saying what is missing.
std::optional<std::string> MissingBaseProblem(const areas::AreaRecord& record);

}  // namespace config
