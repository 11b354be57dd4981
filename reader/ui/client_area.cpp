#include "reader/ui/client_area.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "reader/ui/body_view.h"
#include "reader/ui/toolbar.h"

namespace reader::ui {
namespace {

const QColor kLabelColour(255, 0, 0);
const QColor kAttributeColour(0, 0, 200);
constexpr int kAddressGap = 120;
constexpr int kReplyLinkGap = 140;
constexpr int kItemGap = 10;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Draws `text` with its top left at (x, y); answers its width.
int DrawAt(QPainter& painter, int x, int y, const QString& text, const QColor& colour) {
  // The metrics come from the painter's current font, so the caller must set the font first.
  // drawText places the baseline, hence the ascent: y 30 with an ascent of 12 draws at 42.
  const QFontMetrics metrics = painter.fontMetrics();
  painter.setPen(colour);
  painter.drawText(QPoint(x, y + metrics.ascent()), text);
  return metrics.horizontalAdvance(text);
}

}  // namespace

ClientArea::ClientArea(QWidget* parent)
    : QWidget(parent), toolbar_(new Toolbar(ReaderToolbar(), this)), body_(new BodyView(this)) {
  setObjectName(QStringLiteral("ClientArea"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setFocusPolicy(Qt::StrongFocus);
  Relayout();
}

// The font decides the step, so the children are placed anew before the repaint is asked for.
void ClientArea::SetHeaderFont(const QFont& font, const QColor& colour) {
  headerFont_ = font;
  headerColour_ = colour;
  Relayout();
  update();
}

int ClientArea::Step() const { return std::max(1, QFontMetrics(headerFont_).height()); }

QRect ClientArea::BodyRect() const {
  // The 12 steps cover the header's five rows, the footer and the fixed gaps; a window too low for
  // them gets a body of height 0 instead of a negative one.
  const int bodyHeight = std::max(0, height() - 12 * Step());
  return {0, HeaderBottom() + 4, width(), bodyHeight};
}

// With a step of 16 and a height of 600, the header ends at 110, the body runs from 114 for 408
// pixels to 522, and the footer starts at 528.
int ClientArea::FooterTop() const { return HeaderBottom() + BodyRect().height() + 10; }

void ClientArea::Relayout() {
  toolbar_->setGeometry(0, 0, width(), Toolbar::kHeight);
  body_->setGeometry(BodyRect());
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    if (replyToRect_.contains(at)) {
      emit replyLinkClicked(-1);
    } else if (firstReplyRect_.contains(at)) {
      emit replyLinkClicked(1);
    } else {
      emit clicked();
    }
  }
  QWidget::mousePressEvent(event);
}

ClientArea::Columns ClientArea::HeaderColumns(const QFontMetrics& metrics, const QString& fromName,
                                              const QString& toName) {
  const int valueX = metrics.horizontalAdvance(QString::fromLatin1(label::kSubject)) + 24;
  // The address column stands 120 pixels on from the label column plus the
  // name with more characters; with a large header font the labels alone are
  // wider than that, so it never starts before the wider name has ended.
  const QString& longerName = toName.size() > fromName.size() ? toName : fromName;
  const int widerName = std::max(metrics.horizontalAdvance(fromName), metrics.horizontalAdvance(toName));
  const int addressX = std::max(kLabelX + kAddressGap + metrics.horizontalAdvance(longerName),
                                valueX + widerName + 2 * metrics.horizontalAdvance(QLatin1Char(' ')));
  return {valueX, addressX};
}

void ClientArea::paintEvent(QPaintEvent* /*event*/) {
  if (reader_ == nullptr || reader_->EditorOpen()) return;
  const HeaderTexts h = reader_->Header();
  QPainter painter(this);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setFont(headerFont_);
  const QFontMetrics metrics(headerFont_);
  const int step = Step();
  const QString fromName = Q(h.fromName);
  const QString toName = Q(h.toName);
  const auto [valueX, addressX] = HeaderColumns(metrics, fromName, toName);

  // Row 1: number, date and time, then the reply links in red.
  int y = kFirstRowY;
  DrawAt(painter, kLabelX, y, QString::fromLatin1(label::kNumber), kLabelColour);
  const int dateWidth = DrawAt(painter, valueX, y, Q(h.numberAndDate), headerColour_);
  const int timeWidth = DrawAt(painter, valueX + dateWidth, y, Q(h.time), headerColour_);
  // The links stand 140 pixels on from the value column plus the time's width,
  // but never over the time itself.
  const int replyX = std::max(valueX + timeWidth + kReplyLinkGap, valueX + dateWidth + timeWidth + kItemGap);
  const QString replyTo = Q(h.replyTo);
  const QString firstReply = Q(h.firstReply);
  // Placed as if the reply-to text had been drawn, whether it was or not.
  const int firstReplyX = replyX + metrics.horizontalAdvance(replyTo) + kItemGap;
  replyToRect_ = h.showReplyTo ? QRect(replyX, y, metrics.horizontalAdvance(replyTo), metrics.height()) : QRect();
  firstReplyRect_ =
      h.showFirstReply ? QRect(firstReplyX, y, metrics.horizontalAdvance(firstReply), metrics.height()) : QRect();
  if (h.showReplyTo) DrawAt(painter, replyX, y, replyTo, kLabelColour);
  if (h.showFirstReply) DrawAt(painter, firstReplyX, y, firstReply, kLabelColour);

  // Rows 2 to 4: from, to, subject.
  y += step;
  DrawAt(painter, kLabelX, y, QString::fromLatin1(label::kFrom), kLabelColour);
  DrawAt(painter, valueX, y, fromName, h.fromIsUser ? kLabelColour : headerColour_);
  DrawAt(painter, addressX, y, Q(h.fromAddress), headerColour_);
  y += step;
  DrawAt(painter, kLabelX, y, QString::fromLatin1(label::kTo), kLabelColour);
  DrawAt(painter, valueX, y, toName, h.toIsUser ? kLabelColour : headerColour_);
  if (h.showToAddress) DrawAt(painter, addressX, y, Q(h.toAddress), headerColour_);
  y += step;
  DrawAt(painter, kLabelX, y, QString::fromLatin1(label::kSubject), kLabelColour);
  DrawAt(painter, valueX, y, Q(h.subject), headerColour_);

  // Row 5: the attributes in blue, one after the other.
  y += step;
  int x = kLabelX;
  for (const std::string& word : h.attributes) x += DrawAt(painter, x, y, Q(word), kAttributeColour);
  if (h.marked) DrawAt(painter, x, y, QStringLiteral("Marked"), kLabelColour);

  // The footer: the area, then its counts.
  const int footerTop = FooterTop();
  const int areaLabelWidth =
      DrawAt(painter, kLabelX, footerTop, QString::fromLatin1(label::kCurrentArea), kLabelColour);
  DrawAt(painter, kLabelX + areaLabelWidth + kItemGap, footerTop, Q(h.areaCaption), headerColour_);
  x = kLabelX;
  const int row2 = footerTop + step;
  const std::pair<const char*, const std::string*> counts[] = {
      {label::kFirst, &h.firstNumber}, {label::kCount, &h.messageCount}, {label::kHighest, &h.highestNumber}};
  for (const auto& [labelText, value] : counts) {
    x += DrawAt(painter, x, row2, QString::fromLatin1(labelText), kLabelColour) + kItemGap;
    x += DrawAt(painter, x, row2, Q(*value), headerColour_) + kItemGap;
  }
  // "12 unread of 3,420", in the labels' colour while there is unread mail.
  DrawAt(painter, x + kItemGap, row2, Q(h.unread), h.anyUnread ? kLabelColour : headerColour_);

  // The logo in the bottom right corner.
  painter.setFont(logoFont_);
  const QFontMetrics logoMetrics(logoFont_);
  const QString logo = QString::fromLatin1(label::kLogo);
  DrawAt(painter, width() - logoMetrics.horizontalAdvance(logo) - 5, height() - logoMetrics.height(), logo,
         kLabelColour);
}

}  // namespace reader::ui
