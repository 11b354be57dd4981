// Find (1120, Ctrl+F) and Find Next (1121, F3).
//
// Find opens the find window (find_ports.h); its search runs on a thread of its
// own (search_job.h) over the current area, the areas with new mail or every
// area, and its results arrive in the window as they are found. Opening a
// result shows that message in its area through the reader's own change of
// area and jump to a number, so the last-read mark and the header behave as
// they always do. Find Next repeats the last search in the current area from
// the message after the shown one, also on a thread of its own, and shows the
// first message it finds.
//
// The search's news arrives through PollSearch, from the skin's event loop,
// which also runs inside the modal dialogs of other commands: the answer of a
// Find Next then waits until that command has returned (Settle), so that
// nothing moves the base under a dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reader/core/area_pick.h"
#include "reader/core/find_ports.h"
#include "reader/core/navigation.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"
#include "reader/core/search.h"
#include "reader/core/search_job.h"

namespace reader {

// The most results a search lists: beyond them it ends and says so.
inline constexpr std::size_t kMaxSearchResults = 100000;

// What the find window paints besides the results (all texts UTF-8).
struct SearchStatus {
  bool running = false;      // a search of the window is under way
  bool nextRunning = false;  // a Find Next is under way
  double fraction = 0;       // of the running search done, 0 to 1
  // "Searching RU.BOLOTO (area 2 of 8) ... 3 found", "3 messages found in 8 areas.",
  // or why nothing was searched.
  std::string text;
  // Areas that could not be searched: "NAME: why".
  std::vector<std::string> notSearched;
  // Counts the searches started: a new one clears the results.
  std::uint64_t generation = 0;
};

class Find {
 public:
  Find(ReaderState& state, Screen& screen, AreaPick& pick, Navigation& navigation, FindWindow* window)
      : s_(state), screen_(screen), pick_(pick), navigation_(navigation), window_(window) {}
  ~Find();
  Find(const Find&) = delete;
  Find& operator=(const Find&) = delete;

  // 1120: the find window with the last search's text and choices.
  void Open();
  // 1121: the last search again in the current area, after the shown message;
  // without a last search, the find window.
  void Next();

  // The window's Find: a new search (a running one is stopped).
  void Start(const SearchQuery& query);
  // The window's Cancel (and Escape): the running search ends before its next message.
  void Cancel();
  // Takes the searches' news and repaints the window.
  void Poll();
  // Shows result `index` in its area.
  void OpenResult(std::size_t index);
  // No command is running any more: a Find Next answered meanwhile is shown.
  void Settle();
  // Shutdown: every search stopped and its thread ended.
  void StopAll();

  const std::vector<SearchHit>& Results() const { return results_; }
  const SearchStatus& Status() const { return status_; }
  const SearchQuery& LastQuery() const { return lastQuery_; }

 private:
  // The areas of `scope`, empty when there is none.
  std::vector<SearchArea> AreasOf(SearchScope scope) const;
  SearchArea AreaOf(std::size_t area) const;
  // Why `query` cannot be searched, or nothing.
  std::optional<std::string> Refusal(const SearchQuery& query) const;
  std::unique_ptr<SearchJob> Launch(SearchRequest request);
  void PollSearch();
  void PollNext();
  std::string Running(const SearchProgress& progress) const;
  std::string Ended(bool stopped) const;
  void Refresh();

  ReaderState& s_;
  Screen& screen_;
  AreaPick& pick_;
  Navigation& navigation_;
  FindWindow* window_;

  SearchQuery lastQuery_;
  std::vector<SearchHit> results_;
  SearchStatus status_;
  std::uint64_t generation_ = 0;
  std::unique_ptr<SearchJob> search_;
  std::size_t searchAreas_ = 0;
  bool capped_ = false;  // the search ended at kMaxSearchResults
  // Find Next: its walk, where it began, and its answer once the walk has ended.
  struct NextSearch {
    std::unique_ptr<SearchJob> job;
    std::size_t area = 0;
    msgbase::MessageNumber shown = 0;  // the message shown when F3 was pressed (0: none)
    std::optional<SearchHit> hit;
    bool ended = false;
  };
  NextSearch next_;
  // Stopped searches whose threads have not ended yet (one may wait for a lock).
  std::vector<std::unique_ptr<SearchJob>> retired_;
};

}  // namespace reader
