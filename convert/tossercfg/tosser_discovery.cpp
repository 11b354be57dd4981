/*
 * Finds tosser configurations on this machine and hands a chosen one to the parser for its kind.
 * The process environment is first gathered into a plain struct, then turned into a fixed list of
 * places, which is filtered down to regular files. The order of that list is the order of the
 * result, and it also decides which name a file is listed under.
 */
#include "convert/tossercfg/tosser_discovery.h"

#include <climits>
#include <cstdlib>

#include "convert/tossercfg/config_file.h"
#include "convert/tossercfg/crashmail_prefs.h"
#include "convert/tossercfg/fidoconfig.h"
#include "platform/user_dirs.h"

namespace tossercfg {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give "", and a place with an empty path is passed
  // over.
  return value != nullptr ? value : "";
}

// The file's one name, so that a link and its target count once.
std::string RealName(const std::string& path) {
  char resolved[PATH_MAX];
  // If the name cannot be resolved, the path stands for itself in the comparison.
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

DiscoveryEnvironment DiscoveryEnvironment::FromProcess() {
  DiscoveryEnvironment environment;
  environment.home = platform::HomeDirectory();
  environment.cmConfigFile = Variable("CMCONFIGFILE");
  environment.fidoConfig = Variable("FIDOCONFIG");
  return environment;
}

std::vector<TosserCandidate> FindTosserConfigs(const DiscoveryEnvironment& environment) {
  std::string home = environment.home;
  // An empty home gets no slash: "crashmail.prefs" then stays relative and is skipped below, where
  // "/crashmail.prefs" would be looked up in the root directory.
  if (!home.empty() && home.back() != '/') home += '/';
  const std::vector<TosserCandidate> places = {
      {TosserKind::Crashmail, environment.cmConfigFile, "$CMCONFIGFILE"},
      {TosserKind::Crashmail, home + "crashmail.prefs", "~/crashmail.prefs"},
      {TosserKind::Crashmail, home + ".crashmail/crashmail.prefs", "~/.crashmail/crashmail.prefs"},
      {TosserKind::Fidoconfig, environment.fidoConfig, "$FIDOCONFIG"},
      {TosserKind::Fidoconfig, environment.systemFidoConfig, environment.systemFidoConfig},
      {TosserKind::Fidoconfig, home + "fido/config", "~/fido/config"},
  };
  std::vector<TosserCandidate> found;
  std::vector<std::string> seen;
  for (const TosserCandidate& place : places) {
    if (place.path.empty() || place.path[0] != '/' || !IsRegularFile(place.path)) continue;
    const std::string real = RealName(place.path);
    bool known = false;
    for (const std::string& s : seen) known = known || s == real;
    if (known) continue;
    seen.push_back(real);
    // The path is kept as it was found, not resolved. If $CMCONFIGFILE links to ~/crashmail.prefs,
    // only the first entry stays.
    found.push_back(place);
  }
  return found;
}

TosserConfig ReadTosserConfig(const TosserCandidate& candidate) {
  if (candidate.kind == TosserKind::Crashmail) return ParseCrashmailPrefs(candidate.path);
  return ParseFidoconfig(candidate.path, FidoEnvironment::FromProcess());
}

std::string TosserName(TosserKind kind) { return kind == TosserKind::Crashmail ? "crashmail" : "hpt (fidoconfig)"; }

}  // namespace tossercfg
