// The area id: the text that names an open-able message area. Its first letter
// selects the format (format_registry.h), the rest tells the format where the
// base lies. The formats of this build write theirs as:
//   F  *.MSG   "F" + the directory without trailing backslash, upper-cased
//   H  Hudson  "H" + board (at least 3 digits, zero-filled) + directory without
//              trailing backslash, upper-cased
//   S  Squish  "S" + directory with backslash + base name, upper-cased
//   E  Ezycom  "E" + board (at least 4 digits, zero-filled) + directory as stored
//   J  JAM     "J" + directory with backslash + base name, upper-cased
// Upper-casing is harmless here: every name is matched without case on opening.
#pragma once

#include <optional>
#include <string>

#include "msgbase/format_registry.h"
#include "shared/area_record.h"

namespace msgbase {

// Empty for a MsgbaseStyle no format of this build has.
std::string BuildAreaId(const areas::AreaRecord& record);

// What an area id says; nothing for an empty id or an unknown letter.
std::optional<AreaLocation> ParseAreaId(const std::string& areaId);

// Where a record's base lies, for telling the user: "JAM base at
// /home/point/fido/jam/wrentalk.JHR", "Hudson base at .../MSGINFO.BBS, board 12",
// the file the base is known by, named as this system finds it.
std::string BasePlace(const areas::AreaRecord& record);

// Whether the base an area id names is there (the format's own files).
bool BaseExists(const std::string& areaId);

// --- For the formats' own id builders and readers ----------------------------------

// The board text of a record (BoardName, upper-cased) with zeros in front until
// the number without spaces has `digits` characters.
std::string AreaIdBoard(const std::string& boardName, std::size_t digits);
// The directory with a separator at its end: a backslash, unless it already ends
// in one or in the "/" of a path typed on this system.
std::string AreaIdDirectory(const std::string& path);
// A location of `digits` board digits and then the directory (Hudson, Ezycom);
// a board outside 1..boardCount reads as 0.
AreaLocation BoardAndDirectory(const std::string& location, std::size_t digits, std::uint16_t boardCount);

// Formats whose base is a set of files named after the base in a directory
// (Squish, JAM): the id is the letter, the directory with a separator and the
// base name, upper-cased; the location's directory is everything up to its
// last separator.
std::string DirectoryAndNameId(char letter, const areas::AreaRecord& record);
AreaLocation DirectoryAndName(const std::string& location);
// Such a record without a base name cannot name a base.
std::optional<std::string> BaseNameMissing(const areas::AreaRecord& record);
// The base's file with `extension` (".JHR") as the record names it.
std::string NamedBaseFile(const areas::AreaRecord& record, const char* extension);

}  // namespace msgbase
