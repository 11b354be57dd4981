#include "platform/dos_path.h"

#include <cctype>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/syscalls.h"
#include "platform/user_dirs.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool Exists(const std::string& path) {
  struct stat st {};
  return sys::Stat(path.c_str(), &st) == 0;
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string ExpandHome(std::string_view text) {
  if (text == "~" || (text.size() >= 2 && text[0] == '~' && IsSeparator(text[1]))) {
    return HomeDirectory() + std::string(text.substr(1));
  }
  return std::string(text);
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// Splits at either separator, dropping empty components.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

namespace {

// What a directory listing found, kept so that the same name is not looked for
// by listing the directory again: area ids upper-case their paths, so every
// open of a base's file would list each directory from the root down (a 100,000-
// file *.MSG directory among them). An entry holds while the directory is the
// one it was (device, inode) and unchanged since: its change time, which every
// change of its entries moves and which no program can set back. One is kept
// only when the directory had not changed for a while when it was listed, since
// a file system stamps changes with a coarse clock and a change made just after
// the listing could keep the time it had.
class ListingCache {
 public:
  std::optional<std::string> Find(const std::string& dir, std::string_view name, const FileSignature& now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(Key(dir, name));
    if (it == entries_.end() || !Unchanged(it->second.directory, now)) return std::nullopt;
    return it->second.found;
  }
  void Keep(const std::string& dir, std::string_view name, const FileSignature& directory, const std::string& found) {
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return;
    const std::int64_t sinceChangeMs =
        (std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec - directory.changedNs) / 1000000;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (sinceChangeMs < settle_.count()) return;
    if (entries_.size() >= kMostEntries) entries_.clear();
    entries_[Key(dir, name)] = Entry{directory, found};
  }
  void SetSettle(std::chrono::milliseconds settle) {
    const std::lock_guard<std::mutex> lock(mutex_);
    settle_ = settle;
    entries_.clear();
  }

 private:
  static constexpr std::size_t kMostEntries = 4096;
  struct Entry {
    FileSignature directory;  // as it was when listed
    std::string found;
  };
  static std::string Key(const std::string& dir, std::string_view name) {
    std::string key = dir;
    key += '\0';
    for (const char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
  }
  static bool Unchanged(const FileSignature& then, const FileSignature& now) {
    return then.SameFile(now) && then.changedNs == now.changedNs;
  }
  std::mutex mutex_;
  std::chrono::milliseconds settle_{2000};
  std::unordered_map<std::string, Entry> entries_;
};

ListingCache& Listings() {
  static ListingCache cache;
  return cache;
}

}  // namespace

std::string FindEntryIgnoringCase(const std::string& directory, std::string_view name) {
  const std::string dir = directory.empty() ? "." : directory;
  if (Exists(WithSlash(dir) + std::string(name))) return std::string(name);
  struct stat st {};
  if (sys::Stat(dir.c_str(), &st) != 0) return {};
  const FileSignature listed = SignatureFromStat(st);
  if (std::optional<std::string> kept = Listings().Find(dir, name, listed)) return *kept;
  DIR* handle = sys::OpenDir(dir.c_str());
  if (handle == nullptr) return {};
  std::string found;
  while (const dirent* entry = sys::ReadDir(handle)) {
    const std::string_view entryName(entry->d_name);
    if (entryName == "." || entryName == "..") continue;
    if (EqualIgnoringCase(entryName, name)) {
      // Several spellings of one name: take the first in sorted order so that
      // the choice does not depend on the directory's internal order.
      if (found.empty() || entryName < found) found = std::string(entryName);
    }
  }
  sys::CloseDir(handle);
  if (!found.empty()) Listings().Keep(dir, name, listed, found);
  return found;
}

void SetListingSettleTime(std::chrono::milliseconds settle) { Listings().SetSettle(settle); }

std::string DriveDirectory(char letter) {
  const char key[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), '\0'};
  const std::string mapped =
      Trimmed(ReadProfileString(kDrivesSection, key, "", kMaxProfileBuffer, kSettingsFileName));
  // A mapping that is itself a drive path would resolve through [Drives] again;
  // such a value is ignored rather than followed.
  const bool usable = !mapped.empty() && !(mapped.size() >= 2 && mapped[1] == ':');
  if (usable) {
    std::string dir = ExpandHome(mapped);
    for (char& c : dir) {
      if (c == '\\') c = '/';
    }
    if (dir[0] != '/') dir = WithSlash(CurrentDirectory()) + dir;
    return WithSlash(dir);
  }
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return DataDirectory() + "drive_" + lower + "/";
}

std::string ResolveDosPath(std::string_view name) {
  if (name.empty()) return {};
  std::string base;
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    // "C:" names are taken from the drive's root: DOS's per-drive current
    // directory has no meaning here.
    base = DriveDirectory(name[0]);
    rest = name.substr(2);
  } else if (IsSeparator(name[0])) {
    base = "/";
  } else if (name[0] == '~' && (name.size() == 1 || IsSeparator(name[1]))) {
    base = WithSlash(HomeDirectory());
    rest = name.substr(1);
  } else {
    base = WithSlash(CurrentDirectory());
  }
  const bool trailingSeparator = IsSeparator(name.back()) || name.back() == ':';

  // The base's own components are resolved too: a mapped drive directory or the
  // home directory may be spelled in another case than it exists.
  std::vector<std::string> parts = Components(base);
  for (std::string& part : Components(rest)) parts.push_back(std::move(part));

  // "." and ".." by name first, never above the root.
  std::vector<std::string> lexical;
  for (std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!lexical.empty()) lexical.pop_back();
      continue;
    }
    lexical.push_back(std::move(part));
  }
  std::string path = "/";
  for (std::size_t i = 0; i < lexical.size(); ++i) path += (i ? "/" : "") + lexical[i];

  // Most names are spelled as they exist: one stat settles them.
  if (!Exists(path)) {
    path = "/";
    bool matching = true;  // false once a component does not exist: nothing below it can
    for (std::size_t i = 0; i < lexical.size(); ++i) {
      std::string entry = lexical[i];
      if (matching) {
        std::string found = FindEntryIgnoringCase(path, entry);
        if (found.empty()) {
          matching = false;
        } else {
          entry = std::move(found);
        }
      }
      path += (i ? "/" : "") + entry;
    }
  }
  if (trailingSeparator && path.back() != '/') path += '/';
  return path;
}

}  // namespace platform
