// The toolbar's button pictures and the about box's picture, drawn here in the
// 16 colours of the classic palette rather than shipped as files. Each button
// picture is 20 x 20 pixels on the light grey of the button face.
#pragma once

#include <QImage>

namespace reader::ui {

inline constexpr int kButtonBitmapSize = 20;

// The picture for a toolbar bitmap number (501 previous, 502 next, 503 change
// area, 504 list, 506 new message, 507 reply, 508 forward, 509 reply with hidden
// info, 510 netmail reply, 513 about, 518 change message, 519 new-mail areas,
// 520 help index). A null image for any other number.
QImage ToolbarBitmap(int number);

// The about box's picture (bitmap 1257), 16 colours.
QImage AboutBitmap();

// Converts a picture drawn in the classic colours to a 16-colour indexed image.
QImage ToSixteenColours(const QImage& image);

}  // namespace reader::ui
