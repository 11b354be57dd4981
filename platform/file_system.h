// Directory-level DOS services: delete, rename, search, sizes, temporary names.
// Every name is a DOS name resolved by ResolveDosPath.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

struct stat;

namespace platform {

[[nodiscard]] DosStatus DeleteFile(const std::string& name);

// Renames `from` to `to`, never replacing an existing `to` (DOS semantics): a
// message file that another program stored under that name meanwhile must not
// be lost. An existing `to` gives kDosFileExists.
[[nodiscard]] DosStatus RenameFile(const std::string& from, const std::string& to);

// Renames `from` over `to` in one step: readers see the old or the new file,
// never none. For files we rebuild whole (the area file, settings).
[[nodiscard]] DosStatus ReplaceFile(const std::string& from, const std::string& to);

// Copies a file, or a directory with the files in it (not deeper), to `to`,
// which must not exist yet (kDosFileExists): a backup never replaces another.
// The copy keeps the source's permission bits; a failed copy removes what it made.
[[nodiscard]] DosStatus CopyFileOrDirectory(const std::string& from, const std::string& to);

bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);

// The size of the file, or nothing when it does not exist.
std::optional<std::uint64_t> FileSizeByName(const std::string& name);

struct DirectoryEntry {
  std::string name;
  std::uint64_t size = 0;
  std::time_t modified = 0;
  bool isDirectory = false;
};

// The entries of `directory` whose names match the DOS wildcard `pattern`
// ("*" and "?", without case; "*.*" and "*" match every name), "." and ".."
// left out, sorted by name. An unreadable directory gives its DOS status.
[[nodiscard]] DosStatus SearchDirectory(const std::string& directory, std::string_view pattern,
                          std::vector<DirectoryEntry>* entries);

bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// A name in `directory` that no file has: a unique file is created there, closed
// and deleted again, and its full name returned; empty on any failure. (Another
// program may take the name before the caller creates it; callers that can
// should use File::CreateUnique, which keeps the file open.)
std::string MakeTempFileName(const std::string& directory);

// The modification time of the file (for noticing changes made by other programs).
std::optional<std::time_t> FileModifiedTime(const std::string& name);

// What a file or directory is on disk now: which one (device and inode) and
// its size and times. A file renamed over another (a packer's rebuilt base)
// is another file, though its name, and maybe its size, stayed the same; a
// descriptor opened before still reads the old one.
struct FileSignature {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool SameFile(const FileSignature& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileSignature&) const = default;
};
// The signature of `name`, or nothing when it does not exist.
std::optional<FileSignature> SignatureOf(const std::string& name);
// The signature a stat of the file answered.
FileSignature SignatureFromStat(const struct stat& st);

}  // namespace platform
