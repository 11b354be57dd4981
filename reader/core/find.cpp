// Map: the texts of the status line; the areas of a scope; Find and its
// window's calls; the news of the searches; Find Next; opening a result.
#include "reader/core/find.h"

#include <utility>

#include "msgbase/area_id.h"
#include "reader/core/program.h"
#include "reader/core/search_pattern.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

// Only exactly 1 takes the singular: "0 areas", "1 area", "2 areas".
std::string Counted(std::uint64_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

}  // namespace

Find::~Find() { StopAll(); }

// --- The areas ------------------------------------------------------------------------

SearchArea Find::AreaOf(std::size_t area) const {
  // Area numbers start at 1, and the number is not checked here: callers make sure it lies between
  // 1 and Count().
  const areas::AreaEntry& entry = s_.areas[area];
  return SearchArea{area, msgbase::BuildAreaId(entry),
                    screen_.DecodeDefault(wrmrdll::STRIPBOTH(entry.AreaName, ' ')), 1};
}

// The current area is taken even if Listed would leave it out; the other scopes take listed areas
// only, in area order. An empty answer is what makes Refusal turn the search down.
std::vector<SearchArea> Find::AreasOf(SearchScope scope) const {
  std::vector<SearchArea> areas;
  if (scope == SearchScope::CurrentArea) {
    if (s_.currentArea >= 1 && s_.currentArea <= s_.areas.Count()) areas.push_back(AreaOf(s_.currentArea));
    return areas;
  }
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
    const areas::AreaEntry& entry = s_.areas[n];
    if (!Listed(entry)) continue;
    if (scope == SearchScope::NewMailAreas && entry.NewMail == 0) continue;
    areas.push_back(AreaOf(n));
  }
  return areas;
}

std::optional<std::string> Find::Refusal(const SearchQuery& query) const {
  // The pattern itself decides what counts as empty, the same test that Next uses before it
  // repeats a search.
  if (SearchPattern(query.text, false).Empty()) return "Type the text to find.";
  if (!query.fields.Any()) return "Choose where to look: From, To, Subject or Body.";
  if (AreasOf(query.scope).empty()) {
    return query.scope == SearchScope::NewMailAreas ? "No area is marked with new mail." : "There is no area to search.";
  }
  return std::nullopt;
}

// --- Texts of the status line ------------------------------------------------------------

std::string Find::Running(const SearchProgress& progress) const {
  // search_ must be set. With one of five areas done and 12 hits, the text names the second area
  // and ends "(area 2 of 5) ... 12 found".
  const std::vector<SearchArea>& areas = search_->Request().areas;
  std::string text = "Searching";
  if (progress.areasDone < areas.size()) text += " " + areas[progress.areasDone].name;
  if (areas.size() > 1) {
    // When all areas are done the next number would be one too many, such as 6 of 5; the min holds
    // it at the last.
    text += " (area " + std::to_string(std::min(progress.areasDone + 1, areas.size())) + " of " +
            std::to_string(areas.size()) + ")";
  }
  return text + " ... " + std::to_string(results_.size()) + " found";
}

std::string Find::Ended(bool stopped) const {
  const std::string where =
      searchAreas_ == 1 && search_ ? search_->Request().areas.front().name : Counted(searchAreas_, "area");
  // The walk ends by itself at kMaxSearchResults (its maxHits).
  if (capped_) {
    // The limit is reported ahead of a cancellation, so a search that ended at the limit never
    // reads as cancelled.
    return "The first " + std::to_string(results_.size()) + " messages found are listed; the search ended there.";
  }
  if (stopped) return "Search cancelled: " + Counted(results_.size(), "message") + " found.";
  if (results_.empty()) return "Nothing found in " + where + ".";
  return Counted(results_.size(), "message") + " found in " + where + ".";
}

void Find::Refresh() {
  status_.nextRunning = next_.job != nullptr;
  if (window_ != nullptr) window_->Refresh();
}

// --- Find and the window's calls ----------------------------------------------------------------

void Find::Open() {
  if (window_ != nullptr) window_->Open(lastQuery_);
}

std::unique_ptr<SearchJob> Find::Launch(SearchRequest request) {
  request.defaultCharset = s_.defaultCharset;
  FindWindow* window = window_;
  // The callback holds the window pointer and not this object, so it touches no member of Find.
  // The window must outlive the job.
  return std::make_unique<SearchJob>(std::move(request), [window] {
    if (window != nullptr) window->Wake();
  });
}

void Find::Start(const SearchQuery& query) {
  // Kept even if the query is refused below: Open shows it again and Next tests it anew.
  lastQuery_ = query;
  if (const std::optional<std::string> refusal = Refusal(query)) {
    // While an earlier search still runs, its status line stays and the refusal is not shown.
    if (!status_.running) {
      status_.text = *refusal;
      status_.notSearched.clear();
    }
    Refresh();
    return;
  }
  // The old job is only told to stop and is parked in retired_. Destroying it here would make the
  // user wait for its thread; Poll removes it once it has finished.
  if (search_) {
    search_->Stop();
    retired_.push_back(std::move(search_));
  }
  results_.clear();
  capped_ = false;
  status_ = SearchStatus{};
  // The counter lives outside status_, which was just replaced as a whole, so the number keeps
  // rising from search to search.
  status_.generation = ++generation_;
  status_.running = true;
  std::vector<SearchArea> areas = AreasOf(query.scope);
  // Counted before the list is moved into the request on the next line.
  searchAreas_ = areas.size();
  search_ = Launch(SearchRequest{query, std::move(areas), {}, kMaxSearchResults});
  // Running reads the areas from search_, so the job has to exist first.
  status_.text = Running(SearchProgress{});
  Refresh();
}

void Find::Cancel() {
  // This only asks the job to stop. The status changes when PollSearch sees it finished, and the
  // results found so far stay listed.
  if (search_) search_->Stop();
}

// --- The news ----------------------------------------------------------------------------------

void Find::PollSearch() {
  if (!search_) return;
  SearchNews news = search_->Take();
  // A reference into search_, valid only until the reset at the end.
  const std::vector<SearchArea>& areas = search_->Request().areas;
  for (SearchHit& hit : news.hits) results_.push_back(std::move(hit));
  for (const auto& [index, why] : news.notSearched) {
    if (index < areas.size()) status_.notSearched.push_back(areas[index].name + ": " + why);
  }
  status_.fraction = news.progress.Fraction();
  if (!news.finished) {
    status_.text = Running(news.progress);
    return;
  }
  capped_ = results_.size() >= kMaxSearchResults;
  status_.fraction = 1;
  status_.running = false;
  // Ended reads capped_ and, for a single area, the name held by search_, so it must come after
  // the one is set and before the other is reset.
  status_.text = Ended(news.stopped);
  search_.reset();  // the thread has ended: the join is at once
}

void Find::PollNext() {
  if (!next_.job) return;
  SearchNews news = next_.job->Take();
  if (!news.hits.empty() && !next_.hit) next_.hit = std::move(news.hits.front());
  if (!news.finished) return;
  next_.job.reset();
  // The answer is only noted here; Settle acts on it, so polling never moves the reader to another
  // message.
  next_.ended = true;
}

void Find::Poll() {
  PollSearch();
  PollNext();
  // Take also throws away the late hits of a replaced search, which keeps them out of results_.
  std::erase_if(retired_, [](const std::unique_ptr<SearchJob>& job) { return job->Take().finished; });
  Refresh();
}

void Find::StopAll() {
  // All jobs are told to stop before the first one is destroyed, so they wind down side by side
  // instead of being waited for one after another.
  for (SearchJob* job : {search_.get(), next_.job.get()}) {
    if (job != nullptr) job->Stop();
  }
  for (const auto& job : retired_) job->Stop();
  search_.reset();
  next_.job.reset();
  retired_.clear();
  status_.running = false;
  status_.nextRunning = false;
}

// --- Find Next -----------------------------------------------------------------------------------

void Find::Next() {
  if (next_.job || s_.editorOpen) return;  // one at a time; never under the editor
  if (SearchPattern(lastQuery_.text, false).Empty() || !lastQuery_.fields.Any()) {
    Open();
    return;
  }
  if (s_.currentArea < 1 || s_.currentArea > s_.areas.Count()) return;
  SearchArea area = AreaOf(s_.currentArea);
  next_ = NextSearch{};
  next_.area = s_.currentArea;
  // An empty board counts as message 0, so the search begins at 1; with message 41 shown it begins
  // at 42 and cannot find the shown message again.
  next_.shown = s_.boardEmpty ? 0 : s_.display.messageNumber;
  area.firstNumber = next_.shown + 1;
  SearchQuery query = lastQuery_;
  // Find Next stays in the open area even when the last search went through all areas.
  query.scope = SearchScope::CurrentArea;
  next_.job = Launch(SearchRequest{query, {std::move(area)}, {}, 1});
  Refresh();
}

void Find::Settle() {
  if (!next_.ended) return;
  // The state is taken out and cleared before anything is shown, so a call that comes back in
  // meanwhile finds nothing left to settle.
  const NextSearch answered = std::move(next_);
  next_ = NextSearch{};
  Refresh();
  // The answer belongs to the message F3 was pressed on: after a move
  // meanwhile it answers nothing any more.
  const msgbase::MessageNumber shown = s_.boardEmpty ? 0 : s_.display.messageNumber;
  if (answered.area != s_.currentArea || answered.shown != shown || s_.editorOpen) return;
  if (answered.hit) {
    navigation_.GoToNumber(answered.hit->number);
    return;
  }
  screen_.Box("No more messages with \"" + lastQuery_.text + "\" in " + AreaOf(answered.area).name + ".", "Find",
              platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information);
}

// --- Opening a result ------------------------------------------------------------------------------

void Find::OpenResult(std::size_t index) {
  if (index >= results_.size() || s_.editorOpen) return;
  // A copy, so the hit stays valid should results_ change while the area is switched.
  const SearchHit hit = results_[index];
  if (hit.area < 1 || hit.area > s_.areas.Count()) return;
  if (window_ != nullptr) window_->Hide();
  if (hit.area != s_.currentArea) {
    pick_.SwitchToArea(hit.area);
    // The area did not open (the reader fell back to area 1 and said so).
    if (s_.currentArea != hit.area) {
      screen_.Redraw();
      return;
    }
  }
  navigation_.GoToNumber(hit.number);
}

}  // namespace reader
