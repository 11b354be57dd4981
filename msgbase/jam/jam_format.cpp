// The JAM format as the programs see it: area ids "J<directory>\<base name>".
#include "msgbase/area_id.h"
#include "msgbase/jam/jam_base.h"
#include "util/wrmrdll.h"

namespace msgbase::registered {
namespace {

std::string BuildId(const areas::AreaRecord& record) {
  return "J" + wrmrdll::UPPER(AreaIdDirectory(record.Path)) + wrmrdll::UPPER(record.BoardName);
}

AreaLocation Parse(const std::string& location) {
  AreaLocation where;
  const std::size_t slash = location.find_last_of("\\/");
  where.directory = slash == std::string::npos ? std::string() : location.substr(0, slash + 1);
  return where;
}

std::optional<std::string> Problem(const areas::AreaRecord& record) {
  if (wrmrdll::STRIPBOTH(record.BoardName, ' ').empty()) {
    return std::string("No base name is given in the field for the real base name.");
  }
  return std::nullopt;
}

std::string DataFile(const areas::AreaRecord& record) {
  return AreaIdDirectory(record.Path) + wrmrdll::STRIPBOTH(record.BoardName, ' ') + ".JHR";
}

}  // namespace

extern const MessageBaseFormat jam;
const MessageBaseFormat jam{
    'J', areas::kStyleJam, "JAM", "J<dir>/<base>",
    "[ JAM ]  ", "[Jam]", "[JAM]", "Real Base Name", "Real Base Name", 0,
    BuildId, Parse, Problem, DataFile, CreateJamBase, jam_detail::JamStatusTexts,
};

}  // namespace msgbase::registered
