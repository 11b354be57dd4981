// The configurations of Linux tossers on this machine, for a first start that
// offers to import their areas: crashmail's crashmail.prefs and the Husky
// tools' (hpt's) fidoconfig, in the places the tossers themselves and their
// users keep them.
#pragma once

#include <string>
#include <vector>

#include "convert/tossercfg/tosser_config.h"

namespace tossercfg {

enum class TosserKind { Crashmail, Fidoconfig };

// Where to look: the variables and the home directory, apart so that a test
// can point them at a scratch directory.
struct DiscoveryEnvironment {
  std::string home;            // ~
  std::string cmConfigFile;    // $CMCONFIGFILE, empty when unset
  std::string fidoConfig;      // $FIDOCONFIG, empty when unset
  std::string systemFidoConfig = "/etc/fido/config";

  static DiscoveryEnvironment FromProcess();
};

struct TosserCandidate {
  TosserKind kind = TosserKind::Crashmail;
  std::string path;
  std::string foundAs;  // how it was found: "$CMCONFIGFILE", "~/crashmail.prefs", …
};

// The files that exist, in this order, each once (the same file through two
// names is listed under the first): $CMCONFIGFILE, ~/crashmail.prefs,
// ~/.crashmail/crashmail.prefs, $FIDOCONFIG, /etc/fido/config, ~/fido/config.
std::vector<TosserCandidate> FindTosserConfigs(const DiscoveryEnvironment& environment);

// The configuration read as its tosser reads it.
TosserConfig ReadTosserConfig(const TosserCandidate& candidate);

// "crashmail" or "hpt (fidoconfig)".
std::string TosserName(TosserKind kind);

}  // namespace tossercfg
