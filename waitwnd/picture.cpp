// The wait window's picture, drawn here rather than shipped as a file: a moor
// under a white sky with a wren on a fence post and a letter on its way, in the
// 16 colours of the classic palette, with a plain panel at the top where the
// window's two text lines go.
//
// Everything is drawn without anti-aliasing, so every pixel is one of the 16
// colours before the image is turned into a 16-colour indexed image.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <array>

#include "waitwnd/wrmrwnd.h"

namespace wrmrwnd {
namespace {

enum Colour : int {
  kBlack, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
  kGray, kRed, kLime, kYellow, kBlue, kFuchsia, kAqua, kWhite,
};

constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QColor C(Colour c) { return QColor::fromRgb(kPalette[c]); }

void Fill(QPainter& p, Colour c) {
  p.setPen(Qt::NoPen);
  p.setBrush(C(c));
}

void DrawWren(QPainter& p, int x, int y) {
  // Tail first (cocked up, the wren's mark), then body, head, eye and beak.
  Fill(p, kMaroon);
  p.drawPolygon(QPolygon({QPoint(x - 14, y - 4), QPoint(x - 24, y - 22), QPoint(x - 18, y - 24), QPoint(x - 8, y - 8)}));
  Fill(p, kOlive);
  p.drawEllipse(QPoint(x, y), 15, 11);
  Fill(p, kMaroon);
  p.drawEllipse(QPoint(x + 12, y - 9), 8, 7);
  p.setPen(C(kMaroon));
  for (int i = -8; i <= 6; i += 5) p.drawLine(x + i, y + 2, x + i + 4, y + 6);  // barred wing
  Fill(p, kBlack);
  p.drawRect(x + 14, y - 11, 2, 2);
  Fill(p, kBlack);
  p.drawPolygon(QPolygon({QPoint(x + 19, y - 10), QPoint(x + 27, y - 8), QPoint(x + 19, y - 6)}));
  p.setPen(C(kBlack));
  p.drawLine(x - 2, y + 10, x - 3, y + 15);  // legs
  p.drawLine(x + 4, y + 10, x + 5, y + 15);
}

void DrawLetter(QPainter& p, int x, int y) {
  const QRect envelope(x, y, 54, 34);
  p.setPen(C(kBlack));
  p.setBrush(C(kWhite));
  p.drawRect(envelope);
  p.drawLine(envelope.topLeft(), QPoint(x + 27, y + 19));
  p.drawLine(QPoint(x + 27, y + 19), envelope.topRight());
  Fill(p, kRed);
  p.drawRect(x + 42, y + 4, 8, 9);  // the stamp
  p.setPen(C(kNavy));
  p.drawLine(x + 8, y + 25, x + 30, y + 25);
  p.drawLine(x + 8, y + 29, x + 24, y + 29);
  // Its way through the air: a dotted trail.
  for (int i = 0; i < 6; ++i) p.drawPoint(x - 8 - i * 8, y + 26 + (i % 2) * 3);
}

}  // namespace

QImage Picture() {
  QImage canvas(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
  canvas.fill(C(kSilver));
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);

    // Title band.
    Fill(p, kNavy);
    p.drawRect(0, 0, kWindowWidth, 18);
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(C(kWhite));
    p.drawText(QRect(0, 2, kWindowWidth - 8, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Wrenmoor"));
    Fill(p, kYellow);
    p.drawRect(6, 6, 6, 6);

    // The panel for the text lines.
    p.setPen(C(kGray));
    p.setBrush(C(kWhite));
    p.drawRect(2, 21, kWindowWidth - 5, 49);

    // The moor: white sky, sun, far hills, near moor, heather.
    Fill(p, kWhite);
    p.drawRect(2, 74, kWindowWidth - 5, kWindowHeight - 77);
    Fill(p, kYellow);
    p.drawEllipse(QPoint(246, 92), 12, 12);
    Fill(p, kTeal);
    p.drawPolygon(QPolygon({QPoint(2, 124), QPoint(60, 100), QPoint(120, 116), QPoint(190, 96), QPoint(297, 118),
                            QPoint(297, 163), QPoint(2, 163)}));
    Fill(p, kGreen);
    p.drawPolygon(QPolygon({QPoint(2, 140), QPoint(90, 126), QPoint(170, 136), QPoint(240, 124), QPoint(297, 134),
                            QPoint(297, 163), QPoint(2, 163)}));
    Fill(p, kOlive);
    p.drawRect(2, 152, kWindowWidth - 5, 11);
    p.setPen(C(kPurple));
    for (int x = 6; x < kWindowWidth - 4; x += 7) {
      p.drawPoint(x, 150 + (x % 3));
      p.drawPoint(x + 3, 155 + (x % 4));
    }

    // Fence post with the wren, and the letter on its way.
    Fill(p, kGray);
    p.drawRect(58, 118, 8, 40);
    Fill(p, kBlack);
    p.drawRect(58, 118, 8, 2);
    DrawWren(p, 62, 102);
    DrawLetter(p, 150, 80);
  }
  QList<QRgb> table(kPalette.begin(), kPalette.end());
  return canvas.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace wrmrwnd
