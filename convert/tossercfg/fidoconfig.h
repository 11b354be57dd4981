// fidoconfig, the configuration of the Husky tossers (hpt) and the programs
// that share it.
//
// Each line is first cut at its comment, then the conditionals (if, ifdef,
// ifndef, elseif/elif, else, endif) decide whether it counts; set, include and
// commentChar are handled next; every other line has its [variables] expanded
// and splits into a keyword and the rest. The area lines:
//
//   NetmailArea|EchoArea|LocalArea|BadArea|DupeArea <tag> <path|passthrough> [options] [links]
//
// Echo, bad and dupe areas start from the EchoAreaDefaults in force (or from
// the AreaGroupDefaults of a group whose pattern the tag matches); their own
// options override. `command` substitutions are never run here.
#pragma once

#include <map>
#include <string>

#include "convert/tossercfg/tosser_config.h"

namespace tossercfg {

struct FidoEnvironment {
  // The process environment: [NAME] falls back to it when no set line defines
  // NAME; matched with case, as the environment is.
  std::map<std::string, std::string> variables;
  // The value of [module]: the tosser that reads the file sets it.
  std::string module = "hpt";
  // The tosser's working directory, from which relative include and area paths
  // are opened. Empty: the configuration's own directory (the converter cannot
  // know where the tosser is started; a point's setup usually keeps both in one
  // place). Every relative path taken is reported.
  std::string workingDirectory;

  // The environment of this process, module "hpt".
  static FidoEnvironment FromProcess();
};

// The file hpt reads: $FIDOCONFIG when it names a readable file, else "config"
// in the configuration directory (/etc/fido, then /usr/local/etc/fido), else
// "config" beside $FIDOCONFIG. When none exists: $FIDOCONFIG, or
// /etc/fido/config.
std::string DefaultFidoconfigPath();

TosserConfig ParseFidoconfig(const std::string& path, const FidoEnvironment& environment);

}  // namespace tossercfg
