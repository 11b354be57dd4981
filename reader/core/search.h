// Searching message bases for a text: what a search asks (SearchQuery), the
// areas it walks, what it finds (SearchHit), and the walk itself.
//
// The walk opens every area with a base of its own and only reads: it never
// marks a message read or received and never moves a last-read mark, so it
// can run on a thread of its own (search_job.h) beside the reader's base.
// Texts are compared as the reader shows them: decoded in the set the
// message's CHRS kludge names (else the default set), without regard to case
// (search_pattern.h). The body is the text without its kludge and SEEN-BY
// lines; lines the view wraps are searched as one, and a line end counts as a
// blank, so a phrase split over two lines is found.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/common/date_time.h"
#include "msgbase/message_base.h"

namespace reader {

// Where in a message the text is looked for; any combination.
struct SearchFields {
  bool from = true;
  bool to = false;
  bool subject = true;
  bool body = true;
  bool Any() const { return from || to || subject || body; }
  bool operator==(const SearchFields&) const = default;
};

enum class SearchScope {
  CurrentArea,   // the area shown
  NewMailAreas,  // the areas marked with new mail
  AllAreas,      // every area of the area list
};

struct SearchQuery {
  std::string text;  // UTF-8, as typed
  SearchFields fields;
  SearchScope scope = SearchScope::CurrentArea;
  bool wholeWord = false;
  bool operator==(const SearchQuery&) const = default;
};

// An area to walk, copied out of the reader's state.
struct SearchArea {
  std::size_t area = 0;  // its number in the area table
  std::string areaId;
  std::string name;  // UTF-8
  msgbase::MessageNumber firstNumber = 1;  // the walk starts at the first message numbered so or higher
};

struct SearchRequest {
  SearchQuery query;
  std::vector<SearchArea> areas;
  std::string defaultCharset;  // for messages without a CHRS kludge (an iconv name)
  std::size_t maxHits = 0;     // the walk ends after so many; 0: no end but the last area's
};

// A message found.
struct SearchHit {
  std::size_t area = 0;  // its number in the area table
  std::string areaName;  // UTF-8
  msgbase::MessageNumber number = 0;
  std::string from;     // UTF-8, in the message's set
  std::string subject;  // UTF-8
  msgbase::DateTime written;
};

// What the walk tells as it goes, on the thread that walks.
class SearchSink {
 public:
  virtual ~SearchSink() = default;
  // Area `index` of the request has been opened and holds about `messages`.
  virtual void AreaStarted(std::size_t index, std::uint32_t messages) = 0;
  // A message of it has been looked at (after Found, when it was a hit).
  virtual void MessageSearched() = 0;
  virtual void Found(const SearchHit& hit) = 0;
  // Area `index` could not be searched: `why` says why in words.
  virtual void NotSearched(std::size_t index, const std::string& why) = 0;
};

// Walks the areas of `request` in order and tells `sink` what it finds.
// `stop` is looked at before every message: once it is set, the walk ends
// there.
void RunSearch(const SearchRequest& request, SearchSink& sink, const std::atomic<bool>& stop);

}  // namespace reader
