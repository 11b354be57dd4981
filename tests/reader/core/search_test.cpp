// The search itself, without the find window: the pattern on stored texts of
// each character set, the walk over the demo's areas in all five formats, the
// fields and the whole-word choice, what the body is, stopping, and the walk
// on its own thread.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "msgbase/area_id.h"
#include "platform/syscalls.h"
#include "reader/core/search.h"
#include "reader/core/search_job.h"
#include "reader/core/search_pattern.h"
#include "shared/charset.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

using reader::SearchArea;
using reader::SearchFields;
using reader::SearchHit;
using reader::SearchQuery;
using reader::SearchRequest;

// --- The pattern ------------------------------------------------------------------------

TEST(SearchPattern, MatchesTheDecodedTextWithoutRegardToCase) {
  const struct {
    const char* typed;
    const char* charset;
    const char* text;  // UTF-8, stored in `charset`
    bool wholeWord;
    bool found;
  } kCases[] = {
      {"крапивник", "CP866", "На болоте снова поют Крапивники.", false, true},
      {"КРАПИВНИК", "CP866", "на болоте снова поют крапивники.", false, true},
      {"крапивник", "CP866", "На болоте снова поют крапивники.", true, false},
      {"крапивники", "CP866", "поют крапивники, хотя", true, true},
      {"Ёж", "KOI8-R", "ЕЖИК и ЁЖИК", false, true},
      {"ёж", "CP1251", "ежик", false, false},  // е and ё are different letters
      {"chochín", "ISO-8859-1", "Hoy vi un CHOCHÍN en el jardín", false, true},
      {"CHOCHIN", "ISO-8859-1", "Hoy vi un chochín", false, false},  // accents count
      {"straße", "CP850", "STRAßE", false, true},
      {"σοφός", "CP737", "ΣΟΦΌΣ", false, true},
      {"σοφοσ", "CP737", "σοφος", false, true},  // the final sigma folds as sigma
      {"wren", "CP437", "A wren's nest", true, true},
      {"wren", "CP437", "the wrens sing", true, false},
      {"wren", "CP437", "WREN.TALK", true, true},
      {"wren", "CP437", "wren", true, true},
      {"wren", "CP437", "─wren─", true, true},  // box drawing bounds a word
      {"2024", "CP437", "in 2024.", true, true},
      {"2024", "CP437", "a2024", true, false},
      {"wren talk", "CP437", "WREN TALK", false, true},
      {".talk", "CP437", "WREN.TALK", true, true},  // a pattern that begins with a stop bounds itself there
      {"  wren  ", "CP437", "a wren", true, true},    // blanks around the typed text are left out
      {"крапивник", "CP437", "krapivnik", false, false},  // a set without those letters at all
      {"крапивник", "UTF-8", "Поют КРАПИВНИКИ", false, true},
      {"ΣΟΦΟΣ", "UTF-8", "σοφος.", true, true},
      // The search anchors on a rare character of the pattern, not its first.
      {"sender 42", "CP437", "Sender 41, Sender 42", false, true},
      {"ab4", "CP437", "4ab4", false, true},
      {"ab4", "CP437", "4ab", false, false},
      {"wren", "CP437", "", false, false},
      {"wren is back", "CP437", "wren is", false, false},  // shorter than the pattern
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.typed) + " in " + c.text + " (" + c.charset + ")");
    const charset::EncodeResult stored = charset::EncodeFromUtf8(c.text, c.charset);
    ASSERT_TRUE(stored.ok);
    reader::SearchPattern pattern(c.typed, c.wholeWord);
    EXPECT_EQ(pattern.FoundIn(stored.bytes, c.charset), c.found);
  }
}

TEST(SearchPattern, BlankTextLooksForNothing) {
  EXPECT_TRUE(reader::SearchPattern("", false).Empty());
  EXPECT_TRUE(reader::SearchPattern(" \t ", true).Empty());
  reader::SearchPattern blank("   ", false);
  EXPECT_FALSE(blank.FoundIn("   ", "CP437"));
}

TEST(SearchPattern, OnePatternServesTextsOfManySets) {
  reader::SearchPattern pattern("привет", false);
  for (const char* set : {"CP866", "KOI8-R", "CP1251", "UTF-8", "CP866"}) {
    SCOPED_TRACE(set);
    EXPECT_TRUE(pattern.FoundIn(charset::EncodeFromUtf8("Всем ПРИВЕТ!", set).bytes, set));
    EXPECT_FALSE(pattern.FoundIn(charset::EncodeFromUtf8("Всем пока!", set).bytes, set));
  }
}

// --- The walk -----------------------------------------------------------------------------

// What a walk told, as "AREA: subject" for the hits.
struct RecordingSink : reader::SearchSink {
  std::vector<std::size_t> started;
  std::vector<SearchHit> hits;
  std::vector<std::string> notSearched;
  std::size_t searched = 0;
  std::function<void()> afterMessage;

  void AreaStarted(std::size_t index, std::uint32_t) override { started.push_back(index); }
  void MessageSearched() override {
    ++searched;
    if (afterMessage) afterMessage();
  }
  void Found(const SearchHit& hit) override { hits.push_back(hit); }
  void NotSearched(std::size_t index, const std::string& why) override {
    notSearched.push_back(std::to_string(index) + ": " + why);
  }
  std::vector<std::string> Hits() const {
    std::vector<std::string> texts;
    for (const SearchHit& h : hits) texts.push_back(h.areaName + ": " + h.subject);
    return texts;
  }
};

SearchQuery Query(const std::string& text, SearchFields fields = {}, bool wholeWord = false) {
  SearchQuery q;
  q.text = text;
  q.fields = fields;
  q.wholeWord = wholeWord;
  q.scope = reader::SearchScope::AllAreas;
  return q;
}

class SearchOnDemo : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    UseDemoSetup();
    if (HasFatalFailure()) return;
    StartReader();
  }

  // Every area of the demo, as the find window's "All areas" walks them.
  std::vector<SearchArea> DemoAreas() const {
    std::vector<SearchArea> areas;
    for (std::size_t n = 1; n <= reader_->Areas().Count(); ++n) {
      const areas::AreaEntry& a = reader_->Areas()[n];
      areas.push_back({n, msgbase::BuildAreaId(a), a.AreaName, 1});
    }
    return areas;
  }

  RecordingSink Run(const SearchQuery& query, std::size_t maxHits = 0) {
    RecordingSink sink;
    const std::atomic<bool> stop{false};
    reader::RunSearch(SearchRequest{query, DemoAreas(), "CP437", maxHits}, sink, stop);
    return sink;
  }
};

TEST_F(SearchOnDemo, FindsCp866AndLatin1WordsAcrossTheFiveFormats) {
  using V = std::vector<std::string>;
  const SearchFields body{false, false, false, true};
  const struct {
    const char* name;
    SearchQuery query;
    V hits;
  } kCases[] = {
      // Squish, CP866: the word and its quote in the answer.
      {"CP866", Query("крапивник", body), V{"RU.BOLOTO: Vesna na bolote", "RU.BOLOTO: Re: Vesna na bolote"}},
      {"CP866 whole word", Query("КРАПИВНИК", body, true), V{}},
      {"CP866 whole word found", Query("КРАПИВНИКИ", body, true),
       V{"RU.BOLOTO: Vesna na bolote", "RU.BOLOTO: Re: Vesna na bolote"}},
      // Hudson, LATIN-1: the subject decodes in the message's set.
      {"Latin-1", Query("JARDÍN"), V{"BIRDS.EUROPE: Chochín en el jardín"}},
      // *.MSG, JAM, Squish and Hudson: "wren" as a word, never "wrens".
      {"whole word", Query("wren", body, true),
       V{"NETMAIL: Your point number", "NETMAIL: Your area list", "WREN.TALK: The wren is back",
         "WREN.TALK: Re: The wren is back", "WREN.TALK: Recording wren song", "WREN.TALK: Winter count, day 1",
         "WREN.TALK: Winter count, day 2", "WREN.TALK: Winter count, day 3", "WREN.TALK: Winter count, day 4",
         "WREN.TALK: Winter count, day 5", "WREN.TALK: Winter count, day 6", "MOOR.CHAT: Re: Peat fire smell",
         "LOCAL.NOTES: Things to do"}},
      // Ezycom: "CHRS" is in the FAQ's text; every other message has it only as a kludge.
      {"kludges are not the body", Query("chrs", body), V{"FIDO.FAQ: FidoNet point FAQ (monthly posting)"}},
      {"nor SEEN-BY lines", Query("464 1000", body), V{}},
      {"nor a MSGID", Query("0badf00d", body), V{}},
      // A line end counts as a blank; a quoted line goes on with its quote marks.
      {"over a line end", Query("again, singing", body), V{"WREN.TALK: The wren is back"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RecordingSink sink = Run(c.query);
    EXPECT_EQ(sink.Hits(), c.hits);
    EXPECT_EQ(sink.started.size(), reader_->Areas().Count()) << "every area is walked";
    EXPECT_TRUE(sink.notSearched.empty()) << ::testing::PrintToString(sink.notSearched);
  }
  const RecordingSink latin = Run(Query("chochín"));
  ASSERT_EQ(latin.hits.size(), 1u);
  EXPECT_EQ(latin.hits[0].from, "José Muñoz");
  EXPECT_EQ(latin.hits[0].written.day, 8);
  EXPECT_EQ(latin.hits[0].written.hour, 17);
}

TEST_F(SearchOnDemo, EachFieldIsLookedAtOnlyWhenChosen) {
  using V = std::vector<std::string>;
  const struct {
    const char* text;
    SearchFields fields;
    V hits;
  } kCases[] = {
      {"muñoz", {true, false, false, false}, V{"BIRDS.EUROPE: Chochín en el jardín"}},
      {"muñoz", {false, true, true, true}, V{}},
      {"ivan petrov", {false, true, false, false}, V{"RU.BOLOTO: Re: Vesna na bolote"}},
      {"ivan petrov", {true, false, false, false}, V{"RU.BOLOTO: Vesna na bolote"}},
      {"vesna", {false, false, true, false}, V{"RU.BOLOTO: Vesna na bolote", "RU.BOLOTO: Re: Vesna na bolote"}},
      {"vesna", {false, false, false, true}, V{}},
      {"vesna", {false, false, false, false}, V{}},  // nowhere to look
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.fields.from) + " to " +
                 std::to_string(c.fields.to) + " subject " + std::to_string(c.fields.subject) + " body " +
                 std::to_string(c.fields.body));
    EXPECT_EQ(Run(Query(c.text, c.fields)).Hits(), c.hits);
  }
}

TEST_F(SearchOnDemo, ReadsOnlyAndEndsAtItsLimit) {
  // Not one system call that changes a file: no mark, no last-read, no lock file.
  int changes = 0;
  const auto previous = platform::sys::SetFaultHook([&](platform::sys::Call call) {
    using platform::sys::Call;
    for (Call c : {Call::Write, Call::Ftruncate, Call::Unlink, Call::Rename, Call::Link, Call::Mkdir, Call::Mkstemp,
                   Call::Fchmod}) {
      if (call == c) ++changes;
    }
    return 0;
  });
  const RecordingSink all = Run(Query("wren", SearchFields{true, true, true, true}));
  const RecordingSink first = Run(Query("wren", SearchFields{true, true, true, true}), 2);
  platform::sys::SetFaultHook(previous);
  EXPECT_EQ(changes, 0);
  ASSERT_GT(all.hits.size(), 2u);
  ASSERT_EQ(first.hits.size(), 2u);
  EXPECT_EQ(first.hits[1].number, all.hits[1].number);
  EXPECT_LT(first.searched, all.searched);
}

// --- Areas made for the case --------------------------------------------------------------

class SearchOnBases : public ReaderTest {
 protected:
  areas::AreaRecord JamArea(const std::string& name) {
    areas::AreaRecord r = FidoArea(name);
    r.MsgbaseStyle = areas::kStyleJam;
    r.BoardName = "search";
    return r;
  }
  static SearchArea AreaOf(const areas::AreaRecord& r, std::size_t n) { return {n, msgbase::BuildAreaId(r), r.AreaName, 1}; }
  // `count` messages into one open base: "Message 1" … with "needle" in every tenth text.
  static void FillWithNeedles(const areas::AreaRecord& area, int count) {
    auto base = OpenBase(area);
    ASSERT_NE(base, nullptr);
    for (int i = 1; i <= count; ++i) {
      base->SetMailKind(msgbase::kMailEcho);
      base->StartNewMessage();
      base->SetFromName("Jan Smit");
      base->SetToName("All");
      base->SetSubject("Message " + std::to_string(i));
      base->PutLine(i % 10 == 0 ? "A needle in the hay." : "Only hay.");
      ASSERT_EQ(base->WriteMessage(), 0);
    }
    ASSERT_EQ(base->CloseBase(), 0);
  }
  static RecordingSink Walk(const std::vector<SearchArea>& areas, const std::string& text,
                            const std::function<void(RecordingSink&, std::atomic<bool>&)>& each = {}) {
    RecordingSink sink;
    std::atomic<bool> stop{false};
    if (each) sink.afterMessage = [&] { each(sink, stop); };
    reader::RunSearch(SearchRequest{Query(text), areas, "CP437", 0}, sink, stop);
    return sink;
  }
};

TEST_F(SearchOnBases, StopEndsTheWalkBeforeTheNextMessage) {
  const areas::AreaRecord one = JamArea("ONE"), two = JamArea("TWO");
  FillWithNeedles(one, 200);
  FillWithNeedles(two, 20);
  const RecordingSink sink = Walk({AreaOf(one, 1), AreaOf(two, 2)}, "needle", [](RecordingSink& s, auto& stop) {
    if (s.searched == 35) stop = true;
  });
  EXPECT_EQ(sink.searched, 35u) << "not one message after the stop";
  EXPECT_EQ(sink.hits.size(), 3u);
  EXPECT_EQ(sink.started, std::vector<std::size_t>({0})) << "no area after the stop";
}

TEST_F(SearchOnBases, StartsAtTheGivenNumber) {
  const areas::AreaRecord area = JamArea("ONE");
  FillWithNeedles(area, 40);
  SearchArea from = AreaOf(area, 1);
  from.firstNumber = 21;
  const RecordingSink sink = Walk({from}, "needle");
  ASSERT_EQ(sink.hits.size(), 2u);
  EXPECT_EQ(sink.hits[0].subject, "Message 30");
  EXPECT_EQ(sink.searched, 20u);
}

TEST_F(SearchOnBases, LinesTheViewWrapsAreSearchedAsOne) {
  const areas::AreaRecord area = FidoArea("LONG");
  // One stored line far wider than any cut: a phrase across the search's cut
  // at a blank, and a word across a cut in the middle of a long word.
  std::string words;
  while (words.size() < 4084) words += "hay ";  // "needle " ends at 4091, "phrase" runs over 4096
  std::string run(5000, 'x');
  run.replace(4093, 6, "middle");
  Msg m;
  m.lines = {words + "needle phrase and more hay", run};
  Post(area, m);
  const std::vector<SearchArea> areas = {AreaOf(area, 1)};
  EXPECT_EQ(Walk(areas, "needle phrase").hits.size(), 1u);
  EXPECT_EQ(Walk(areas, "xmiddlex").hits.size(), 1u);
  EXPECT_EQ(Walk(areas, "phrase and").hits.size(), 1u);
}

TEST_F(SearchOnBases, AnAreaThatCannotBeSearchedIsNamedAndMissingOnesAreNotMade) {
  const areas::AreaRecord damaged = JamArea("DAMAGED"), missing = JamArea("MISSING"), good = JamArea("GOOD");
  FillWithNeedles(good, 10);
  testsupport::WriteFileBytes(damaged.Path + "search.jhr", std::string(7, '\xFF'));
  testsupport::WriteFileBytes(damaged.Path + "search.jdt", "");
  testsupport::WriteFileBytes(damaged.Path + "search.jdx", std::string(5, '\x01'));
  const RecordingSink sink = Walk({AreaOf(damaged, 1), AreaOf(missing, 2), AreaOf(good, 3)}, "needle");
  ASSERT_EQ(sink.notSearched.size(), 1u);
  EXPECT_EQ(sink.notSearched[0].rfind("0: ", 0), 0u) << sink.notSearched[0];
  EXPECT_EQ(sink.hits.size(), 1u) << "the walk goes on past them";
  EXPECT_FALSE(testsupport::PathExists(missing.Path + "search.jhr")) << "a search makes no base";
}

// --- On its own thread --------------------------------------------------------------------------

TEST_F(SearchOnBases, AJobWalksOnItsOwnThreadAndStopsPromptly) {
  const areas::AreaRecord area = JamArea("ONE");
  FillWithNeedles(area, 500);
  std::vector<SearchArea> areas = {AreaOf(area, 1)};

  // Whole: the same hits as the walk on this thread.
  std::atomic<int> wakes{0};
  {
    reader::SearchJob job(SearchRequest{Query("needle"), areas, "CP437", 0}, [&] { ++wakes; });
    job.Wait();
    const reader::SearchNews news = job.Take();
    EXPECT_TRUE(news.finished);
    EXPECT_FALSE(news.stopped);
    EXPECT_EQ(news.hits.size(), 50u);
    EXPECT_EQ(news.progress.messagesSearched, 500u);
    EXPECT_DOUBLE_EQ(news.progress.Fraction(), 1.0);
  }
  EXPECT_GE(wakes.load(), 1);

  // Stopped from its own wake at the first hit: it looks at no more than the
  // message under way when Stop came.
  std::uint64_t searchedAtStop = 0;
  std::atomic<reader::SearchJob*> running{nullptr};
  std::atomic<bool> stopped{false};
  reader::SearchJob job(SearchRequest{Query("needle"), areas, "CP437", 0}, [&] {
    // The walk's first wake waits for the job to be known here: on a busy
    // machine the walk could otherwise be over before the test can stop it.
    while (running.load() == nullptr) std::this_thread::yield();
    reader::SearchJob* self = running;
    if (stopped) return;
    const reader::SearchNews news = self->Take();  // a wake comes again only after a Take
    if (news.hits.empty()) return;
    searchedAtStop = news.progress.messagesSearched;
    self->Stop();
    stopped = true;
  });
  running = &job;
  job.Wait();
  const reader::SearchNews news = job.Take();
  EXPECT_TRUE(news.finished);
  EXPECT_TRUE(news.stopped);
  ASSERT_TRUE(stopped.load());
  EXPECT_LE(news.progress.messagesSearched, searchedAtStop + 1);
  EXPECT_LT(news.progress.messagesSearched, 500u);
}

}  // namespace
}  // namespace readertest
