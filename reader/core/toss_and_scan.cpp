/*
 * Runs the configured tosser between closing and reopening the current area's base. Run first gets
 * a job from JobFromSettings, which either completes it or shows a box and gives none, so nothing
 * is closed for a command that cannot run. The tosser window then calls back with the ending, and
 * that callback reopens the base, counts arrivals and returns the lines to show. OpenAgain
 * restores the reader's place from the message number and area noted before the close.
 */
#include "reader/core/toss_and_scan.h"

#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/user_dirs.h"
#include "reader/core/area_counts.h"
#include "shared/command_line.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

constexpr const char* kWhereToSetIt = "Set it in wrmrcfg: Tosser, Tosser Parameters.";

// The program's own name, without its directory.
std::string ProgramName(const std::string& program) {
  // "/usr/bin/crashmail" gives "crashmail"; a name without a slash is kept whole.
  const std::size_t slash = program.find_last_of('/');
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

}  // namespace

std::string TosserEndText(const TosserJob& job, const TosserEnd& end) {
  const std::string name = ProgramName(job.program);
  if (!end.started) return name + " could not be started: " + end.error;
  if (end.stopped) return name + " was stopped.";
  return name + " ended with exit status " + std::to_string(end.exitCode) + ".";
}

std::optional<TosserJob> TossAndScan::JobFromSettings() {
  const std::string line = wrmrdll::STRIPBOTH(settings::Read(settings::reader::Tosparam), ' ');
  std::string why;
  const std::optional<std::vector<std::string>> words =
      commandline::SplitWords(line, platform::HomeDirectory(), &why);
  // An empty list means no command is set; no list at all means the line could not be split, and
  // `why` then holds the reason.
  if (words && words->empty()) {
    screen_.Box(std::string("No tosser command is set.\r\n") + kWhereToSetIt +
                    "\r\nFor example: crashmail SETTINGS crashmail.prefs TOSS SCAN",
                kTossCaption, MessageBoxButtons::Ok, MessageBoxIcon::Information);
    return std::nullopt;
  }
  if (!words) {
    screen_.Box("The tosser command cannot be run as it stands: " + why + ".\r\n\r\n" + screen_.DecodeDefault(line) +
                    "\r\n\r\nWrenmoor starts the tosser without a shell. For what a shell does, write the "
                    "command as one: sh -c '...'.",
                kTossCaption, MessageBoxButtons::Ok, MessageBoxIcon::Exclamation);
    return std::nullopt;
  }
  const std::string given = wrmrdll::STRIPBOTH(settings::Read(settings::reader::TossDirectory), ' ');
  const std::string directory = given.empty() ? platform::HomeDirectory() : platform::ResolveDosPath(given);
  if (!platform::DirectoryExists(directory)) {
    screen_.Box("The tosser's directory " + screen_.DecodeDefault(given) + " does not exist.\r\n" + kWhereToSetIt,
                kTossCaption, MessageBoxButtons::Ok, MessageBoxIcon::Exclamation);
    return std::nullopt;
  }
  TosserJob job;
  job.commandLine = screen_.DecodeDefault(line);
  job.program = words->front();
  // The empty list was turned away above, so front() and begin() + 1 are valid here. The example
  // command in the box gives the program "crashmail" and four arguments.
  job.arguments.assign(words->begin() + 1, words->end());
  job.directory = directory;
  return job;
}

void TossAndScan::Run() {
  if (window_ == nullptr) return;
  const std::optional<TosserJob> job = JobFromSettings();
  if (!job) return;
  // Noted before the close, since reopening may change both values; 0 stands for an empty area.
  const msgbase::MessageNumber shown = s_.boardEmpty ? 0 : s_.display.messageNumber;
  const std::size_t area = s_.currentArea;
  live_.CountTheRest();  // what the toss brings is counted from what each area holds now
  opening_.Close();
  bool reopened = false;
  // The callback borrows locals of this function by reference, so it must not be called after Run
  // of the window returns.
  window_->Run(*job, [&](const TosserEnd& end) {
    std::vector<std::string> lines = {TosserEndText(*job, end)};
    OpenAgain(shown, area);
    reopened = true;
    const Arrivals arrivals = live_.RefreshAll();
    lines.push_back(arrivals.messages == 0 ? std::string("No new mail.") : ArrivalText(arrivals) + ".");
    return lines;
  });
  // If the window returned without calling back, the base would otherwise stay closed.
  if (!reopened) OpenAgain(shown, area);
  view_.CountsChanged();
}

// The area is compared because Open may fall back to another one: message 57 of area 3 is not
// message 57 of area 1.
void TossAndScan::OpenAgain(msgbase::MessageNumber shown, std::size_t area) {
  (void)opening_.Open();  // tells the user itself and falls back to area 1
  s_.countsStale = true;
  // The message read before stays on the screen; an area that was empty, or
  // one that lost everything, shows what it holds now.
  if (s_.currentArea == area && shown > 0 && opening_.PlaceOn(shown)) return;
  opening_.ShowLastRead();
  view_.ResetBodyScroll();
  screen_.Redraw();
}

}  // namespace reader
