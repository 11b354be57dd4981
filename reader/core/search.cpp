// Map: the texts of one message as a search reads them; the walk over an area;
// RunSearch.
#include "reader/core/search.h"

#include <memory>
#include <optional>
#include <string_view>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "reader/core/reader_state.h"
#include "reader/core/search_pattern.h"
#include "shared/charset.h"

namespace reader {
namespace {

// Lines are asked for this wide: the search does not care where the view
// would wrap them, and fewer cuts cost less.
constexpr std::uint16_t kSearchLineWidth = 4096;
// A damaged base's runaway text is searched as far as the view shows one.
constexpr std::size_t kMaxBodyBytes = kMaxBodyLines * kLineWidth;

bool IsSeenBy(std::string_view line) { return line.substr(0, 8) == "SEEN-BY:"; }

// The texts of the message a base stands on, as a search reads them, in
// buffers kept from message to message.
class MessageTexts {
 public:
  explicit MessageTexts(std::string defaultCharset) : defaultCharset_(std::move(defaultCharset)) {
    if (defaultCharset_.empty()) defaultCharset_ = charset::kFallbackCharset;
  }

  // Reads the text: with `wholeText` to its end, the body gathered (Body());
  // else only the kludge lines it begins with, which name the set.
  void Read(msgbase::MessageBase& base, bool wholeText);
  // The set the message is decoded in: the first CHRS or CHARSET kludge's,
  // else the default.
  const std::string& Charset() const { return chrs_.empty() ? defaultCharset_ : chrs_; }
  const std::string& Body() const { return body_; }

 private:
  // A Ctrl-A line: the first CHRS kludge decides the set, as the view decides it.
  void Kludge(const std::string& line);

  std::string defaultCharset_;
  std::string line_;
  std::string body_;
  bool setNamed_ = false;
  std::string chrs_;  // the set named, empty when none (or one we cannot decode)
  // The last kludge that named a set and what it named: an area's messages
  // mostly carry the same one.
  std::string lastKludge_;
  std::string lastKludgeSet_;
};

void MessageTexts::Kludge(const std::string& line) {
  if (setNamed_) return;
  if (line == lastKludge_ && !lastKludge_.empty()) {
    setNamed_ = true;
    chrs_ = lastKludgeSet_;
    return;
  }
  if (std::optional<std::string> set = charset::CharsetOfKludge(line)) {
    setNamed_ = true;
    chrs_ = std::move(*set);
    lastKludge_ = line;
    lastKludgeSet_ = chrs_;
  }
}

void MessageTexts::Read(msgbase::MessageBase& base, bool wholeText) {
  body_.clear();
  chrs_.clear();
  setNamed_ = false;
  base.StartText();
  bool lineStart = true;   // the next line begins a stored line (the last one was not wrapped)
  bool skipping = false;   // the stored line under way is a kludge or SEEN-BY line
  bool joinDirect = false; // the body's last piece was wrapped: the next one goes on without a blank
  while (!base.EndOfText() && body_.size() < kMaxBodyBytes) {
    base.ReadLine(line_, kSearchLineWidth);
    const bool wrapped = base.LineWasWrapped();
    if (lineStart) {
      const bool kludge = !line_.empty() && line_[0] == msgbase::kCtrlA;
      if (kludge) Kludge(line_);
      if (!wholeText && !kludge) return;
      skipping = kludge || IsSeenBy(line_);
    }
    lineStart = !wrapped;
    if (skipping) continue;
    if (!joinDirect && !body_.empty() && body_.back() != ' ') body_ += ' ';
    body_ += line_;
    joinDirect = wrapped;
  }
}

// What the fields of one message are looked at for, and the walk of one area.
class AreaWalk {
 public:
  AreaWalk(const SearchRequest& request, SearchSink& sink, const std::atomic<bool>& stop)
      : request_(request),
        sink_(sink),
        stop_(stop),
        pattern_(request.query.text, request.query.wholeWord),
        texts_(request.defaultCharset) {}

  // Something to look for, somewhere to look.
  bool Searchable() const { return !pattern_.Empty() && request_.query.fields.Any(); }
  // False once the walk is to end (stopped, or enough hits).
  bool Walk(std::size_t index);

 private:
  bool Matches(msgbase::MessageBase& base);

  const SearchRequest& request_;
  SearchSink& sink_;
  const std::atomic<bool>& stop_;
  SearchPattern pattern_;
  MessageTexts texts_;
  std::size_t hits_ = 0;
};

bool AreaWalk::Matches(msgbase::MessageBase& base) {
  const SearchFields& fields = request_.query.fields;
  texts_.Read(base, fields.body);
  const std::string& set = texts_.Charset();
  return (fields.from && pattern_.FoundIn(base.GetFromName(), set)) ||
         (fields.to && pattern_.FoundIn(base.GetToName(), set)) ||
         (fields.subject && pattern_.FoundIn(base.GetSubject(), set)) ||
         (fields.body && pattern_.FoundIn(texts_.Body(), set));
}

bool AreaWalk::Walk(std::size_t index) {
  const SearchArea& area = request_.areas[index];
  // An area whose base has not been made yet holds nothing to find; opening
  // it would make an empty base, and a search writes nothing.
  if (!msgbase::BaseExists(area.areaId)) {
    sink_.AreaStarted(index, 0);
    return !stop_;
  }
  std::unique_ptr<msgbase::MessageBase> base;
  std::string why;
  if (!msgbase::OpenArea(area.areaId, base, &why)) {
    sink_.NotSearched(index, why.empty() ? "the message base does not open" : why);
    return !stop_;
  }
  sink_.AreaStarted(index, base->CountMessages());
  bool goOn = true;
  for (base->SeekFirst(area.firstNumber); base->SeekFound(); base->SeekNext()) {
    if (stop_) {
      goOn = false;
      break;
    }
    base->ReadHeader();
    if (Matches(*base)) {
      const std::string& set = texts_.Charset();
      sink_.Found(SearchHit{area.area, area.name, base->GetMessageNumber(),
                            charset::DecodeToUtf8(base->GetFromName(), set),
                            charset::DecodeToUtf8(base->GetSubject(), set), base->GetWritten()});
      ++hits_;
    }
    sink_.MessageSearched();
    if (request_.maxHits != 0 && hits_ >= request_.maxHits) {
      goOn = false;
      break;
    }
  }
  // Only read: nothing to lose when a close fails.
  (void)msgbase::CloseArea(base);
  return goOn;
}

}  // namespace

void RunSearch(const SearchRequest& request, SearchSink& sink, const std::atomic<bool>& stop) {
  AreaWalk walk(request, sink, stop);
  if (!walk.Searchable()) return;
  for (std::size_t i = 0; i < request.areas.size(); ++i) {
    if (stop || !walk.Walk(i)) return;
  }
}

}  // namespace reader
