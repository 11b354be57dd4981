#include "config/app/screenshot_tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <map>

#include "config/core/area_editor.h"
#include "config/ui/area_editor_dialog.h"

namespace config::app {
namespace {

// Lets layouts, painting and pop-ups finish before a grab.
void Settle() {
  QEventLoop loop;
  QTimer::singleShot(200, &loop, &QEventLoop::quit);
  loop.exec();
}

// The configuration program's pictures share a folder with the reader's and
// the converters': their names begin with the program's.
void Save(QWidget* widget, const QString& directory, const QString& name) {
  Settle();
  widget->grab().save(directory + QStringLiteral("/wrmrcfg-") + name);
}

// While a command runs its modal dialogs, each dialog whose object name is in
// `handlers` is handed to its handler once it shows (which saves it and closes
// it, or opens the next one).
class ModalWatcher {
 public:
  using Handler = std::function<void(QDialog*)>;
  explicit ModalWatcher(std::map<QString, Handler> handlers) : handlers_(std::move(handlers)) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || dialog == busy_) return;
    const auto it = handlers_.find(dialog->objectName());
    if (it == handlers_.end()) {
      dialog->reject();  // not ours to show: never leave the tour hanging
      return;
    }
    busy_ = dialog;
    Handler handler = it->second;
    handlers_.erase(it);
    handler(dialog);
    busy_ = nullptr;
  }

  std::map<QString, Handler> handlers_;
  QTimer timer_;
  QDialog* busy_ = nullptr;
};

ModalWatcher::Handler SaveAndClose(const QString& directory, const QString& name) {
  return [directory, name](QDialog* dialog) {
    Save(dialog, directory, name);
    dialog->reject();
  };
}

}  // namespace

void StartWithScreenshots(ui::MainWindow& window, ConfigProgram& program, const QString& directory) {
  ModalWatcher watcher({{QStringLiteral("MAIN"), [&window, directory](QDialog* dialog) {
                           if (window.Splash() != nullptr) Save(window.Splash(), directory, QStringLiteral("splash.png"));
                           Save(dialog, directory, QStringLiteral("main-setup.png"));
                           dialog->reject();
                         }}});
  program.Start();
}

void RunScreenshotTour(ui::MainWindow& window, ConfigProgram& program, ui::QtConfigDialogs& dialogs,
                       const QString& directory) {
  window.activateWindow();
  Save(&window, directory, QStringLiteral("main.png"));

  // The "Other" pop-up open over the window: a grab of the screen shows both.
  for (QAction* action : window.menuBar()->actions()) {
    if (action->menu() != nullptr && action->text() == QStringLiteral("Oth&er")) {
      window.menuBar()->setActiveAction(action);
      Settle();
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = window.frameGeometry().united(action->menu()->geometry());
        screen->grabWindow(0, area.x(), area.y(), std::min(area.width(), 900), std::min(area.height(), 400))
            .save(directory + QStringLiteral("/wrmrcfg-menu-other.png"));
      }
      action->menu()->hide();
      window.menuBar()->setActiveAction(nullptr);
      break;
    }
  }

  const std::pair<int, const char*> forms[] = {{command::kOriginLines, "ORIGINLINES"},
                                               {command::kReplyText, "REPLYTXT"},
                                               {command::kForwardText, "FWDMSG"},
                                               {command::kTosser, "TOSSER"},
                                               {command::kDriveMapping, "DRIVES"}};
  const char* files[] = {"origin-lines.png", "reply-text.png", "forward-text.png", "tosser.png", "drive-mapping.png"};
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    ModalWatcher watcher({{QString::fromUtf8(forms[i].second), SaveAndClose(directory, QString::fromUtf8(files[i]))}});
    program.Command(forms[i].first);
  }

  {
    ModalWatcher watcher({
        {QStringLiteral("AREADIALOG"),
         [directory](QDialog* dialog) {
           auto* editor = qobject_cast<ui::AreaEditorDialog*>(dialog);
           if (editor != nullptr) {
             editor->Control(area_control::kNext)->click();
             Save(dialog, directory, QStringLiteral("area-editor.png"));
             // A watcher's timer does not fire again while its handler runs:
             // the nested list dialog gets a watcher of its own.
             ModalWatcher list({{QStringLiteral("LISTINGAREA"), SaveAndClose(directory, QStringLiteral("area-list.png"))}});
             editor->Control(area_control::kList)->click();
           }
           dialog->reject();
         }},
    });
    program.Command(command::kAreaConfig);
  }

  program.Command(command::kHelp);
  if (dialogs.Help() != nullptr) {
    Save(dialogs.Help(), directory, QStringLiteral("help.png"));
    dialogs.Help()->close();
  }
  window.close();
}

}  // namespace config::app
