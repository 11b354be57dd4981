#include "reader/core/first_run.h"

#include <cstdio>
#include <sstream>

#include "convert/core/area_file_writing.h"
#include "convert/tosser/tosser_conversion.h"
#include "convert/tossercfg/area_records.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/install_dirs.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/user_dirs.h"
#include "reader/core/program.h"
#include "shared/area_file.h"
#include "shared/area_record.h"
#include "shared/settings.h"
#include "tools/demo/demo_setup.h"

namespace reader {
namespace {

// The import's report in a box: the first lines, and how many more.
constexpr std::size_t kReportLinesShown = 20;

std::string Counted(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? " area" : " areas");
}

std::string SettingsFile() { return platform::WindowsDirectory() + settings::kFileName; }

// What the conversion says while it runs: nothing to show here, it takes a
// moment at most.
class QuietProgress final : public convert::ProgressReport {
 public:
  void ShowProgress(const std::string&, const std::string&, const std::string&) override {}
};

// The area list that start-up will read: there, and with at least one record.
std::string AreaListProblem() {
  const std::string path = platform::ResolveDosPath(areas::AreaFilePath(areas::AreaFileUser::Reader));
  const std::optional<std::uint64_t> size = platform::FileSizeByName(path);
  if (!size) return "There is no area list (" + path + ") yet.";
  if (*size < areas::kAreaRecordSize) return "The area list " + path + " holds no area yet.";
  return {};
}

}  // namespace

std::string TosserOffer::Contents() const {
  std::string text = Counted(echo, "echo") + ", " + Counted(netmail, "netmail") + ", " + Counted(local, "local");
  std::string who = address;
  if (!sysop.empty()) who += (who.empty() ? "" : ", ") + sysop;
  return who.empty() ? text : text + "; " + who;
}

bool FirstRun::Needed() { return !platform::FileExists(SettingsFile()); }

std::vector<TosserOffer> FirstRun::Offers() const {
  std::vector<TosserOffer> offers;
  for (const tossercfg::TosserCandidate& candidate : tossercfg::FindTosserConfigs(environment_)) {
    const tossercfg::TosserConfig config = tossercfg::ReadTosserConfig(candidate);
    if (!config.opened) continue;  // unreadable: nothing to offer
    TosserOffer offer;
    offer.candidate = candidate;
    offer.tosser = tossercfg::TosserName(candidate.kind);
    offer.address = config.mainAddress;
    offer.sysop = config.sysop;
    // Counted as the import would write them: areas left out are not offered.
    for (const areas::AreaRecord& r : tossercfg::ToAreaRecords(config, config.defaultOrigin).records) {
      if (r.MailType == areas::kNetmail) {
        ++offer.netmail;
      } else if (r.MailType == areas::kEchoMail) {
        ++offer.echo;
      } else {
        ++offer.local;
      }
    }
    offers.push_back(offer);
  }
  return offers;
}

void FirstRun::Run() {
  const std::vector<TosserOffer> offers = Offers();
  std::string problem;
  for (;;) {
    const FirstRunChoice choice = dialogs_.Ask(offers, problem);
    switch (choice.answer) {
      case FirstRunAnswer::Quit: platform::ExitProgram(0);
      case FirstRunAnswer::ImportTosser:
        problem = choice.tosser < offers.size() ? Import(offers[choice.tosser]) : "No such tosser.";
        break;
      case FirstRunAnswer::OpenConfiguration: problem = Configure(); break;
      case FirstRunAnswer::OpenDemo: problem = Demo(); break;
    }
    if (problem.empty()) return;
  }
}

std::string FirstRun::Import(const TosserOffer& offer) {
  const std::string ini = SettingsFile();
  // A setup begun in wrmrcfg keeps its name and system directory; a new one
  // keeps the area list in the data directory and takes the tosser's sysop.
  const bool newSettings = !platform::FileExists(ini);
  if (newSettings) {
    const std::string systemDir = platform::DataDirectory();
    if (!platform::MakeDirectories(platform::WindowsDirectory()) || !platform::MakeDirectories(systemDir) ||
        !settings::Write(settings::reader::WRMRpath.key, systemDir) ||
        (!offer.sysop.empty() && !settings::Write(settings::reader::Name.key, offer.sysop))) {
      (void)std::remove(ini.c_str());
      return "Cannot write the settings " + ini + ".";
    }
  }
  convert::TosserConversion conversion = offer.candidate.kind == tossercfg::TosserKind::Crashmail
                                             ? convert::TosserConversion::Crashmail()
                                             : convert::TosserConversion::Fidoconfig();
  QuietProgress progress;
  if (const std::optional<convert::Failure> failure =
          convert::WriteAreaFile(conversion, offer.candidate.path, progress)) {
    if (newSettings) (void)std::remove(ini.c_str());  // the next start offers the choice again
    return failure->text;
  }
  if (std::string problem = AreaListProblem(); !problem.empty()) return problem;

  const std::vector<std::string> report = conversion.Report();
  if (!report.empty()) {
    std::string text;
    for (std::size_t i = 0; i < report.size() && i < kReportLinesShown; ++i) text += report[i] + "\r\n";
    if (report.size() > kReportLinesShown) {
      text += "… and " + std::to_string(report.size() - kReportLinesShown) + " more lines";
    }
    (void)platform::ShowMessageBox(nullptr, text, WindowTitle(), platform::MessageBoxButtons::Ok,
                                   platform::MessageBoxIcon::Information);
  }
  return {};
}

std::string FirstRun::Configure() {
  const std::string& program = configurationProgram_;
  if (program.empty()) {
    return "The configuration program wrmrcfg is not there beside the reader (" + platform::ProgramDirectory() + ").";
  }
  if (!dialogs_.RunProgram(program)) return "The configuration program " + program + " could not be started.";
  if (!platform::FileExists(SettingsFile())) {
    return "The configuration program ended without saving a setup (" + SettingsFile() + ").";
  }
  if (std::string problem = AreaListProblem(); !problem.empty()) {
    return problem + " Add your areas in wrmrcfg's AreaConfig, or import them from your tosser.";
  }
  return {};
}

std::string FirstRun::Demo() {
  const std::string scratch = platform::MakeScratchDirectory("wrenmoor-demo-");
  if (scratch.empty()) return "Cannot make a scratch directory in " + platform::RuntimeDirectory() + ".";
  // The demo's settings live in the scratch directory too: this session reads
  // them, the user's own stay as they were, and the next start asks again.
  std::string ownConfigHome = platform::WindowsDirectory();
  ownConfigHome.resize(ownConfigHome.size() - std::string_view("wrenmoor/").size());
  if (!platform::UseConfigHome(scratch + "config")) return "Cannot use the demo's settings in " + scratch + ".";
  std::ostringstream out;
  std::ostringstream err;
  if (demo::MakeDemoSetup(scratch + "demo", out, err) != 0) {
    (void)platform::UseConfigHome(ownConfigHome);  // what is chosen next is the user's own setup
    return err.str();
  }
  return {};
}

}  // namespace reader
