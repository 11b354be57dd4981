// The area editor's plain text window: area file errors are written into it as
// lines, and it stays open after the program has stopped until the user closes
// it, so the reason for the stop can be read.
#pragma once

#include <QPlainTextEdit>
#include <string>

namespace config::ui {

class ConsoleWindow : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ConsoleWindow(QWidget* parent = nullptr);
  void AddLine(const std::string& line);
  // Shows the window alone and waits until the user closes it: the program's
  // end after a fatal area file error.
  void WaitUntilClosed();
};

}  // namespace config::ui
