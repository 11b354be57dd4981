// A walk through the configuration program that saves each window as a PNG,
// for the screenshots script: started by main() when WRMR_SCREENSHOT_DIR is
// set. Each dialog is opened through its menu command, saved once it shows and
// closed again without writing anything.
#pragma once

#include <QString>

#include "config/core/config_program.h"
#include "config/ui/config_dialogs.h"
#include "config/ui/main_window.h"

namespace config::app {

// splash.png and main-setup.png during the start; then main.png (the window
// with its menu), menu-other.png (the "Other" pop-up open), origin-lines.png,
// reply-text.png, forward-text.png, tosser.png, area-editor.png,
// area-list.png, drive-mapping.png and help.png.
void StartWithScreenshots(ui::MainWindow& window, ConfigProgram& program, const QString& directory);
void RunScreenshotTour(ui::MainWindow& window, ConfigProgram& program, ui::QtConfigDialogs& dialogs,
                       const QString& directory);

}  // namespace config::app
