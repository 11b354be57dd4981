#include "msgbase/area_id.h"

#include <algorithm>

#include "util/wrmrdll.h"

namespace msgbase {
namespace {

// The board number (BoardName of Hudson and Ezycom areas), upper-cased, with
// zeros in front until the number without spaces has `digits` characters; an
// empty board counts as one character wide (Hudson "H00", Ezycom "E000").
std::string Board(const std::string& boardName, std::size_t digits) {
  const std::string board = wrmrdll::UPPER(boardName);
  const std::size_t length = std::max<std::size_t>(wrmrdll::STRIPBOTH(board, ' ').size(), 1);
  return std::string(length < digits ? digits - length : 0, '0') + board;
}

// The directory with a separator at its end: a backslash, unless it already ends
// in one or in the "/" of a path typed on this system.
std::string WithSeparator(const std::string& path) {
  if (!path.empty() && path.back() == '/') return path;
  return wrmrdll::WITHBACKSLASH(path);
}

}  // namespace

std::string BuildAreaId(const areas::AreaRecord& record) {
  using wrmrdll::STRIPTRAIL;
  using wrmrdll::UPPER;
  switch (record.MsgbaseStyle) {
    case areas::kStyleFido: return "F" + UPPER(STRIPTRAIL(record.Path, '\\'));
    case areas::kStyleHudson: return "H" + Board(record.BoardName, 3) + UPPER(STRIPTRAIL(record.Path, '\\'));
    case areas::kStyleSquish: return "S" + UPPER(WithSeparator(record.Path)) + UPPER(record.BoardName);
    case areas::kStyleEzycom: return "E" + Board(record.BoardName, 4) + record.Path;
    case areas::kStyleJam: return "J" + UPPER(WithSeparator(record.Path)) + UPPER(record.BoardName);
    default: return {};
  }
}

}  // namespace msgbase
