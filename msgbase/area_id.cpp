/*
 * Turns area records into area ids and back: an id is a format letter followed by a location. The
 * format table entry, found by style for a record or by letter for an id, supplies the functions
 * that build and parse the location. BaseExists goes the whole way from an id to a base object,
 * and the helpers in the second half put together or split the locations: board digits before a
 * directory, or a directory before a base name.
 */
#include "msgbase/area_id.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "util/wrmrdll.h"

namespace msgbase {

// An unknown style gives an empty id, which ParseAreaId in turn refuses.
std::string BuildAreaId(const areas::AreaRecord& record) {
  const MessageBaseFormat* format = FormatByStyle(record.MsgbaseStyle);
  return format != nullptr ? format->buildAreaId(record) : std::string();
}

std::optional<AreaLocation> ParseAreaId(const std::string& areaId) {
  if (areaId.empty()) return std::nullopt;
  const MessageBaseFormat* format = FormatByLetter(areaId[0]);
  if (format == nullptr) return std::nullopt;
  // The format's parser sees the id without its letter. Format and full location are filled in
  // afterwards, so whatever the parser puts there is overwritten.
  AreaLocation where = format->parseLocation(areaId.substr(1));
  where.format = format;
  where.location = areaId.substr(1);
  return where;
}

std::string BasePlace(const areas::AreaRecord& record) {
  const MessageBaseFormat* format = FormatByStyle(record.MsgbaseStyle);
  if (format == nullptr) return record.Path;
  std::string place = std::string(format->name) + " base at " + platform::ResolveDosPath(format->baseFileName(record));
  if (format->boardCount != 0) place += ", board " + wrmrdll::STRIPBOTH(record.BoardName, ' ');
  return place;
}

bool BaseExists(const std::string& areaId) {
  const std::optional<AreaLocation> where = ParseAreaId(areaId);
  if (!where) return false;
  // The object is temporary and must be given its path before it is asked.
  std::unique_ptr<MessageBase> base = where->format->create();
  if (!base) return false;
  base->SetBasePath(where->location);
  return base->BaseExists();
}

std::string AreaIdBoard(const std::string& boardName, std::size_t digits) {
  const std::string board = wrmrdll::UPPER(boardName);
  // An empty board counts as one character wide (Hudson "H00", Ezycom "E000").
  const std::size_t length = std::max<std::size_t>(wrmrdll::STRIPBOTH(board, ' ').size(), 1);
  // "7" with three digits gives "007"; a board already that wide gets no zeros, and the comparison
  // keeps the unsigned subtraction from wrapping.
  return std::string(length < digits ? digits - length : 0, '0') + board;
}

std::string AreaIdDirectory(const std::string& path) {
  if (!path.empty() && path.back() == '/') return path;
  return wrmrdll::WITHBACKSLASH(path);
}

AreaLocation BoardAndDirectory(const std::string& location, std::size_t digits, std::uint16_t boardCount) {
  AreaLocation where;
  // With three digits, "012C:\MSG\" gives board 12 and directory "C:\MSG\". A number outside 1 to
  // boardCount becomes board 0.
  const std::int32_t board = wrmrdll::STR2LONG(location.substr(0, digits));
  where.board = board >= 1 && board <= boardCount ? static_cast<std::uint16_t>(board) : 0;
  where.directory = location.size() > digits ? location.substr(digits) : std::string();
  return where;
}

std::string DirectoryAndNameId(char letter, const areas::AreaRecord& record) {
  // Letter 'X', path "c:\msg\" and name "net" give "XC:\MSG\NET".
  return letter + wrmrdll::UPPER(AreaIdDirectory(record.Path)) + wrmrdll::UPPER(record.BoardName);
}

AreaLocation DirectoryAndName(const std::string& location) {
  AreaLocation where;
  // Either kind of slash ends the directory and stays part of it: "C:\MSG\NET" gives "C:\MSG\".
  const std::size_t slash = location.find_last_of("\\/");
  where.directory = slash == std::string::npos ? std::string() : location.substr(0, slash + 1);
  return where;
}

// The returned text is the complaint; nothing means the name is usable. A name of spaces counts as
// missing because NamedBaseFile strips them.
std::optional<std::string> BaseNameMissing(const areas::AreaRecord& record) {
  if (wrmrdll::STRIPBOTH(record.BoardName, ' ').empty()) {
    return std::string("No base name is given in the field for the real base name.");
  }
  return std::nullopt;
}

std::string NamedBaseFile(const areas::AreaRecord& record, const char* extension) {
  return AreaIdDirectory(record.Path) + wrmrdll::STRIPBOTH(record.BoardName, ' ') + extension;
}

}  // namespace msgbase
