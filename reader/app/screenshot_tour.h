// A walk through the reader's main views that saves each as a PNG, for the
// screenshots script: started by main() when WRMR_SCREENSHOT_DIR is set,
// in place of the event loop (each step runs the events it needs).
#pragma once

#include <QString>

#include "reader/core/reader.h"
#include "reader/ui/main_window.h"

namespace reader::app {

// After start-up: the main window on the current message (main-1.png), then for
// each area named in WRMR_SCREENSHOT_AREAS (comma-separated area names) the area
// list with that area picked (area-list.png, first area only) and the main
// window on it (main-2.png, …); the hidden-info dialog of the first of them
// (hidden-info.png); with WRMR_SCREENSHOT_TOSS set, Toss and Scan with the
// settings' tosser: its window after the run (tosser-window.png), the main
// window with the notice (main-after-toss.png) and the area list
// (area-list-after-toss.png); the wait window (wait-window.png). Closes the
// window at the end; the program then ends.
void RunScreenshotTour(ui::MainWindow& window, Reader& core, const QString& directory);

}  // namespace reader::app
