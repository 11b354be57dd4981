#include "reader/app/screenshot_tour.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <functional>

#include "platform/wait.h"
#include "reader/ui/dialogs.h"
#include "reader/ui/editor_window.h"
#include "reader/ui/find_dialog.h"
#include "reader/ui/tosser_window.h"
#include "reader/ui/writing_dialogs.h"
#include "waitwnd/wait_window.h"
#include "waitwnd/wrmrwnd.h"

namespace reader::app {
namespace {

// grab() renders the widget itself, so windows lying over it do not show. The image format follows
// from the name's suffix, and a failed save is reported without ending the tour.
void Save(QWidget* widget, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (widget->grab().save(path)) {
    (void)std::printf("screenshot: %s\n", qPrintable(path));
  } else {
    (void)std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
  }
}

// The key M, as the user presses it in the list (it marks the row).
void PressM(QWidget* view) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
  QApplication::sendEvent(view, &press);
}

// Runs `command` (which opens a modal dialog and returns when it closes) while
// a poller hands the dialog to `onDialog` once it is up.
void WithDialog(const std::function<void()>& command, const std::function<void(QDialog*)>& onDialog) {
  // The timer lives on this stack frame and its handler captures locals by reference, so the
  // handler cannot outlive the call.
  QTimer poll;
  poll.setInterval(50);
  int waited = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      if (++waited > 100) poll.stop();  // five seconds: give up rather than hang
      return;
    }
    // Stopped before the wait below: that wait can dispatch timer events, and another tick would
    // hand over the same dialog a second time.
    poll.stop();
    platform::WaitMilliseconds(300);  // let it paint
    onDialog(dialog);
  });
  poll.start();
  command();
  poll.stop();
}

// Runs `command` while every modal dialog it opens, one after the other, is
// handed to `onDialog` once it is up.
void WithEachDialog(const std::function<void()>& command, const std::function<void(QDialog*)>& onDialog) {
  QTimer poll;
  poll.setInterval(50);
  // A QPointer turns null when its dialog is destroyed, so a later dialog allocated at the same
  // address is not mistaken for the one already handled.
  QPointer<QDialog> last;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog == last) return;
    // Set before the wait, because this timer keeps running and ticks during the wait must see the
    // dialog as handled.
    last = dialog;
    platform::WaitMilliseconds(300);  // let it paint
    onDialog(dialog);
  });
  poll.start();
  command();
  poll.stop();
}

// The writing side on the shown message: the message list, the editor of a
// reply (echomail) with its origin dialog, the editor of a netmail reply, and
// the forward dialog. Every dialog is cancelled: nothing is stored.
void WritingTour(Reader& core, const QDir& dir) {
  WithDialog([&] { core.Command(command::kListMessages); },
             [&](QDialog* dialog) {
               Save(dialog, dir, QStringLiteral("message-list.png"));
               dialog->reject();
             });
  // The same list as the reply tree, two messages marked.
  WithDialog([&] { core.Command(command::kListMessages); },
             [&](QDialog* dialog) {
               auto* list = qobject_cast<ui::MessageListWindow*>(dialog);
               if (list != nullptr) {
                 list->ThreadsBox()->setChecked(true);
                 QTreeView* view = list->List();
                 for (const int row : {1, 2}) {
                   view->setCurrentIndex(view->model()->index(row, 0));
                   PressM(view);
                 }
                 platform::WaitMilliseconds(300);
                 Save(dialog, dir, QStringLiteral("message-list-threads.png"));
                 list->ThreadsBox()->setChecked(false);
                 for (const int row : {1, 2}) {
                   view->setCurrentIndex(view->model()->index(row, 0));
                   PressM(view);
                 }
               }
               dialog->reject();
             });
  WithDialog([&] { core.Command(command::kReply); },
             [&](QDialog* dialog) {
               auto* editor = qobject_cast<ui::EditorDialog*>(dialog);
               if (editor == nullptr) {
                 dialog->reject();
                 return;
               }
               Save(editor, dir, QStringLiteral("editor-echomail.png"));
               WithDialog([&] { qobject_cast<QPushButton*>(editor->Control(editor_id::kOriginButton))->click(); },
                          [&](QDialog* origin) {
                            Save(origin, dir, QStringLiteral("origin-dialog.png"));
                            origin->reject();
                          });
               editor->reject();
             });
  WithDialog([&] { core.Command(command::kNetmailReply); },
             [&](QDialog* dialog) {
               Save(dialog, dir, QStringLiteral("editor-netmail.png"));
               dialog->reject();
             });
  // "Forward to another area ???" (No), then the forward dialog.
  WithEachDialog([&] { core.Command(command::kForward); },
                 [&](QDialog* dialog) {
                   if (auto* question = qobject_cast<QMessageBox*>(dialog)) {
                     question->button(QMessageBox::No)->click();
                     return;
                   }
                   if (auto* f = qobject_cast<ui::ForwardWindow*>(dialog)) {
                     f->NameEdit()->setText(QStringLiteral("Jan Smit"));
                     f->AkaEdit()->setText(QStringLiteral("2:280/464"));
                     platform::WaitMilliseconds(200);
                     Save(f, dir, QStringLiteral("forward-dialog.png"));
                   }
                   dialog->reject();
                 });
}

// The find window with the results of a search of every area for "wren".
void FindTour(ui::MainWindow& window, Reader& core, const QDir& dir) {
  auto* find = window.findChild<ui::FindDialog*>();
  if (find == nullptr) return;
  core.Command(command::kFind);
  find->TextField()->setText(QStringLiteral("wren"));
  find->findChild<QRadioButton*>(QStringLiteral("FindAllAreas"))->setChecked(true);
  find->FindButton()->click();
  for (int waited = 0; core.Search().running && waited < 100; ++waited) platform::WaitMilliseconds(50);
  platform::WaitMilliseconds(300);  // let it paint
  Save(find, dir, QStringLiteral("find-results.png"));
  find->hide();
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
      WithDialog([&] { core.Command(command::kKeys); },
                 [&](QDialog* dialog) {
                   Save(dialog, dir, QStringLiteral("keys-dialog.png"));
                   dialog->accept();
                 });
      WritingTour(core, dir);
      FindTour(window, core, dir);
    }
  }

  // Toss and Scan with the tosser the screenshots script set up: the window
  // once the tosser has ended, then the main window with the notice.
  if (!qgetenv("WRMR_SCREENSHOT_TOSS").isEmpty()) {
    WithDialog([&] { core.Command(command::kTossAndScan); },
               [&](QDialog* dialog) {
                 auto* tosser = qobject_cast<ui::TosserDialog*>(dialog);
                 if (tosser == nullptr) {
                   dialog->reject();
                   return;
                 }
                 for (int i = 0; i < 200 && !tosser->CloseButton()->isEnabled(); ++i) platform::WaitMilliseconds(50);
                 platform::WaitMilliseconds(300);
                 Save(tosser, dir, QStringLiteral("tosser-window.png"));
                 tosser->accept();
               });
    platform::WaitMilliseconds(500);
    Save(&window, dir, QStringLiteral("main-after-toss.png"));
    WithDialog([&] { core.Command(command::kChangeArea); },
               [&](QDialog* dialog) {
                 platform::WaitMilliseconds(200);
                 Save(dialog, dir, QStringLiteral("area-list-after-toss.png"));
                 dialog->reject();
               });
  }

  wrmrwnd::MAKESTRWINDOW("Reading areafs.fw", "Please wait a moment");
  platform::WaitMilliseconds(300);
  if (QWidget* wait = wrmrwnd::CurrentWindow()) Save(wait, dir, QStringLiteral("wait-window.png"));
  wrmrwnd::TMPGEDAAN();

  window.close();
}

}  // namespace

void RunScreenshotTour(ui::MainWindow& window, Reader& core, const QString& directory) {
  // Creates missing parent directories as well. If that fails, the tour still runs and each Save
  // reports its own error.
  QDir().mkpath(directory);
  Tour(window, core, QDir(directory));
}

}  // namespace reader::app
