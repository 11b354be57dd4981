// Map: the accelerator table; building the window (menu 100, accelerators,
// client area); the ReaderView calls; keys, clock, close.
#include "reader/ui/main_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolButton>

#include "platform/user_dirs.h"
#include "reader/ui/body_view.h"
#include "reader/ui/client_area.h"
#include "reader/ui/font_mapping.h"
#include "reader/ui/toolbar.h"

namespace reader::ui {

// The table is built on the first call and lives until the program ends, so the reference handed
// out stays valid. Keys are stored bare; BuildAccelerators adds the Alt.
const std::vector<Accelerator>& ReaderAccelerators() {
  static const std::vector<Accelerator> table = {
      {Qt::Key_X, command::kExit},        {Qt::Key_N, command::kNewMailAreas}, {Qt::Key_C, command::kChangeArea},
      {Qt::Key_D, command::kDelete},      {Qt::Key_W, command::kWriteToFile},  {Qt::Key_L, command::kListMessages},
      {Qt::Key_S, command::kSound},
  };
  return table;
}

// The client area is made in the initialiser list because the rest of the constructor leans on it:
// BuildMenu sets tooltips on its toolbar, and the font and signal lines reach the toolbar and body
// through it. No Reader is attached yet, so the handlers connected here test reader_ when they
// run, not when they are connected.
MainWindow::MainWindow() : client_(new ClientArea(this)) {
  setObjectName(QStringLiteral("ReaderWindow"));
  setWindowTitle(QString::fromStdString(WindowTitle()));
  setCentralWidget(client_);
  // Where live arrival says what came in ("12 new messages in 3 areas").
  statusBar()->setObjectName(QStringLiteral("ReaderStatusBar"));
  // The menu comes before the first Attach, so its check marks and recent areas start empty until
  // the core sends them through SetMenuCheck and SetRecentAreaItems.
  BuildMenu();
  BuildAccelerators();
  RestorePlacement();
  client_->SetLogoFont(ToQFont(LogoFont()));
  client_->SetHeaderFont(ToQFont(DefaultHeaderFont()), Qt::black);
  Body()->SetBodyFont(ToQFont(DefaultBodyFont()), Qt::black);
  // Posted, as a toolbar posts its command to the window: it runs after the
  // button has been drawn released.
  connect(client_->ToolbarWidget(), &Toolbar::commandChosen, this, &MainWindow::Dispatch, Qt::QueuedConnection);
  connect(client_, &ClientArea::clicked, this, [this] {
    if (reader_ != nullptr) reader_->ClickInClientArea();
  });
  // A click on a red reply link follows it, as "-" and "+" do.
  connect(client_, &ClientArea::replyLinkClicked, this, [this](int direction) {
    // The sign of direction picks the key: -1 becomes Minus, and zero or above becomes Plus. It
    // goes straight to KeyPressed, past Dispatch, so the test for a closed window is repeated
    // here.
    if (reader_ != nullptr && !shutDown_) reader_->KeyPressed(direction < 0 ? Key::Minus : Key::Plus);
  });
  // The core hears of a finished body paint here. Only the null test applies, so paints after the
  // close still reach the Reader, which must therefore outlive the window's last paint.
  connect(Body(), &BodyView::painted, this, [this] {
    if (reader_ != nullptr) reader_->BodyPainted();
  });
  client_->setFocus();
}

MainWindow::~MainWindow() = default;

Toolbar* MainWindow::ToolbarWidget() const { return client_->ToolbarWidget(); }
BodyView* MainWindow::Body() const { return client_->Body(); }

// Keeps a plain pointer and takes no ownership. The client area gets the same pointer, so the two
// must be changed together. Call this before StartClock, because PaintClock uses reader_ without a
// null test.
void MainWindow::Attach(Reader* reader) {
  reader_ = reader;
  client_->SetReader(reader);
}

// Makes the menu item, wires it to Dispatch and enters it in actions_, where ActionFor,
// SetMenuCheck and the tooltip loop find it by number. The map holds one action per command:
// adding a second item with the same number would leave the first working but out of reach of
// SetMenuCheck.
QAction* MainWindow::AddCommand(QMenu* menu, int command, const char* text) {
  QAction* action = menu->addAction(QString::fromLatin1(text));
  action->setData(command);
  // The text after the tab names the key; the keys themselves are handled by
  // the accelerator table and the keyboard table, never by the menu item.
  connect(action, &QAction::triggered, this, [this, command] { Dispatch(command); });
  actions_[command] = action;
  return action;
}

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  AddCommand(file, command::kWriteToFile, "&Write To File\tAlt+w");
  file->addSeparator();
  AddCommand(file, command::kPrint, "&Print");
  AddCommand(file, command::kPrinterSetup, "P&rinter Setup");
  AddCommand(file, command::kPrinterConfigure, "Printer &Configure");
  file->addSeparator();
  AddCommand(file, command::kExit, "E&xit\tAlt+x");
  file->addSeparator();

  areasMenu_ = bar->addMenu(QStringLiteral("&Area's"));
  AddCommand(areasMenu_, command::kChangeArea, "&Change Area");
  AddCommand(areasMenu_, command::kNewMailAreas, "&New Mail Area's");
  AddCommand(areasMenu_, command::kNewMailFirst, "New Mail Areas &First")->setCheckable(true);
  areasMenu_->addSeparator();
  AddCommand(areasMenu_, command::kTossAndScan, "&Toss and Scan\tCtrl+T");
  AddCommand(areasMenu_, command::kRefresh, "&Refresh\tF5");
  // This separator stays last among the fixed items; SetRecentAreaItems appends the recent areas
  // below it.
  areasMenu_->addSeparator();

  QMenu* messages = bar->addMenu(QStringLiteral("&Message's"));
  AddCommand(messages, command::kListMessages, "&List Message's\tAlt+L");
  AddCommand(messages, command::kFind, "F&ind...\tCtrl+F");
  AddCommand(messages, command::kFindNext, "Find Ne&xt\tF3");
  messages->addSeparator();
  AddCommand(messages, command::kNext, "&Next Message\tRight Arrow");
  AddCommand(messages, command::kPrev, "&Prev Message\tLeft Arrow");
  messages->addSeparator();
  AddCommand(messages, command::kChangeMessage, "&Change message");
  AddCommand(messages, command::kNewMessage, "&New message\tINS");
  QMenu* reply = messages->addMenu(QStringLiteral("&Reply Message"));
  AddCommand(reply, command::kNetmailReply, "Net&Mail Reply");
  AddCommand(reply, command::kReply, "&Reply current message");
  AddCommand(reply, command::kReplyHidden, "Reply with &Hidden info");
  AddCommand(messages, command::kForward, "&Forward");
  AddCommand(messages, command::kHiddenInfo, "&Hidden Info about message");
  messages->addSeparator();
  AddCommand(messages, command::kDelete, "&Delete Current Message\tDel or Alt+D");
  messages->addSeparator();
  AddCommand(messages, command::kNextInThread, "Next in &Thread\tT");
  AddCommand(messages, command::kThreadParent, "&Parent in Thread\tP");
  AddCommand(messages, command::kMarkMessage, "&Mark Message\tM");
  QMenu* marked = messages->addMenu(QStringLiteral("Mar&ked Message's"));
  AddCommand(marked, command::kDeleteMarked, "&Delete");
  AddCommand(marked, command::kWriteMarked, "&Write To File");
  AddCommand(marked, command::kPrintMarked, "&Print");
  AddCommand(marked, command::kForwardMarked, "&Forward To Area");
  AddCommand(marked, command::kMarkedRead, "Mark As &Read");
  marked->addSeparator();
  AddCommand(marked, command::kUnmarkAll, "&Unmark All");

  QMenu* config = bar->addMenu(QStringLiteral("C&onfig"));
  AddCommand(config, command::kTossing, "&Tossing On/Off")->setCheckable(true);
  // Choosing a checkable item makes Qt flip its mark before the command is sent, whereas Alt+S
  // sends the same command and leaves the mark alone. The mark is right in both cases only if the
  // core then states the real value through SetMenuCheck.
  AddCommand(config, command::kSound, "&Sound\tAlt+S")->setCheckable(true);
  AddCommand(config, command::kArrivalNotice, "New Mail &Notice")->setCheckable(true);
  AddCommand(config, command::kArrivalSound, "New Mail So&und")->setCheckable(true);
  config->addSeparator();
  AddCommand(config, command::kHeaderFont, "&Header Font");
  AddCommand(config, command::kBodyFont, "&Body Font");

  // Help stands at the right end of the menu bar.
  helpMenu_ = new QMenu(QStringLiteral("&Help"), this);
  AddCommand(helpMenu_, command::kHelpIndex, "&Index\tF1");
  AddCommand(helpMenu_, command::kKeys, "&Keys");
  helpMenu_->addSeparator();
  AddCommand(helpMenu_, command::kAbout, "&About...");
  // A menu bar places its own menus one after another from the leading edge, so the Help menu
  // hangs on a button in the bar's corner instead. InstantPopup opens it on the press, as a menu
  // title would, and the style sheet takes away the arrow that would give the button away.
  auto* helpButton = new QToolButton(bar);
  helpButton->setObjectName(QStringLiteral("HelpMenuButton"));
  helpButton->setText(QStringLiteral("&Help"));
  helpButton->setMenu(helpMenu_);
  helpButton->setPopupMode(QToolButton::InstantPopup);
  helpButton->setAutoRaise(true);
  helpButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  bar->setCornerWidget(helpButton, Qt::TopRightCorner);

  // The toolbar's buttons explain themselves with their menu texts.
  for (const ToolbarItem& item : ReaderToolbar()) {
    // In a separator the command field holds a width in pixels, which must not be looked up as a
    // command number.
    if (item.bitmap == 0) continue;
    // This needs the finished actions_ map, so the loop stays after the last AddCommand. A button
    // without a menu item yields null and gets no tooltip.
    if (QAction* action = actions_.value(item.command)) {
      // Cuts the key name off at the tab and then drops the mnemonic marks: "&Next Message\tRight
      // Arrow" becomes "Next Message".
      QString tip = action->text().section(QLatin1Char('\t'), 0, 0);
      tip.remove(QLatin1Char('&'));
      ToolbarWidget()->SetToolTipFor(item.command, tip);
    }
  }
}

// Turns each table entry into a window-wide shortcut that works whichever child has the focus.
// KeyFor answers Key::Other for anything with Alt, so an accelerator does not also arrive at the
// core as a plain key.
void MainWindow::BuildAccelerators() {
  for (const Accelerator& a : ReaderAccelerators()) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | a.key), this);
    shortcut->setContext(Qt::WindowShortcut);
    const int command = a.command;
    connect(shortcut, &QShortcut::activated, this, [this, command] { Dispatch(command); });
  }
}

QAction* MainWindow::ActionFor(int command) const { return actions_.value(command, nullptr); }

// Menu items, accelerators and toolbar buttons all pass through here, so one test covers them.
// Commands are dropped before Attach and after the close; the latter matters for the toolbar,
// whose queued signal can be delivered once the window has already shut down.
void MainWindow::Dispatch(int command) {
  if (reader_ == nullptr || shutDown_) return;
  reader_->Command(command);
}

// --- ReaderView ---------------------------------------------------------------

void MainWindow::Redraw() {
  if (reader_ != nullptr) {
    // The suspended state and the lines are set before the relayout, so that the body is placed
    // and scrolled with its new contents.
    Body()->SetSuspended(reader_->EditorOpen());
    Body()->SetLines(reader_->VisibleBody());
  }
  // A redrawn header places the body view anew and starts it at the top. (Only
  // a redraw does: the window's ordinary repaints keep the reader's place.)
  client_->Relayout();
  Body()->ResetScroll();
  client_->update();
  // A scroll area draws its contents on its viewport, so the repaint is asked of that widget. Both
  // updates are only queued, and several redraws in a row end in one paint.
  Body()->viewport()->update();
}

// The lighter sibling of Redraw: fetches the body lines again and goes to the top, but leaves the
// header and the layout as they are.
void MainWindow::ResetBodyScroll() {
  if (reader_ != nullptr) Body()->SetLines(reader_->VisibleBody());
  Body()->ResetScroll();
}

bool MainWindow::PageBody(int direction) { return Body()->ScrollPage(direction); }

void MainWindow::ScrollBodyToEnd(bool end) { Body()->ScrollToEnd(end); }

void MainWindow::ScrollBodyLines(int lines) { Body()->ScrollLines(lines); }

// Setting the mark does not emit triggered, so the core can call this while handling a command
// without the command coming back through Dispatch. A number without an action is ignored.
void MainWindow::SetMenuCheck(int command, bool checked) {
  if (QAction* action = ActionFor(command)) {
    // Only a checkable action shows a mark, and not every item was made so in BuildMenu.
    action->setCheckable(true);
    action->setChecked(checked);
  }
}

// Replaces the whole list: the old items leave the map, the menu and recentActions_ before new
// ones reuse their command numbers. An empty list just clears them.
void MainWindow::SetRecentAreaItems(const std::vector<std::string>& texts) {
  for (QAction* action : recentActions_) {
    actions_.remove(action->data().toInt());
    areasMenu_->removeAction(action);
    // Choosing a recent area can lead back here while that very action is still emitting
    // triggered, so its deletion waits for the event loop.
    action->deleteLater();
  }
  recentActions_.clear();
  // Numbers follow the position in the list: the first text gets kFirstRecentArea, the third
  // kFirstRecentArea + 2. Texts past kMaxRecentAreas are left out, which keeps the numbers within
  // their range.
  for (std::size_t i = 0; i < texts.size() && i < kMaxRecentAreas; ++i) {
    const int command = command::kFirstRecentArea + static_cast<int>(i);
    QAction* action = areasMenu_->addAction(QString::fromStdString(texts[i]));
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { Dispatch(command); });
    actions_[command] = action;
    recentActions_.push_back(action);
  }
}

void MainWindow::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void MainWindow::ApplyFont(FontRole role, const LogFont& font, std::uint32_t colour) {
  if (role == FontRole::Header) {
    client_->SetHeaderFont(ToQFont(font), ToQColor(colour));
  } else {
    Body()->SetBodyFont(ToQFont(font), ToQColor(colour));
  }
}

// close() delivers the close event before it returns, so the Reader's Shutdown runs inside this
// call. A core method that calls this must expect to be shut down already when it continues.
void MainWindow::RequestClose() { close(); }

// Repaints without a relayout or scroll reset, so new counts do not move the reader's place in the
// message.
void MainWindow::CountsChanged() { client_->update(); }

void MainWindow::ShowNotice(const std::string& text) {
  statusBar()->showMessage(QString::fromStdString(text), kNoticeMs);
}

// --- Keys, clock, close -----------------------------------------------------------

Key MainWindow::KeyFor(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The modifiers are tested in order: Alt, then Ctrl, then the plain keys. Shift is not looked
  // at, so Shift+T counts as T.
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (modifiers.testFlag(Qt::AltModifier)) return Key::Other;  // the accelerators and the menu bar
  if (modifiers.testFlag(Qt::ControlModifier)) {
    switch (qtKey) {
      case Qt::Key_Home: return Key::CtrlHome;
      case Qt::Key_End: return Key::CtrlEnd;
      case Qt::Key_N: return Key::CtrlN;
      case Qt::Key_F: return Key::CtrlF;
      case Qt::Key_T: return Key::CtrlT;
      // Ending here keeps Ctrl combinations away from the plain letters: Ctrl+C gives Other, not
      // Key::C.
      default: return Key::Other;
    }
  }
  switch (qtKey) {
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Delete: return Key::Delete;
    // Qt reports the same key code for both plus keys and tells them apart by the keypad modifier
    // alone; minus works the same way.
    case Qt::Key_Plus: return keypad ? Key::NumPadPlus : Key::Plus;
    case Qt::Key_Minus: return keypad ? Key::NumPadMinus : Key::Minus;
    case Qt::Key_F1: return Key::F1;
    case Qt::Key_F5: return Key::F5;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_A: return Key::A;
    case Qt::Key_C: return Key::C;
    case Qt::Key_E: return Key::E;
    case Qt::Key_F: return Key::F;
    case Qt::Key_K: return Key::K;
    case Qt::Key_L: return Key::L;
    case Qt::Key_N: return Key::N;
    case Qt::Key_R: return Key::R;
    case Qt::Key_S: return Key::S;
    case Qt::Key_F3: return Key::F3;
    case Qt::Key_M: return Key::M;
    case Qt::Key_T: return Key::T;
    case Qt::Key_P: return Key::P;
    default: return Key::Other;
  }
}

// Sees the keys that the focused child did not accept. Those outside the keyboard table, and those
// before Attach or after the close, go on to Qt's default handling.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  const Key key = KeyFor(event->key(), event->modifiers());
  if (key != Key::Other && reader_ != nullptr && !shutDown_) {
    reader_->KeyPressed(key);
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainWindow::StartClock() {
  clock_.start(kClockPeriodMs, this);
  if (!clock_.isActive()) {
    if (reader_ != nullptr) reader_->ClockFailed();
    return;
  }
  // The first tick comes a full period later, so without this the clock would stay blank for ten
  // seconds.
  PaintClock();
}

// Unlike StartClock, a failure is returned to the caller and ClockFailed is not called. Starting a
// timer that is already running just begins its period again.
bool MainWindow::RestartClock() {
  clock_.start(kClockPeriodMs, this);
  if (clock_.isActive()) PaintClock();
  return clock_.isActive();
}

// The window supplies the local time and the Reader decides how it reads. A Reader must be
// attached.
void MainWindow::PaintClock() {
  const QDateTime now = QDateTime::currentDateTime();
  msgbase::DateTime t;
  t.year = static_cast<std::uint16_t>(now.date().year());
  t.month = static_cast<std::uint16_t>(now.date().month());
  t.day = static_cast<std::uint16_t>(now.date().day());
  t.hour = static_cast<std::uint16_t>(now.time().hour());
  t.minute = static_cast<std::uint16_t>(now.time().minute());
  t.second = static_cast<std::uint16_t>(now.time().second());
  ToolbarWidget()->SetClockText(QString::fromStdString(reader_->ClockText(t)));
}

void MainWindow::timerEvent(QTimerEvent* event) {
  // Timers of the base classes arrive here too and must be passed on.
  if (event->timerId() == clock_.timerId()) {
    PaintClock();
    return;
  }
  QMainWindow::timerEvent(event);
}

namespace {
// The reader's own window state, beside WRMR.ini in the configuration directory
// (WRMR.ini is shared with the other programs and holds no window places).
QString WindowStateFile() { return QString::fromStdString(platform::WindowsDirectory() + "wrmrmain-window.ini"); }
}  // namespace

// The size and place of the last session. The first time: the screen's
// available area (inside panels and title bars) less a margin.
void MainWindow::RestorePlacement() {
  const QSettings settings(WindowStateFile(), QSettings::IniFormat);
  const QByteArray saved = settings.value(QStringLiteral("window/geometry")).toByteArray();
  // restoreGeometry refuses data it cannot use; that case falls through to the first-time
  // placement, as an empty value does.
  if (!saved.isEmpty() && restoreGeometry(saved)) return;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // A fortieth of the shorter side: an available area of 1920 x 1040 gives 1040 / 40 = 26, so
    // the window becomes 1868 x 988 and starts 26 pixels in from the area's corner. The size never
    // goes below 640 x 480, even where the area is smaller.
    const int margin = std::min(area.width(), area.height()) / 40;
    resize(std::max(640, area.width() - 2 * margin), std::max(480, area.height() - 2 * margin));
    move(area.x() + margin, area.y() + margin);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The shutdown work runs once; a further close event is merely accepted. The geometry is saved
  // first, while the window still stands as the user left it.
  if (!shutDown_) {
    QSettings settings(WindowStateFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    // Set before Shutdown is called, so that commands and keys arriving during it are dropped. It
    // is not reset: a closed window does not take commands again.
    shutDown_ = true;
    clock_.stop();
    if (reader_ != nullptr) reader_->Shutdown();
  }
  event->accept();
}

}  // namespace reader::ui
