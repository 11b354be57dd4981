/*
 * Implements the core's view port on a Qt main window. Menu actions pass their command numbers to
 * the program set by Attach, and the core answers through the view methods, for example by setting
 * a menu mark. The splash and the console are separate top-level windows, made when first needed.
 */
#include "config/ui/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>

#include "config/ui/console_window.h"
#include "config/ui/pictures.h"

namespace config::ui {
namespace {

// Where the start picture stands on the screen.
constexpr int kSplashLeft = 150;
constexpr int kSplashTop = 120;

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

MainWindow::MainWindow() {
  setObjectName(QStringLiteral("WRMRSetup"));
  setWindowTitle(Q(kMainTitle));
  setWindowIcon(AppIcon());
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(grey);
  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  client->setPalette(grey);
  setCentralWidget(client);
  // Top left corner, the screen's width - 8 and height - 10.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // A 1920 x 1080 screen gives a window of 1912 x 1070.
    setGeometry(area.left(), area.top(), area.width() - 8, area.height() - 10);
  }
  BuildMenu();
}

// Both windows are created without a parent, so Qt does not delete them along with this one. A
// window that was never made gives a null pointer, which delete accepts.
MainWindow::~MainWindow() {
  delete splash_.data();
  delete console_.data();
}

void MainWindow::BuildMenu() {
  QMap<QString, QMenu*> popups;
  for (const MenuItem& item : MenuItems()) {
    QAction* action = nullptr;
    if (item.command == command::kHelp) {
      // "&Help" stands at the right end of the bar.
      action = new QAction(Q(item.text), this);
      auto* help = new QToolButton(menuBar());
      help->setObjectName(QStringLiteral("HelpButton"));
      help->setDefaultAction(action);
      help->setAutoRaise(true);
      menuBar()->setCornerWidget(help, Qt::TopRightCorner);
      // A corner button has no mnemonic of its own: Alt+H as in a menu, and F1.
      action->setShortcuts({QKeySequence(QStringLiteral("Alt+H")), QKeySequence(Qt::Key_F1)});
      addAction(action);
    } else if (*item.popup == '\0') {
      action = menuBar()->addAction(Q(item.text));
    } else {
      // The map yields a null pointer for a popup text not met before. Because popup is a
      // reference, the assignment below stores the new menu in the map, and later items with the
      // same text join it.
      QMenu*& popup = popups[Q(item.popup)];
      if (popup == nullptr) popup = menuBar()->addMenu(Q(item.popup));
      action = popup->addAction(Q(item.text));
    }
    action->setCheckable(item.checkable);
    const int id = item.command;
    // The command number is captured by value because the slot outlives the loop. setChecked()
    // emits toggled but not triggered, so neither undoing the flip nor SetMenuCheck runs this slot
    // again. Until a program is attached, a click has no effect.
    connect(action, &QAction::triggered, this, [this, id, action] {
      // The core owns the mark: the toggle handler sets it back through
      // SetMenuCheck; Qt's own flip is undone first.
      if (action->isCheckable()) action->setChecked(!action->isChecked());
      if (program_ != nullptr) program_->Command(id);
    });
    actions_.insert(id, action);
  }
}

ConsoleWindow* MainWindow::Console() {
  if (console_.isNull()) console_ = new ConsoleWindow;
  return console_;
}

void MainWindow::ShowSplash() {
  if (splash_.isNull()) {
    splash_ = new QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash_->setObjectName(QStringLiteral("Splash"));
    splash_->setPixmap(SplashPicture());
    splash_->setFixedSize(kSplashWidth, kSplashHeight);
  }
  QPoint origin(0, 0);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) origin = screen->geometry().topLeft();
  // The offset counts from the primary screen's corner: a screen starting at (1920, 0) puts the
  // picture at (2070, 120).
  splash_->move(origin + QPoint(kSplashLeft, kSplashTop));
  splash_->show();
  // Paints at once instead of waiting for the event loop, which may not run while the program
  // starts.
  splash_->repaint();
}

void MainWindow::HideSplash() {
  if (!splash_.isNull()) splash_->hide();
}

void MainWindow::SetMenuCheck(int command, bool checked) {
  // A command number without a menu action is ignored.
  if (QAction* action = ActionFor(command)) action->setChecked(checked);
  menuBar()->update();
}

void MainWindow::ConsoleLine(const std::string& line) { Console()->AddLine(line); }

}  // namespace config::ui
