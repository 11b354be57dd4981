// Map: the watch list; a change and the timer; the refresh (replaced bases,
// writers' locks, the counts); the background count; the notice.
#include "reader/core/live_arrival.h"

#include <algorithm>
#include <memory>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/dos_path.h"
#include "reader/core/message_view.h"

namespace reader {
namespace {

// Paths as the map keeps them: without a separator at the end, so that a
// watcher that reports "/a/b" and one that reports "/a/b/" mean one place.
std::string Normal(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The area's base object, given its location but not opened.
std::unique_ptr<msgbase::MessageBase> UnopenedBase(const areas::AreaRecord& area) {
  const std::string id = msgbase::BuildAreaId(area);
  if (id.empty()) return nullptr;
  std::unique_ptr<msgbase::MessageBase> base = msgbase::CreateMessageBase(id[0]);
  if (base) base->SetBasePath(id.substr(1));
  return base;
}

}  // namespace

// --- The watch list ---------------------------------------------------------------------

void LiveArrival::BuildWatch() {
  byFile_.clear();
  byDirectory_.clear();
  files_.assign(s_.areas.Count() + 1, {});
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
    const std::unique_ptr<msgbase::MessageBase> base = UnopenedBase(s_.areas[n]);
    if (!base) continue;
    files_[n] = base->MessageFiles();
    for (const std::string& file : files_[n]) byFile_[Normal(file)].insert(n);
    // The directory shows files created, deleted or renamed over: a base that
    // is made, a pack that replaces a file whole.
    const std::optional<msgbase::AreaLocation> where = msgbase::ParseAreaId(msgbase::BuildAreaId(s_.areas[n]));
    if (!where || where->directory.empty()) continue;
    const std::string directory = platform::ResolveDosPath(where->directory);
    if (platform::DirectoryExists(directory)) byDirectory_[Normal(directory)].insert(n);
  }
  SendWatch();
}

void LiveArrival::Rewatch(std::size_t area, const std::vector<std::string>& files) {
  if (files_.size() <= area) files_.resize(area + 1);
  if (files_[area] == files) return;
  for (const std::string& file : files_[area]) {
    const auto it = byFile_.find(Normal(file));
    if (it == byFile_.end()) continue;
    it->second.erase(area);
    if (it->second.empty()) byFile_.erase(it);
  }
  files_[area] = files;
  for (const std::string& file : files) byFile_[Normal(file)].insert(area);
}

void LiveArrival::SendWatch() {
  rewatch_ = false;
  if (watcher_ == nullptr) return;
  std::set<std::string> paths;
  for (const auto& [path, areas] : byFile_) paths.insert(path);
  for (const auto& [path, areas] : byDirectory_) paths.insert(path);
  watcher_->Watch(std::vector<std::string>(paths.begin(), paths.end()));
}

std::vector<LiveArrival::Seen> LiveArrival::Signatures(const std::vector<std::string>& files) {
  std::vector<Seen> seen;
  seen.reserve(files.size());
  for (const std::string& file : files) seen.push_back({file, platform::SignatureOf(file)});
  return seen;
}

std::vector<LiveArrival::Seen> LiveArrival::FilesNow(std::size_t area, bool lookAgain) {
  if (files_.size() <= area) files_.resize(area + 1);
  if (lookAgain || !watching_) {
    const std::unique_ptr<msgbase::MessageBase> base = UnopenedBase(s_.areas[area]);
    Rewatch(area, base ? base->MessageFiles() : std::vector<std::string>{});
  }
  return Signatures(files_[area]);
}

void LiveArrival::Start() {
  started_ = true;
  watching_ = false;
  seen_.assign(s_.areas.Count() + 1, {});
  if (s_.counts.size() <= s_.areas.Count()) s_.counts.resize(s_.areas.Count() + 1);
  uncounted_.clear();
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
    if (!s_.counts[n].known) uncounted_.insert(n);
  }
  Schedule();
}

// The first tick: the watch list, and what the areas counted at start-up
// look like now.
void LiveArrival::StartWatching() {
  BuildWatch();
  watching_ = true;
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
    if (s_.counts[n].known) seen_[n] = FilesNow(n);
  }
}

// --- A change, the timer ------------------------------------------------------------------

void LiveArrival::FilesChanged(const std::string& path) {
  if (!started_ || watcher_ == nullptr) return;
  const std::string key = Normal(path);
  bool ours = false;
  if (const auto it = byFile_.find(key); it != byFile_.end()) {
    changed_.insert(it->second.begin(), it->second.end());
    ours = true;
  }
  if (const auto it = byDirectory_.find(key); it != byDirectory_.end()) {
    suspect_.insert(it->second.begin(), it->second.end());
    ours = true;
  }
  if (!ours) return;
  s_.changingAreas.insert(changed_.begin(), changed_.end());
  s_.changingAreas.insert(suspect_.begin(), suspect_.end());
  const std::int64_t now = watcher_->NowMs();
  if (!burst_) {
    burst_ = true;
    burstStart_ = now;
  }
  lastChange_ = now;
  Schedule();
}

void LiveArrival::Schedule() {
  if (watcher_ == nullptr || !started_) return;
  const std::int64_t now = watcher_->NowMs();
  std::int64_t due = -1;
  if (!watching_) {
    due = now;
  } else if (burst_) {
    due = std::min(lastChange_ + kQuietMs, burstStart_ + kBurstCapMs);
  } else if (retry_) {
    due = now + kLockRetryMs;
  } else if (!uncounted_.empty()) {
    due = now + kCountPauseMs;
  }
  if (due >= 0) watcher_->StartTimer(static_cast<int>(std::max<std::int64_t>(0, due - now)));
}

void LiveArrival::TimerFired() {
  if (!started_) return;
  if (busy_ && busy_()) {
    deferred_ = true;  // the command's end runs it
    return;
  }
  if (refreshing_) {
    if (watcher_ != nullptr) watcher_->StartTimer(kLockRetryMs);
    return;
  }
  if (!watching_) {
    StartWatching();
  } else if (burst_) {
    const std::int64_t now = watcher_ != nullptr ? watcher_->NowMs() : 0;
    if (now < std::min(lastChange_ + kQuietMs, burstStart_ + kBurstCapMs)) {
      Schedule();  // more changes came: wait for them to settle
      return;
    }
    burst_ = false;
    (void)Refresh();
  } else if (retry_) {
    (void)Refresh();
  } else {
    CountSome(kCountBatch);
  }
  Schedule();
}

void LiveArrival::CommandEnded() {
  if (!deferred_) return;
  deferred_ = false;
  TimerFired();
}

// --- The refresh --------------------------------------------------------------------------

bool LiveArrival::CurrentBaseReplaced() const {
  for (const OpenedFile& file : s_.openedFiles) {
    const std::optional<platform::FileSignature> now = platform::SignatureOf(file.path);
    if (!now || !now->SameFile(file.signature)) return true;
  }
  return false;
}

bool LiveArrival::ReopenCurrent() {
  const msgbase::MessageNumber shown = s_.boardEmpty ? 0 : s_.display.messageNumber;
  if (!opening_.Reopen()) return false;
  // The shown message stays on the screen as it is; the base stands on it
  // again (or, when the packer dropped it, on the one before it).
  if (shown > 0) (void)opening_.PlaceOn(shown);
  s_.countsStale = true;
  return true;
}

LiveArrival::Count LiveArrival::CountAgain(std::size_t area, Arrivals& arrivals, bool& currentCounted) {
  const AreaCounts before = s_.counts[area];
  const std::optional<msgbase::MessageNumber> since =
      before.known ? std::optional<msgbase::MessageNumber>(before.highest) : std::nullopt;
  std::uint32_t arrived = 0;
  std::vector<std::string> files;
  if (area == s_.currentArea && (s_.base || !s_.currentAreaId.empty())) {
    if (s_.base && s_.base->LockedByWriter()) return Count::WriterAtWork;
    if ((!s_.base || CurrentBaseReplaced()) && !ReopenCurrent()) {
      // A packer half way: looked at again shortly, and given up on as any
      // base that does not open after a while.
      if (++reopenTries_ < kReopenTries) return Count::NotNow;
      reopenTries_ = 0;
      (void)opening_.Open();  // tells the user itself and falls back to area 1
      opening_.ShowLastRead();
      view_.ResetBodyScroll();
      screen_.Redraw();
      return Count::Done;
    }
    reopenTries_ = 0;
    if (since) arrived = s_.base->CountMessagesAbove(*since);
    RecountCurrentArea(s_);
    files = s_.base->MessageFiles();
    currentCounted = true;
  } else {
    std::unique_ptr<msgbase::MessageBase> base;
    if (!msgbase::OpenArea(msgbase::BuildAreaId(s_.areas[area]), base)) return Count::NotNow;
    const bool locked = base->LockedByWriter();
    if (!locked) {
      const Recount r = CountBase(*base, since);
      s_.counts[area] = r.counts;
      arrived = r.arrived;
      files = base->MessageFiles();
    }
    (void)msgbase::CloseArea(base);  // only read: nothing to lose
    if (locked) return Count::WriterAtWork;
  }
  Rewatch(area, files);
  rewatch_ = true;  // files replaced or new are watched again
  seen_[area] = Signatures(files);
  if (arrived > 0) s_.areas[area].NewMail = 1;
  if (s_.counts[area].unread == 0) s_.areas[area].NewMail = 0;  // read through, here or elsewhere
  arrivals.Add(arrived);
  return Count::Done;
}

Arrivals LiveArrival::Refresh() {
  Arrivals arrivals;
  bool currentCounted = false;
  retry_ = false;
  refreshing_ = true;
  std::set<std::size_t> candidates = changed_;
  candidates.insert(suspect_.begin(), suspect_.end());
  for (const std::size_t area : candidates) {
    if (area < 1 || area > s_.areas.Count()) {
      changed_.erase(area);
      suspect_.erase(area);
      s_.changingAreas.erase(area);
      continue;
    }
    // A directory event names no file: an area whose own files look as they
    // did at its last count has not changed.
    if (changed_.count(area) == 0 && !seen_[area].empty() && FilesNow(area, true) == seen_[area]) {
      suspect_.erase(area);
      s_.changingAreas.erase(area);
      continue;
    }
    if (CountAgain(area, arrivals, currentCounted) != Count::Done) {
      retry_ = true;  // still in the sets: looked at again after kLockRetryMs
      continue;
    }
    changed_.erase(area);
    suspect_.erase(area);
    uncounted_.erase(area);
    s_.changingAreas.erase(area);
  }
  refreshing_ = false;
  if (rewatch_) SendWatch();
  Announce(arrivals, currentCounted);
  return arrivals;
}

Arrivals LiveArrival::RefreshAll() {
  if (seen_.size() <= s_.areas.Count()) seen_.resize(s_.areas.Count() + 1);
  if (s_.counts.size() <= s_.areas.Count()) s_.counts.resize(s_.areas.Count() + 1);
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) changed_.insert(n);
  burst_ = false;
  const Arrivals arrivals = Refresh();
  Schedule();
  return arrivals;
}

// --- The background count, the notice -----------------------------------------------------

void LiveArrival::CountTheRest() {
  if (s_.counts.size() <= s_.areas.Count()) s_.counts.resize(s_.areas.Count() + 1);
  if (seen_.size() <= s_.areas.Count()) seen_.resize(s_.areas.Count() + 1);
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
    if (!s_.counts[n].known && n != s_.currentArea) uncounted_.insert(n);
  }
  CountSome(uncounted_.size());
}

void LiveArrival::CountSome(std::size_t most) {
  std::size_t counted = 0;
  while (!uncounted_.empty() && counted < most) {
    const std::size_t area = *uncounted_.begin();
    uncounted_.erase(uncounted_.begin());
    if (area > s_.areas.Count() || s_.counts[area].known) continue;
    ++counted;
    if (area == s_.currentArea) continue;  // its footer counts it
    if (const std::optional<Recount> r = CountArea(s_.areas[area], std::nullopt)) {
      s_.counts[area] = r->counts;
      if (watching_) seen_[area] = FilesNow(area);
    }
  }
}

void LiveArrival::Announce(const Arrivals& arrivals, bool currentCounted) {
  if (currentCounted) view_.CountsChanged();
  if (arrivals.messages == 0) return;
  if (s_.arrivalNotice) view_.ShowNotice(ArrivalText(arrivals));
  if (s_.arrivalSound) screen_.PlaySound("Newmail.wav");
}

}  // namespace reader
