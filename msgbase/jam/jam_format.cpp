// The JAM format as the programs see it: area ids "J<directory>\<base name>".
#include "msgbase/area_id.h"
#include "msgbase/jam/jam_base.h"

namespace msgbase::registered {
namespace {

std::string BuildId(const areas::AreaRecord& record) { return DirectoryAndNameId('J', record); }
AreaLocation Parse(const std::string& location) { return DirectoryAndName(location); }
std::optional<std::string> Problem(const areas::AreaRecord& record) { return BaseNameMissing(record); }
std::string DataFile(const areas::AreaRecord& record) { return NamedBaseFile(record, ".JHR"); }

}  // namespace

// A const object at namespace scope has internal linkage by default; this extern declaration is
// what lets other source files link to it.
extern const MessageBaseFormat jam;
// The initialisers are matched by position, so their order has to follow the members of
// MessageBaseFormat; the last six are functions.
const MessageBaseFormat jam{
    'J', areas::kStyleJam, "JAM", "J<dir>/<base>",
    "[ JAM ]  ", "[Jam]", "[JAM]", "Jam", "Real Base Name", "Real Base Name", 0,
    BuildId, Parse, Problem, DataFile, CreateJamBase, jam_detail::JamStatusTexts,
};

}  // namespace msgbase::registered
