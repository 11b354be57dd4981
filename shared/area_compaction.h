// Removing erased records from AREAFS.FW after the area editor closes.
#pragma once

#include "platform/dos_error.h"

namespace areas {

// Copies every record whose AreaName is not exactly "Empty" (a record named
// "EMPTY" stays) to AREAFS.Tmp beside the area file, in order, and puts the copy
// in the area file's place in one step, so that a failure at any point leaves
// the old file whole. Records behind an erased one move down one number for each
// erased record before them. Answers the DOS status of the first failure.
platform::DosStatus CompactAreaFile();

}  // namespace areas
