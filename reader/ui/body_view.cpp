/*
 * Draws the lines of a message body from the list it holds and moves over them with scroll bars
 * that count in units of 12 pixels down and 10 across. New lines or a new font size the horizontal
 * range at once, but the vertical range follows only in ResetScroll or on a resize, so a caller
 * that changes either goes on to ResetScroll. Scrolling does no more than set a scroll bar value,
 * from which paintEvent works out the pixel positions anew. Each paint ends with painted(), even
 * while the view is suspended and draws no text.
 */
#include "reader/ui/body_view.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace reader::ui {
namespace {
const QColor kQuoteColour(255, 0, 0);
constexpr int kTextX = 2;
}  // namespace

BodyView::BodyView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("BodyView"));
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  // With both bars always shown, the viewport keeps its size whatever the ranges are, so setting a
  // range cannot upset the measurements it was made from.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The main window takes the keys; the view never holds the focus.
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(true);
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(palette);
  viewport()->setBackgroundRole(QPalette::Base);
  horizontalScrollBar()->setRange(0, 0);
  // Holds only until a resize or ResetScroll works out the range from the lines.
  verticalScrollBar()->setRange(0, kInitialVerticalRange);
  verticalScrollBar()->setPageStep(kPageUnits);
}

void BodyView::SetLines(std::vector<BodyLine> lines) {
  lines_ = std::move(lines);
  UpdateHorizontalRange();
  viewport()->update();
}

void BodyView::SetBodyFont(const QFont& font, const QColor& colour) {
  font_ = font;
  colour_ = colour;
  UpdateHorizontalRange();
  viewport()->update();
}

void BodyView::SetSuspended(bool suspended) {
  if (suspended_ == suspended) return;
  suspended_ = suspended;
  viewport()->update();
}

// The minimum of 1 keeps the divisions by the line height in ScrollPage and paintEvent from
// dividing by zero.
int BodyView::LineHeight() const { return std::max(1, QFontMetrics(font_).height()); }

int BodyView::VerticalPosition() const { return verticalScrollBar()->value(); }

void BodyView::UpdateVerticalRange() {
  const long long pixels = static_cast<long long>(lines_.size()) * LineHeight();
  const long long hidden = std::max(0LL, pixels - viewport()->height());
  // Rounded up so that the last pixels can be reached: 100 lines of 16 pixels in a view 395 high
  // hide 1205 pixels, which makes 101 units.
  verticalScrollBar()->setRange(0, static_cast<int>((hidden + kVerticalUnit - 1) / kVerticalUnit));
  verticalScrollBar()->setSingleStep(std::max(1, LineHeight() / kVerticalUnit));
  verticalScrollBar()->setPageStep(std::max(1, (viewport()->height() - LineHeight()) / kVerticalUnit));
}

void BodyView::ResetScroll() {
  UpdateVerticalRange();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

void BodyView::ScrollUnits(int units) { verticalScrollBar()->setValue(verticalScrollBar()->value() + units); }

void BodyView::ScrollLines(int lines) { ScrollUnits(lines * std::max(1, LineHeight() / kVerticalUnit)); }

bool BodyView::ScrollPage(int direction) {
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  // A page less one line, so that the line at the bottom stays in view.
  const int lines = std::max(1, viewport()->height() / LineHeight() - 1);
  // With 16-pixel lines in a view 400 high, lines is 24 and the move is 24 * 16 / 12 = 32 units.
  ScrollUnits(direction * std::max(1, lines * LineHeight() / kVerticalUnit));
  return bar->value() != before;
}

void BodyView::ScrollToEnd(bool end) {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(end ? bar->maximum() : 0);
}

void BodyView::UpdateHorizontalRange() {
  // Lines are at most 80 characters; a large font may still need sideways room.
  const QFontMetrics metrics(font_);
  int widest = 0;
  for (const BodyLine& line : lines_)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line.text)));
  // The left margin counts as width because the text is drawn from there: 645 pixels of text in a
  // view 600 wide overflow by 47, rounded up to 5 units.
  const int overflow = widest + kTextX - viewport()->width();
  horizontalScrollBar()->setRange(0, overflow > 0 ? (overflow + kHorizontalUnit - 1) / kHorizontalUnit : 0);
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() / kHorizontalUnit));
}

void BodyView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateHorizontalRange();
  UpdateVerticalRange();
}

// The deltas count scroll bar units, not pixels, so the picture is painted again whole instead of
// being shifted by them.
void BodyView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

void BodyView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  if (!suspended_) {
    painter.setFont(font_);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font_);
    const int lineHeight = LineHeight();
    const int top = -verticalScrollBar()->value() * kVerticalUnit;
    const int left = kTextX - horizontalScrollBar()->value() * kHorizontalUnit;
    // Starts with the line cut by the top edge: at 10 units with 16-pixel lines, top is -120,
    // first is 7 and its y is -8.
    const int first = std::max(0, -top / lineHeight);
    for (std::size_t i = static_cast<std::size_t>(first); i < lines_.size(); ++i) {
      const int y = top + static_cast<int>(i) * lineHeight;
      if (y > viewport()->height()) break;
      const BodyLine& line = lines_[i];
      // A skipped line still takes up its row, since y comes from the index.
      if (line.kind == LineKind::Kludge) continue;
      QFont lineFont = font_;
      if (line.kind == LineKind::Note) lineFont.setItalic(true);
      painter.setFont(lineFont);
      painter.setPen(line.kind == LineKind::Quote ? kQuoteColour : colour_);
      painter.drawText(QPoint(left, y + metrics.ascent()), QString::fromStdString(line.text));
    }
  }
  // The painter ends before the signal goes out, so a slot never runs while the viewport is still
  // being painted on.
  painter.end();
  emit painted();
}

void BodyView::mousePressEvent(QMouseEvent* event) {
  // A click on the body is not a click in the main window's own client area.
  event->accept();
}

void BodyView::keyPressEvent(QKeyEvent* event) {
  // Scrolling keys belong to the main window, which scrolls this view.
  event->ignore();
}

void BodyView::wheelEvent(QWheelEvent* event) {
  // One notch of a common wheel is 120, so 240 scrolls six lines up; a movement under 120 gives no
  // step and is left to the base class.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0) {
    ScrollLines(-steps * 3);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

}  // namespace reader::ui
