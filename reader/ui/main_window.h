// The reader's main window: menu 100, the accelerators of table 1000, the keys,
// the clock, and the client area with header, toolbar and body view. It is the
// core's ReaderView: every command, key and click goes to the Reader, and the
// window paints what the Reader's accessors give.
#pragma once

#include <QBasicTimer>
#include <QMainWindow>
#include <QMap>
#include <vector>

#include "reader/core/ports.h"
#include "reader/core/reader.h"
#include "reader/core/writing_ports.h"

class QAction;
class QMenu;

namespace reader::ui {

class BodyView;
class ClientArea;
class Toolbar;

// One entry of the accelerator table: a key with Alt, and its command.
struct Accelerator {
  Qt::Key key;
  int command;
};
// Table 1000: Alt+X exit, Alt+N new-mail areas, Alt+C change area, Alt+D delete,
// Alt+W write to file, Alt+L list, Alt+S sound.
const std::vector<Accelerator>& ReaderAccelerators();

class MainWindow : public QMainWindow, public ReaderView, public ReaderClock {
  Q_OBJECT

 public:
  static constexpr int kClockPeriodMs = 10000;
  // How long a notice of new mail stays in the status bar.
  static constexpr int kNoticeMs = 10 * 60 * 1000;

  MainWindow();
  ~MainWindow() override;

  // The core this window passes events to. Set before the window is shown.
  void Attach(Reader* reader);
  // Starts the 10-second clock; tells the core when no timer can be made.
  void StartClock();
  // Paints the clock now (the timer does this every ten seconds).
  void PaintClock();

  // The action of a command number (menu 100 and the recent areas), or null.
  QAction* ActionFor(int command) const;
  QMenu* AreasMenu() const { return areasMenu_; }
  QMenu* HelpMenu() const { return helpMenu_; }
  ClientArea* Client() const { return client_; }
  Toolbar* ToolbarWidget() const;
  BodyView* Body() const;

  // ReaderView.
  platform::WindowHandle Owner() override { return this; }
  void Redraw() override;
  void ResetBodyScroll() override;
  bool PageBody(int direction) override;
  void ScrollBodyToEnd(bool end) override;
  void ScrollBodyLines(int lines) override;
  void SetMenuCheck(int command, bool checked) override;
  void SetRecentAreaItems(const std::vector<std::string>& texts) override;
  void SetTitle(const std::string& title) override;
  void ApplyFont(FontRole role, const LogFont& font, std::uint32_t colour) override;
  void RequestClose() override;
  void CountsChanged() override;
  void ShowNotice(const std::string& text) override;

  // ReaderClock: the clock stands still while the editor runs.
  void StopClock() override { clock_.stop(); }
  bool RestartClock() override;

  // The key of the keyboard table a key event stands for (Key::Other for the rest).
  static Key KeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // The size and place of the last session, or the screen's available area.
  void RestorePlacement();
  void BuildMenu();
  void BuildAccelerators();
  QAction* AddCommand(QMenu* menu, int command, const char* text);
  void Dispatch(int command);

  Reader* reader_ = nullptr;
  ClientArea* client_;
  QMenu* areasMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QMap<int, QAction*> actions_;
  std::vector<QAction*> recentActions_;
  QBasicTimer clock_;
  bool shutDown_ = false;
};

}  // namespace reader::ui
