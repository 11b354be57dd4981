/*
 * Resolves per-user directories from the environment and creates directories on request. The
 * settings and data paths go through XdgDirectory, which falls back to a place below
 * HomeDirectory, while the runtime path falls back to /tmp/ and also holds the scratch
 * directories. UseConfigHome redirects the settings by changing the environment that later
 * WindowsDirectory calls read.
 */
#include "platform/user_dirs.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/syscalls.h"

namespace platform {
namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// XDG: a variable that is unset, empty or not absolute is ignored.
std::string XdgDirectory(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return WithSlash(value);
  return WithSlash(HomeDirectory()) + fallbackBelowHome;
}

}  // namespace

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

std::string WindowsDirectory() { return XdgDirectory("XDG_CONFIG_HOME", ".config/") + "wrenmoor/"; }

std::string DataDirectory() { return XdgDirectory("XDG_DATA_HOME", ".local/share/") + "wrenmoor/"; }

std::string RuntimeDirectory() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (value != nullptr && value[0] == '/') return WithSlash(value);
  return "/tmp/";
}

bool UseConfigHome(const std::string& configHome) {
  // A relative path is refused because XdgDirectory would ignore it and use the default.
  return !configHome.empty() && configHome[0] == '/' && ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1) == 0;
}

std::string MakeScratchDirectory(const std::string& prefix) {
  std::string name = RuntimeDirectory() + prefix + "XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) return {};
  return name + "/";
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  // Starting at 1 keeps the root slash from giving an empty prefix: "/a/b" makes "/a", then
  // "/a/b".
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string prefix = path.substr(0, pos);
    if (sys::Mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  // EEXIST also comes back for a plain file, so this check decides whether the path is a
  // directory.
  struct stat st {};
  return sys::Stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
