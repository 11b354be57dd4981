// The Squish format as the programs see it: area ids "S<directory>\<base name>".
#include "msgbase/area_id.h"
#include "msgbase/squish/squish_base.h"
#include "util/wrmrdll.h"

namespace msgbase::registered {
namespace {

std::string BuildId(const areas::AreaRecord& record) {
  return "S" + wrmrdll::UPPER(AreaIdDirectory(record.Path)) + wrmrdll::UPPER(record.BoardName);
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
  return AreaIdDirectory(record.Path) + wrmrdll::STRIPBOTH(record.BoardName, ' ') + ".SQD";
}

}  // namespace

extern const MessageBaseFormat squish;
const MessageBaseFormat squish{
    'S', areas::kStyleSquish, "Squish", "S<dir>/<base>",
    "[ SQUISH ]  ", "[Squish]", "[SQUISH]", "Real Base Name", "Real Base Name", 0,
    BuildId, Parse, Problem, DataFile, CreateSquishBase, squish::SquishStatusTexts,
};

}  // namespace msgbase::registered
