// Ending a program with an exit code, as the fatal error paths do.
//
// The default ends the process with std::exit. A GUI program may install its own
// ending (close its windows first); tests install one that throws ProgramExit, so
// that a fatal path can be checked without ending the test run. A hook must not
// return: when it does, the process ends anyway.
#pragma once

#include <functional>

namespace platform {

using ExitHook = std::function<void(int exitCode)>;

ExitHook SetExitHook(ExitHook hook);

[[noreturn]] void ExitProgram(int exitCode);

// Thrown by ExitTrap's hook.
struct ProgramExit {
  int exitCode;
};

// Test seam: while alive, ExitProgram throws ProgramExit instead of ending.
class ExitTrap {
 public:
  ExitTrap();
  ~ExitTrap();
  ExitTrap(const ExitTrap&) = delete;
  ExitTrap& operator=(const ExitTrap&) = delete;

 private:
  ExitHook previous_;
};

}  // namespace platform
