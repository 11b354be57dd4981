// Where a program finds the files installed with it: its help pages and the
// reader's sounds under share/wrenmoor/, the other programs beside it.
//
// Nothing here is a path compiled in. Everything is found from the running
// program's own place (/proc/self/exe): an installed program lies in
// <prefix>/bin/ beside <prefix>/share/wrenmoor/, and a program run from its
// build folder lies in <build>/bin/ beside <build>/share/wrenmoor/, which the
// build lays out the same way. So a package, a `cmake --install` into any
// prefix and a build folder anywhere all work without a setting.
#pragma once

#include <string>

namespace platform {

// The directory of the running program, ending with '/'; empty when the
// system does not say (no /proc).
std::string ProgramDirectory();

// <prefix>/share/wrenmoor/ beside the running program's bin/, ending with '/';
// empty when there is none.
std::string ShareDirectory();

// The full name of `program` (e.g. "wrmrcfg") beside the running program, or
// empty when it is not there or cannot be run.
std::string SiblingProgram(const std::string& program);

}  // namespace platform
