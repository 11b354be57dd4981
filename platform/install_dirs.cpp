/*
 * Finds the program's own directory from the /proc/self/exe link and derives the share directory
 * and neighbouring programs from it. Nothing is cached, and an empty string stands for not found
 * throughout.
 */
#include "platform/install_dirs.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  const std::string self(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = self.rfind('/');
  if (slash == std::string::npos) return {};
  // Keeps the slash, which the callers rely on when appending: "/opt/x/bin/prog" gives
  // "/opt/x/bin/".
  return self.substr(0, slash + 1);
}

std::string ShareDirectory() {
  const std::string bin = ProgramDirectory();
  if (bin.empty()) return {};
  // realpath folds the "..", so that the directory shown in texts and help
  // links reads as the place it is.
  char resolved[PATH_MAX];
  // realpath also fails when the directory does not exist.
  if (::realpath((bin + "../share/wrenmoor").c_str(), resolved) == nullptr) return {};
  const std::string share = std::string(resolved) + "/";
  return IsDirectory(share) ? share : std::string();
}

std::string SiblingProgram(const std::string& program) {
  const std::string bin = ProgramDirectory();
  // A name with a slash could lead out of the program's directory.
  if (bin.empty() || program.empty() || program.find('/') != std::string::npos) return {};
  const std::string path = bin + program;
  return ::access(path.c_str(), X_OK) == 0 ? path : std::string();
}

}  // namespace platform
