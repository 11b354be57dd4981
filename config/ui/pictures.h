// The program's pictures, drawn here rather than shipped as bitmaps: the
// window icon and the start picture of 342 x 138 pixels.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace config::ui {

inline constexpr int kSplashWidth = 342;
inline constexpr int kSplashHeight = 138;

QIcon AppIcon();
QPixmap SplashPicture();

}  // namespace config::ui
