/*
 * Turns a list of items into a row of buttons once, in the constructor; painting, hit testing and
 * tool tips then all work from the stored rectangles. A left press records the button in
 * pressedIndex_, moves only toggle drawnDown_, and the release clears both before it may emit
 * commandChosen. Outside a press pressedIndex_ is -1.
 */
#include "reader/ui/toolbar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "reader/ui/toolbar_bitmaps.h"

namespace reader::ui {
namespace {

const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
constexpr int kMargin = 2;       // first button from the left and top edge
constexpr int kButtonExtra = 4;  // a button is its bitmap plus this

}  // namespace

// Listed from left to right. The command numbers must match the menu's, because the main window
// dispatches them and finds the tool tips by them.
const std::vector<ToolbarItem>& ReaderToolbar() {
  static const std::vector<ToolbarItem> items = {
      {501, 109}, {502, 108}, {0, 16},                                               //
      {503, 401}, {519, 906}, {504, 500}, {0, 16},                                   //
      {518, 610}, {506, 601}, {507, 602}, {508, 603}, {509, 607}, {510, 608}, {0, 16},  //
      {513, 1010}, {520, 1001},
  };
  return items;
}

Toolbar::Toolbar(const std::vector<ToolbarItem>& items, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Toolbar"));
  // Qt no longer clears the background, so paintEvent must fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  int x = kMargin;
  int bottom = kMargin;
  for (const ToolbarItem& item : items) {
    if (item.bitmap == 0) {
      x += item.command;
      continue;
    }
    Button button;
    button.bitmap = ToolbarBitmap(item.bitmap);
    // Without its picture a button still gets the standard size, so it can be clicked and its
    // neighbours keep their places.
    const QSize size = button.bitmap.isNull() ? QSize(kButtonBitmapSize, kButtonBitmapSize) : button.bitmap.size();
    button.rect = QRect(QPoint(x, kMargin), size + QSize(kButtonExtra, kButtonExtra));
    button.command = item.command;
    // A 20 pixel wide bitmap at x = 2 makes a button 24 wide whose right() is 25, so the next one
    // starts at 26 with no gap.
    x = button.rect.right() + 1;
    bottom = std::max(bottom, button.rect.bottom() + 1);
    buttons_.push_back(button);
  }
  // The extent of the buttons plus 8 pixels; the main window stretches it.
  extent_ = QSize(x + 8, bottom + 8);
}

QSize Toolbar::sizeHint() const { return extent_; }

QRect Toolbar::ButtonRect(int command) const {
  for (const Button& b : buttons_)
    if (b.command == command) return b.rect;
  return {};
}

void Toolbar::SetClockText(const QString& text) {
  clock_ = text;
  update();
}

// Gives an index into buttons_, or -1 over a separator, the margin or the free part.
int Toolbar::ButtonAt(const QPoint& point) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].rect.contains(point)) return static_cast<int>(i);
  return -1;
}

void Toolbar::DrawButton(QPainter& painter, const Button& button, bool down) const {
  const QRect r = button.rect;
  painter.setPen(Qt::black);
  painter.setBrush(kLightGrey);
  // A one pixel pen draws the outline one pixel beyond the given width and height, hence the -1 to
  // stay within r.
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  const QRect inner = r.adjusted(1, 1, -2, -2);
  if (down) {
    painter.setPen(kDarkGrey);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    // The raised picture sits 2 pixels in, half of kButtonExtra; 3 moves it down and right by one,
    // as if pushed.
    painter.drawImage(r.topLeft() + QPoint(3, 3), button.bitmap);
  } else {
    painter.setPen(Qt::white);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(kDarkGrey);
    painter.drawLine(inner.topRight(), inner.bottomRight());
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawImage(r.topLeft() + QPoint(2, 2), button.bitmap);
  }
}

void Toolbar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kLightGrey);
  // The border of the toolbar window.
  painter.setPen(kDarkGrey);
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    DrawButton(painter, buttons_[i], static_cast<int>(i) == pressedIndex_ && drawnDown_);
  }
  // Drawn after the buttons, so the text would lie on top of a button reaching that far.
  if (!clock_.isEmpty()) {
    painter.setPen(Qt::black);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    painter.drawText(QRect(kClockX, kClockY, metrics.horizontalAdvance(clock_) + 2, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, clock_);
  }
}

void Toolbar::mousePressEvent(QMouseEvent* event) {
  event->accept();  // a press on the toolbar never reaches the main window
  if (event->button() != Qt::LeftButton) return;
  // A press between buttons stores -1, and the moves and release that follow do nothing.
  pressedIndex_ = ButtonAt(event->position().toPoint());
  drawnDown_ = pressedIndex_ >= 0;
  if (drawnDown_) update(buttons_[pressedIndex_].rect);
}

void Toolbar::mouseMoveEvent(QMouseEvent* event) {
  // Qt keeps the mouse grabbed by the widget it went down on until release.
  if (pressedIndex_ < 0) return;
  // Only the button first pressed is tested, so sliding onto another one does not press it. A
  // repaint is asked for only when the state changes.
  const bool over = buttons_[pressedIndex_].rect.contains(event->position().toPoint());
  if (over != drawnDown_) {
    drawnDown_ = over;
    update(buttons_[pressedIndex_].rect);
  }
}

void Toolbar::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || pressedIndex_ < 0) return;
  const Button& button = buttons_[pressedIndex_];
  const bool over = button.rect.contains(event->position().toPoint());
  // The reference and `over` were taken while the index was still valid. The state is cleared
  // before the signal, so a slot called directly already sees no pressed command.
  pressedIndex_ = -1;
  drawnDown_ = false;
  update(button.rect);
  if (over) emit commandChosen(button.command);
}

bool Toolbar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = ButtonAt(help->pos());
    if (index >= 0 && toolTips_.contains(buttons_[index].command)) {
      // Given the button's rectangle, Qt hides the tip once the mouse leaves that button.
      QToolTip::showText(help->globalPos(), toolTips_.value(buttons_[index].command), this,
                         buttons_[index].rect);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace reader::ui
