#include "msgbase/fido/stale_temp.h"

#include <cctype>
#include <ctime>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/region_lock.h"
#include "platform/syscalls.h"

namespace msgbase::fido_detail {

using platform::kDosOk;

bool IsOurTempName(const std::string& name) {
  if (name.size() != 10 || name.compare(0, 4, "wrmr") != 0) return false;
  for (std::size_t i = 4; i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

platform::DosStatus GuardTempFile(const std::string& path, platform::File& guard) {
  platform::DosStatus status = guard.Open(path, platform::OpenMode::ReadWrite);
  if (status == kDosOk) status = platform::LockRegion(guard, 0, 1);
  if (status != kDosOk) (void)guard.Close();  // the caller gives the file up
  return status;
}

namespace {

// Those of `names` that are plain files old enough to be stale, if no one holds them.
std::vector<std::string> OldTempFiles(const std::string& directory, const std::vector<std::string>& names) {
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> old;
  for (const std::string& name : names) {
    struct stat st {};
    const std::string path = directory + name;
    if (!IsOurTempName(name) || platform::sys::Stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < kStaleTempSeconds) continue;
    old.push_back(path);
  }
  return old;
}

// Opens the file and takes its lock: kDosOk when no writer holds it.
bool TakeIfNoOnesTemp(const std::string& path, platform::File& file) {
  if (file.Open(path, platform::OpenMode::ReadWrite) != kDosOk) return false;
  if (platform::LockRegion(file, 0, 1) == kDosOk) return true;
  (void)file.Close();  // another process's live file: left alone
  return false;
}

}  // namespace

std::vector<std::string> TempNamesIn(const std::string& directory) {
  std::vector<platform::DirectoryEntry> entries;
  std::vector<std::string> names;
  if (platform::SearchDirectory(directory, "wrmr??????", &entries) != kDosOk) return names;
  for (const platform::DirectoryEntry& entry : entries) {
    if (!entry.isDirectory && IsOurTempName(entry.name)) names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> StaleTempFiles(const std::string& directory, const std::vector<std::string>& names) {
  std::vector<std::string> stale;
  for (const std::string& path : OldTempFiles(directory, names)) {
    platform::File file;
    if (TakeIfNoOnesTemp(path, file)) stale.push_back(path);
    (void)file.Close();  // only looked at
  }
  return stale;
}

std::vector<std::string> RemoveStaleTempFiles(const std::string& directory, const std::vector<std::string>& names) {
  std::vector<std::string> removed;
  for (const std::string& path : OldTempFiles(directory, names)) {
    platform::File file;
    if (!TakeIfNoOnesTemp(path, file)) continue;
    // Removed while we hold its lock: no writer can have taken it meanwhile.
    if (platform::DeleteFile(path) == kDosOk) removed.push_back(path);
    (void)file.Close();  // removed, or left for the next open
  }
  return removed;
}

}  // namespace msgbase::fido_detail
