// WRMRCFG's main window: menu "menu_1" built from the core's menu table, the
// splash, and the ConfigView port. Every menu command goes to the core.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QLabel>
#include <QPointer>

#include "config/core/config_program.h"
#include "config/core/ports.h"

class QAction;
class QLabel;

namespace config::ui {

class ConsoleWindow;

class MainWindow : public QMainWindow, public ConfigView {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  void Attach(ConfigProgram* program) { program_ = program; }
  // The action of a command number, or null.
  QAction* ActionFor(int command) const { return actions_.value(command, nullptr); }
  ConsoleWindow* Console();
  QLabel* Splash() const { return splash_.data(); }

  // ConfigView.
  platform::WindowHandle Owner() override { return this; }
  void ShowSplash() override;
  void HideSplash() override;
  void SetMenuCheck(int command, bool checked) override;
  void ConsoleLine(const std::string& line) override;

 private:
  void BuildMenu();

  ConfigProgram* program_ = nullptr;
  QMap<int, QAction*> actions_;
  QPointer<QLabel> splash_;
  QPointer<ConsoleWindow> console_;
};

}  // namespace config::ui
