// The Hudson format as the programs see it: area ids "H<board, 3 digits><directory>";
// one base holds boards 1 to 200.
#include "msgbase/area_id.h"
#include "msgbase/hudson/hudson_base.h"
#include "util/wrmrdll.h"

namespace msgbase::registered {
namespace {

// Supplies the Hudson entry of the program's table of message base formats: texts for display and
// the functions that build, split and check an area id. BuildId and Parse share the digit count,
// so an id written by one can be cut up by the other.
constexpr std::uint16_t kBoards = 200;
constexpr std::size_t kBoardDigits = 3;

std::string BuildId(const areas::AreaRecord& record) {
  return "H" + AreaIdBoard(record.BoardName, kBoardDigits) + wrmrdll::UPPER(wrmrdll::STRIPTRAIL(record.Path, '\\'));
}

AreaLocation Parse(const std::string& location) { return BoardAndDirectory(location, kBoardDigits, kBoards); }

std::optional<std::string> Problem(const areas::AreaRecord& record) {
  // Compared in 32 bits, so 65537 is refused instead of wrapping to board 1.
  const std::int32_t board = wrmrdll::STR2LONG(record.BoardName);
  if (board < 1 || board > kBoards) return std::string("The Hudson base number must be 1 to 200.");
  return std::nullopt;
}

std::string InfoFile(const areas::AreaRecord& record) { return AreaIdDirectory(record.Path) + "MSGINFO.BBS"; }

}  // namespace

// A namespace-scope const is local to its file by default; this declaration gives it external
// linkage.
extern const MessageBaseFormat hudson;
const MessageBaseFormat hudson{
    'H', areas::kStyleHudson, "Hudson", "H<board:3><dir>",
    "[ HUDSON ]  ", "[Hudson]", "[HUDSON]", "Hudson", "Hudson Base Number", "Hudson Base Number", kBoards,
    BuildId, Parse, Problem, InfoFile, CreateHudsonBase, hudson::HudsonStatusTexts,
};

}  // namespace msgbase::registered
