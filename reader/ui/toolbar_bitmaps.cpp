// Every picture is drawn without anti-aliasing in the 16 classic colours, so
// the conversion to a 16-colour image changes no pixel.
#include "reader/ui/toolbar_bitmaps.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>
#include <array>

#include "waitwnd/wrmrwnd.h"

namespace reader::ui {
namespace {

// The position of a colour here is its index in the finished images, so reordering entries changes
// their pixel values. Entry 7 is the light grey that fills a button's canvas. A picture colour
// missing from this table would be moved to its closest entry by ToSixteenColours.
constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

const QColor kBlack(0, 0, 0), kMaroon(128, 0, 0), kGreen(0, 128, 0), kOlive(128, 128, 0), kNavy(0, 0, 128),
    kTeal(0, 128, 128), kGray(128, 128, 128), kRed(255, 0, 0), kYellow(255, 255, 0), kBlue(0, 0, 255),
    kAqua(0, 255, 255), kWhite(255, 255, 255);

// Pen and brush stay set on the painter until changed. A later setPen therefore alters only the
// line colour, and the last fill still applies to the next closed shape.
void Outline(QPainter& p, const QColor& line, const QColor& fill) {
  p.setPen(line);
  p.setBrush(fill);
}

// The left arrow is the right one mirrored in the 20-pixel canvas by x -> 19 - x: the tip at 17
// lands on 2, the head's base at 10 on 9 and the tail at 3 on 16. A change to one point list needs
// the mirrored change in the other.
void Arrow(QPainter& p, bool right, const QColor& colour) {
  Outline(p, kBlack, colour);
  if (right) {
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(10, 7), QPoint(10, 3), QPoint(17, 10), QPoint(10, 17), QPoint(10, 13),
                            QPoint(3, 13)}));
  } else {
    p.drawPolygon(QPolygon({QPoint(16, 7), QPoint(9, 7), QPoint(9, 3), QPoint(2, 10), QPoint(9, 17), QPoint(9, 13),
                            QPoint(16, 13)}));
  }
}

// With a one-pixel pen drawRect covers w + 1 by h + 1 pixels, so (1, 8, 17, 10) reaches column 18
// and row 18, still inside the canvas. The flap's two strokes meet at (9, 13) for that envelope,
// as the halves are integer divisions.
void Envelope(QPainter& p, int x, int y, int w, int h) {
  Outline(p, kBlack, kWhite);
  p.drawRect(x, y, w, h);
  p.drawLine(x, y, x + w / 2, y + h / 2);
  p.drawLine(x + w / 2, y + h / 2, x + w, y);
}

// Text lines stand three pixels apart and stop short of the border: for (2, 1, 12, 17) they lie at
// y = 4, 7, 10, 13 and 16, from x = 4 to 11. The pen is left grey with lines and black without, so
// callers set their own pen afterwards.
void Page(QPainter& p, int x, int y, int w, int h, bool lines) {
  Outline(p, kBlack, kWhite);
  p.drawRect(x, y, w, h);
  if (!lines) return;
  p.setPen(kGray);
  for (int ly = y + 3; ly < y + h - 1; ly += 3) p.drawLine(x + 2, ly, x + w - 3, ly);
}

// The tab is drawn first because the body, starting at row 7, has to cover the tab's lower edge at
// row 8.
void Folder(QPainter& p) {
  Outline(p, kBlack, kOlive);
  p.drawRect(2, 5, 8, 3);
  Outline(p, kBlack, kYellow);
  p.drawRect(2, 7, 15, 10);
}

// The size is in pixels, not points, so the screen's resolution does not change it. Smoothing is
// switched off in the font as well, since blended edge pixels would fall outside the palette.
void Letter(QPainter& p, const QString& text, const QColor& colour, int x, int y, int size) {
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(size);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(x, y, size, size + 2), Qt::AlignCenter, text);
}

// Later shapes cover earlier ones, so the order inside a case matters. A new number must also go
// into kKnown in ToolbarBitmap: listed only here it is never drawn, listed only there it gives an
// empty grey square.
void DrawBitmap(QPainter& p, int number) {
  switch (number) {
    case 501: Arrow(p, false, kGreen); break;
    case 502: Arrow(p, true, kGreen); break;
    case 503:  // change area: a folder
      Folder(p);
      break;
    case 519:  // areas with new mail: a folder with a red mark
      Folder(p);
      Outline(p, kBlack, kRed);
      p.drawEllipse(QPoint(14, 5), 4, 4);
      p.setPen(kWhite);
      p.drawLine(14, 3, 14, 5);
      p.drawPoint(14, 7);
      break;
    case 504:  // list messages: a list with bullets
      Page(p, 2, 2, 16, 16, false);
      for (int y = 5; y <= 14; y += 3) {
        p.setPen(kNavy);
        p.drawPoint(5, y);
        p.drawLine(7, y, 15, y);
      }
      break;
    case 518:  // change message: a page and a pencil
      Page(p, 2, 1, 12, 17, true);
      Outline(p, kBlack, kYellow);
      p.drawPolygon(QPolygon({QPoint(17, 4), QPoint(19, 6), QPoint(10, 15), QPoint(8, 13)}));
      p.setPen(kMaroon);
      p.drawPoint(8, 15);
      p.drawPoint(7, 16);
      break;
    case 506:  // new message: a blank page with a star
      Page(p, 4, 2, 13, 16, true);
      p.setPen(kRed);
      p.drawLine(2, 4, 8, 4);
      p.drawLine(5, 1, 5, 7);
      p.drawLine(3, 2, 7, 6);
      p.drawLine(3, 6, 7, 2);
      break;
    case 507:  // reply: an envelope and a bent arrow back
      Envelope(p, 1, 8, 17, 10);
      p.setPen(kBlue);
      p.drawLine(6, 4, 15, 4);
      p.drawLine(15, 4, 15, 7);
      p.drawLine(6, 4, 8, 2);
      p.drawLine(6, 4, 8, 6);
      break;
    case 508:  // forward: an envelope and an arrow on
      Envelope(p, 1, 8, 17, 10);
      p.setPen(kBlue);
      p.drawLine(4, 4, 14, 4);
      p.drawLine(14, 4, 12, 2);
      p.drawLine(14, 4, 12, 6);
      break;
    case 509:  // reply with hidden info: an envelope with "i"
      Envelope(p, 1, 8, 17, 10);
      // The box starts two rows above the canvas, covering rows -2 to 9, which centres the letter
      // in the space above the envelope's top edge at row 8.
      Letter(p, QStringLiteral("i"), kTeal, 5, -2, 10);
      break;
    case 510:  // netmail reply: an envelope going round the world
      // The globe spans rows 1 to 13 and comes first, so that the envelope starting at row 12
      // overlaps its foot.
      Outline(p, kBlack, kAqua);
      p.drawEllipse(QPoint(10, 7), 6, 6);
      Outline(p, kGreen, kGreen);
      p.drawRect(7, 4, 3, 3);
      p.drawRect(11, 8, 3, 2);
      Envelope(p, 4, 12, 12, 7);
      break;
    case 513:  // about: "i" in a blue disc
      Outline(p, kBlack, kBlue);
      p.drawEllipse(QPoint(10, 10), 8, 8);
      Letter(p, QStringLiteral("i"), kWhite, 4, 3, 12);
      break;
    case 520:  // help index: a book with "?"
      Outline(p, kBlack, kMaroon);
      p.drawRect(3, 2, 14, 16);
      Outline(p, kBlack, kWhite);
      p.drawRect(15, 3, 2, 14);
      Letter(p, QStringLiteral("?"), kYellow, 3, 2, 12);
      break;
    default: break;
  }
}

}  // namespace

QImage ToSixteenColours(const QImage& image) {
  const QList<QRgb> table(kPalette.begin(), kPalette.end());
  // ThresholdDither picks the closest table entry for each pixel instead of mixing patterns of
  // neighbouring colours.
  return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

QImage ToolbarBitmap(int number) {
  static constexpr std::array<int, 13> kKnown = {501, 502, 503, 504, 506, 507, 508, 509, 510, 513, 518, 519, 520};
  if (std::find(kKnown.begin(), kKnown.end(), number) == kKnown.end()) return {};
  // QPainter cannot paint on an indexed image, so drawing happens in RGB and the conversion comes
  // last.
  QImage canvas(kButtonBitmapSize, kButtonBitmapSize, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels; the fill supplies the button face wherever nothing is
  // drawn.
  canvas.fill(QColor(192, 192, 192));
  {
    // The inner block ends the painter before the canvas is converted.
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    DrawBitmap(p, number);
  }
  return ToSixteenColours(canvas);
}

QImage AboutBitmap() {
  // The wait window's moor, and the program's name across it.
  QImage canvas = wrmrwnd::Picture().convertToFormat(QImage::Format_RGB32).copy(0, 72, 300, 94);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("serif"));
    font.setPixelSize(22);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(kNavy);
    // The box ends at x = 296, which leaves a margin of four pixels to the right of the name in
    // the 300-pixel picture.
    p.drawText(QRect(100, 0, 196, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Wrenmoor"));
  }
  return ToSixteenColours(canvas);
}

}  // namespace reader::ui
