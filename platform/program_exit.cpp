/*
 * Keeps one process-wide exit hook, which ExitProgram runs before std::exit. ExitTrap swaps in a
 * throwing hook and later restores the previous one, so traps must end in reverse order.
 */
#include "platform/program_exit.h"

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

ExitHook& Installed() {
  static ExitHook hook;
  return hook;
}

}  // namespace

ExitHook SetExitHook(ExitHook hook) { return std::exchange(Installed(), std::move(hook)); }

void ExitProgram(int exitCode) {
  if (Installed()) Installed()(exitCode);
  std::exit(exitCode);
}

ExitTrap::ExitTrap() {
  previous_ = SetExitHook([](int exitCode) { throw ProgramExit{exitCode}; });
}

ExitTrap::~ExitTrap() { SetExitHook(std::move(previous_)); }

}  // namespace platform
