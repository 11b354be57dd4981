// The scrolling view of the message body under the header.
//
// It scrolls in fixed units, 10 pixels across and 12 pixels down, and its
// vertical range is (line count x line height) div 12 units, so the last line
// can be scrolled up to the top. Quoted lines are drawn in red, the others in
// the body colour; kludge lines never reach it.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <vector>

#include "reader/core/reader.h"

namespace reader::ui {

class BodyView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kHorizontalUnit = 10;
  static constexpr int kVerticalUnit = 12;
  static constexpr int kInitialVerticalRange = 400;
  static constexpr int kPageUnits = 20;

  explicit BodyView(QWidget* parent = nullptr);

  // The lines to draw (the core's visible lines), replacing the ones shown.
  void SetLines(std::vector<BodyLine> lines);
  const std::vector<BodyLine>& Lines() const { return lines_; }
  void SetBodyFont(const QFont& font, const QColor& colour);
  const QFont& BodyFont() const { return font_; }
  const QColor& BodyColour() const { return colour_; }
  // While the editor is open the view draws nothing.
  void SetSuspended(bool suspended);

  // Scroll to the top and size the range from the lines.
  void ResetScroll();
  void ScrollUnits(int units);
  // By text lines: one line is (line height div 12) units, at least one.
  void ScrollLines(int lines);
  // By a page less one line, down (1) or up (-1); false when it could not move.
  bool ScrollPage(int direction);
  // To the top, or so that the last line is at the bottom.
  void ScrollToEnd(bool end);
  int LineHeight() const;
  int VerticalPosition() const;

 signals:
  // The body has been painted (the reader retitles the window after it).
  void painted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateHorizontalRange();
  // The vertical range: the last line can come to the bottom of the view, no further.
  void UpdateVerticalRange();

  std::vector<BodyLine> lines_;
  QFont font_;
  QColor colour_ = Qt::black;
  bool suspended_ = false;
};

}  // namespace reader::ui
