// Font.DAT descriptions (Windows logical fonts) as Qt fonts, and back.
//
// A description carries more than Qt can use (escapement, character set,
// precision); the way back starts from the description the user had and changes
// only what a font choice decides (face, height, weight, italic, underline,
// strike-out, pitch and family), so the other bytes of the record survive.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>

#include "reader/core/font_file.h"

namespace reader::ui {

// Pitch and family byte: low two bits the pitch, high four bits the family.
namespace pitch {
inline constexpr std::uint8_t kDefault = 0, kFixed = 1, kVariable = 2;
}
namespace family {
inline constexpr std::uint8_t kDontCare = 0x00, kRoman = 0x10, kSwiss = 0x20, kModern = 0x30, kScript = 0x40,
                              kDecorative = 0x50;
}

// The size limits of the font dialogs, in points.
struct PointRange {
  int low;
  int high;
};
inline constexpr PointRange kHeaderPoints{0, 16};
inline constexpr PointRange kBodyPoints{10, 16};

// The Qt font for a description. Font.DAT's two default records (which the
// file keeps as they are) stand for the desktop's own fonts: the body's for its
// fixed-pitch face, the header's for its UI face in bold, each at the desktop's
// size grown with the screen and within its dialog's limits. Any other record:
// the face comes first; a face this system does not have falls back to the
// generic family that pitch and family name (a fixed pitch face, serif,
// sans-serif), so a fixed pitch body stays fixed pitch. Height: negative = character (em) height in
// pixels; positive = cell height, the em height chosen so that the line height
// comes out at that many pixels; 0 = the size of `base`. Weight 0 = normal.
QFont ToQFont(const LogFont& font, const QFont& base = QFont());

// The description for a font the user chose, starting from `previous`.
// The height is stored as a negative character height in pixels (a point size
// is turned into pixels at `dpi`); the width is reset to 0 (the face's own).
LogFont FromQFont(const QFont& font, const LogFont& previous, double dpi);

// The size of a font in points at `dpi` (for the font dialogs' size limits).
double PointSizeOf(const QFont& font, double dpi);

// Windows colour values are 0x00BBGGRR.
QColor ToQColor(std::uint32_t colour);
std::uint32_t ToColourValue(const QColor& colour);

// The logical dots per inch of the primary screen (96 without a screen).
double ScreenDpi();

}  // namespace reader::ui
