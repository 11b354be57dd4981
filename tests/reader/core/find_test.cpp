// Find (Ctrl+F) and Find Next (F3) through the reader's facade, with a
// recorder for the find window whose wakes the test waits for as the skin's
// event loop does: results arriving while the reader goes on, opening a
// result in its area, Find Next from the shown message, its answer kept back
// while a dialog is open, refusals, Cancel and shutdown.
#include <condition_variable>
#include <mutex>

#include "tests/reader/core/fake_find_window.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

using reader::SearchFields;
using reader::SearchQuery;
using reader::SearchScope;

SearchQuery Query(const std::string& text, SearchScope scope, SearchFields fields = {}, bool wholeWord = false) {
  SearchQuery q;
  q.text = text;
  q.scope = scope;
  q.fields = fields;
  q.wholeWord = wholeWord;
  return q;
}

class FindTest : public ReaderTest {
 protected:
  void StartWithFind() {
    reader::ReaderPorts ports = Ports();
    ports.find = &find_;
    reader_ = std::make_unique<reader::Reader>(ports);
    reader_->Start({6, 4, 2}, {6, 4, 2});
  }
  // Polls on each wake, as the skin does, until no search runs.
  void UntilSearchesEnd() {
    while (R().Search().running || R().Search().nextRunning) {
      ASSERT_TRUE(find_.WaitForWake()) << "a search hangs";
      R().PollSearch();
    }
  }
  void ChangeTo(const std::string& area) {
    dialogs_.pickAnswers.emplace_back(area + " ");
    R().Command(reader::command::kChangeArea);
  }
  std::size_t AreaNumber(const std::string& name) const {
    for (std::size_t n = 1; n <= reader_->Areas().Count(); ++n) {
      if (reader_->Areas()[n].AreaName == name) return n;
    }
    return 0;
  }
  std::vector<std::string> ResultTexts() const {
    std::vector<std::string> texts;
    for (const reader::SearchHit& h : reader_->SearchResults()) texts.push_back(h.areaName + ": " + h.subject);
    return texts;
  }

  FakeFindWindow find_;
};

class FindOnDemo : public FindTest {
 protected:
  void SetUp() override {
    FindTest::SetUp();
    UseDemoSetup();
    if (HasFatalFailure()) return;
    StartWithFind();
  }
};

TEST_F(FindOnDemo, CtrlFOpensTheWindowWithTheLastSearch) {
  R().KeyPressed(reader::Key::CtrlF);
  ASSERT_EQ(find_.opened.size(), 1u);
  EXPECT_EQ(find_.opened[0], SearchQuery{});
  const SearchQuery query = Query("wren", SearchScope::AllAreas, {true, true, false, true}, true);
  R().StartSearch(query);
  UntilSearchesEnd();
  R().Command(reader::command::kFind);
  ASSERT_EQ(find_.opened.size(), 2u);
  EXPECT_EQ(find_.opened[1], query);
  EXPECT_EQ(R().LastSearch(), query);
}

TEST_F(FindOnDemo, ResultsArriveWhileTheReaderGoesOnAndOpenInTheirArea) {
  const std::size_t netmail = R().CurrentArea();
  const MessageNumber shown = R().Display().messageNumber;
  R().StartSearch(Query("крапивник", SearchScope::AllAreas));
  // The window's thread is back at once; the search runs beside it.
  EXPECT_TRUE(R().Search().running);
  EXPECT_EQ(R().CurrentArea(), netmail);
  EXPECT_EQ(R().Display().messageNumber, shown);
  R().KeyPressed(reader::Key::Right);  // the reader is free meanwhile
  UntilSearchesEnd();
  EXPECT_EQ(ResultTexts(), std::vector<std::string>({"RU.BOLOTO: Vesna na bolote", "RU.BOLOTO: Re: Vesna na bolote"}));
  EXPECT_EQ(R().Search().text, "2 messages found in 8 areas.");
  EXPECT_TRUE(R().Search().notSearched.empty());
  EXPECT_DOUBLE_EQ(R().Search().fraction, 1.0);
  EXPECT_GT(find_.refreshes, 0);

  const reader::SearchHit hit = R().SearchResults()[1];
  EXPECT_EQ(hit.from, "Olga Sokolova");
  R().OpenSearchResult(1);
  EXPECT_EQ(find_.hides, 1) << "the window goes out of the way";
  EXPECT_EQ(R().CurrentArea(), AreaNumber("RU.BOLOTO"));
  EXPECT_EQ(R().Display().messageNumber, hit.number);
  EXPECT_EQ(R().VisibleBody().front().text, "Здравствуй, Иван!");
  EXPECT_EQ(R().Display().charset, "CP866");
  // Shown as any message is shown: it is the area's last-read message now.
  std::unique_ptr<msgbase::MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea(msgbase::BuildAreaId(R().Areas()[R().CurrentArea()]), base));
  EXPECT_EQ(base->GetLastRead(0), hit.number);
  (void)msgbase::CloseArea(base);
  EXPECT_EQ(R().RecentAreas().back().name, "RU.BOLOTO");
  // A result index past the list does nothing.
  R().OpenSearchResult(99);
  EXPECT_EQ(R().Display().messageNumber, hit.number);
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

TEST_F(FindOnDemo, ScopesWalkTheirAreas) {
  // The demo's scan marked the areas with unread mail.
  std::vector<std::string> marked;
  for (const areas::AreaEntry& a : R().Areas().Entries()) {
    if (a.NewMail != 0) marked.push_back(a.AreaName);
  }
  ASSERT_FALSE(marked.empty());
  ASSERT_LT(marked.size(), R().Areas().Count());
  const SearchFields subject{false, false, true, false};
  R().StartSearch(Query("e", SearchScope::NewMailAreas, subject));
  UntilSearchesEnd();
  std::vector<std::string> areasFound;
  for (const reader::SearchHit& h : R().SearchResults()) {
    if (std::find(areasFound.begin(), areasFound.end(), h.areaName) == areasFound.end()) areasFound.push_back(h.areaName);
  }
  for (const std::string& area : areasFound) {
    EXPECT_NE(std::find(marked.begin(), marked.end(), area), marked.end()) << area << " has no new mail";
  }
  EXPECT_EQ(R().Search().text,
            std::to_string(R().SearchResults().size()) + " messages found in " + std::to_string(marked.size()) + " areas.");

  ChangeTo("BIRDS.EUROPE");
  R().StartSearch(Query("e", SearchScope::CurrentArea, subject));
  UntilSearchesEnd();
  EXPECT_EQ(ResultTexts(), std::vector<std::string>({"BIRDS.EUROPE: Chochín en el jardín"}));
  EXPECT_EQ(R().Search().text, "1 message found in BIRDS.EUROPE.");
}

TEST_F(FindOnDemo, FindNextGoesOnFromTheShownMessage) {
  R().StartSearch(Query("wren", SearchScope::AllAreas, {false, false, false, true}, true));
  UntilSearchesEnd();
  ChangeTo("WREN.TALK");
  R().KeyPressed(reader::Key::Home);
  const std::vector<std::string> expected = {"Re: The wren is back",  "Recording wren song",
                                             "Winter count, day 1",   "Winter count, day 2",
                                             "Winter count, day 3",   "Winter count, day 4",
                                             "Winter count, day 5",   "Winter count, day 6"};
  for (const std::string& subject : expected) {
    R().KeyPressed(reader::Key::F3);
    EXPECT_TRUE(R().Search().nextRunning);
    UntilSearchesEnd();
    EXPECT_EQ(Subject(), subject);
  }
  EXPECT_TRUE(BoxTexts().empty());
  const MessageNumber last = R().Display().messageNumber;
  R().Command(reader::command::kFindNext);
  UntilSearchesEnd();
  EXPECT_EQ(R().Display().messageNumber, last) << "nothing more: the message stays";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>({"No more messages with \"wren\" in WREN.TALK."}));
  // Find Next searched the current area only: the window's results stay as they were.
  EXPECT_EQ(R().SearchResults().size(), 13u);
}

TEST_F(FindOnDemo, FindNextWithoutASearchOpensTheWindow) {
  R().KeyPressed(reader::Key::F3);
  EXPECT_EQ(find_.opened.size(), 1u);
  EXPECT_FALSE(R().Search().nextRunning);
}

TEST_F(FindOnDemo, AFindNextAnswerWaitsUntilTheOpenDialogHasClosed) {
  R().StartSearch(Query("wren", SearchScope::AllAreas, {false, false, false, true}, true));
  UntilSearchesEnd();
  ChangeTo("WREN.TALK");
  R().KeyPressed(reader::Key::Home);
  const MessageNumber before = R().Display().messageNumber;
  R().KeyPressed(reader::Key::F3);
  MessageNumber shownInside = 0;
  // The area dialog is open while the answer arrives: its event loop polls.
  dialogs_.duringPick = [&] {
    UntilSearchesEnd();
    shownInside = R().Display().messageNumber;
  };
  dialogs_.pickAnswers.emplace_back(std::nullopt);
  R().Command(reader::command::kChangeArea);
  dialogs_.duringPick = nullptr;
  EXPECT_EQ(shownInside, before) << "nothing moved under the dialog";
  EXPECT_EQ(Subject(), "Re: The wren is back") << "shown once the dialog has closed";

  // Moved on meanwhile: the answer belonged to another message, and is dropped.
  R().KeyPressed(reader::Key::F3);
  dialogs_.duringPick = [&] { UntilSearchesEnd(); };
  dialogs_.pickAnswers.emplace_back("BIRDS.EUROPE ");
  R().Command(reader::command::kChangeArea);
  dialogs_.duringPick = nullptr;
  EXPECT_EQ(R().Decode(Subject()), "Chochín en el jardín");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FindOnDemo, CancelEndsTheSearchBeforeItsNextMessage) {
  // The search's first wake is held until Cancel has been given: the walk
  // stands before the first message of the first area.
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, release = false;
  find_.onWake = [&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (release) return;
    held = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  };
  R().StartSearch(Query("a", SearchScope::AllAreas));
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
  }
  R().CancelSearch();
  {
    const std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  changed.notify_all();
  UntilSearchesEnd();
  find_.onWake = nullptr;
  EXPECT_EQ(R().Search().text, "Search cancelled: 0 messages found.");
  EXPECT_FALSE(R().Search().running);
  EXPECT_TRUE(R().SearchResults().empty());
  // A new search starts afresh and runs to its end.
  const std::uint64_t generation = R().Search().generation;
  R().StartSearch(Query("a", SearchScope::AllAreas));
  EXPECT_EQ(R().Search().generation, generation + 1);
  UntilSearchesEnd();
  EXPECT_GT(R().SearchResults().size(), 10u);
  EXPECT_EQ(R().Search().text.find("cancelled"), std::string::npos);
}

TEST_F(FindOnDemo, ShutdownEndsARunningSearch) {
  R().StartSearch(Query("a", SearchScope::AllAreas));
  R().Shutdown();
  EXPECT_FALSE(R().Search().running);
  R().PollSearch();  // a wake that was still on its way
  R().StartSearch(Query("a", SearchScope::AllAreas));
  EXPECT_FALSE(R().Search().running);
}

class FindRefusals : public FindTest {};

TEST_F(FindRefusals, NothingToFindOrNowhereToLookIsSaidInTheWindow) {
  const areas::AreaRecord netmail = FidoArea("NETMAIL", areas::kNetmail);
  WriteAreas({netmail});
  Fill(netmail, 2);
  StartWithFind();
  const struct {
    SearchQuery query;
    const char* text;
  } kCases[] = {
      {Query("", SearchScope::AllAreas), "Type the text to find."},
      {Query("   ", SearchScope::AllAreas), "Type the text to find."},
      {Query("text", SearchScope::AllAreas, {false, false, false, false}), "Choose where to look: From, To, Subject or Body."},
      {Query("text", SearchScope::NewMailAreas), "No area is marked with new mail."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const int refreshes = find_.refreshes;
    R().StartSearch(c.query);
    EXPECT_FALSE(R().Search().running);
    EXPECT_EQ(R().Search().text, c.text);
    EXPECT_GT(find_.refreshes, refreshes);
  }
  EXPECT_TRUE(BoxTexts().empty()) << "said in the window, not in a box";
  R().StartSearch(Query("message", SearchScope::AllAreas));
  UntilSearchesEnd();
  EXPECT_EQ(R().Search().text, "2 messages found in NETMAIL.");
}

}  // namespace
}  // namespace readertest
