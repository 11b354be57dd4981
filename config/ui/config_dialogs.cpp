/*
 * Runs the core's dialogs as modal Qt windows that live for one call, and keeps one help window
 * for reuse.
 */
#include "config/ui/config_dialogs.h"

#include "config/core/area_editor.h"
#include "config/ui/area_editor_dialog.h"
#include "config/ui/drive_map_dialog.h"
#include "config/ui/setup_dialog.h"

namespace config::ui {

// The QPointer turns null if the window was destroyed earlier, so it is not deleted twice.
QtConfigDialogs::~QtConfigDialogs() { delete help_.data(); }

void QtConfigDialogs::RunSetupForm(SetupForm& form) {
  SetupDialog dialog(form, owner_);
  dialog.exec();
}

void QtConfigDialogs::RunAreaEditor(AreaEditor& editor) {
  AreaEditorDialog dialog(editor, owner_);
  editor.Open(dialog);
  dialog.exec();
}

void QtConfigDialogs::RunDriveMap(DriveMapEditor& editor) {
  DriveMapDialog dialog(editor, owner_);
  dialog.exec();
}

void QtConfigDialogs::OpenHelpIndex() {
  if (help_.isNull()) {
    help_ = new platform::qt::HelpWindow(QStringLiteral("WRMR Setup Help"), kHelpIndex, owner_);
  }
  help_->ShowIndex();
}

}  // namespace config::ui
