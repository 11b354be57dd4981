// Live arrival: while the reader runs, a tosser (or wrmrmsg) writes into the
// bases. The reader watches every area's message files and their directories
// (FileWatcher), lets a burst of changes settle (a quiet period, with a cap:
// a toss of 5,000 messages is one refresh, or one every few seconds while it
// lasts) and then counts the changed areas again (area_counts.h): the
// footer's counts, each area's counts in the area list, the "(NEW)" mark of
// every area that received mail, the notice "12 new messages in 3 areas" and
// Newmail.wav. Next then goes on to the new messages of the current area.
//
// What it never does: move the message being read or its text; run while a
// command is under way (an open editor, a dialog, a box: the refresh waits
// for the command to end); read a base while another program holds its
// writers' lock (it looks again a little later, as a store retries); write
// into any base. A current base whose files were replaced whole (a packer
// renamed rebuilt files over them) or have gone is opened anew and placed on
// the shown message again: never read through descriptors of the old files.
//
// After start-up the areas not counted yet are counted a few at a time in the
// background, so that what arrives later is counted from what each held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "reader/core/area_counts.h"
#include "reader/core/area_opening.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

class LiveArrival {
 public:
  // How long a burst of changes must have been quiet, at most how long it is
  // waited for, how soon a base locked by a writer is looked at again, and
  // the pause between two batches of the background count.
  static constexpr int kQuietMs = 400;
  static constexpr int kBurstCapMs = 4000;
  static constexpr int kLockRetryMs = 250;
  static constexpr int kCountPauseMs = 10;
  static constexpr std::size_t kCountBatch = 8;
  // How often a current base that does not open again (a packer half way) is
  // tried before the reader gives up on it as it does on any base.
  static constexpr int kReopenTries = 20;

  // `watcher` may be null: no live arrival (F5 and the toss still count).
  // `busy` tells whether a command is under way.
  LiveArrival(ReaderState& state, Screen& screen, AreaOpening& opening, ReaderView& view, FileWatcher* watcher,
              std::function<bool()> busy)
      : s_(state), screen_(screen), opening_(opening), view_(view), watcher_(watcher), busy_(std::move(busy)) {}

  // Start-up has ended: from the first tick on the areas are watched and
  // counted in the background (start-up itself is not made longer).
  void Start();
  void Stop() { started_ = false; }
  // The watcher saw `path` change.
  void FilesChanged(const std::string& path);
  // The watcher's timer.
  void TimerFired();
  // The outermost command has ended: a refresh it held back runs now.
  void CommandEnded();
  // Every area counted again now (F5, after a toss), whatever the watcher
  // saw; answers what arrived. Announces it like any refresh.
  Arrivals RefreshAll();
  // The areas the background count has not reached yet counted now: before a
  // toss, so that what it brings is counted from what each area held.
  void CountTheRest();

 private:
  // A file of an area as it was at the area's last count.
  struct Seen {
    std::string path;
    std::optional<platform::FileSignature> signature;
    bool operator==(const Seen&) const = default;
  };

  // Where each area's files lie, and the watcher's list built from that.
  void BuildWatch();
  void StartWatching();
  // The watch list given to the watcher again: the files of the areas counted
  // since (`files`, as their open bases name them) in place of those before.
  void Rewatch(std::size_t area, const std::vector<std::string>& files);
  void SendWatch();
  // The area's message files as they are now: those the watch list knows, or
  // with `lookAgain` those the base names now (its directory changed: a file
  // may have come or gone).
  std::vector<Seen> FilesNow(std::size_t area, bool lookAgain = false);
  static std::vector<Seen> Signatures(const std::vector<std::string>& files);
  bool CurrentBaseReplaced() const;
  // The current base opened anew and placed on the shown message; false
  // while it does not open.
  bool ReopenCurrent();
  // The changed areas counted again; those locked by a writer wait.
  Arrivals Refresh();
  enum class Count { Done, WriterAtWork, NotNow };
  // Counts `area` again and adds what arrived: not while another program
  // holds its writers' lock, nor while its base does not open.
  Count CountAgain(std::size_t area, Arrivals& arrivals, bool& currentCounted);
  // At most `most` of the areas not counted yet.
  void CountSome(std::size_t most);
  void Announce(const Arrivals& arrivals, bool currentCounted);
  void Schedule();

  ReaderState& s_;
  Screen& screen_;
  AreaOpening& opening_;
  ReaderView& view_;
  FileWatcher* watcher_;
  std::function<bool()> busy_;

  bool started_ = false;
  bool watching_ = false;  // the watch list is built (the first tick after start-up)
  std::vector<std::vector<std::string>> files_;               // by area: its message files
  std::map<std::string, std::set<std::size_t>> byFile_;       // a message file: the areas it belongs to
  std::map<std::string, std::set<std::size_t>> byDirectory_;  // a directory: the areas whose files lie in it
  std::vector<std::vector<Seen>> seen_;                       // by area, at its last count
  std::set<std::size_t> changed_;    // a file of theirs changed: counted again for sure
  std::set<std::size_t> suspect_;    // their directory changed: counted again when their files did
  std::set<std::size_t> uncounted_;  // the background count's
  bool burst_ = false;
  std::int64_t burstStart_ = 0;
  std::int64_t lastChange_ = 0;
  bool retry_ = false;     // an area waits for a writer's lock, or a reopen
  int reopenTries_ = 0;
  bool deferred_ = false;  // the timer fired while a command ran
  bool refreshing_ = false;  // a lock wait inside a refresh lets the timer in again
  bool rewatch_ = false;     // the watch list is to be given again
};

}  // namespace reader
