/*
 * Loads a whole configuration file into memory, checks it, and only then splits it into lines; the
 * other functions work on the paths such a file names. Directories are passed around with their
 * trailing '/', so that joining a path is plain concatenation.
 */
#include "convert/tossercfg/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tossercfg {
namespace {

// Closes the descriptor on every way out of the function, including the early error returns.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool ReadConfigLines(const std::string& path, ConfigLines& out, std::string& problem) {
  out = {};
  // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then refuses it.
  Fd file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file.fd < 0) {
    problem = "cannot be opened: " + std::string(std::strerror(errno));
    return false;
  }
  struct stat info {};
  // Asks about the opened descriptor, not the name, so the file that is checked is the same one
  // that is read below.
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
    return false;
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxConfigFileBytes) {
    problem = "is too large for a configuration file (" + std::to_string(info.st_size) + " bytes)";
    return false;
  }
  out.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};

  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    // A read interrupted by a signal is not an error; it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = "cannot be read: " + std::string(std::strerror(errno));
      return false;
    }
    if (got == 0) break;
    // The size may have grown since fstat (a file being written).
    if (text.size() + static_cast<std::size_t>(got) > kMaxConfigFileBytes) {
      problem = "is too large for a configuration file";
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  if (text.find('\0') != std::string::npos) {
    problem = "is not a text file (it holds NUL bytes)";
    return false;
  }

  // Empty lines are kept, so index + 1 is the line number in the file. "a\n\nb\n" gives "a", ""
  // and "b": the final line end adds no empty line, and a last line without one still counts.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string CurrentDirectory() {
  // With a null buffer getcwd() allocates the result itself, so it has to be released with free().
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) return "/";
  std::string dir = cwd.get();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

// From "/etc/", "././a" gives "/etc/a" and "../x" gives "/etc/../x". An empty directory leaves the
// path as written.
std::string ResolveFrom(const std::string& directory, const std::string& path) {
  if (IsAbsolutePath(path) || directory.empty()) return path;
  std::string rest = path;
  while (rest.size() >= 2 && rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
  return directory + rest;
}

// stat() follows symbolic links, so a link to a directory counts as one. An error, such as a
// missing path, reads as false.
bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace tossercfg
