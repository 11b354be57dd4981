/*
 * Runs the check and the repair of a message base and turns their reports into text and an exit
 * code. Findings and totals go to `out`, and a run that could not be done is explained on `err`.
 * Both functions keep apart a run that failed and one that finished but found damage or lost
 * messages.
 */
#include "tools/wrmrmsg/checking.h"

#include <ostream>
#include <vector>

#include "msgbase/base_check.h"
#include "tools/wrmrmsg/command_line.h"

namespace wrmrmsg {

int CheckBase(const std::string& areaId, std::ostream& out, std::ostream& err) {
  msgbase::CheckReport report;
  std::string why;
  if (msgbase::CheckArea(areaId, report, why) != 0) {
    err << "wrmrmsg: cannot check the message base " << areaId << ": " << why << "\n";
    return kExitCannotOpen;
  }
  for (const msgbase::BaseFinding& finding : report.damage) out << "damaged: " << msgbase::FindingText(finding) << "\n";
  out << report.messages << (report.messages == 1 ? " message reads" : " messages read") << " whole; "
      << (report.damage.empty() ? std::string("nothing is damaged")
                                : std::to_string(report.damage.size()) + " damaged (wrmrmsg repair " + areaId +
                                      " rebuilds what can be rebuilt, after a backup)")
      << "\n";
  // Damage found is a result of its own, so scripts can tell it from a base that could not be
  // checked.
  return report.damage.empty() ? kExitOk : kExitDamaged;
}

// The backup suffix is taken once per call, at its start.
int RepairBase(const std::string& areaId, std::ostream& out, std::ostream& err) {
  msgbase::RepairReport report;
  std::vector<std::string> backups;
  std::string why;
  const msgbase::Status status = msgbase::RepairArea(areaId, msgbase::BackupSuffixNow(), report, backups, why);
  // The copies are named even when the repair failed: they are the user's to keep or remove.
  for (const std::string& backup : backups) out << "backup: " << backup << "\n";
  if (status != 0) {
    err << "wrmrmsg: repairing the message base " << areaId << " failed: " << why << "\n";
    return kExitFailed;
  }
  for (const std::string& rebuilt : report.rebuilt) out << "rebuilt: " << rebuilt << "\n";
  for (const msgbase::BaseFinding& finding : report.lost) out << "not kept: " << msgbase::FindingText(finding) << "\n";
  out << report.kept << (report.kept == 1 ? " message" : " messages") << " kept";
  if (!report.lost.empty()) out << "; " << report.lost.size() << " could not be kept (see the backup)";
  out << "\n";
  // A finished repair still answers kExitDamaged when something was lost, even though the base has
  // been rebuilt.
  return report.lost.empty() ? kExitOk : kExitDamaged;
}

}  // namespace wrmrmsg
