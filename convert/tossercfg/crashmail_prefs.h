// crashmail.prefs, the configuration of crashmail (a tosser for *.MSG and JAM
// areas): one statement a line, no includes, no variables.
//
//   AREA|NETMAIL|LOCALAREA <tag> <aka> [MSG|JAM <path>]
//     the aka must be an AKA line above; AREA without a base is pass-through;
//     the AREA tagged BAD is the bad area; tags DEFAULT and DEFAULT_<groups>
//     are templates for areas created by AreaFix.
//   DESCRIPTION, GROUP, UNCONFIRMED … change the area line above them.
//
// A token is "quoted" (may hold spaces) or runs up to the next blank; a
// backslash takes the next character literally in both forms. crashmail keeps
// only 79 characters of a tag, path or description and 35 of SYSOP.
#pragma once

#include <string>

#include "convert/tossercfg/tosser_config.h"

namespace tossercfg {

// The file that crashmail reads when it is given none: $CMCONFIGFILE, else
// crashmail.prefs in the current directory.
std::string DefaultCrashmailPrefsPath();

// Relative paths in the file are crashmail's: from its working directory. The
// converter cannot know that directory; `workingDirectory` empty means the
// configuration's own directory, which is crashmail's working directory
// whenever it found the file by default.
TosserConfig ParseCrashmailPrefs(const std::string& path, const std::string& workingDirectory = {});

}  // namespace tossercfg
