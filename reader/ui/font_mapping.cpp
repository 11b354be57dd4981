#include "reader/ui/font_mapping.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/qt/fixed_font.h"
#include "shared/charset.h"

namespace reader::ui {
namespace {

// The generic family a description asks for, or empty. A fixed pitch gets a
// face Qt reports as fixed pitch rather than the generic "monospace", which
// can resolve to one it does not.
QString GenericFamily(std::uint8_t pitchAndFamily) {
  const std::uint8_t familyBits = pitchAndFamily & 0xF0;
  if ((pitchAndFamily & 0x03) == pitch::kFixed || familyBits == family::kModern) return platform::FixedPitchFamily();
  if (familyBits == family::kRoman) return QStringLiteral("serif");
  if (familyBits == family::kSwiss) return QStringLiteral("sans-serif");
  if (familyBits == family::kScript) return QStringLiteral("cursive");
  if (familyBits == family::kDecorative) return QStringLiteral("fantasy");
  return {};
}

// Tests in the same order as GenericFamily, so the style hint and the generic family name agree.
QFont::StyleHint HintFor(std::uint8_t pitchAndFamily) {
  const std::uint8_t familyBits = pitchAndFamily & 0xF0;
  if ((pitchAndFamily & 0x03) == pitch::kFixed || familyBits == family::kModern) return QFont::TypeWriter;
  if (familyBits == family::kRoman) return QFont::Serif;
  if (familyBits == family::kSwiss) return QFont::SansSerif;
  if (familyBits == family::kScript) return QFont::Cursive;
  if (familyBits == family::kDecorative) return QFont::Decorative;
  return QFont::AnyStyle;
}

// The style hint decides first, then the fixed pitch, and the earlier record's family only when
// neither tells.
std::uint8_t FamilyBitsFor(QFont::StyleHint hint, bool fixedPitch, std::uint8_t previous) {
  switch (hint) {
    case QFont::Serif: return family::kRoman;
    case QFont::SansSerif: return family::kSwiss;
    case QFont::TypeWriter: return family::kModern;
    case QFont::Cursive: return family::kScript;
    case QFont::Decorative:
    case QFont::Fantasy: return family::kDecorative;
    default: break;
  }
  if (fixedPitch) return family::kModern;
  // A variable pitch face chosen by name: keep the family the record had,
  // unless that family meant a fixed pitch one.
  const std::uint8_t kept = previous & 0xF0;
  return kept == family::kModern ? family::kDontCare : kept;
}

// The desktop's size in points, grown with the screen's height (10 points on a
// 900-pixel screen, 12 on 1080), within `range`. Point sizes follow the
// screen's dots per inch, so a high-DPI screen needs nothing more.
int DefaultPoints(const QFont& desktop, PointRange range) {
  const double desktopPoints = desktop.pointSizeF() > 0 ? desktop.pointSizeF() : 10.0;
  int screenHeight = 900;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) screenHeight = screen->availableGeometry().height();
  const double grown = std::max(desktopPoints, 10.0 * screenHeight / 900.0);
  // Never below 10 points, whatever the dialog allows: smaller is hard to read.
  return std::clamp(static_cast<int>(std::lround(grown)), std::max(range.low, 10), range.high);
}

QFont DesktopBodyFont() {
  QFont font = platform::FixedPitchFont();
  font.setPointSize(DefaultPoints(QFontDatabase::systemFont(QFontDatabase::FixedFont), kBodyPoints));
  return font;
}

QFont DesktopHeaderFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(DefaultPoints(font, kHeaderPoints));
  font.setWeight(QFont::Bold);
  return font;
}

}  // namespace

QFont ToQFont(const LogFont& description, const QFont& base) {
  if (description == DefaultBodyFont()) return DesktopBodyFont();
  if (description == DefaultHeaderFont()) return DesktopHeaderFont();
  QFont font(base);
  const QString face = QString::fromStdString(description.faceName);
  const QString generic = GenericFamily(description.pitchAndFamily);
  QStringList families;
  if (!face.isEmpty()) families << face;
  if (!generic.isEmpty()) families << generic;
  if (!families.isEmpty()) font.setFamilies(families);
  font.setStyleHint(HintFor(description.pitchAndFamily));
  font.setFixedPitch((description.pitchAndFamily & 0x03) == pitch::kFixed);

  if (description.height < 0) {
    font.setPixelSize(-description.height);
  } else if (description.height > 0) {
    // A cell height: the line height of the font. Qt sizes by em height, so
    // measure once and scale.
    font.setPixelSize(description.height);
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != description.height) {
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(static_cast<double>(description.height) *
                                                                 description.height / cell))));
    }
  }

  const int weight = description.weight <= 0 ? 400 : std::min<int>(description.weight, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(description.italic != 0);
  font.setUnderline(description.underline != 0);
  font.setStrikeOut(description.strikeOut != 0);
  // Quality 3 is "non-antialiased", 4 "antialiased".
  if (description.quality == 3) font.setStyleStrategy(QFont::NoAntialias);
  if (description.quality == 4) font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

LogFont FromQFont(const QFont& font, const LogFont& previous, double dpi) {
  // Starting from the earlier record keeps the fields not set below, such as the quality.
  LogFont description = previous;
  int pixels = font.pixelSize();
  // pixelSize() is -1 for a font sized in points; 12 points at 96 dpi give 16 pixels.
  if (pixels <= 0) pixels = static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
  // Never 0, which ToQFont would read as no size given, and the upper bound keeps the value within
  // 16 bits.
  description.height = static_cast<std::int16_t>(-std::clamp(pixels, 1, 32767));
  description.width = 0;
  description.weight = static_cast<std::int16_t>(std::clamp(static_cast<int>(font.weight()), 1, 1000));
  description.italic = font.italic() ? 1 : 0;
  description.underline = font.underline() ? 1 : 0;
  description.strikeOut = font.strikeOut() ? 1 : 0;
  // QFontInfo describes the font actually matched, whereas the QFont itself only tells what was
  // requested.
  const bool fixed = QFontInfo(font).fixedPitch();
  description.pitchAndFamily = static_cast<std::uint8_t>(
      FamilyBitsFor(font.styleHint(), fixed, previous.pitchAndFamily) | (fixed ? pitch::kFixed : pitch::kVariable));
  description.faceName = charset::Utf8CutToBytes(font.family().toStdString(), kFaceNameSize - 1);
  return description;
}

// 16 pixels at 96 dpi are 12 points. A font sized in points returns them directly and `dpi` plays
// no part.
double PointSizeOf(const QFont& font, double dpi) {
  if (font.pixelSize() > 0) return font.pixelSize() * 72.0 / dpi;
  return font.pointSizeF();
}

// Red is the lowest byte, then green, then blue: 0x00FF8000 is red 0, green 128, blue 255. The top
// byte is ignored.
QColor ToQColor(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// The reverse of ToQColor. The top byte stays 0, so an alpha value is not carried over.
std::uint32_t ToColourValue(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

double ScreenDpi() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInchY();
  // Without a screen 96 stands in, so callers that divide by the result still get a usable number.
  return 96.0;
}

}  // namespace reader::ui
