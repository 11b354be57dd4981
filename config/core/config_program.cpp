/*
 * Runs the program from its start to each menu choice. Start takes the instance lock, shows the
 * Main Setup dialog over the splash and then sets the two menu marks from the settings file. After
 * that Command turns a menu number into a form, an editor or a switch. Forms and editors live only
 * as long as their dialog, while the two switches are kept here and written at each change.
 */
#include "config/core/config_program.h"

#include "config/core/area_editor.h"
#include "config/core/drive_map.h"
#include "config/core/setup_form.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace config {

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// screenshot tour finds its pop-up by the exact text "Oth&er".
const std::vector<MenuItem>& MenuItems() {
  static const std::vector<MenuItem> items = {
      {command::kOriginLines, "&Origin Lines", "", false},
      {command::kReplyText, "&Reply Text", "&Text", false},
      {command::kForwardText, "&Forward Text", "&Text", false},
      {command::kAreaConfig, "&AreaConfig", "", false},
      {command::kTosser, "&Tosser Parameters", "To&sser ", false},
      {command::kNewmailScan, "&Newmail Scan", "Oth&er", true},
      {command::kSound, "&Sound", "Oth&er", true},
      {command::kMainSetup, "&Main Setup...", "Oth&er", false},
      {command::kDriveMapping, "&Drive Mapping...", "Oth&er", false},
      {command::kHelp, "&Help", "", false},
  };
  return items;
}

bool ConfigProgram::Start() {
  // Comes before anything else, so a second copy shows no splash or form and leaves the settings
  // alone.
  if (!instance_.Acquire(kProgramName)) {
    platform::ShowMessageBox(nullptr, kAlreadyRunningText, kAlreadyRunningCaption, platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Exclamation);
    return false;
  }
  view_.ShowSplash();
  RunForm(FormId::MainSetup);
  // The switches are compared exactly after stripping spaces: "on" or "YES"
  // leave the mark off here, though the reader takes them.
  sound_ = wrmrdll::STRIPBOTH(settings::Read(settings::config::Sound), ' ') == "On";
  newmail_ = wrmrdll::STRIPBOTH(settings::Read(settings::config::Newmail), ' ') == "Yes";
  view_.SetMenuCheck(command::kSound, sound_);
  view_.SetMenuCheck(command::kNewmailScan, newmail_);
  view_.HideSplash();
  return true;
}

void ConfigProgram::Command(int id) {
  struct Handler {
    int command;
    void (*run)(ConfigProgram&);
  };
  // The lambdas stand inside a member function and may therefore call the private handlers. A menu
  // item needs a row here as well as in MenuItems, or choosing it does nothing.
  static constexpr Handler kHandlers[] = {
      {command::kOriginLines, [](ConfigProgram& p) { p.RunForm(FormId::OriginLines); }},
      {command::kReplyText, [](ConfigProgram& p) { p.RunForm(FormId::ReplyText); }},
      {command::kForwardText, [](ConfigProgram& p) { p.RunForm(FormId::ForwardText); }},
      {command::kAreaConfig, [](ConfigProgram& p) { p.AreaConfig(); }},
      {command::kTosser, [](ConfigProgram& p) { p.RunForm(FormId::Tosser); }},
      {command::kNewmailScan, [](ConfigProgram& p) { p.ToggleNewmail(); }},
      {command::kSound, [](ConfigProgram& p) { p.ToggleSound(); }},
      {command::kHelp, [](ConfigProgram& p) { p.dialogs_.OpenHelpIndex(); }},
      {command::kMainSetup, [](ConfigProgram& p) { p.RunForm(FormId::MainSetup); }},
      {command::kDriveMapping, [](ConfigProgram& p) { p.DriveMapping(); }},
  };
  for (const Handler& handler : kHandlers) {
    if (handler.command == id) {
      handler.run(*this);
      return;
    }
  }
}

void ConfigProgram::RunForm(FormId id) {
  // Each dialog reads WRMR.ini afresh: another program may have changed it.
  SetupForm form(id);
  dialogs_.RunSetupForm(form);
}

void ConfigProgram::AreaConfig() {
  AreaEditor editor([this](const std::string& line) { view_.ConsoleLine(line); });
  dialogs_.RunAreaEditor(editor);
  // Called here because the editor's destruction alone would not compact erased records. It runs
  // after the dialog has returned, when the view is no longer needed.
  editor.Close();
}

void ConfigProgram::DriveMapping() {
  DriveMapEditor editor;
  dialogs_.RunDriveMap(editor);
}

void ConfigProgram::ToggleSound() {
  sound_ = !sound_;
  // Writes exactly the words Start compares with. A stored "on" leaves the mark off at the start,
  // so the first click turns the sound on and stores "On".
  settings::Write(settings::config::Sound.key, sound_ ? "On" : "Off");
  view_.SetMenuCheck(command::kSound, sound_);
}

void ConfigProgram::ToggleNewmail() {
  newmail_ = !newmail_;
  settings::Write(settings::config::Newmail.key, newmail_ ? "Yes" : "No");
  view_.SetMenuCheck(command::kNewmailScan, newmail_);
}

}  // namespace config
