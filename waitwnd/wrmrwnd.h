// WRMRWND for our own C++ programs: the "please wait" window that stands on the
// screen while a program does something long (reading the area file, scanning
// for new mail, stopping), without a message loop running.
//
// One wait window exists at a time for the whole process. The routines need a
// QApplication; without one (a command-line tool) they do nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "waitwnd/wrmrwnd_api.h"

class QImage;
class QPoint;
class QSize;

namespace wrmrwnd {

// The window's size and the size of its picture.
inline constexpr int kWindowWidth = 300;
inline constexpr int kWindowHeight = 166;
// Texts are cut to this many bytes, as the length-prefixed strings of the C
// exports allow.
inline constexpr std::size_t kMaxLineLength = 255;

// The string table: 500 "Importing file.  Please Wait a minute!!",
// 501 "Getting info .....", 502 "Searching for newmail. ",
// 503 "Reading area info. Please wait !!". Nothing for other numbers.
WRMRWND_API std::optional<std::string> TableString(std::uint16_t number);

// Shows the wait window with table string `number` as its first line and no
// second line; a number without a string shows nothing and leaves the current
// window as it is.
WRMRWND_API void MAKETMPWINDOW(std::uint16_t number);
// Shows the wait window with the two lines. An empty first line shows the
// picture alone, whatever the second line holds.
WRMRWND_API void MAKESTRWINDOW(const std::string& firstLine, const std::string& secondLine);
// Removes the current wait window; nothing when there is none.
WRMRWND_API void TMPGEDAAN();

// Where the window goes on a screen of `screen` size: a third of the width in
// from the left, a third of the height down from the top.
WRMRWND_API QPoint PlacementOn(const QSize& screen);

// The window's picture: 300 x 166 pixels in the 16 colours of the classic
// palette (an indexed image with a 16-entry colour table).
WRMRWND_API QImage Picture();

}  // namespace wrmrwnd
