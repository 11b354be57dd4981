// Whether the message base that an area record names is there, judged by the
// files its style implies (no base is opened, so a base that another program
// holds locked or that is damaged still counts as there):
//   1 *.MSG   the directory Path
//   2 Hudson  MSGINFO.BBS in Path, and a board number 1 to 200
//   3 Squish  Path + BoardName + ".SQD"
//   4 Ezycom  AREAg\MSGHnnn.BBS or AREAg\MHnnnnn.BBS in Path (g: the hundred
//             the area number lies in, 1 for 1-100), area number 1 to 1536
//   5 JAM     Path + BoardName + ".JHR"
// Names resolve as every program resolves them: drive letters through [Drives],
// components without case.
#pragma once

#include <optional>
#include <string>

#include "shared/area_record.h"

namespace config {

// Nothing when the base is there (or the record chose no style yet, or is
// erased); otherwise a sentence for the user saying what is missing.
std::optional<std::string> MissingBaseProblem(const areas::AreaRecord& record);

}  // namespace config
