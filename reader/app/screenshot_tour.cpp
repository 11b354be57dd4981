#include "reader/app/screenshot_tour.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "platform/wait.h"
#include "reader/ui/dialogs.h"
#include "waitwnd/wait_window.h"
#include "waitwnd/wrmrwnd.h"

namespace reader::app {
namespace {

void Save(QWidget* widget, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (widget->grab().save(path)) {
    (void)std::printf("screenshot: %s\n", qPrintable(path));
  } else {
    (void)std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
  }
}

// Runs `command` (which opens a modal dialog and returns when it closes) while
// a poller hands the dialog to `onDialog` once it is up.
void WithDialog(const std::function<void()>& command, const std::function<void(QDialog*)>& onDialog) {
  QTimer poll;
  poll.setInterval(50);
  int waited = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      if (++waited > 100) poll.stop();  // five seconds: give up rather than hang
      return;
    }
    poll.stop();
    platform::WaitMilliseconds(300);  // let it paint
    onDialog(dialog);
  });
  poll.start();
  command();
  poll.stop();
}

void Tour(ui::MainWindow& window, Reader& core, const QDir& dir) {
  platform::WaitMilliseconds(500);
  int shot = 1;
  Save(&window, dir, QStringLiteral("main-%1.png").arg(shot++));

  const QStringList areas =
      QString::fromLocal8Bit(qgetenv("WRMR_SCREENSHOT_AREAS")).split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (int i = 0; i < areas.size(); ++i) {
    const QString name = areas[i].trimmed();
    WithDialog([&] { core.Command(command::kChangeArea); },
               [&](QDialog* dialog) {
                 auto* pick = qobject_cast<ui::AreaPickDialog*>(dialog);
                 if (pick == nullptr) {
                   dialog->reject();
                   return;
                 }
                 QListWidget* list = pick->List();
                 for (int row = 0; row < list->count(); ++row) {
                   if (list->item(row)->text().startsWith(name + QLatin1Char(' '))) {
                     list->setCurrentRow(row);
                     break;
                   }
                 }
                 platform::WaitMilliseconds(200);
                 if (i == 0) Save(pick, dir, QStringLiteral("area-list.png"));
                 pick->accept();
               });
    platform::WaitMilliseconds(500);
    Save(&window, dir, QStringLiteral("main-%1.png").arg(shot++));
    if (i == 0) {
      WithDialog([&] { core.Command(command::kHiddenInfo); },
                 [&](QDialog* dialog) {
                   Save(dialog, dir, QStringLiteral("hidden-info.png"));
                   dialog->accept();
                 });
    }
  }

  wrmrwnd::MAKESTRWINDOW("Reading areafs.fw", "Please wait a moment");
  platform::WaitMilliseconds(300);
  if (QWidget* wait = wrmrwnd::CurrentWindow()) Save(wait, dir, QStringLiteral("wait-window.png"));
  wrmrwnd::TMPGEDAAN();

  window.close();
}

}  // namespace

void RunScreenshotTour(ui::MainWindow& window, Reader& core, const QString& directory) {
  QDir().mkpath(directory);
  Tour(window, core, QDir(directory));
}

}  // namespace reader::app
