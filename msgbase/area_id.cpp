#include "msgbase/area_id.h"

#include <algorithm>

#include "util/wrmrdll.h"

namespace msgbase {

std::string BuildAreaId(const areas::AreaRecord& record) {
  const MessageBaseFormat* format = FormatByStyle(record.MsgbaseStyle);
  return format != nullptr ? format->buildAreaId(record) : std::string();
}

std::optional<AreaLocation> ParseAreaId(const std::string& areaId) {
  if (areaId.empty()) return std::nullopt;
  const MessageBaseFormat* format = FormatByLetter(areaId[0]);
  if (format == nullptr) return std::nullopt;
  AreaLocation where = format->parseLocation(areaId.substr(1));
  where.format = format;
  where.location = areaId.substr(1);
  return where;
}

bool BaseExists(const std::string& areaId) {
  const std::optional<AreaLocation> where = ParseAreaId(areaId);
  if (!where) return false;
  std::unique_ptr<MessageBase> base = where->format->create();
  if (!base) return false;
  base->SetBasePath(where->location);
  return base->BaseExists();
}

std::string AreaIdBoard(const std::string& boardName, std::size_t digits) {
  const std::string board = wrmrdll::UPPER(boardName);
  // An empty board counts as one character wide (Hudson "H00", Ezycom "E000").
  const std::size_t length = std::max<std::size_t>(wrmrdll::STRIPBOTH(board, ' ').size(), 1);
  return std::string(length < digits ? digits - length : 0, '0') + board;
}

std::string AreaIdDirectory(const std::string& path) {
  if (!path.empty() && path.back() == '/') return path;
  return wrmrdll::WITHBACKSLASH(path);
}

AreaLocation BoardAndDirectory(const std::string& location, std::size_t digits, std::uint16_t boardCount) {
  AreaLocation where;
  const std::int32_t board = wrmrdll::STR2LONG(location.substr(0, digits));
  where.board = board >= 1 && board <= boardCount ? static_cast<std::uint16_t>(board) : 0;
  where.directory = location.size() > digits ? location.substr(digits) : std::string();
  return where;
}

}  // namespace msgbase
