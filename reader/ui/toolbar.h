// The toolbar across the top of the main window: a row of picture buttons, each
// posting a menu command, in the look of the classic raised buttons.
//
// A button acts on release: pressing captures the mouse and draws the button
// pressed, moving off and back on lets it spring up and down again, releasing
// over it posts its command, releasing anywhere else does nothing.
//
// The main window's clock is drawn on the toolbar's free right part.
#pragma once

#include <QImage>
#include <QMap>
#include <QString>
#include <QWidget>
#include <vector>

namespace reader::ui {

// One entry of a toolbar description: a button (bitmap number, command), or a
// separator (bitmap 0) whose second value is its width in pixels.
struct ToolbarItem {
  int bitmap = 0;
  int command = 0;
};

// The reader's toolbar: previous, next | change area, new-mail areas, list |
// change, new, reply, forward, reply with hidden info, netmail reply | about, help.
const std::vector<ToolbarItem>& ReaderToolbar();

class Toolbar : public QWidget {
  Q_OBJECT

 public:
  // Where the clock is drawn (top left of its text).
  static constexpr int kClockX = 480;
  static constexpr int kClockY = 8;
  static constexpr int kHeight = 30;

  explicit Toolbar(const std::vector<ToolbarItem>& items, QWidget* parent = nullptr);

  // The button of `command`, in toolbar coordinates (empty when there is none).
  QRect ButtonRect(int command) const;
  // The command whose button is drawn pressed, or 0.
  int PressedCommand() const { return pressedIndex_ >= 0 && drawnDown_ ? buttons_[pressedIndex_].command : 0; }
  void SetToolTipFor(int command, const QString& text) { toolTips_[command] = text; }
  void SetClockText(const QString& text);
  const QString& ClockText() const { return clock_; }

  QSize sizeHint() const override;

 signals:
  // A button was clicked (pressed and released over it).
  void commandChosen(int command);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Button {
    QRect rect;
    QImage bitmap;
    int command = 0;
  };
  int ButtonAt(const QPoint& point) const;
  void DrawButton(QPainter& painter, const Button& button, bool down) const;

  std::vector<Button> buttons_;
  QSize extent_;
  int pressedIndex_ = -1;  // the button the mouse went down on, while captured
  bool drawnDown_ = false;
  QMap<int, QString> toolTips_;
  QString clock_;
};

}  // namespace reader::ui
