// wrmrdemo: a complete demo setup written through our own libraries, so that
// the reader can be tried (and screenshots taken) without a tosser: WRMR.ini
// in the settings directory, AREAFS.FW, and areas in all five message base
// formats under one directory.
#pragma once

#include <iosfwd>
#include <string>

namespace demo {

// Makes the setup in `directory` (created; it must be missing or empty) and
// writes WRMR.ini into the settings directory ($XDG_CONFIG_HOME/wrenmoor/),
// which must not hold one yet: the demo never replaces a user's settings.
// Progress goes to `out`, errors to `err`; answers 0 on success.
int MakeDemoSetup(const std::string& directory, std::ostream& out, std::ostream& err);

}  // namespace demo
