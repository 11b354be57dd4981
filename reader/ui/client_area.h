// The main window's client area: the header of the shown message painted on it,
// the footer with the current area and its counts, the logo, and the two child
// windows placed on it (the toolbar across the top, the body view between
// header and footer).
//
// Layout, from the header font's line step s (the height of its text):
//   rows 1-5 (number/date/time/links, from, to, subject, attributes) from y 30,
//   one step apart; the body view 4 pixels under the last row, as high as the
//   client height minus 12 steps; the footer 10 pixels under the body view;
//   the logo in the bottom right corner.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QWidget>

#include "reader/core/reader.h"

namespace reader::ui {

class BodyView;
class Toolbar;

class ClientArea : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFirstRowY = 30;
  static constexpr int kLabelX = 4;

  explicit ClientArea(QWidget* parent = nullptr);

  void SetReader(const Reader* reader) { reader_ = reader; }
  void SetHeaderFont(const QFont& font, const QColor& colour);
  void SetLogoFont(const QFont& font) { logoFont_ = font; }
  const QFont& HeaderFont() const { return headerFont_; }
  const QColor& HeaderColour() const { return headerColour_; }

  Toolbar* ToolbarWidget() const { return toolbar_; }
  BodyView* Body() const { return body_; }

  // Places toolbar and body view for the current size and header font.
  void Relayout();
  // The body view's place for the current size (what Relayout uses).
  QRect BodyRect() const;
  int FooterTop() const;
  // The columns of the header rows for the names shown: values after the
  // labels, the addresses after the wider of the two names.
  struct Columns {
    int value;
    int address;
  };
  static Columns HeaderColumns(const QFontMetrics& metrics, const QString& fromName, const QString& toName);
  // Where a reply link was drawn last: the one to the answered message (-1) or
  // to the first reply (+1); empty when it is not shown.
  QRect ReplyLinkRect(int direction) const { return direction < 0 ? replyToRect_ : firstReplyRect_; }

 signals:
  // The left button went down on the client area itself (not on a child),
  // but not on a reply link.
  void clicked();
  // The left button went down on a reply link: the message it answers
  // (-1) or its first reply (+1).
  void replyLinkClicked(int direction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int Step() const;
  int HeaderBottom() const { return kFirstRowY + 5 * Step(); }

  const Reader* reader_ = nullptr;
  Toolbar* toolbar_;
  BodyView* body_;
  QFont headerFont_;
  QColor headerColour_ = Qt::black;
  QFont logoFont_;
  QRect replyToRect_, firstReplyRect_;  // where the reply links were drawn last (empty: not drawn)
};

}  // namespace reader::ui
