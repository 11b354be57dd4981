#include "config/core/base_check.h"

#include "msgbase/area_id.h"
#include "msgbase/format_registry.h"
#include "platform/dos_path.h"
#include "util/wrmrdll.h"

namespace config {

std::optional<std::string> MissingBaseProblem(const areas::AreaRecord& record) {
  if (areas::IsErased(record)) return std::nullopt;
  const msgbase::MessageBaseFormat* format = msgbase::FormatByStyle(record.MsgbaseStyle);
  if (format == nullptr) return std::nullopt;  // no style chosen (or one this build does not know)
  if (wrmrdll::STRIPBOTH(record.Path, ' ').empty()) return std::string("No path is given for this area's message base.");
  if (std::optional<std::string> problem = format->recordProblem(record)) return problem;
  if (msgbase::BaseExists(msgbase::BuildAreaId(record))) return std::nullopt;
  // Shown as this system names them: a DOS path such as "C:\FD\JAM\" and a
  // path typed without its last separator both come out with '/' throughout.
  const std::string name = format->baseFileName(record);
  if (!name.empty() && (name.back() == '\\' || name.back() == '/')) {
    return "The directory " + platform::ResolveDosPath(wrmrdll::WITHBACKSLASH(record.Path)) + " of this " +
           format->name + " area does not exist.";
  }
  return "The file " + platform::ResolveDosPath(name) + " of this area's message base does not exist.";
}

}  // namespace config
