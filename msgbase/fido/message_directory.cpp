#include "msgbase/fido/message_directory.h"

#include "msgbase/fido/stale_temp.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/syscalls.h"

namespace msgbase::fido_detail {

using platform::DosStatus;
using platform::kDosOk;

namespace {

// A change of the directory in the same clock tick as our listing may leave
// its modification time as it was; file system times follow the kernel's coarse
// clock, whose tick is at most 10 ms.
constexpr std::int64_t kRacyMarginNs = 20'000'000;
// How often a listing is repeated when the directory changes while we list it.
constexpr int kListingTries = 3;

std::int64_t Nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

std::int64_t NowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

bool NumberLess(const MessageDirectory::Entry& e, std::uint32_t n) { return e.number < n; }

}  // namespace

std::uint32_t MessageNumberOfName(const std::string& name) {
  if (!platform::MatchesDosPattern(name, "*.MSG")) return 0;
  std::string part = name.substr(0, name.find('.'));
  // Spaces around the number are tolerated, as DOS programs converted it.
  const std::size_t first = part.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  part = part.substr(first, part.find_last_not_of(' ') - first + 1);
  std::uint64_t value = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 0x7FFFFFFF) return 0;  // beyond any message number of the interface
  }
  return static_cast<std::uint32_t>(value);
}

std::string NewMessageName(std::uint32_t number) { return std::to_string(number) + ".msg"; }

void MessageDirectory::SetDirectory(const std::string& directory) {
  directory_ = directory;
  entries_.clear();
  valid_ = false;
  racy_ = false;
}

DosStatus MessageDirectory::StatDirectory(Stamp* stamp) const {
  struct stat st {};
  if (platform::sys::Stat(directory_.c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? platform::kDosPathNotFound : platform::DosErrorFromErrno(errno);
  }
  if (!S_ISDIR(st.st_mode)) return platform::kDosPathNotFound;
  stamp->modifiedNs = Nanoseconds(st.st_mtim);
  stamp->changedNs = Nanoseconds(st.st_ctim);
  stamp->size = static_cast<std::uint64_t>(st.st_size);
  stamp->inode = static_cast<std::uint64_t>(st.st_ino);
  stamp->device = static_cast<std::uint64_t>(st.st_dev);
  return kDosOk;
}

DosStatus MessageDirectory::List(std::vector<Entry>* entries, std::vector<std::string>* temps) const {
  entries->clear();
  temps->clear();
  DIR* handle = platform::sys::OpenDir(directory_.c_str());
  if (handle == nullptr) {
    return errno == ENOENT || errno == ENOTDIR ? platform::kDosPathNotFound : platform::DosErrorFromErrno(errno);
  }
  DosStatus status = kDosOk;
  for (;;) {
    const dirent* entry = platform::sys::ReadDir(handle);
    if (entry == nullptr) {
      if (errno != 0) status = platform::DosErrorFromErrno(errno);
      break;
    }
    const std::string name(entry->d_name);
    const std::uint32_t number = MessageNumberOfName(name);
    if (number == 0) {
      if (IsOurTempName(name)) temps->push_back(name);
      continue;
    }
    // Only plain files are messages (DOS searched for normal files): a
    // directory named 5.MSG is not one.
    if (entry->d_type != DT_REG) {
      struct stat st {};
      if (entry->d_type == DT_DIR || platform::sys::Stat((directory_ + name).c_str(), &st) != 0 ||
          !S_ISREG(st.st_mode)) {
        continue;
      }
    }
    entries->push_back({number, name});
  }
  platform::sys::CloseDir(handle);
  if (status != kDosOk) {
    entries->clear();
    return status;
  }
  // Several spellings of one number (5.msg beside 0005.MSG): the one a new
  // message would get wins, else the first in byte order, so the choice does not
  // depend on the order of the directory.
  std::sort(entries->begin(), entries->end(), [](const Entry& a, const Entry& b) {
    if (a.number != b.number) return a.number < b.number;
    const bool aNew = a.name == NewMessageName(a.number);
    const bool bNew = b.name == NewMessageName(b.number);
    if (aNew != bNew) return aNew;
    return a.name < b.name;
  });
  std::vector<Entry> unique;
  unique.reserve(entries->size());
  for (Entry& e : *entries) {
    if (!unique.empty() && unique.back().number == e.number) {
      unique.back().otherSpellings = true;
    } else {
      unique.push_back(std::move(e));
    }
  }
  *entries = std::move(unique);
  return kDosOk;
}

DosStatus MessageDirectory::Refresh(Look look) {
  if (look == Look::Recent && valid_ && !racy_ && looked_.Recent()) return kDosOk;
  looked_ = LookTime::Now();
  Stamp now;
  DosStatus status = StatDirectory(&now);
  if (status != kDosOk) {
    entries_.clear();
    valid_ = false;
    return status;
  }
  if (valid_ && !racy_ && now == stamp_) return kDosOk;
  for (int tries = 0; tries < kListingTries; ++tries) {
    const std::int64_t started = NowNs();
    std::vector<Entry> listed;
    std::vector<std::string> temps;
    status = List(&listed, &temps);
    Stamp after;
    if (status == kDosOk) status = StatDirectory(&after);
    if (status != kDosOk) {
      entries_.clear();
      valid_ = false;
      return status;
    }
    entries_ = std::move(listed);
    tempNames_ = std::move(temps);
    stamp_ = after;
    valid_ = true;
    racy_ = after.modifiedNs >= started - kRacyMarginNs || after.changedNs >= started - kRacyMarginNs;
    if (after == now) break;  // nothing changed while we listed
    now = after;
  }
  return kDosOk;
}

const MessageDirectory::Entry* MessageDirectory::Find(std::uint32_t number) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), number, NumberLess);
  return it != entries_.end() && it->number == number ? &*it : nullptr;
}

std::uint32_t MessageDirectory::FirstAtOrAbove(std::int64_t number) const {
  if (number > 0x7FFFFFFF) return 0;
  const std::uint32_t from = number < 1 ? 1 : static_cast<std::uint32_t>(number);
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), from, NumberLess);
  return it == entries_.end() ? 0 : it->number;
}

std::uint32_t MessageDirectory::LastAtOrBelow(std::int64_t number) const {
  if (number < 1) return 0;
  const std::uint32_t to = number > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<std::uint32_t>(number);
  const auto it = std::upper_bound(entries_.begin(), entries_.end(), to,
                                   [](std::uint32_t n, const Entry& e) { return n < e.number; });
  return it == entries_.begin() ? 0 : std::prev(it)->number;
}

void MessageDirectory::NoteOwnChange() {
  Stamp after;
  if (!valid_ || StatDirectory(&after) != kDosOk) {
    valid_ = false;
    return;
  }
  stamp_ = after;
  looked_ = LookTime::Now();
  // The directory's time is now, as after any change: this state is taken as
  // settled, or storing would list the directory again for every message.
  racy_ = false;
}

void MessageDirectory::NoteStored(std::uint32_t number, const std::string& name) {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), number, NumberLess);
  if (it != entries_.end() && it->number == number) {
    it->name = name;
  } else {
    entries_.insert(it, Entry{number, name});
  }
  NoteOwnChange();
}

void MessageDirectory::NoteDeleted(std::uint32_t number) {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), number, NumberLess);
  if (it != entries_.end() && it->number == number) {
    // Another file of the same number now stands for it: list again.
    if (it->otherSpellings) {
      valid_ = false;
      return;
    }
    entries_.erase(it);
  }
  NoteOwnChange();
}

}  // namespace msgbase::fido_detail
