// Every fuzz input becomes files: one scratch directory for a fuzz target's
// life (in memory when /dev/shm is there), with the settings and data
// directories inside it so that no input ever touches the user's own.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include "tests/support/test_support.h"

namespace fuzzsupport {

inline testsupport::TempDir* MakeScratch() {
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  auto* scratch = new testsupport::TempDir();
  ::setenv("XDG_CONFIG_HOME", (scratch->Path() + "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (scratch->Path() + "data").c_str(), 1);
  return scratch;
}

}  // namespace fuzzsupport
