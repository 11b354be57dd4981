// The wait window itself, for the library and for tests that look at it.
//
// A frameless top-level window with a thin border, the library's picture as its
// background and up to two lines of black text on it. It takes no input and
// never takes the focus from the program's own window.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "waitwnd/wrmrwnd_api.h"

namespace wrmrwnd {

class WRMRWND_API WaitWindow : public QWidget {
  Q_OBJECT

 public:
  // Where the two lines start, in window coordinates (top left of the text).
  static constexpr int kTextX = 5;
  static constexpr int kFirstLineY = 24;
  static constexpr int kSecondLineY = 48;
  // The caption a window manager may show in a task list; the window has no
  // title bar of its own.
  static constexpr const char* kCaption = "Retrieving information";

  WaitWindow(QString firstLine, QString secondLine);

  const QString& FirstLine() const { return firstLine_; }
  const QString& SecondLine() const { return secondLine_; }
  // The text is drawn only while this is the current wait window and the first
  // line holds something.
  bool DrawsText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString firstLine_;
  QString secondLine_;
  QImage picture_;  // held only while the window exists
};

// The current wait window, or null.
WRMRWND_API WaitWindow* CurrentWindow();

}  // namespace wrmrwnd
