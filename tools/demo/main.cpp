// wrmrdemo DIRECTORY: makes a demo setup for trying the reader.
#include <iostream>
#include <optional>
#include <string>

#include "platform/program_info.h"
#include "tools/demo/demo_setup.h"

namespace {

constexpr const char* kUsage =
    "usage: wrmrdemo DIRECTORY\n"
    "Makes a demo point setup in DIRECTORY (new or empty) and its WRMR.ini in\n"
    "$XDG_CONFIG_HOME/wrenmoor/ (which must not hold one yet).\n";

}  // namespace

int main(int argc, char** argv) {
  // An empty result means neither help nor version was asked for, and the run goes on.
  if (const std::optional<int> code = platform::AnswerHelpOrVersion(argc, argv, "wrmrdemo", kUsage)) return *code;
  // Only a dash in first place counts: "-x" prints the usage instead of becoming a directory,
  // while "my-demo" is accepted.
  if (argc != 2 || std::string(argv[1]).rfind('-', 0) == 0) {
    std::cerr << kUsage;
    return 1;
  }
  return demo::MakeDemoSetup(argv[1], std::cout, std::cerr);
}
