/*
 * Brings the reader from an empty state to a shown message, and empties that state again at the
 * end. ReadAreasAndSettings fills the shared ReaderState, so Start calls it before the sound, the
 * scan and the opening of area 1. The instance and toolkit checks stand between that reading and
 * the window set-up, and either may end the program there. Shutdown does its work once, however
 * often it is called.
 */
#include "reader/core/startup.h"

#include "platform/install_dirs.h"
#include "platform/program_exit.h"
#include "platform/wait.h"
#include "shared/area_file.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using wrmrdll::STRIPBOTH;
using wrmrdll::UPPER;

constexpr const char* kPleaseWait = "Please wait a moment";
// Long enough for a wait window to be painted before the work starts.
constexpr unsigned kWaitWindowPaint = 50;
constexpr std::uint16_t kNoTimerText = 155;

}  // namespace

// The name is joined on without a separator, so the share directory must end in one. An empty
// share directory stays empty instead of turning into the relative path "sounds".
std::string InstalledSoundDirectory() {
  const std::string share = platform::ShareDirectory();
  return share.empty() ? std::string() : share + "sounds";
}

std::string WindowTitle() { return std::string(kProgramName) + " " + kVersionText; }

bool ToolkitVersionSufficient(ToolkitVersion runtime, ToolkitVersion built) {
  return runtime.major == built.major && runtime.minor >= built.minor;
}

void Startup::ReadAreasAndSettings() {
  {
    areas::AreaFile file(areas::AreaFileUser::Reader);
    s_.areas = areas::LoadAreaTable(file);
  }
  // NewMail values that came with the loaded table are dropped, so a start counts from zero.
  for (areas::AreaEntry& a : s_.areas.Entries()) a.NewMail = 0;
  // One entry more than there are areas: 3 areas give indexes 0 to 3, so an area number counted
  // from 1 is an index as it stands.
  s_.counts.assign(s_.areas.Count() + 1, AreaCounts{});
  s_.userName = settings::Read(settings::reader::Name);
  s_.soundDir = settings::Read(settings::reader::SoundPath);
  // No SoundPath of one's own: the sounds installed with the reader.
  if (STRIPBOTH(s_.soundDir, ' ').empty()) s_.soundDir = InstalledSoundDirectory();
  s_.scanAtStart = UPPER(settings::Read(settings::reader::Newmail)) == "YES";
  s_.defaultCharset = charset::DefaultCharset(settings::Read(settings::reader::Charset));
  s_.tzutc = settings::ReadSwitch(settings::reader::TzUtc);
  s_.quoteInitials = settings::ReadSwitch(settings::reader::QuoteInitials);
  s_.dateStyle = ParseDateStyle(settings::Read(settings::reader::DateFormat));
  s_.arrivalNotice = settings::ReadSwitch(settings::reader::ArrivalNotice);
  s_.arrivalSound = settings::ReadSwitch(settings::reader::ArrivalSound);
  s_.newMailFirst = settings::ReadSwitch(settings::reader::NewMailFirst);
}

// OfferFirstRun has to come before this call: without dialogs the first-run step is passed over.
void Startup::Start(ToolkitVersion runtime, ToolkitVersion built) {
  // A first start: a setup is made (or the program ends) before anything is read.
  if (firstRun_ != nullptr && FirstRun::Needed()) {
    FirstRun(*firstRun_, tossercfg::DiscoveryEnvironment::FromProcess(), platform::SiblingProgram("wrmrcfg")).Run();
  }
  wait_.MakeStrWindow("Reading areafs.fw", kPleaseWait);
  platform::WaitMilliseconds(kWaitWindowPaint);
  ReadAreasAndSettings();
  wait_.TmpGedaan();
  wait_.MakeStrWindow("Now let's Start the Program", kPleaseWait);
  platform::WaitMilliseconds(kWaitWindowPaint);
  const bool soundOn = UPPER(settings::Read(settings::reader::Sound)) == "ON";
  if (soundOn) sound_.Play(SoundFile(s_.soundDir, "Startup.wav"));

  // Another copy keeps running untouched; this one says so and ends.
  if (!instance_.Acquire(kInstanceName)) {
    rooms_.screen.Box("Wrenmoor is already Running", WindowTitle(), MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    platform::ExitProgram(0);
  }
  if (!ToolkitVersionSufficient(runtime, built)) {
    rooms_.screen.Box("This program requires Windows 3.1 or Higher", "Sorry Wrong Windows Version",
                      MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    platform::ExitProgram(kWrongVersionExitCode);
  }

  // Window set-up.
  rooms_.fonts.LoadFonts();
  rooms_.fonts.SetSwitches(soundOn, UPPER(settings::Read(settings::reader::Alr)) == "ON");
  if (s_.scanAtStart) rooms_.scan.Run();
  s_.countsStale = true;
  // Open and AddRecentArea take no area number, so the current area is set before either is
  // called.
  s_.currentArea = 1;
  s_.recentAreas.clear();
  rooms_.pick.AddRecentArea();
  (void)rooms_.opening.Open();  // Open tells the user itself and halts when even area 1 fails
  rooms_.opening.ShowLastRead();
  view_.ResetBodyScroll();
  wait_.TmpGedaan();
  rooms_.screen.Redraw();
}

void Startup::ClockFailed() { (void)wrmrdll::SHOWERROR(view_.Owner(), kNoTimerText, true); }

void Startup::Shutdown() {
  if (shutDown_) return;
  // Set before the work, so that a call arriving while the wait window is up returns at once.
  shutDown_ = true;
  wait_.MakeStrWindow("Stopping Program", kPleaseWait);
  platform::WaitMilliseconds(kWaitWindowPaint);
  s_.areas.Entries().clear();
  rooms_.opening.Close();
  s_.rawBody.clear();
  s_.body.clear();
  s_.hiddenLines.clear();
  s_.recentAreas.clear();
  wait_.TmpGedaan();
}

}  // namespace reader
