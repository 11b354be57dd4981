// The converters' program around one Conversion: the progress window with its
// timer, the path dialog, the run. Every converter's main.cpp is this call.
#pragma once

#include <QIcon>
#include <QString>

#include "convert/core/conversion.h"
#include "convert/core/converter_profile.h"

namespace convert::ui {

// Runs the converter in the QApplication that exists (its Qt services
// installed); answers the exit code. "&Cancel" in the path dialog ends it with
// 0, as does closing the progress window before the run; failures end the
// program from inside the run with their own codes.
int RunConverter(const ConverterProfile& profile, Conversion& conversion);

// A converter's whole main(): with one argument (the setup directory, or the
// configuration file) it converts that without asking and without a window,
// for scripts and a first set-up from a terminal; with WRMR_SCREENSHOT_DIR set
// it saves its windows there; otherwise it is the window program.
int ConverterMain(int argc, char** argv, const ConverterProfile& profile, Conversion& conversion);

// The program's icon, drawn: its resource name picks the colours, the program's
// name the letters.
QIcon ProgramIcon(const ConverterProfile& profile);

// For scripts/screenshots: saves the progress window at its welcome, the path
// dialog with its first text, and, when that text names a setup, the progress
// window after converting it, as PNGs in `directory`. Answers the exit code.
int TakeScreenshots(const ConverterProfile& profile, Conversion& conversion, const QString& directory);

}  // namespace convert::ui
