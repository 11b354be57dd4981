// The Ezycom format as the programs see it: area ids "E<area, 4 digits><directory>";
// one base holds areas 1 to 1536.
#include "msgbase/area_id.h"
#include "msgbase/ezycom/ezycom_base.h"
#include "util/wrmrdll.h"

namespace msgbase::registered {
namespace {

constexpr std::uint16_t kAreas = 1536;
constexpr std::size_t kBoardDigits = 4;

std::string BuildId(const areas::AreaRecord& record) {
  return "E" + AreaIdBoard(record.BoardName, kBoardDigits) + record.Path;
}

AreaLocation Parse(const std::string& location) { return BoardAndDirectory(location, kBoardDigits, kAreas); }

std::optional<std::string> Problem(const areas::AreaRecord& record) {
  const std::int32_t area = wrmrdll::STR2LONG(record.BoardName);
  if (area < 1 || area > kAreas) return std::string("The Ezycom base number must be 1 to 1536.");
  return std::nullopt;
}

// AREAg\MSGHnnn.BBS, the classic name of the area's header file (g: the hundred
// the area lies in); the later MHnnnnn.BBS counts as well.
std::string HeaderFile(const areas::AreaRecord& record) {
  const std::int32_t area = wrmrdll::STR2LONG(record.BoardName);
  return AreaIdDirectory(record.Path) + "AREA" + wrmrdll::INTTOSTR((area - 1) / 100 + 1) + "\\MSGH" +
         wrmrdll::PADLEFT(wrmrdll::INTTOSTR(area), '0', 3) + ".BBS";
}

}  // namespace

extern const MessageBaseFormat ezycom;
const MessageBaseFormat ezycom{
    'E', areas::kStyleEzycom, "Ezycom", "E<board:4><dir>/",
    "[ EZYCOM ]  ", "[Ezycom]", "[EZYCOM]", "Ezycom", "base number ", "base number ", kAreas,
    BuildId, Parse, Problem, HeaderFile, CreateEzycomBase, ezycom_detail::EzycomStatusTexts,
};

}  // namespace msgbase::registered
