/*
 * Answers a lone --help or --version on standard output and returns an exit code, or nothing when
 * the program should start normally.
 */
#include "platform/program_info.h"

#include <cstdio>

#include "platform/version.h"

namespace platform {

std::string VersionLine(std::string_view program) {
  return std::string(program) + " (Wrenmoor) " + WRMR_VERSION;
}

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view help) {
  if (argc != 2) return std::nullopt;
  const std::string_view arg = argv[1];
  std::string text;
  if (arg == "--help") {
    text = help;
  } else if (arg == "--version") {
    text = VersionLine(program) + "\n";
  } else {
    return std::nullopt;
  }
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  // Output is buffered, so a failed write may only show at the flush; the exit code is then 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace platform
