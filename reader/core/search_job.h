// A search (search.h) on a thread of its own, so that a walk over every area
// never holds up the window. The thread opens bases of its own; what it finds
// waits here until the reader's thread takes it (Take), and it tells that
// news waits through `wake`, which the skin turns into a call on its own
// thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "reader/core/search.h"

namespace reader {

// How far a walk has come.
struct SearchProgress {
  std::size_t areaCount = 0;
  std::size_t areasDone = 0;           // walked, or found not searchable
  std::uint32_t messagesInArea = 0;    // of the area under way, as its base counts them
  std::uint32_t messagesDone = 0;      // looked at in the area under way
  std::uint64_t messagesSearched = 0;  // looked at in every area
  // The part of the walk done, 0 to 1: areas done, and the share of the one under way.
  double Fraction() const;
};

struct SearchNews {
  std::vector<SearchHit> hits;  // found since the last Take, in the order found
  // Areas that could not be searched since the last Take: the request's
  // index of the area, and why.
  std::vector<std::pair<std::size_t, std::string>> notSearched;
  SearchProgress progress;
  bool finished = false;  // the walk has ended, at its end or stopped: nothing more comes
  bool stopped = false;   // it ended because Stop was asked
};

class SearchJob : private SearchSink {
 public:
  // Starts the walk. `wake` is called on the walking thread when news waits,
  // once until the next Take; it must be safe to call from any thread.
  SearchJob(SearchRequest request, std::function<void()> wake);
  // Stops the walk and waits for its thread.
  ~SearchJob() override;
  SearchJob(const SearchJob&) = delete;
  SearchJob& operator=(const SearchJob&) = delete;

  const SearchRequest& Request() const { return request_; }
  // Asks the walk to end before its next message; returns at once.
  void Stop();
  // The news since the last Take.
  SearchNews Take();
  // Waits until the walk has ended (the reader's shutdown).
  void Wait();

 private:
  void Run();
  // Tells the reader's thread that news waits, unless it has been told
  // already; unless `now`, not sooner than kWakeInterval after the last time.
  void Wake(bool now);

  // SearchSink, on the walking thread.
  void AreaStarted(std::size_t index, std::uint32_t messages) override;
  void MessageSearched() override;
  void Found(const SearchHit& hit) override;
  void NotSearched(std::size_t index, const std::string& why) override;

  const SearchRequest request_;
  const std::function<void()> wake_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> wakePending_{false};
  std::mutex mutex_;
  std::condition_variable ended_;
  SearchNews news_;                // under mutex_
  // The walking thread's own.
  std::uint32_t sinceWake_ = 0;
  std::chrono::steady_clock::time_point lastWake_;
  bool hitTold_ = false;  // the first hit has woken the reader's thread
  std::thread thread_;             // last: it starts once everything above is there
};

}  // namespace reader
