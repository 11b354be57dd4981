// The *.MSG format as the programs see it: area ids "F<directory>", no boards.
#include "msgbase/area_id.h"
#include "msgbase/fido/fido_base.h"
#include "util/wrmrdll.h"

namespace msgbase::registered {
namespace {

std::string BuildId(const areas::AreaRecord& record) {
  return "F" + wrmrdll::UPPER(wrmrdll::STRIPTRAIL(record.Path, '\\'));
}

// The whole location is the directory, as there is no board part to split off.
AreaLocation Parse(const std::string& location) {
  AreaLocation where;
  where.directory = location;
  return where;
}

std::optional<std::string> NoProblem(const areas::AreaRecord&) { return std::nullopt; }

std::string Directory(const areas::AreaRecord& record) { return AreaIdDirectory(record.Path); }

}  // namespace

// A namespace-scope const has internal linkage by default; this prior extern declaration lets
// other files link to it.
extern const MessageBaseFormat fido;
// The initializers are positional, so their order must follow the members of MessageBaseFormat.
const MessageBaseFormat fido{
    'F', areas::kStyleFido, "*.MSG", "F<dir>",
    "[ *.MSG ]  ", "[Fido *.msg]", "[FIDO]", "Fido", "Not needed by *.MSG files", "Not needed by *.MSG file", 0,
    BuildId, Parse, NoProblem, Directory, CreateFidoBase, fido_detail::FidoStatusTexts,
};

}  // namespace msgbase::registered
