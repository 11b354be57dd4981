/*
 * Collects messages in one read-only text window and, at the program's end, keeps the caller in a
 * local event loop until that window is no longer visible.
 */
#include "config/ui/console_window.h"

#include <QApplication>
#include <QEventLoop>

#include "platform/qt/fixed_font.h"

namespace config::ui {

ConsoleWindow::ConsoleWindow(QWidget* parent) : QPlainTextEdit(parent) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("Console"));
  setWindowTitle(QStringLiteral("WRMRCFG"));
  setReadOnly(true);
  setFont(platform::FixedPitchFont());
  // Closing only hides the window, so WaitUntilClosed can still ask isVisible() afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(560, 240);
}

void ConsoleWindow::AddLine(const std::string& line) {
  appendPlainText(QString::fromStdString(line));
  // A line that arrives after the user closed the window brings it back.
  if (!isVisible()) show();
  raise();
}

void ConsoleWindow::WaitUntilClosed() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != this) top->hide();
  }
  appendPlainText(QStringLiteral("\nThe program has stopped. Close this window to end it."));
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  QObject::connect(qApp, &QApplication::lastWindowClosed, &loop, &QEventLoop::quit);
  while (isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace config::ui
