/*
 * Starts one conversion in one of three ways: at once from a path argument, in windows with a path
 * dialog, or as a run that saves pictures of those windows. ConverterMain chooses between them,
 * and the path argument is handled before a QApplication exists. In the window ways a ConverterRun
 * works on the conversion and shows its progress in a ProgressDialog. There a timer drives the
 * run, while the picture run calls Tick itself.
 */
#include "convert/ui/converter_app.h"

#include <QApplication>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include "convert/core/console_run.h"
#include "convert/core/converter_run.h"
#include "convert/core/path_prompt.h"
#include "convert/ui/path_dialog.h"
#include "convert/ui/progress_window.h"
#include "platform/program_info.h"
#include "platform/qt/qt_services.h"

namespace convert::ui {

int RunConverter(const ConverterProfile& profile, Conversion& conversion) {
  QApplication::setWindowIcon(ProgramIcon(profile));
  ProgressDialog window;
  window.setWindowIcon(ProgramIcon(profile));
  ConverterRun run(conversion, window, profile.waitAfterConversionMs);
  run.Start();
  // quit() ends only event loops that are already running. If the window closes while the path
  // dialog is still asking, the flag keeps exec() below from starting a new loop.
  bool closed = false;
  QObject::connect(&window, &ProgressDialog::Closed, &window, [&closed] {
    closed = true;
    QApplication::quit();
  });
  window.show();
  // The timer starts before the path is asked for, and the dialog's own event loop delivers it, so
  // Tick is already called while the run has no directory.
  window.StartTimer([&run] { run.Tick(); }, [&run] { run.Cancel(); });

  PathPrompt prompt(profile);
  std::string originLine;
  const std::optional<std::string> directory = AskDirectory(prompt, profile, &window, &originLine);
  if (!directory || closed) return 0;  // "&Cancel" ends the program
  // The origin line goes in first, so the conversion has it by the time the run learns its
  // directory.
  conversion.SetOriginLine(originLine);
  run.SetDirectory(*directory);
  return QApplication::exec();
}

int ConverterMain(int argc, char** argv, const ConverterProfile& profile, Conversion& conversion) {
  std::string program = profile.programName;
  // tolower is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  for (char& c : program) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string usage = "usage: " + program + " [" + (profile.pathIsFile ? "CONFIG-FILE" : "SETUP-DIRECTORY") +
                            "]\nWithout an argument it asks in a window; with one it converts that without asking.\n"
                            "It writes AREAFS.FW into the directory of [Main] WRMRpath. See " + program + "(1).\n";
  // Help and version are answered before the QApplication is made, so they work without a display.
  if (const std::optional<int> code = platform::AnswerHelpOrVersion(argc, argv, program, usage)) return *code;
  // An argument with a leading '-' is never taken as a path and ends at the usage text; a
  // directory of that name has to be written as "./-name".
  if (argc == 2 && argv[1][0] != '-') {
    // No window: the message box service writes to standard error.
    PathPrompt prompt(profile);
    const std::optional<std::string> source = prompt.Accept(argv[1], nullptr);
    if (!source) return 1;
    conversion.SetOriginLine(prompt.OriginLine());
    return RunWithoutWindow(conversion, *source, std::cout);
  }
  if (argc > 1) {
    std::cerr << usage;
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(profile.programName));
  platform::InstallQtServices();
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("WRMR_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    return TakeScreenshots(profile, conversion, QString::fromLocal8Bit(dir));
  }
  return RunConverter(profile, conversion);
}

// Needs a running QApplication, because it paints on a QPixmap.
QIcon ProgramIcon(const ConverterProfile& profile) {
  // "icon_1" (GEcho) in blue, the others ("test", FrontDoor) in green.
  const QColor tile = profile.iconName == "icon_1" ? QColor(0, 0, 128) : QColor(0, 112, 0);
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(tile);
  painter.setPen(QPen(Qt::white, 2));
  // The pen is 2 wide and centred on the edge, so a rectangle from 1 to 31 puts the outline
  // exactly within 0 to 32.
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(13);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromStdString(profile.programName.substr(0, 2)));
  // Painting has to end before the pixmap is handed on to the icon.
  painter.end();
  return QIcon(pixmap);
}

namespace {

// Offscreen and under a bare X server there is no window manager to draw the
// caption, and the caption is what the progress window says first: draw it.
QPixmap WithCaption(QWidget& window) {
  const QPixmap body = window.grab();
  const int barHeight = 24;
  // Leaves 2 pixels of frame on each side and the bar on top: a body of 300x200 gives 304x228,
  // with the body drawn at (2, 26).
  QPixmap framed(body.width() + 4, body.height() + barHeight + 4);
  framed.fill(QColor(192, 192, 192));
  QPainter painter(&framed);
  painter.fillRect(QRect(2, 2, body.width(), barHeight), QColor(0, 0, 128));
  // The icon is 18 pixels square (24 - 6) and starts at 5, which leaves 3 pixels above and below
  // it in the bar.
  window.windowIcon().paint(&painter, QRect(5, 5, barHeight - 6, barHeight - 6));
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(barHeight + 4, 2, body.width() - barHeight - 4, barHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  painter.drawPixmap(2, barHeight + 2, body);
  painter.end();
  return framed;
}

bool Save(QWidget& window, const QString& directory, const QString& name) {
  window.show();
  window.raise();
  // Lets the pending show, layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  return WithCaption(window).save(QDir(directory).filePath(name));
}


}  // namespace

int TakeScreenshots(const ConverterProfile& profile, Conversion& conversion, const QString& directory) {
  const QString prefix = QString::fromStdString(profile.programName).toLower() + QLatin1Char('_');
  QApplication::setWindowIcon(ProgramIcon(profile));
  ProgressDialog window;
  window.setWindowIcon(ProgramIcon(profile));
  ConverterRun run(conversion, window, profile.waitAfterConversionMs);
  run.Start();
  bool ok = Save(window, directory, prefix + QStringLiteral("progress_welcome.png"));

  PathPrompt prompt(profile);
  PathDialog dialog(profile, prompt, &window);
  // Save stands to the left of "&& ok" so that this picture is still taken when an earlier one
  // failed.
  ok = Save(dialog, directory, prefix + QStringLiteral("path_dialog.png")) && ok;
  dialog.hide();

  // Takes the prompt's first text as if the user had confirmed it. If it is refused, the last
  // picture is left out and the exit code does not change.
  if (const std::optional<std::string> chosen = prompt.Accept(prompt.Text(), &window)) {
    run.SetDirectory(*chosen);
    run.Tick();  // the whole conversion: its last area stays on show
    ok = Save(window, directory, prefix + QStringLiteral("progress_done.png")) && ok;
  }
  return ok ? 0 : 1;
}

}  // namespace convert::ui
