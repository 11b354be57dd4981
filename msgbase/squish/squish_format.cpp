// The Squish format as the programs see it: area ids "S<directory>\<base name>".
#include "msgbase/area_id.h"
#include "msgbase/squish/squish_base.h"

namespace msgbase::registered {
namespace {

std::string BuildId(const areas::AreaRecord& record) { return DirectoryAndNameId('S', record); }
AreaLocation Parse(const std::string& location) { return DirectoryAndName(location); }
std::optional<std::string> Problem(const areas::AreaRecord& record) { return BaseNameMissing(record); }
std::string DataFile(const areas::AreaRecord& record) { return NamedBaseFile(record, ".SQD"); }

}  // namespace

// A const at namespace scope has internal linkage by default; this extern declaration comes first
// so that the definition below can be referred to from other translation units.
extern const MessageBaseFormat squish;
// The values are positional, so their order must follow the members of MessageBaseFormat. The
// functions are stored here, not called.
const MessageBaseFormat squish{
    'S', areas::kStyleSquish, "Squish", "S<dir>/<base>",
    "[ SQUISH ]  ", "[Squish]", "[SQUISH]", "Squish", "Real Base Name", "Real Base Name", 0,
    BuildId, Parse, Problem, DataFile, CreateSquishBase, squish::SquishStatusTexts,
};

}  // namespace msgbase::registered
