// A recorder for the find window (find_ports.h): what the core asked of it,
// and the wakes of the searches' threads, which a test waits for as the skin's
// event loop does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "reader/core/find_ports.h"

namespace readertest {

struct FakeFindWindow : reader::FindWindow {
  std::vector<reader::SearchQuery> opened;
  int refreshes = 0;
  int hides = 0;
  // Runs on the search's thread at each wake, before the wake is counted.
  std::function<void()> onWake;

  void Open(const reader::SearchQuery& query) override { opened.push_back(query); }
  void Refresh() override { ++refreshes; }
  void Hide() override { ++hides; }
  void Wake() override {
    if (onWake) onWake();
    const std::lock_guard<std::mutex> lock(mutex_);
    ++wakes_;
    woken_.notify_all();
  }

  // Waits for a wake after the ones already taken; false when none comes
  // within ten seconds (a search that hangs).
  bool WaitForWake() {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool woken = woken_.wait_for(lock, std::chrono::seconds(10), [this] { return wakes_ > taken_; });
    taken_ = wakes_;
    return woken;
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int wakes_ = 0;
  int taken_ = 0;
};

}  // namespace readertest
