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

// "<digits>.msg" in any case: how nearly every message file is named, read
// without the general rule's copies (a directory of 100,000 messages is listed
// for every open). 0 for any other name, and for one the digits overflow.
std::uint32_t PlainMessageNumber(std::string_view name) {
  constexpr std::size_t kExtension = 4;  // ".msg"
  if (name.size() <= kExtension || name.size() > kExtension + 10) return 0;
  const std::size_t digits = name.size() - kExtension;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
  if (name[digits] != '.' || lower(name[digits + 1]) != 'm' || lower(name[digits + 2]) != 's' ||
      lower(name[digits + 3]) != 'g') {
    return 0;
  }
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
  }
  return value > 0x7FFFFFFF ? 0 : static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t MessageNumberOfName(std::string_view name) {
  if (const std::uint32_t number = PlainMessageNumber(name); number != 0) return number;
  if (!platform::MatchesDosPattern(name, "*.MSG")) return 0;
  std::string_view part = name.substr(0, name.find('.'));
  // Spaces around the number are tolerated, as DOS programs converted it.
  const std::size_t first = part.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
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

DosStatus MessageDirectory::List(std::uint64_t directoryBytes, std::vector<Entry>* entries,
                                 std::vector<std::string>* temps) const {
  entries->clear();
  temps->clear();
  // Room for what the last listing found, or for what the directory's size
  // says it holds: a directory entry of a message file takes about 20 bytes
  // (tmpfs counts 20 a name, ext4 about as much for "12345.msg"), and growing
  // a list of 100,000 names step by step costs more than the listing itself.
  // An ext4 directory keeps the size it once had: room far beyond what was
  // found is given back below.
  constexpr std::uint64_t kEntryBytes = 20, kMostReserved = 1u << 18;
  entries->reserve(static_cast<std::size_t>(
      std::max<std::uint64_t>(entries_.size(), std::min(directoryBytes / kEntryBytes, kMostReserved))));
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
    const std::string_view name(entry->d_name);
    const std::uint32_t number = MessageNumberOfName(name);
    if (number == 0) {
      if (IsOurTempName(std::string(name))) temps->emplace_back(name);
      continue;
    }
    // Only plain files are messages (DOS searched for normal files): a
    // directory named 5.MSG is not one.
    if (entry->d_type != DT_REG) {
      struct stat st {};
      if (entry->d_type == DT_DIR || platform::sys::Stat((directory_ + std::string(name)).c_str(), &st) != 0 ||
          !S_ISREG(st.st_mode)) {
        continue;
      }
    }
    entries->push_back({number, std::string(name)});
  }
  platform::sys::CloseDir(handle);
  if (status != kDosOk) {
    entries->clear();
    return status;
  }
  // In number order. A directory lists in an order of its own (tmpfs newest
  // first, ext4 by a hash of the name): only where the numbers do not already
  // run up or down is there anything to sort.
  const auto byNumber = [](const Entry& a, const Entry& b) { return a.number < b.number; };
  const auto byNumberDown = [](const Entry& a, const Entry& b) { return a.number > b.number; };
  if (std::is_sorted(entries->begin(), entries->end(), byNumberDown)) {
    std::reverse(entries->begin(), entries->end());
  } else if (!std::is_sorted(entries->begin(), entries->end(), byNumber)) {
    std::sort(entries->begin(), entries->end(), byNumber);
  }
  // Several spellings of one number (5.msg beside 0005.MSG): the one a new
  // message would get wins, else the first in byte order, so the choice does not
  // depend on the order of the directory.
  const auto better = [](const Entry& a, const Entry& b) {
    const bool aNew = a.name == NewMessageName(a.number);
    const bool bNew = b.name == NewMessageName(b.number);
    if (aNew != bNew) return aNew;
    return a.name < b.name;
  };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    Entry& e = (*entries)[i];
    if (kept > 0 && (*entries)[kept - 1].number == e.number) {
      Entry& winner = (*entries)[kept - 1];
      winner.otherSpellings = true;
      if (better(e, winner)) winner.name = std::move(e.name);
    } else {
      if (kept != i) (*entries)[kept] = std::move(e);
      ++kept;
    }
  }
  entries->resize(kept);
  if (entries->capacity() > 2 * kept + 1024) entries->shrink_to_fit();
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
    status = List(now.size, &listed, &temps);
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

std::size_t MessageDirectory::CountAbove(std::int64_t number) const {
  if (number < 1) return entries_.size();
  if (number >= 0xFFFFFFFF) return 0;
  const auto it = std::upper_bound(entries_.begin(), entries_.end(), static_cast<std::uint32_t>(number),
                                   [](std::uint32_t n, const Entry& e) { return n < e.number; });
  return static_cast<std::size_t>(entries_.end() - it);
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
