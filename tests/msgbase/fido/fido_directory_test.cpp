// Numbering and seeking over the message files of a directory, and the kept
// list of numbers: it must see what other programs change and must not list
// the directory again for every seek.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>

#include "platform/syscalls.h"
#include "tests/msgbase/fido/fido_test_support.h"

namespace {

using fidotest::Header;
using fidotest::OpenFido;
using msgbase::MessageNumber;
using testsupport::WriteFileBytes;

// Counts the directory listings and the looks at names (stat) made while it lives.
class ListingCounter {
 public:
  ListingCounter() {
    previous_ = platform::sys::SetFaultHook([this](platform::sys::Call call) {
      if (call == platform::sys::Call::OpenDir) ++listings_;
      if (call == platform::sys::Call::Stat) ++looks_;
      return 0;
    });
  }
  ~ListingCounter() { platform::sys::SetFaultHook(previous_); }
  ListingCounter(const ListingCounter&) = delete;
  ListingCounter& operator=(const ListingCounter&) = delete;
  int Listings() const { return listings_; }
  int Looks() const { return looks_; }

 private:
  platform::sys::FaultHook previous_;
  int listings_ = 0;
  int looks_ = 0;
};

// File system times follow a coarse clock: a listing made in the same tick as
// the last change is listed again. Tests that count listings let that pass.
void LetTheDirectorySettle() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

void MakeMessages(const testsupport::TempDir& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    Header h;
    h.subject = name;
    WriteFileBytes(dir / name, h.Bytes());
  }
}

TEST(FidoNumbering, SeeksFollowTheNumbersThatExist) {
  testsupport::TempDir dir;
  MakeMessages(dir, {"1.MSG", "5.MSG", "7.MSG"});
  auto base = OpenFido(dir.Path());
  EXPECT_EQ(base->GetHighestNumber(), 7);
  EXPECT_EQ(base->CountMessages(), 3u);
  base->SeekFirst(2);
  EXPECT_EQ(base->GetMessageNumber(), 5);
  base->SeekNext();
  EXPECT_EQ(base->GetMessageNumber(), 7);
  base->SeekNext();
  EXPECT_FALSE(base->SeekFound());
  base->SeekFirst(5);
  base->SeekPrior();
  EXPECT_EQ(base->GetMessageNumber(), 1);
  base->SeekPrior();
  EXPECT_FALSE(base->SeekFound());
  base->SeekFirst(8);
  EXPECT_FALSE(base->SeekFound());
  base->SeekFirst(-5);  // no number below 1
  EXPECT_EQ(base->GetMessageNumber(), 1);
  // The ends of the number range: nothing found, nothing overflows.
  base->SeekFirst(std::numeric_limits<MessageNumber>::min());
  EXPECT_EQ(base->GetMessageNumber(), 1);
  base->SetPosition(0x7FFFFFFF);
  base->SeekNext();
  EXPECT_FALSE(base->SeekFound());
  base->SetPosition(0x7FFFFFFF);
  base->FindNextTo();
  EXPECT_FALSE(base->FoundTo());
  base->SetPosition(0x80000000u);
  base->SeekPrior();
  EXPECT_FALSE(base->SeekFound());
}

TEST(FidoNumbering, EmptyDirectory) {
  testsupport::TempDir dir;
  auto base = OpenFido(dir.Path());
  EXPECT_EQ(base->GetHighestNumber(), 1);
  EXPECT_EQ(base->CountMessages(), 0u);
  base->SeekFirst(1);
  EXPECT_FALSE(base->SeekFound());
}

TEST(FidoNumbering, OnlyNumberedMsgFilesCountAndEachNumberOnce) {
  testsupport::TempDir dir;
  MakeMessages(dir, {"README.MSG", "5A.MSG", "0009.MSG", "12.Msg", "12.MSG", "3.txt", "LastRead"});
  testsupport::MakeDir(dir / "20.MSG");  // a directory is no message
  auto base = OpenFido(dir.Path());
  std::vector<MessageNumber> numbers;
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) numbers.push_back(base->GetMessageNumber());
  EXPECT_EQ(numbers, (std::vector<MessageNumber>{9, 12}));
  EXPECT_EQ(base->CountMessages(), 2u);
  EXPECT_EQ(base->GetHighestNumber(), 12);
  // Each is read under its real name.
  base->SeekFirst(9);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "0009.MSG");
  base->SeekFirst(12);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "12.MSG");  // of two spellings, the first in byte order
}

// A directory lists its names in an order of its own (tmpfs the newest first,
// ext4 by a hash of the name), and the listing sorts only where the numbers do
// not already run up or down: files made in ascending, descending and mixed
// order, some numbers spelled twice, give the same numbers and the same chosen
// names. Run in the scratch folder and again on tmpfs, where the making order
// is the listing order, so that each way through the listing is taken.
TEST(FidoNumbering, EveryListingOrderGivesTheNumbersInOrderAndTheSameSpellings) {
  const std::vector<std::vector<std::string>> makingOrders = {
      {"1.msg", "2.msg", "3.msg", "10.msg", "0011.MSG", "11.msg", "250.msg"},
      {"250.msg", "11.msg", "0011.MSG", "10.msg", "3.msg", "2.msg", "1.msg"},
      {"10.msg", "1.msg", "250.msg", "0011.MSG", "3.msg", "11.msg", "2.msg"},
      {"0011.MSG", "011.msg", "250.msg", "3.msg", "2.msg", "1.msg", "10.msg"},
  };
  const std::vector<MessageNumber> numbers = {1, 2, 3, 10, 11, 250};
  std::vector<std::string> scratchFolders = {""};
  if (std::filesystem::is_directory("/dev/shm")) scratchFolders.emplace_back("/dev/shm");
  for (const std::string& folder : scratchFolders) {
    std::optional<testsupport::ScopedEnv> tmp;
    if (!folder.empty()) tmp.emplace("TMPDIR", folder);
    for (std::size_t k = 0; k < makingOrders.size(); ++k) {
      testsupport::TempDir dir;
      MakeMessages(dir, makingOrders[k]);
      auto base = OpenFido(dir.Path());
      std::vector<MessageNumber> walked;
      std::vector<std::string> subjects;
      for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
        walked.push_back(base->GetMessageNumber());
        base->ReadHeader();
        subjects.push_back(base->GetSubject());
      }
      EXPECT_EQ(walked, numbers) << "order " << k << " in " << dir.Path();
      // Of several spellings the one a new message would get, else the first in byte order.
      const std::string eleven = k == 3 ? "0011.MSG" : "11.msg";
      EXPECT_EQ(subjects, (std::vector<std::string>{"1.msg", "2.msg", "3.msg", "10.msg", eleven, "250.msg"}))
          << "order " << k << " in " << dir.Path();
      EXPECT_EQ(base->CountMessages(), numbers.size());
      EXPECT_EQ(base->GetHighestNumber(), 250);
    }
  }
}

TEST(FidoNumbering, DeletingOneOfTwoSpellingsLeavesTheOther) {
  testsupport::TempDir dir;
  MakeMessages(dir, {"12.msg", "0012.MSG"});
  auto base = OpenFido(dir.Path());
  base->SeekFirst(12);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "12.msg");  // the name we would give it wins
  EXPECT_EQ(base->DeleteMessage(), 0);
  base->SeekFirst(1);
  ASSERT_TRUE(base->SeekFound());
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "0012.MSG");
}

TEST(FidoNumbering, SeesWhatOtherProgramsChange) {
  testsupport::TempDir dir;
  MakeMessages(dir, {"2.msg", "3.msg"});
  for (const bool settled : {false, true}) {
    auto base = OpenFido(dir.Path());
    EXPECT_EQ(base->CountMessages(), 2u);
    if (settled) LetTheDirectorySettle();
    // A tosser adds one and removes one, right after our listing.
    MakeMessages(dir, {"9.MSG"});
    std::filesystem::remove(dir / "2.msg");
    base->SeekFirst(1);
    EXPECT_EQ(base->GetMessageNumber(), 3) << settled;
    base->SeekNext();
    EXPECT_EQ(base->GetMessageNumber(), 9) << settled;
    EXPECT_EQ(base->GetHighestNumber(), 9);
    std::filesystem::remove(dir / "9.MSG");
    MakeMessages(dir, {"2.msg"});
  }
}

TEST(FidoNumbering, MessageDeletedUnderUsReadsAsMissing) {
  testsupport::TempDir dir;
  MakeMessages(dir, {"2.msg"});
  auto base = OpenFido(dir.Path());
  base->SeekFirst(2);
  std::filesystem::remove(dir / "2.msg");
  base->ReadHeader();
  EXPECT_EQ(base->LastStatus(), 200);
  EXPECT_TRUE(base->IsDeleted());
  EXPECT_FALSE(std::filesystem::exists(dir / "2.msg"));  // not created again by the open
}

TEST(FidoNumbering, WalkingAllHeadersListsTheDirectoryOnce) {
  testsupport::TempDir dir;
  std::vector<std::string> names;
  for (int i = 1; i <= 2000; ++i) names.push_back(std::to_string(i) + ".msg");
  MakeMessages(dir, names);
  LetTheDirectorySettle();
  ListingCounter counter;
  auto base = OpenFido(dir.Path());
  int walked = 0;
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    (void)base->GetSubject();
    (void)base->IsDeleted();
    ++walked;
  }
  for (base->SeekFirst(2000); base->SeekFound(); base->SeekPrior()) ++walked;
  EXPECT_EQ(walked, 4000);
  EXPECT_EQ(counter.Listings(), 1);
}

// A step of a walk takes the last look at the directory while it is fresh
// and opens the listed file by its listed name, so a walk over a large area
// costs about one open and one read per message; a step past the end looks
// at once and finds what another program has just stored.
TEST(FidoNumbering, AWalkLooksAtTheDirectoryAtItsStartAndEndNotPerMessage) {
  testsupport::TempDir dir;
  std::vector<std::string> names;
  for (int i = 1; i <= 2000; ++i) names.push_back(std::to_string(i) + ".msg");
  MakeMessages(dir, names);
  LetTheDirectorySettle();
  auto base = OpenFido(dir.Path());
  ListingCounter counter;
  int walked = 0;
  base->SeekFirst(1);
  for (; base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    ASSERT_EQ(base->LastStatus(), 0);
    ++walked;
    if (walked == 2000) MakeMessages(dir, {"2001.msg"});  // a tosser, while we read the last one
  }
  EXPECT_EQ(walked, 2001) << "the message stored at the end of the walk is found by its next step";
  // Without the fresh look: three or more per message.
  EXPECT_LT(counter.Looks(), 200);
}

TEST(FidoNumbering, StoringListsTheDirectoryOnlyOnce) {
  testsupport::TempDir dir;
  std::vector<std::string> names;
  for (int i = 1; i <= 500; ++i) names.push_back(std::to_string(i) + ".msg");
  MakeMessages(dir, names);
  LetTheDirectorySettle();
  ListingCounter counter;
  auto base = OpenFido(dir.Path());
  for (int i = 0; i < 50; ++i) {
    base->StartNewMessage();
    base->PutLine("message " + std::to_string(i));
    ASSERT_EQ(base->WriteMessage(), 0);
    EXPECT_EQ(base->GetMessageNumber(), 501 + i);
  }
  EXPECT_EQ(base->CountMessages(), 550u);
  EXPECT_EQ(counter.Listings(), 1);
}

}  // namespace
