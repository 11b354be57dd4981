// --help and --version, which every program answers alike and before it opens
// a window, so that both work without a display (a package's checks, man
// pages, scripts).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "wrmrmain (Wrenmoor) 0.1.0": the program and the version of this build.
std::string VersionLine(std::string_view program);

// When the only argument is --help or --version: prints `help` (which ends
// with a newline) or the version line to standard output and answers the exit
// code 0. Answers nothing for any other command line.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view help);

}  // namespace platform
