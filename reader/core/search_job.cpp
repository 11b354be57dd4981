#include "reader/core/search_job.h"

#include <algorithm>

namespace reader {
namespace {

// A walk tells of its progress every so many messages, and of its hits and
// progress at most so often (but of its first hit, an area begun or not
// searched and its end at once): often enough for a progress bar and a list
// that fills as one looks, seldom enough that waking the window costs nothing.
constexpr std::uint32_t kMessagesPerWake = 256;
constexpr std::chrono::milliseconds kWakeInterval{40};

}  // namespace

double SearchProgress::Fraction() const {
  if (areaCount == 0) return 0;
  double done = static_cast<double>(areasDone);
  if (areasDone < areaCount && messagesInArea > 0) {
    done += std::min(1.0, static_cast<double>(messagesDone) / static_cast<double>(messagesInArea));
  }
  return std::min(1.0, done / static_cast<double>(areaCount));
}

SearchJob::SearchJob(SearchRequest request, std::function<void()> wake)
    : request_(std::move(request)), wake_(std::move(wake)) {
  news_.progress.areaCount = request_.areas.size();
  thread_ = std::thread([this] { Run(); });
}

SearchJob::~SearchJob() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

void SearchJob::Stop() { stop_ = true; }

void SearchJob::Run() {
  RunSearch(request_, *this, stop_);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    news_.finished = true;
    news_.stopped = stop_;
    news_.progress.areasDone = news_.progress.areaCount;
  }
  ended_.notify_all();
  Wake(true);
}

void SearchJob::Wake(bool now) {
  sinceWake_ = 0;
  const auto time = std::chrono::steady_clock::now();
  if (!now && time - lastWake_ < kWakeInterval) return;
  lastWake_ = time;
  if (!wakePending_.exchange(true) && wake_) wake_();
}

SearchNews SearchJob::Take() {
  // Cleared first: news that comes while this Take copies wakes again.
  wakePending_ = false;
  const std::lock_guard<std::mutex> lock(mutex_);
  SearchNews taken;
  taken.hits.swap(news_.hits);
  taken.notSearched.swap(news_.notSearched);
  taken.progress = news_.progress;
  taken.finished = news_.finished;
  taken.stopped = news_.stopped;
  return taken;
}

void SearchJob::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return news_.finished; });
}

void SearchJob::AreaStarted(std::size_t index, std::uint32_t messages) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    news_.progress.areasDone = index;
    news_.progress.messagesInArea = messages;
    news_.progress.messagesDone = 0;
  }
  Wake(true);
}

void SearchJob::MessageSearched() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++news_.progress.messagesDone;
    ++news_.progress.messagesSearched;
  }
  if (++sinceWake_ >= kMessagesPerWake) Wake(false);
}

void SearchJob::Found(const SearchHit& hit) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    news_.hits.push_back(hit);
  }
  Wake(!hitTold_);
  hitTold_ = true;
}

void SearchJob::NotSearched(std::size_t index, const std::string& why) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    news_.notSearched.emplace_back(index, why);
    news_.progress.areasDone = index + 1;
    news_.progress.messagesInArea = 0;
    news_.progress.messagesDone = 0;
  }
  Wake(true);
}

}  // namespace reader
