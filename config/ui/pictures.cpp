/*
 * Paints the window icon and the start picture with QPainter when they are asked for. Both share
 * one bird drawing, kept in its own small coordinates and placed by an offset and a scale.
 */
#include "config/ui/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace config::ui {
namespace {

// A small wren on a twig: a round body, a cocked tail and a beak.
void DrawWren(QPainter& p, QPointF at, qreal scale) {
  // Saving and restoring keeps the bird's transform, pen and brush from leaking into what the
  // caller draws next. Translating before scaling leaves the offset itself unscaled: with at =
  // (60, 62) and scale 2.2, the twig's left end (-14, 10) lands at (29.2, 84).
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  p.setPen(QPen(QColor(70, 45, 20), 1.2));
  p.drawLine(QPointF(-14, 10), QPointF(16, 12));  // the twig
  p.setBrush(QColor(139, 90, 43));
  // This overload takes a centre and two radii, so the body is 18 wide and 14 high. Later shapes
  // cover earlier ones.
  p.drawEllipse(QPointF(0, 0), 9, 7);             // body
  QPainterPath tail;
  tail.moveTo(-7, -2);
  tail.lineTo(-13, -12);
  tail.lineTo(-9, -13);
  tail.lineTo(-4, -4);
  p.drawPath(tail);
  p.drawEllipse(QPointF(8, -4), 4.5, 4.5);        // head
  p.setBrush(QColor(60, 40, 20));
  QPainterPath beak;
  beak.moveTo(12, -5);
  beak.lineTo(17, -4);
  beak.lineTo(12, -3);
  p.drawPath(beak);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(9.5, -5), 0.9, 0.9);      // eye
  p.setPen(QPen(QColor(70, 45, 20), 1));
  p.drawLine(QPointF(-2, 6), QPointF(-3, 10));   // legs
  p.drawLine(QPointF(2, 6), QPointF(3, 10));
  p.restore();
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so the corners outside the rounded frame must be
    // cleared.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(214, 226, 200));
    // Sizes are divided as floating point: at 16 pixels the bird's scale is 0.4, where integer
    // division would give 0.
    p.setPen(QPen(QColor(90, 110, 70), size / 16.0));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    DrawWren(p, QPointF(size * 0.48, size * 0.5), size / 40.0);
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPixmap SplashPicture() {
  QPixmap pixmap(kSplashWidth, kSplashHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kSplashHeight);
  sky.setColorAt(0, QColor(222, 232, 240));
  sky.setColorAt(1, QColor(190, 205, 170));
  p.fillRect(pixmap.rect(), sky);
  // The moor: two soft hills along the bottom.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 140, 90));
  // Both ellipses reach below the picture's 138 rows and are clipped, so just their tops show; the
  // second covers the first where they overlap.
  p.drawEllipse(QRectF(-60, 100, 260, 90));
  p.setBrush(QColor(100, 122, 78));
  p.drawEllipse(QRectF(150, 108, 260, 90));
  DrawWren(p, QPointF(60, 62), 2.2);

  p.setPen(QColor(40, 50, 35));
  QFont title(QStringLiteral("Sans Serif"), 20, QFont::Bold);
  p.setFont(title);
  p.drawText(QRectF(112, 22, 220, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Wrenmoor"));
  QFont line(QStringLiteral("Sans Serif"), 10);
  p.setFont(line);
  p.drawText(QRectF(112, 56, 220, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("WRMR Setup 0.01"));
  p.drawText(QRectF(112, 76, 220, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("FidoNet point mail system"));
  p.setPen(QPen(QColor(60, 70, 50), 2));
  p.setBrush(Qt::NoBrush);
  // The 2 pixel pen is centred on the rectangle's edge, so an inset of 1 keeps the whole frame
  // inside the picture.
  p.drawRect(QRectF(1, 1, kSplashWidth - 2, kSplashHeight - 2));
  return pixmap;
}

}  // namespace config::ui
