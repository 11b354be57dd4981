// WRMRMAIN: the reader program. Installs the Qt forms of the platform services,
// builds the main window and the Qt ports, hands them to the core and runs it.
#include <QApplication>
#include <QtGlobal>
#include <cstdlib>
#include <optional>

#include "platform/program_info.h"
#include "platform/qt/qt_services.h"
#include "reader/app/screenshot_tour.h"
#include "reader/core/reader.h"
#include "reader/core/writer.h"
#include "reader/ui/dialogs.h"
#include "reader/ui/file_watcher.h"
#include "reader/ui/find_dialog.h"
#include "reader/ui/first_run_dialog.h"
#include "reader/ui/main_window.h"
#include "reader/ui/sound_player.h"
#include "reader/ui/tosser_window.h"
#include "reader/ui/wait_windows.h"
#include "reader/ui/writing_dialogs.h"

namespace {

// Splits the version of the Qt library loaded at run time: "6.5.3" gives 6, 5 and 3. A missing
// part becomes 0, since value() past the end returns an empty string, which toInt() reads as 0.
reader::ToolkitVersion RuntimeVersion() {
  reader::ToolkitVersion v;
  const QStringList parts = QString::fromLatin1(qVersion()).split(QLatin1Char('.'));
  if (!parts.empty()) v.major = parts.value(0).toInt();
  v.minor = parts.value(1).toInt();
  v.patch = parts.value(2).toInt();
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before QApplication, whose constructor needs a display, so a call that ends here works in
  // a plain terminal.
  if (const std::optional<int> code = platform::AnswerHelpOrVersion(
          argc, argv, "wrmrmain",
          "usage: wrmrmain\n"
          "The Wrenmoor FidoNet mail reader and editor. It reads its settings from\n"
          "$XDG_CONFIG_HOME/wrenmoor/WRMR.ini (~/.config/wrenmoor/) and its areas from\n"
          "AREAFS.FW; without WRMR.ini it offers to import a tosser's areas, to open\n"
          "wrmrcfg or to try a demo setup. See wrmrmain(1).\n")) {
    return *code;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Wrenmoor"));
  QApplication::setApplicationVersion(QString::fromLatin1(reader::kVersionText));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.wrenmoor.Wrenmoor"));
  platform::InstallQtServices();

  // Declaration order matters: find is a child of window but lives on the stack, so it must be
  // destroyed first, or window would delete it. The core comes last because it is given pointers
  // to objects above it.
  reader::ui::MainWindow window;
  reader::ui::QtReaderDialogs dialogs(&window);
  reader::ui::CanberraSoundPlayer sound;
  reader::ui::QtWaitWindows wait;
  reader::ui::QtWritingDialogs writing(&window);
  reader::ui::FindDialog find(&window);
  reader::Writer writer(reader::WriterPorts{writing, writing, writing, writing, writing, window, wait, {}, {}});
  reader::ui::QtFirstRunDialogs firstRun(&window);
  reader::ui::QtFileWatcher watcher;
  reader::ui::QtTosserWindow tosser(&window);
  reader::Reader core(reader::ReaderPorts{window, dialogs, sound, wait, writer, {}, &find, &firstRun, &watcher, &tosser});
  // The core takes these objects when it is built, so their link back to it can only be set
  // afterwards; it is in place before Start runs.
  window.Attach(&core);
  find.Attach(&core);
  watcher.Attach(&core);

  window.show();
  // Passes the loaded Qt version, then the one compiled against; the two can differ.
  core.Start(RuntimeVersion(), reader::ToolkitVersion{QT_VERSION_MAJOR, QT_VERSION_MINOR, QT_VERSION_PATCH});
  window.StartClock();

  // WRMR_SCREENSHOT_DIR: walk through the main views, save each as a PNG there,
  // and end (used by scripts/screenshots).
  if (const char* dir = std::getenv("WRMR_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    // The tour needs no exec(): its waits run local event loops through the hook that
    // InstallQtServices set.
    reader::app::RunScreenshotTour(window, core, QString::fromLocal8Bit(dir));
    return 0;
  }
  return QApplication::exec();
}
