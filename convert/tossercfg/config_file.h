// Reading a tosser's configuration file from the disk, and the paths in it.
//
// A configuration is outside input: only regular files are read (a FIFO or a
// device named by mistake or by an include would block or never end), their
// size is capped, and a file holding NUL bytes is no text file at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tossercfg {

// Far beyond any real configuration (a large hpt setup with thousands of
// areas is a few hundred kilobytes).
inline constexpr std::size_t kMaxConfigFileBytes = 8u << 20;

// Which file on the disk: two names of one file (links, "./x" and "x") are one.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct ConfigLines {
  std::vector<std::string> lines;  // without line ends (LF or CR LF)
  FileIdentity identity;
};

// Reads `path` into lines. False with `problem` (a sentence for the report)
// when the file cannot be read or is no text file.
bool ReadConfigLines(const std::string& path, ConfigLines& out, std::string& problem);

// The directory part of `path` with its trailing '/', "" for a bare name.
std::string DirectoryOf(const std::string& path);

// The process's current directory with a trailing '/'.
std::string CurrentDirectory();

// `path` as seen from `directory` (which ends with '/'): absolute paths stay as
// they are; "." and ".." components are left for the system to follow.
std::string ResolveFrom(const std::string& directory, const std::string& path);

bool IsAbsolutePath(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

}  // namespace tossercfg
