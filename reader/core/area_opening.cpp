#include "reader/core/area_opening.h"

#include <optional>
#include <string>
#include <vector>

#include "msgbase/area_id.h"
#include "msgbase/base_check.h"
#include "msgbase/open_area.h"
#include "platform/file_system.h"
#include "platform/program_exit.h"
#include "reader/core/message_view.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

// The program cannot open even the netmail area.
constexpr int kHaltExitCode = 1;

}  // namespace

void AreaOpening::Close() {
  // The reader writes every change through at once (store, delete, header
  // rewrite each answered on its own): a failing close has nothing left to lose.
  if (s_.base) (void)msgbase::CloseArea(s_.base);
}

// The reason the last open failed, as a line of its own under a box's text.
std::string AreaOpening::ProblemLine() const {
  if (openProblem_.empty()) return {};
  const bool listed = s_.currentArea >= 1 && s_.currentArea <= s_.areas.Count();
  return "\r\n\r\n" + (listed ? msgbase::BasePlace(s_.areas[s_.currentArea]) + ":\r\n" : std::string()) +
         openProblem_;
}

bool AreaOpening::OpenId() {
  s_.currentAreaId =
      s_.currentArea >= 1 && s_.currentArea <= s_.areas.Count() ? msgbase::BuildAreaId(s_.areas[s_.currentArea]) : "";
  openProblem_.clear();
  return Opened(msgbase::OpenArea(s_.currentAreaId, s_.base, &openProblem_));
}

// What the base's files are as it opens them, for live arrival to see them
// replaced later.
bool AreaOpening::Opened(bool opened) {
  s_.openedFiles.clear();
  // The scan closes each base at once: nothing to follow there.
  if (!opened || !s_.base || s_.scanRunning) return opened;
  for (const std::string& path : s_.base->MessageFiles()) {
    if (const std::optional<platform::FileSignature> signature = platform::SignatureOf(path)) {
      s_.openedFiles.push_back({path, *signature});
    }
  }
  return true;
}

bool AreaOpening::Reopen() {
  Close();
  openProblem_.clear();
  return !s_.currentAreaId.empty() && Opened(msgbase::OpenArea(s_.currentAreaId, s_.base, &openProblem_));
}

bool AreaOpening::PlaceOn(msgbase::MessageNumber number) {
  if (!s_.base) return false;
  msgbase::MessageBase& b = *s_.base;
  b.SeekFirst(number);
  if (b.SeekFound() && b.GetMessageNumber() == number) return true;
  if (b.SeekFound()) {
    b.SeekPrior();
  } else if (const msgbase::MessageNumber last = LastBelow(number); last > 0) {
    b.SeekFirst(last);
  }
  return b.SeekFound() && b.GetMessageNumber() < number;
}

msgbase::MessageNumber AreaOpening::LastBelow(msgbase::MessageNumber number) {
  msgbase::MessageBase& b = *s_.base;
  msgbase::MessageNumber last = 0;
  for (b.SeekFirst(1); b.SeekFound() && b.GetMessageNumber() < number; b.SeekNext()) last = b.GetMessageNumber();
  return last;
}

// A base whose files are there but do not open is offered a repair, the copies
// it makes named first; true when the repaired base opens.
bool AreaOpening::OfferRepair() {
  const std::string areaId = s_.currentAreaId;
  if (areaId.empty() || !msgbase::BaseExists(areaId)) return false;
  const std::string suffix = msgbase::BackupSuffixNow();
  const std::vector<std::string> files = msgbase::BaseFilesOf(areaId);
  if (files.empty()) return false;  // nothing to copy first: no repair without a backup
  std::string copies;
  for (const std::string& file : files) copies += "\r\n" + msgbase::BackupNameOf(file, suffix);
  const std::string area = s_.areas[s_.currentArea].AreaName;
  if (screen_.Box("The message base of " + area + " does not open:\r\n" + openProblem_ +
                      "\r\n\r\nRepair it now? Its files are copied first:" + copies,
                  "Repair message base", platform::MessageBoxButtons::YesNo,
                  platform::MessageBoxIcon::Question) != platform::MessageBoxAnswer::Yes) {
    return false;
  }
  msgbase::RepairReport report;
  std::vector<std::string> backups;
  std::string why;
  if (msgbase::RepairArea(areaId, suffix, report, backups, why) != 0) {
    screen_.Box("The message base of " + area + " could not be repaired:\r\n" + why, "Repair message base",
                platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
    return false;
  }
  std::string text = "The message base of " + area + " is repaired; " + std::to_string(report.kept) +
                     (report.kept == 1 ? " message" : " messages") + " kept.";
  for (const std::string& rebuilt : report.rebuilt) text += "\r\nRebuilt: " + rebuilt;
  for (const msgbase::BaseFinding& lost : report.lost) text += "\r\nNot kept: " + msgbase::FindingText(lost);
  for (const std::string& backup : backups) text += "\r\nBackup: " + backup;
  screen_.Box(text, "Repair message base", platform::MessageBoxButtons::Ok,
              report.lost.empty() ? platform::MessageBoxIcon::Information : platform::MessageBoxIcon::Exclamation);
  openProblem_.clear();
  return Opened(msgbase::OpenArea(areaId, s_.base, &openProblem_));
}

bool AreaOpening::Open() {
  Close();
  if (OpenId()) return true;
  if (s_.scanRunning) return false;
  if (OfferRepair()) return true;
  screen_.Box("unable to open msgbase type\r\nor msgbase not found\r\nSwitching to area number 1" +
                  ProblemLine(),
              "Error");
  s_.currentArea = 1;
  if (OpenId() || OfferRepair()) return true;
  screen_.Box("Unable to open Msgbase Files\r\nFor the second time\r\nProgramm will halt now" +
                  ProblemLine(),
              "Error", platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop);
  platform::ExitProgram(kHaltExitCode);
}

msgbase::MessageNumber AreaOpening::LastRead() {
  return s_.base->GetLastRead(0);
}

void AreaOpening::Show() {
  s_.boardEmpty = false;
  // A message the base cannot read whole is shown as far as it goes, and the
  // user is told why in the base's words.
  if (const std::optional<std::string> problem = LoadCurrentMessage(s_)) {
    // Drawn first, so that the box stands over what could be read of this
    // message rather than over the one shown before.
    screen_.Redraw();
    screen_.Box("Message " + wrmrdll::LONG2STR(s_.display.messageNumber) + " cannot be read whole:\r\n" + *problem,
                "Data error", platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
  }
}

void AreaOpening::ShowLastRead() {
  if (!s_.base) {
    ShowEmptyBoard(s_);
    return;
  }
  msgbase::MessageBase& b = *s_.base;
  b.SeekFirst(LastRead());
  if (!b.SeekFound()) b.SeekFirst(1);
  if (!b.SeekFound()) {
    ShowEmptyBoard(s_);
  } else {
    Show();
  }
}

void AreaOpening::ShowAgain(msgbase::MessageNumber number) {
  s_.base->SeekFirst(number);
  if (s_.base->SeekFound()) {
    Show();
  } else {
    ShowLastRead();
  }
}

}  // namespace reader
