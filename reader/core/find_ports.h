// The screen of Find (find.h): a window beside the main window, not modal, in
// which the user types what to look for and sees the results arrive while the
// search runs on its own thread.
#pragma once

#include "reader/core/search.h"

namespace reader {

class FindWindow {
 public:
  virtual ~FindWindow() = default;
  // Show the window (raise it when it is open already) with `query` in its
  // fields and the results of the last search, the text field focused.
  virtual void Open(const SearchQuery& query) = 0;
  // The search has news (results, progress, its end, a refusal): repaint from
  // Reader::SearchResults() and Reader::Search().
  virtual void Refresh() = 0;
  // A result has been opened in the main window: the window goes out of the
  // way (it keeps its results for the next Open).
  virtual void Hide() = 0;
  // Called on the search's own thread: news waits. The skin calls
  // Reader::PollSearch() soon on the reader's thread. Safe to call from any
  // thread; called once until that poll.
  virtual void Wake() = 0;
};

}  // namespace reader
