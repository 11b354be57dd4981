// WRMRCFG: the configuration program. Installs the Qt forms of the platform
// services, builds the main window and the Qt dialogs, and starts the core: the
// Main Setup dialog shows before the main window can be used.
#include <QApplication>
#include <cstdlib>
#include <optional>

#include "config/app/screenshot_tour.h"
#include "config/core/config_program.h"
#include "config/ui/config_dialogs.h"
#include "config/ui/console_window.h"
#include "config/ui/main_window.h"
#include "platform/program_exit.h"
#include "platform/program_info.h"
#include "platform/qt/qt_services.h"

int main(int argc, char** argv) {
  if (const std::optional<int> code = platform::AnswerHelpOrVersion(
          argc, argv, "wrmrcfg",
          "usage: wrmrcfg\n"
          "The Wrenmoor configuration program: your name, the system directory, the\n"
          "origin lines, templates, switches, drive mapping and the area list, kept in\n"
          "$XDG_CONFIG_HOME/wrenmoor/WRMR.ini and AREAFS.FW. See wrmrcfg(1).\n")) {
    return *code;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("WRMR Setup"));
  QApplication::setApplicationVersion(QStringLiteral("0.01"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.wrenmoor.Wrenmoor.Setup"));
  platform::InstallQtServices();

  config::ui::MainWindow window;
  config::ui::QtConfigDialogs dialogs(&window);
  config::ConfigProgram program(window, dialogs);
  window.Attach(&program);

  // WRMR_SCREENSHOT_DIR: walk through every window, save each as a PNG there,
  // and end (used by scripts/screenshots).
  const char* shots = std::getenv("WRMR_SCREENSHOT_DIR");
  const bool tour = shots != nullptr && *shots != '\0';

  // A fatal area file error ends the program, but its text window stays until
  // the user has read it and closed it (a screenshot tour saves it instead).
  platform::SetExitHook([&window, tour, shots](int exitCode) {
    config::ui::ConsoleWindow* console = window.Console();
    if (tour) {
      console->show();
      console->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/wrmrcfg-console.png"));
    } else if (!console->toPlainText().isEmpty()) {
      console->WaitUntilClosed();
    }
    std::exit(exitCode);
  });

  // The main window shows once the start is through: the Main Setup dialog
  // comes first, over the splash.
  if (tour) {
    config::app::StartWithScreenshots(window, program, QString::fromLocal8Bit(shots));
    window.show();
    config::app::RunScreenshotTour(window, program, dialogs, QString::fromLocal8Bit(shots));
    return 0;
  }
  if (!program.Start()) return 0;
  window.show();
  return QApplication::exec();
}
