/*
 * Turns DOS names into host paths through ResolveDosPath and runs file operations on them through
 * the sys wrappers. Failures leave as a DosStatus made from errno, or as an empty optional or
 * string in the queries. The stat-based queries share one helper, so they agree on what counts as
 * missing. Copying a directory builds on the directory search and on a single-file copy, and
 * undoes its own work when a file fails.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/syscalls.h"

namespace platform {
namespace {

std::optional<struct stat> StatOf(const std::string& name) {
  const std::string path = ResolveDosPath(name);
  struct stat st {};
  // Every stat failure gives nothing, not just a missing file: a name behind a directory we may
  // not enter also reads as absent to FileExists and SignatureOf.
  if (path.empty() || sys::Stat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// Folds one byte at a time. The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF, which bytes above 127 become where char is signed.
char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

DosStatus DeleteFile(const std::string& name) {
  const std::string path = ResolveDosPath(name);
  return sys::Unlink(path.c_str()) == 0 ? kDosOk : DosErrorForPath(errno, path.c_str());
}

DosStatus RenameFile(const std::string& from, const std::string& to) {
  const std::string source = ResolveDosPath(from);
  const std::string target = ResolveDosPath(to);
  return sys::RenameNoReplace(source.c_str(), target.c_str()) == 0 ? kDosOk
                                                                  : DosErrorForPath(errno, source.c_str());
}

DosStatus ReplaceFile(const std::string& from, const std::string& to) {
  const std::string source = ResolveDosPath(from);
  const std::string target = ResolveDosPath(to);
  return sys::RenameReplace(source.c_str(), target.c_str()) == 0 ? kDosOk
                                                                 : DosErrorForPath(errno, source.c_str());
}

bool FileExists(const std::string& name) {
  const auto st = StatOf(name);
  return st && S_ISREG(st->st_mode);
}

bool DirectoryExists(const std::string& name) {
  const auto st = StatOf(name);
  return st && S_ISDIR(st->st_mode);
}

std::optional<std::uint64_t> FileSizeByName(const std::string& name) {
  const auto st = StatOf(name);
  // Only directories are refused here, so this accepts more than FileExists, which wants a regular
  // file.
  if (!st || S_ISDIR(st->st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st->st_size);
}

std::optional<std::time_t> FileModifiedTime(const std::string& name) {
  const auto st = StatOf(name);
  if (!st) return std::nullopt;
  return st->st_mtime;
}

FileSignature SignatureFromStat(const struct stat& st) {
  FileSignature s;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  // Seconds are widened to 64 bits before the multiplication, so that a narrower time_t cannot
  // overflow: 2 s and 5 ns give 2000000005.
  s.modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  s.changedNs = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

std::optional<FileSignature> SignatureOf(const std::string& name) {
  const auto st = StatOf(name);
  if (!st) return std::nullopt;
  return SignatureFromStat(*st);
}

// On a mismatch the last "*" swallows one more character and matching resumes after it. For "aab"
// against "*ab", the star first takes nothing, "a" matches, then "b" fails on the second "a"; the
// star takes the first "a" and "ab" matches the rest.
bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;  // DOS: every name, with or without a dot
  // Iterative wildcard match with one back-tracking point for the last "*".
  std::size_t n = 0, p = 0, starAt = std::string_view::npos, matchAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      matchAt = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++matchAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only trailing stars may remain once the name is used up. A "?" needs a character of its own,
  // so "a?" does not match "a".
  return p == pattern.size();
}

DosStatus SearchDirectory(const std::string& directory, std::string_view pattern,
                          std::vector<DirectoryEntry>* entries) {
  // Cleared before anything can fail, so the caller never sees entries of an earlier search beside
  // an error status.
  entries->clear();
  std::string dir = ResolveDosPath(directory.empty() ? "." : directory);
  if (dir.back() != '/') dir += '/';
  DIR* handle = sys::OpenDir(dir.c_str());
  if (handle == nullptr) {
    const int error = errno;
    // ENOENT here means the directory itself is missing, hence the path status and not the general
    // mapping.
    return error == ENOENT ? kDosPathNotFound : DosErrorFromErrno(error);
  }
  DosStatus status = kDosOk;
  for (;;) {
    const dirent* entry = sys::ReadDir(handle);
    if (entry == nullptr) {
      // A read error ends the loop but keeps the entries found so far; they are still sorted and
      // returned with the failing status.
      if (errno != 0) status = DosErrorFromErrno(errno);
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == ".." || !MatchesDosPattern(name, pattern)) continue;
    DirectoryEntry found;
    found.name = std::string(name);
    struct stat st {};
    if (sys::Stat((dir + found.name).c_str(), &st) != 0) continue;  // vanished meanwhile
    found.size = static_cast<std::uint64_t>(st.st_size);
    found.modified = st.st_mtime;
    found.isDirectory = S_ISDIR(st.st_mode);
    entries->push_back(std::move(found));
  }
  sys::CloseDir(handle);
  // Plain byte order, unlike the matching, which ignores case: "B.MSG" sorts before "a.msg".
  std::sort(entries->begin(), entries->end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return status;
}

std::string MakeTempFileName(const std::string& directory) {
  File file;
  std::string name;
  if (file.CreateUnique(directory, &name) != kDosOk) return {};
  (void)file.Close();  // an empty file we delete at once: nothing written to lose
  // When the delete fails the file is still there, so its name is not free and is withheld.
  if (sys::Unlink(name.c_str()) != 0) return {};
  return name;
}

}  // namespace platform

namespace platform {
namespace {

// Holds the whole source in memory before the target is created, so a source that cannot be read
// leaves no target behind.
DosStatus CopyOneFile(const std::string& from, const std::string& to) {
  File source;
  if (const DosStatus status = source.Open(from, OpenMode::ReadOnly); status != kDosOk) return status;
  std::string bytes;
  if (const DosStatus status = source.ReadAll(bytes); status != kDosOk) return status;
  struct stat st {};
  // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
  const mode_t mode = sys::Fstat(source.Descriptor(), &st) == 0 ? (st.st_mode & 07777) : DefaultFileMode();
  (void)source.Close();  // read only: nothing of ours is lost with its close
  const std::string target = ResolveDosPath(to);
  // O_EXCL makes an existing target fail here, before the cleanup below can be reached; that
  // unlink therefore only removes a file this call created.
  const int fd = sys::Open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
  if (fd < 0) return DosErrorForPath(errno, target.c_str());
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    // A write may take fewer bytes than asked: after 4 of 10, the next round offers the remaining
    // 6. An empty source skips the loop and leaves an empty target.
    const ssize_t put = sys::Write(fd, bytes.data() + done, bytes.size() - done);
    ok = put > 0;
    if (ok) done += static_cast<std::size_t>(put);
  }
  // Saved now because the later calls may change errno; the first failure is the one to report.
  const int error = ok ? 0 : (errno != 0 ? errno : EIO);
  // Forces the data out so that a delayed write error shows before the copy is reported as done.
  ok = ok && sys::Fsync(fd) == 0;
  const int syncError = ok ? 0 : (error != 0 ? error : errno);
  // Close stands first in the expression so that the descriptor is released even when a write or
  // the sync failed.
  ok = sys::Close(fd) == 0 && ok;
  if (!ok) {
    (void)sys::Unlink(target.c_str());  // a half copy is no backup
    // syncError is still 0 when only the close failed; that case is reported as EIO.
    return DosErrorForPath(syncError != 0 ? syncError : EIO, target.c_str());
  }
  return kDosOk;
}

}  // namespace

DosStatus CopyFileOrDirectory(const std::string& from, const std::string& to) {
  // A source that does not exist also goes this way and gets its status from the failing open.
  if (!DirectoryExists(from)) return CopyOneFile(from, to);
  const std::string source = ResolveDosPath(from);
  const std::string target = ResolveDosPath(to);
  std::vector<DirectoryEntry> entries;
  // Listed before the target is made, so an unreadable source leaves no empty directory behind.
  if (const DosStatus status = SearchDirectory(source, "*", &entries); status != kDosOk) return status;
  // Mkdir fails on an existing name, which guarantees that the cleanup below empties only a
  // directory made by this call.
  if (sys::Mkdir(target.c_str(), 0777) != 0) return DosErrorForPath(errno, target.c_str());
  for (const DirectoryEntry& entry : entries) {
    if (entry.isDirectory) continue;
    if (const DosStatus status = CopyOneFile(source + "/" + entry.name, target + "/" + entry.name);
        status != kDosOk) {
      std::vector<DirectoryEntry> made;
      // Lists the target afresh to remove the copies finished before the failure; Rmdir needs the
      // directory empty.
      if (SearchDirectory(target, "*", &made) == kDosOk) {
        for (const DirectoryEntry& m : made) (void)sys::Unlink((target + "/" + m.name).c_str());
      }
      (void)sys::Rmdir(target.c_str());
      return status;
    }
  }
  return kDosOk;
}

}  // namespace platform
