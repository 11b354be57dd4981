// Statuses in words. A status of a message base is 0, a DOS number of the
// platform layer, a code shared by the bases (kFileMissing) or a code of its
// format; the format codes are the numbers each format has always answered and
// overlap one another (Hudson's 5 is not Squish's 5), so a status is read
// together with the format that answered it: MessageBase::StatusText. Here are
// the texts for a status without a format.
#pragma once

#include <span>
#include <string>

#include "msgbase/common/file_helpers.h"

namespace msgbase {

// One code of a table and its text, which names the format and the file
// ("the Squish index (.SQI) cannot be opened").
struct StatusTextEntry {
  Status code;
  const char* text;
};

// The codes every format may answer (kFileMissing …).
std::span<const StatusTextEntry> SharedStatusTexts();

// The text of `status` in `table`; nullptr when the table has none.
const char* FindStatusText(std::span<const StatusTextEntry> table, Status status);

// A status with no format: a shared code, a DOS number ("file not found"), or
// "status N" for a number neither knows.
std::string StatusText(Status status);

}  // namespace msgbase
