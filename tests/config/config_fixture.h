// Fakes for the configuration program's ports: a recording area editor view
// whose edits the test types into, a recording main window and dialogs that
// run a scripted action in place of the user.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/core/area_editor.h"
#include "config/core/drive_map.h"
#include "config/core/ports.h"
#include "config/core/setup_form.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "shared/area_file.h"
#include "shared/settings.h"
#include "tests/shared/area_fixture.h"
#include "tests/support/test_support.h"

namespace configtest {

// The dialog "AREADIALOG" as a recorder: edits with limits and modified flags,
// the marked style and mail type, the two labels.
struct FakeAreaView : config::AreaEditorView {
  config::AreaFieldTexts fields{};
  // All 0 until SetFields brings the real limits, so text typed before the editor is opened would
  // be cut to nothing.
  std::array<std::size_t, config::kAreaFieldCount> limits{};
  std::array<bool, config::kAreaFieldCount> modified{};
  // The editor shows 0 for "no button", so -1 means that it has not set a style yet. The same
  // holds for mailType.
  int style = -1;
  int mailType = -1;
  std::string styleLabel = "BoardName";
  std::string numberLabel = "Text";
  std::vector<std::string> listRows;
  std::size_t listPreselected = 0;
  std::optional<std::size_t> listAnswer;  // row the user picks with OK
  // Empty stands for a cancelled dialog.
  std::optional<std::string> directoryAnswer;
  std::string directoryStart;

  // The user types `text` into edit `field`.
  void Type(config::AreaField field, const std::string& text) {
    // Cut at the field's limit, as a limited edit control would do.
    fields[field] = text.substr(0, limits[field]);
    // Set even when the text equals the old one, since typing alone counts as a change.
    modified[field] = true;
  }

  void SetFields(const config::AreaFieldTexts& texts, const std::array<std::size_t, config::kAreaFieldCount>& l) override {
    limits = l;
    for (std::size_t i = 0; i < config::kAreaFieldCount; ++i) fields[i] = texts[i].substr(0, l[i]);
    // Filling the edits from a record is not typing, so the flags start clean for each record
    // shown.
    modified = {};
  }
  config::AreaFieldTexts Fields() override { return fields; }
  bool AnyModified() override {
    for (bool m : modified) {
      if (m) return true;
    }
    return false;
  }
  void ClearModified() override { modified = {}; }
  void SetStyle(int s) override { style = s; }
  void SetMailType(int m) override { mailType = m; }
  void SetStyleLabel(const std::string& text) override { styleLabel = text; }
  void SetNumberLabel(const std::string& text) override { numberLabel = text; }
  std::optional<std::string> PickFromList(const std::vector<std::string>& rows, std::size_t preselected) override {
    listRows = rows;
    listPreselected = preselected;
    // An answer beyond the last row counts as Cancel, so a wrong index in a test cannot read past
    // the rows.
    if (!listAnswer || *listAnswer >= rows.size()) return std::nullopt;
    // The row's text goes back, not its index, so the editor has to find the record from a row
    // such as "12\tAREA12".
    return rows[*listAnswer];
  }
  std::optional<std::string> ChooseDirectory(const std::string& start) override {
    directoryStart = start;
    return directoryAnswer;
  }
  // Goes through Type, so the path is cut to its limit and marked as modified.
  void SetPathText(const std::string& text) override { Type(config::kPathField, text); }
};

struct FakeConfigView : config::ConfigView {
  // Splash and menu calls in the order they came, such as "check 5 on". Console lines are kept
  // apart from them.
  std::vector<std::string> events;
  std::vector<std::string> consoleLines;
  void ShowSplash() override { events.emplace_back("splash"); }
  void HideSplash() override { events.emplace_back("splash gone"); }
  void SetMenuCheck(int command, bool checked) override {
    events.push_back("check " + std::to_string(command) + (checked ? " on" : " off"));
  }
  void ConsoleLine(const std::string& line) override { consoleLines.push_back(line); }
};

struct FakeDialogs : config::ConfigDialogs {
  // Not owned, and may be null. Pointing it at a FakeConfigView's events puts forms and window
  // calls into one list, so their order can be checked.
  std::vector<std::string>* events = nullptr;
  std::vector<config::FormId> forms;
  std::vector<std::vector<std::string>> formValues;  // what each form showed
  // Plays the user while the form is open. Left empty, the form closes untouched.
  std::function<void(config::SetupForm&)> onForm;
  std::function<void(config::AreaEditor&, FakeAreaView&)> onAreaEditor;
  std::function<void(config::DriveMapEditor&)> onDriveMap;
  FakeAreaView areaView;
  int helps = 0, areaEditors = 0, driveMaps = 0;

  void RunSetupForm(config::SetupForm& form) override {
    forms.push_back(form.Layout().id);
    // Copied before onForm runs, so it holds what the form showed and not what the script changed.
    formValues.push_back(form.Values());
    if (events != nullptr) events->push_back("form " + form.Layout().resourceName);
    if (onForm) onForm(form);
  }
  void RunAreaEditor(config::AreaEditor& editor) override {
    ++areaEditors;
    // Opened before the script runs, so onAreaEditor can send commands and type at once. The one
    // areaView serves every run, and what Open does not set stays from the run before.
    editor.Open(areaView);
    if (onAreaEditor) onAreaEditor(editor, areaView);
  }
  void RunDriveMap(config::DriveMapEditor& editor) override {
    ++driveMaps;
    if (onDriveMap) onDriveMap(editor);
  }
  void OpenHelpIndex() override { ++helps; }
};

// A scratch Windows directory whose WRMR.ini points the area editor at sys/.
class ConfigHome {
 public:
  // The directory is made first, so that opening the editor does not offer to create it. The file
  // in it is left for the tests to write.
  ConfigHome() {
    system_ = home_.Dir() / "sys/";
    testsupport::MakeDir(system_);
    // The section and name are the same for all the programs' WRMRpath settings, so this one write
    // redirects each of them.
    settings::Write(settings::areaEditor::WRMRpath.key, system_);
  }
  const std::string& SystemDir() const { return system_; }
  // Only the name is built here. The file exists once a test writes it or the editor creates it.
  std::string AreaFile() const { return system_ + "AREAFS.FW"; }
  std::string IniPath() const { return home_.WindowsDir() + "WRMR.ini"; }
  const testsupport::TempDir& Dir() const { return home_.Dir(); }

 private:
  testsupport::ScratchHome home_;
  std::string system_;
};

using areatest::ReadAreaFile;

}  // namespace configtest
