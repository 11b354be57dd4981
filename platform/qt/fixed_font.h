// A fixed-pitch font that Qt itself reports as fixed pitch.
//
// Message texts, area lists and the editor lay text out in columns, so they need
// a face whose every character has one advance. The desktop's "monospace" is not
// always such a face for Qt: fontconfig calls Noto Sans Mono proportional (it
// carries zero-width combining marks), and when it is installed the generic
// family and QFontDatabase::FixedFont both resolve to it. These functions look
// past that to a face Qt flags as fixed pitch.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The family to use where a fixed pitch is asked for: the desktop's monospace
// face when Qt reports it fixed pitch, else the first installed face of a short
// list of common ones that is, else any installed face that is; the desktop's
// face when none is. Looked up once per process.
QString FixedPitchFamily();

// The desktop's fixed font (its size included) on a family from FixedPitchFamily().
QFont FixedPitchFont();

}  // namespace platform
