// Live arrival: another program writes into the bases while the reader runs;
// the reader follows (counts, "(NEW)", the notice) without moving the shown
// message, without touching an open editor, without reading a base a writer
// has locked, and without reading a replaced base through its old files.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/region_lock.h"
#include "reader/core/live_arrival.h"
#include "tests/reader/core/live_fixture.h"

namespace readertest {
namespace {

namespace fs = std::filesystem;

// The file in `dir` whose name ends with `end`, without regard to case.
std::string FileEndingWith(const std::string& dir, const std::string& end) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.ends_with(end)) return entry.path().string();
  }
  return {};
}

class LiveArrivalTest : public LiveReaderTest {
 protected:
  // NETMAIL (*.MSG, 1 message), ECHO (JAM, 3 messages read up to the first),
  // LOCAL (Squish, 2 messages, read through).
  void ThreeAreas() {
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    echo_ = NamedBaseArea("ECHO", areas::kStyleJam);
    local_ = NamedBaseArea("LOCAL", areas::kStyleSquish);
    WriteAreas({netmail_, echo_, local_});
    Fill(netmail_, 1);
    echoNumbers_ = Fill(echo_, 3);
    SetLastRead(echo_, echoNumbers_[0]);
    const std::vector<MessageNumber> local = Fill(local_, 2);
    SetLastRead(local_, local.back());
  }
  void GoTo(const std::string& area) {
    dialogs_.pickAnswers.emplace_back(area + " ");
    R().Command(reader::command::kChangeArea);
  }

  areas::AreaRecord netmail_, echo_, local_;
  std::vector<MessageNumber> echoNumbers_;
};

TEST_F(LiveArrivalTest, MailFromAnotherProgramIsCountedAndMarkedAndTheShownMessageStays) {
  ThreeAreas();
  StartLive();
  GoTo("ECHO");
  ASSERT_EQ(Subject(), "Message 1");
  EXPECT_EQ(Footer(), "2 unread of 3");
  EXPECT_FALSE(IsNew(2));
  const int redraws = view_.redraws;
  const int scrollResets = view_.scrollResets;

  Post(echo_, Numbered(4));
  Post(echo_, Numbered(5));
  Post(local_, Numbered(3));
  Settle();

  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_EQ(R().Display().messageNumber, echoNumbers_[0]);
  EXPECT_EQ(view_.redraws, redraws) << "the shown message was drawn again";
  EXPECT_EQ(view_.scrollResets, scrollResets) << "the text was scrolled back";
  EXPECT_EQ(Footer(), "4 unread of 5");
  EXPECT_GE(view_.countRepaints, 1);
  EXPECT_TRUE(IsNew(2));
  EXPECT_TRUE(IsNew(3));
  EXPECT_FALSE(IsNew(1));
  EXPECT_EQ(CountsOf(3).unread, 1u);
  EXPECT_EQ(CountsOf(3).total, 3u);
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"3 new messages in 2 areas"}));
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();

  // The area list shows what arrived.
  dialogs_.pickAnswers.emplace_back(std::nullopt);
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(dialogs_.pickRows.back(), (std::vector<std::string>{
                                          "ECHO                     (NEW)             4/5  Area ECHO",
                                          "LOCAL                    (NEW)             1/3  Area LOCAL",
                                          "NETMAIL                                    0/1  Area NETMAIL"}));
}

TEST_F(LiveArrivalTest, NextGoesOnToMailThatArrivedAfterTheLastMessage) {
  ThreeAreas();
  StartLive();
  GoTo("ECHO");
  R().Command(reader::command::kNext);
  R().Command(reader::command::kNext);
  ASSERT_EQ(Subject(), "Message 3");
  R().Command(reader::command::kNext);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{" No more message's found"}));
  EXPECT_FALSE(IsNew(2));
  EXPECT_EQ(Footer(), "0 unread of 3");

  Post(echo_, Numbered(4));
  Post(echo_, Numbered(5));
  Settle();
  EXPECT_TRUE(IsNew(2));
  EXPECT_EQ(Footer(), "2 unread of 5");
  EXPECT_EQ(Subject(), "Message 3");
  R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Message 4");
  EXPECT_EQ(Footer(), "1 unread of 5");
  R().KeyPressed(reader::Key::Space);
  EXPECT_EQ(Subject(), "Message 5");
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(LiveArrivalTest, AnAreaThatWasEmptyShowsItsFirstMessageOnNext) {
  netmail_ = FidoArea("NETMAIL", areas::kNetmail);
  WriteAreas({netmail_});
  OpenBase(netmail_);  // the directory, no message
  StartLive();
  ASSERT_TRUE(R().BoardEmpty());
  Post(netmail_, Numbered(1));
  Settle();
  EXPECT_TRUE(IsNew(1));
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"1 new message in 1 area"}));
  EXPECT_TRUE(R().BoardEmpty()) << "nothing is shown until the user asks";
  R().Command(reader::command::kNext);
  EXPECT_FALSE(R().BoardEmpty());
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_EQ(Footer(), "0 unread of 1");
}

// A tosser without a lock (*.MSG) may still be writing a message the user
// already reaches with Next: the reader shows it, but writes its received mark
// only once the area has been quiet and counted.
TEST_F(LiveArrivalTest, NothingIsWrittenIntoAnAreaWhileItsFilesAreChanging) {
  ThreeAreas();
  Ini("Main", "Name", "Wren Point");
  StartLive();
  R().Command(reader::command::kNext);  // NETMAIL: its one message, the last
  Msg toMe = Numbered(2);
  toMe.to = "Wren Point";
  toMe.local = false;
  const MessageNumber arrived = Post(netmail_, toMe);
  Deliver();
  R().Command(reader::command::kNext);
  ASSERT_EQ(Subject(), "Message 2");
  const auto receivedInTheBase = [&] {
    auto base = OpenBase(netmail_);
    base->SeekFirst(arrived);
    base->ReadHeader();
    const bool received = base->IsReceived();
    EXPECT_EQ(base->CloseBase(), 0);
    return received;
  };
  EXPECT_FALSE(receivedInTheBase()) << "written while the directory was changing";
  Advance(reader::LiveArrival::kQuietMs);
  R().Command(reader::command::kPrev);
  R().Command(reader::command::kNext);
  EXPECT_TRUE(receivedInTheBase());
}

// A toss of thousands of messages: one refresh when it is over, not one per
// message; a toss that goes on and on is refreshed every few seconds.
TEST_F(LiveArrivalTest, ABurstOfChangesIsCountedOnceWhenItIsQuiet) {
  ThreeAreas();
  StartLive();
  GoTo("ECHO");
  for (int i = 4; i < 24; ++i) {
    Post(echo_, Numbered(i));
    Deliver();
    Advance(reader::LiveArrival::kQuietMs / 4);
  }
  EXPECT_TRUE(view_.notices.empty()) << "counted while the changes went on";
  Advance(reader::LiveArrival::kQuietMs);
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"20 new messages in 1 area"}));
  EXPECT_EQ(Footer(), "22 unread of 23");

  view_.notices.clear();
  const int steps = 3 * reader::LiveArrival::kBurstCapMs / 100;
  for (int i = 0; i < steps; ++i) {
    Post(echo_, Numbered(100 + i));
    Deliver();
    Advance(100);
  }
  Advance(reader::LiveArrival::kQuietMs);
  EXPECT_GE(view_.notices.size(), 3u);
  EXPECT_LE(view_.notices.size(), 4u);
  EXPECT_EQ(CountsOf(2).total, static_cast<std::uint32_t>(23 + steps));
}

TEST_F(LiveArrivalTest, AnOpenEditorIsLeftAloneAndTheRefreshWaitsForItToClose) {
  ThreeAreas();
  StartLive();
  GoTo("ECHO");
  int repaintsWhileOpen = -1;
  std::string footerWhileOpen;
  liveEditor_.whileOpen = [&] {
    Post(echo_, Numbered(4));
    Deliver();
    Advance(10 * reader::LiveArrival::kQuietMs);
    repaintsWhileOpen = view_.countRepaints;
    footerWhileOpen = Footer();
    EXPECT_TRUE(R().EditorOpen());
    EXPECT_TRUE(view_.notices.empty());
  };
  const int repaints = view_.countRepaints;
  R().Command(reader::command::kNewMessage);
  EXPECT_EQ(repaintsWhileOpen, repaints) << "the main window was repainted under the editor";
  EXPECT_EQ(footerWhileOpen, "2 unread of 3");
  // The editor closed: what arrived meanwhile is counted now.
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"1 new message in 1 area"}));
  EXPECT_EQ(Footer(), "3 unread of 4");
  EXPECT_EQ(Subject(), "Message 1");
}

// What the user writes is stored into the bases too: no notice, no mark for
// it; what a tosser brought meanwhile still counts.
TEST_F(LiveArrivalTest, TheUsersOwnMessageIsNoArrival) {
  ThreeAreas();
  StartLive();
  GoTo("ECHO");
  liveEditor_.saved = [&] {
    reader::WritingOutcome outcome;
    outcome.result = reader::WritingResult::Saved;
    outcome.savedArea = 3;
    outcome.savedNumber = Post(local_, Numbered(3));
    Deliver();
    return outcome;
  };
  R().Command(reader::command::kNewMessage);
  RunTimers();
  EXPECT_TRUE(view_.notices.empty()) << view_.notices.front();
  EXPECT_FALSE(IsNew(3));
  EXPECT_EQ(CountsOf(3).total, 3u);

  Post(local_, Numbered(4));
  Settle();
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"1 new message in 1 area"}));
  EXPECT_TRUE(IsNew(3));
}

TEST_F(LiveArrivalTest, ABaseIsNotReadWhileAWriterHoldsItsLock) {
  ThreeAreas();
  StartLive();
  GoTo("ECHO");
  platform::File tosser;
  const std::string jhr = FileEndingWith(echo_.Path, ".jhr");
  ASSERT_EQ(tosser.Open(jhr, platform::OpenMode::ReadWrite), 0) << jhr;
  // The tosser has stored a message and holds its lock for the next one.
  Post(echo_, Numbered(4));
  ASSERT_EQ(platform::LockRegion(tosser, 0, 1), 0);
  Post(local_, Numbered(3));  // an area without the lock is counted meanwhile
  Deliver();
  Advance(20 * reader::LiveArrival::kLockRetryMs);
  EXPECT_EQ(Footer(), "2 unread of 3") << "read while the writer held the lock";
  EXPECT_FALSE(IsNew(2));
  EXPECT_TRUE(IsNew(3));
  EXPECT_TRUE(watcher_.dueAt.has_value()) << "no look again after the lock";

  ASSERT_EQ(platform::UnlockRegion(tosser, 0, 1), 0);
  Advance(reader::LiveArrival::kLockRetryMs);
  EXPECT_EQ(Footer(), "3 unread of 4");
  EXPECT_TRUE(IsNew(2));
  EXPECT_EQ(tosser.Close(), 0);
}

// A packer rebuilds a Squish base beside it and renames the new files over the
// old ones; the reader holds the old files open.
class PackedSquishTest : public LiveArrivalTest {
 protected:
  void SetUp() override {
    LiveArrivalTest::SetUp();
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    local_ = NamedBaseArea("LOCAL", areas::kStyleSquish);
    WriteAreas({netmail_, local_});
    Fill(netmail_, 1);
    numbers_ = Fill(local_, 5);
  }
  // The base rebuilt as `rebuild` leaves a copy of it, renamed over the old.
  void Pack(const std::function<void(const areas::AreaRecord&)>& rebuild) {
    const fs::path dir = local_.Path;
    const fs::path work = home_.Dir() / "packing/";
    fs::create_directories(work);
    for (const char* ext : {".sqd", ".sqi", ".sql"}) {
      const fs::path file = FileEndingWith(dir, std::string("base") + ext);
      if (!file.empty()) fs::copy_file(file, work / file.filename());
    }
    areas::AreaRecord copy = local_;
    copy.Path = work.string() + "/";
    rebuild(copy);
    for (const auto& entry : fs::directory_iterator(work)) fs::rename(entry.path(), dir / entry.path().filename());
  }
  static void Delete(const areas::AreaRecord& area, MessageNumber n) {
    auto base = OpenBase(area);
    base->SeekFirst(n);
    ASSERT_TRUE(base->SeekFound());
    EXPECT_EQ(base->DeleteMessage(), 0);
    EXPECT_EQ(base->CloseBase(), 0);
  }

  std::vector<MessageNumber> numbers_;
};

TEST_F(PackedSquishTest, TheRewrittenBaseIsOpenedAnewAndTheShownMessageStays) {
  SetLastRead(local_, numbers_[2]);
  StartLive();
  GoTo("LOCAL");
  ASSERT_EQ(Subject(), "Message 3");
  Pack([&](const areas::AreaRecord& copy) {
    Delete(copy, numbers_[0]);
    Delete(copy, numbers_[1]);
    Post(copy, Numbered(6));
  });
  Settle();
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_EQ(Footer(), "3 unread of 4");
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"1 new message in 1 area"}));
  // Through the old files the messages before would still be there.
  R().Command(reader::command::kPrev);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{" No more message's found"}));
  EXPECT_EQ(Subject(), "Message 3");
  R().Command(reader::command::kNext);
  R().Command(reader::command::kNext);
  R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Message 6");
}

TEST_F(PackedSquishTest, AShownMessageThePackerDroppedIsNeitherDeletedInItsPlaceNorSkipped) {
  SetLastRead(local_, numbers_[2]);
  StartLive();
  GoTo("LOCAL");
  ASSERT_EQ(Subject(), "Message 3");
  Pack([&](const areas::AreaRecord& copy) { Delete(copy, numbers_[2]); });
  Settle();
  EXPECT_EQ(Subject(), "Message 3") << "the text the user reads stays on the screen";
  R().Command(reader::command::kDelete);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Message " + std::to_string(numbers_[2]) +
                                                  " is not in this area (any more)."}));
  EXPECT_EQ(CountsOf(2).total, 4u) << "another message was deleted in its place";
  R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Message 4");
}

TEST_F(PackedSquishTest, FilesThatVanishAndComeBackAreOpenedAgain) {
  SetLastRead(local_, numbers_[2]);
  StartLive();
  GoTo("LOCAL");
  for (const auto& entry : fs::directory_iterator(local_.Path)) fs::remove(entry.path());
  Deliver();
  Advance(reader::LiveArrival::kQuietMs + 3 * reader::LiveArrival::kLockRetryMs);
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_TRUE(BoxTexts().empty()) << "a purge half way is not an error yet";
  Fill(local_, 2);  // the purge wrote the base again
  Settle();
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_EQ(CountsOf(2).total, 2u);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
}

TEST_F(LiveArrivalTest, TheNoticeAndItsSoundFollowTheirSwitches) {
  ThreeAreas();
  Ini("Main", "Sound", "On");
  StartLive();
  EXPECT_TRUE(view_.checks[reader::command::kArrivalNotice]);
  EXPECT_FALSE(view_.checks[reader::command::kArrivalSound]);
  R().Command(reader::command::kArrivalSound);
  EXPECT_TRUE(view_.checks[reader::command::kArrivalSound]);
  EXPECT_EQ(IniValue("Main", "ArrivalSound"), "Yes");
  sound_.played.clear();
  Post(echo_, Numbered(4));
  Settle();
  EXPECT_EQ(sound_.Names(), (std::vector<std::string>{"Newmail.wav"}));
  EXPECT_EQ(view_.notices.size(), 1u);

  R().Command(reader::command::kArrivalNotice);
  R().Command(reader::command::kArrivalSound);
  EXPECT_EQ(IniValue("Main", "ArrivalNotice"), "No");
  sound_.played.clear();
  Post(echo_, Numbered(5));
  Settle();
  EXPECT_TRUE(sound_.played.empty());
  EXPECT_EQ(view_.notices.size(), 1u);
  EXPECT_TRUE(IsNew(2)) << "the mark does not depend on the notice";
}

// Start-up without the new-mail scan: the areas are counted in the background
// a few at a time, so that what arrives later is counted from what they held.
TEST_F(LiveArrivalTest, EveryAreaIsCountedInTheBackgroundAfterStartUp) {
  ThreeAreas();
  reader_ = std::make_unique<reader::Reader>(
      reader::ReaderPorts{view_, dialogs_, sound_, wait_, liveEditor_, clock_, nullptr, nullptr, &watcher_, &tosser_});
  reader_->Start({6, 4, 2}, {6, 4, 2});
  EXPECT_FALSE(CountsOf(2).known);
  EXPECT_GE(RunTimers(), 1);
  EXPECT_EQ(CountsOf(2).unread, 2u);
  EXPECT_EQ(CountsOf(3).total, 2u);
  EXPECT_FALSE(IsNew(2)) << "counting is not the new-mail scan";
  EXPECT_FALSE(watcher_.watched.empty());
}

// F5: every area counted again now, whatever the watcher saw (or a file system
// that tells nothing).
TEST_F(LiveArrivalTest, RefreshCountsEveryAreaAgainAtOnce) {
  ThreeAreas();
  StartLive();
  GoTo("ECHO");
  Post(echo_, Numbered(4));
  Post(netmail_, Numbered(2));
  R().KeyPressed(reader::Key::F5);
  EXPECT_EQ(Footer(), "3 unread of 4");
  EXPECT_EQ(view_.notices, (std::vector<std::string>{"2 new messages in 2 areas"}));
  EXPECT_TRUE(IsNew(1));
}

}  // namespace
}  // namespace readertest
