// *.MSG: our own temporary files that a killed store left behind are removed
// when the area is opened, and only those (by their name, their age and the
// writer's lock on them); the check names them and message files that cannot
// be read; the repair removes the temporary files and leaves the message files
// for the user, reporting them as not kept.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include "msgbase/base_check.h"
#include "msgbase/fido/stale_temp.h"
#include "platform/file.h"
#include "platform/region_lock.h"
#include "tests/msgbase/fido/fido_test_support.h"
#include "tests/msgbase/stored_message.h"

namespace fidotest {
namespace {

using storedtest::ReadBack;
using storedtest::Stored;
using storedtest::StoreOne;

void Age(const std::string& path, std::time_t seconds) {
  const std::time_t then = std::time(nullptr) - seconds;
  struct utimbuf times {then, then};
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

bool Has(const std::string& dir, const std::string& name) { return testsupport::PathExists(dir + name); }

class FidoCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.Path();
    auto base = msgbase::CreateMessageBase('F');
    base->SetBasePath(dir_);
    ASSERT_EQ(base->OpenBase(), 0);
    for (const char* tag : {"one", "two", "three"}) {
      const auto stored = StoreOne(*base, tag);
      ASSERT_TRUE(stored.has_value());
      const auto back = ReadBack(*base, stored->number);
      ASSERT_TRUE(back.has_value());
      messages_.push_back(*back);
    }
    ASSERT_EQ(base->CloseBase(), 0);
  }
  std::unique_ptr<msgbase::MessageBase> New() const {
    auto base = msgbase::CreateMessageBase('F');
    base->SetBasePath(dir_);
    return base;
  }
  void ExpectAllRead(msgbase::MessageBase& base, const std::set<msgbase::MessageNumber>& except = {}) {
    for (const Stored& m : messages_) {
      if (except.count(m.number) == 0) {
        EXPECT_EQ(ReadBack(base, m.number), std::optional(m)) << m;
      }
    }
  }

  testsupport::TempDir tmp_;
  std::string dir_;
  std::vector<Stored> messages_;  // numbered 2, 3, 4 (1.msg is a tosser's high-water mark)
};

TEST_F(FidoCheck, OpenRemovesOnlyOurOwnStaleTemporaryFiles) {
  struct File {
    std::string name;
    std::time_t age;
    bool removed;
  };
  const std::vector<File> files = {
      {"wrmrAb12Cd", 600, true},      // ours, old, no one's
      {"wrmrZZZZZ9", 3600 * 24, true},
      {"wrmrAb12Ce", 5, false},        // ours, but written seconds ago
      {"wrmr.txt", 600, false},       // not our pattern
      {"wrmrnotes12", 600, false},    // seven characters after "wrmr"
      {"wrmr12_4.6", 600, false},     // not letters and digits
      {"WRMRAB12CD", 600, false},     // mkstemp writes "wrmr" in lower case
      {"xwrmrAb12C", 600, false},
  };
  for (const File& f : files) {
    testsupport::WriteFileBytes(dir_ + f.name, "partly built message");
    Age(dir_ + f.name, f.age);
  }
  // Old, but another process's store holds its lock: a writer still at work.
  testsupport::WriteFileBytes(dir_ + "wrmrHeld01", "being built");
  Age(dir_ + "wrmrHeld01", 600);
  platform::File held;
  ASSERT_EQ(held.Open(dir_ + "wrmrHeld01", platform::OpenMode::ReadWrite), 0);
  ASSERT_EQ(platform::LockRegion(held, 0, 1), 0);

  auto base = New();
  ASSERT_EQ(base->OpenBase(), 0);
  for (const File& f : files) EXPECT_EQ(Has(dir_, f.name), !f.removed) << f.name;
  EXPECT_TRUE(Has(dir_, "wrmrHeld01"));
  ExpectAllRead(*base);
  EXPECT_EQ(base->CloseBase(), 0);
  EXPECT_EQ(held.Close(), 0);
}

TEST_F(FidoCheck, AStoreStillBuildingInAnotherObjectKeepsItsFile) {
  auto writer = New();
  ASSERT_EQ(writer->OpenBase(), 0);
  writer->StartNewMessage();
  writer->SetToName("To late");
  writer->SetSubject("Subject late");
  writer->PutLine("built slowly");
  std::string temp;
  for (const std::string& name : Names(dir_)) {
    if (msgbase::fido_detail::IsOurTempName(name)) temp = name;
  }
  ASSERT_FALSE(temp.empty());
  Age(dir_ + temp, 3600);  // the user took an hour over it

  auto other = New();
  ASSERT_EQ(other->OpenBase(), 0);
  EXPECT_TRUE(Has(dir_, temp));
  msgbase::CheckReport check;
  ASSERT_EQ(other->CheckBase(check), 0);
  EXPECT_TRUE(check.damage.empty());

  ASSERT_EQ(writer->WriteMessage(), 0);
  const auto back = ReadBack(*writer, writer->GetMessageNumber());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->subject, "Subject late");
  EXPECT_FALSE(Has(dir_, temp));
}

TEST_F(FidoCheck, AStoreKilledBeforeItsRenameLeavesAFileTheNextOpenRemoves) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto base = New();
    if (base->OpenBase() != 0) ::_exit(1);
    base->StartNewMessage();
    base->PutLine("never stored");
    ::_exit(0);  // killed: no destructor runs, the lock goes with the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  std::string temp;
  for (const std::string& name : Names(dir_)) {
    if (msgbase::fido_detail::IsOurTempName(name)) temp = name;
  }
  ASSERT_FALSE(temp.empty()) << "the killed store left no file";

  // Minutes later: the check names it, the repair removes it.
  Age(dir_ + temp, 600);
  auto base = New();
  msgbase::CheckReport check;
  ASSERT_EQ(base->CheckBase(check), 0);
  ASSERT_EQ(check.damage.size(), 1u);
  EXPECT_EQ(check.damage[0].file, dir_ + temp);
  EXPECT_EQ(check.messages, 3u);
  EXPECT_EQ(base->BaseFiles(), std::vector<std::string>{dir_});
  msgbase::RepairReport repair;
  ASSERT_EQ(base->RepairBase(repair), 0);
  EXPECT_FALSE(Has(dir_, temp));
  EXPECT_EQ(repair.rebuilt.size(), 1u);
  EXPECT_TRUE(repair.lost.empty());
  EXPECT_EQ(repair.kept, 3u);

  // And when no repair runs, the next open removes it.
  testsupport::WriteFileBytes(dir_ + temp, "left again");
  Age(dir_ + temp, 600);
  ASSERT_EQ(base->OpenBase(), 0);
  EXPECT_FALSE(Has(dir_, temp));
  ExpectAllRead(*base);
}

// Message 3 (the second stored) cut: shorter than the 190-byte header it is
// no message; from the header on, the part that is there reads.
struct Cut {
  std::size_t size;
  bool readable;  // as a message (its text cut short)
};

void PrintTo(const Cut& cut, std::ostream* out) { *out << "cut to " << cut.size; }

class FidoCut : public FidoCheck, public ::testing::WithParamInterface<Cut> {};

TEST_P(FidoCut, OpensChecksAndRepairs) {
  const Cut cut = GetParam();
  const std::string file = dir_ + "3.msg";
  std::string bytes = testsupport::ReadFileBytes(file);
  ASSERT_GT(bytes.size(), 200u);
  bytes.resize(cut.size);
  testsupport::WriteFileBytes(file, bytes);

  auto base = New();
  ASSERT_EQ(base->OpenBase(), 0);
  ExpectAllRead(*base, {3});
  EXPECT_EQ(ReadBack(*base, 3).has_value(), cut.readable);
  const auto stored = StoreOne(*base, "after damage");
  ASSERT_TRUE(stored.has_value());
  ASSERT_TRUE(ReadBack(*base, stored->number).has_value());
  EXPECT_EQ(base->CloseBase(), 0);

  msgbase::CheckReport check;
  ASSERT_EQ(base->CheckBase(check), 0);
  msgbase::RepairReport repair;
  ASSERT_EQ(base->RepairBase(repair), 0);
  EXPECT_TRUE(testsupport::PathExists(file)) << "a message file that does not read is left for the user";
  if (cut.readable) {
    EXPECT_TRUE(check.damage.empty());
    EXPECT_TRUE(repair.lost.empty());
    EXPECT_EQ(repair.kept, 4u);  // the three, the cut one among them, and the one stored after
  } else {
    ASSERT_EQ(check.damage.size(), 1u);
    EXPECT_EQ(check.damage[0].file, file);
    EXPECT_EQ(check.damage[0].message, 3);
    EXPECT_EQ(check.messages, 3u);
    ASSERT_EQ(repair.lost.size(), 1u);
    EXPECT_EQ(repair.lost[0].file, file);
    EXPECT_EQ(repair.kept, 3u);
    msgbase::CheckReport after;
    ASSERT_EQ(base->CheckBase(after), 0);
    ASSERT_EQ(after.damage.size(), 1u) << "only the file left for the user is named";
    EXPECT_EQ(after.damage[0].file, file);
  }
  ASSERT_EQ(base->OpenBase(), 0);
  ExpectAllRead(*base, {3});
  const auto again = StoreOne(*base, "after repair");
  ASSERT_TRUE(again.has_value());
  ASSERT_TRUE(ReadBack(*base, again->number).has_value());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FidoCut,
                         ::testing::Values(Cut{0, false}, Cut{1, false}, Cut{100, false}, Cut{189, false},
                                           Cut{190, true}, Cut{195, true}),
                         [](const ::testing::TestParamInfo<Cut>& info) { return std::to_string(info.param.size); });

}  // namespace
}  // namespace fidotest
