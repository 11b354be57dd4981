// The area id: the text that names an open-able message area. Its first letter
// selects the format, the rest tells the format where the base lies:
//   F  *.MSG   "F" + the directory without trailing backslash, upper-cased
//   H  Hudson  "H" + board (at least 3 digits, zero-filled) + directory without
//              trailing backslash, upper-cased
//   S  Squish  "S" + directory with backslash + base name, upper-cased
//   E  Ezycom  "E" + board (at least 4 digits, zero-filled) + directory as stored
//   J  JAM     "J" + directory with backslash + base name, upper-cased
// Upper-casing is harmless here: every name is matched without case on opening.
#pragma once

#include <string>

#include "shared/area_record.h"

namespace msgbase {

// Empty for a MsgbaseStyle outside 1..5.
std::string BuildAreaId(const areas::AreaRecord& record);

}  // namespace msgbase
