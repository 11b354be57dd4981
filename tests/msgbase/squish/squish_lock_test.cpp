// The Squish lock against other programs: they take a classic fcntl() write
// lock on byte 0 of the .SQD file; so do we (as an open-file-description lock),
// and a change of ours waits for theirs. Another writer's messages show up
// without reopening, and our next UMSGID follows theirs.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "msgbase/squish/squish_base.h"
#include "msgbase/squish/squish_layout.h"
#include "platform/region_lock.h"
#include "platform/wait.h"
#include "tests/msgbase/squish/squish_test_support.h"

namespace {

using msgbase::MessageBase;

int ClassicLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return ::fcntl(fd, F_SETLK, &lock);
}

// 0 when another process is refused the classic lock on byte 0, 1 when granted.
int LockRefusedToAnotherProgram(const std::string& sqd) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(sqd.c_str(), O_RDWR);
    ::_exit(fd >= 0 && ClassicLock(fd, F_WRLCK) != 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another program holding byte 0 of the data file until told to let go.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& sqd) {
    EXPECT_EQ(::pipe(toChild_), 0);
    EXPECT_EQ(::pipe(fromChild_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(sqd.c_str(), O_RDWR);
      char c = fd >= 0 && ClassicLock(fd, F_WRLCK) == 0 ? 'L' : 'F';
      (void)::write(fromChild_[1], &c, 1);
      (void)::read(toChild_[0], &c, 1);
      ClassicLock(fd, F_UNLCK);
      ::_exit(0);
    }
    char answer = 0;
    EXPECT_EQ(::read(fromChild_[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'L');
  }
  ~OtherProgram() {
    LetGo();
    for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) ::close(fd);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  void LetGo() {
    if (pid_ <= 0) return;
    const char go = 'g';
    (void)::write(toChild_[1], &go, 1);
    ::waitpid(pid_, nullptr, 0);  // the byte is free once the process is gone
    pid_ = -1;
  }

 private:
  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
  pid_t pid_ = -1;
};

class SquishLock : public ::testing::Test {
 protected:
  void SetUp() override {
    squishtest::WriteBase(dir_ / "ECHO", squishtest::MakePeer().files);
    base_ = Open();
  }
  void TearDown() override { platform::SetWaitHook(previousWait_); }
  std::unique_ptr<MessageBase> Open() {
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(dir_ / "ECHO");
    EXPECT_EQ(base->OpenBase(), 0);
    return base;
  }
  static msgbase::Status Store(MessageBase& base, const std::string& subject) {
    base.StartNewMessage();
    base.SetToName("All");
    base.SetSubject(subject);
    base.SetDateText("03-01-94");
    base.SetTimeText("12:00");
    base.PutLine("text");
    return base.WriteMessage();
  }
  void OnWait(std::function<void(int)> onWait) {
    previousWait_ = platform::SetWaitHook([this, onWait](unsigned ms) {
      EXPECT_EQ(ms, platform::kRetryDelayMs);
      onWait(++waits_);
    });
  }
  std::string Sqd() const { return dir_ / "ECHO.SQD"; }

  testsupport::TempDir dir_;
  std::unique_ptr<MessageBase> base_;
  int waits_ = 0;
  platform::WaitHook previousWait_;
};

TEST_F(SquishLock, StoreWaitsForAnotherProgramsLockThenSucceeds) {
  OtherProgram other(Sqd());
  OnWait([&](int waits) {
    if (waits == 3) other.LetGo();
  });
  EXPECT_EQ(Store(*base_, "after the wait"), 0);
  EXPECT_EQ(waits_, 3);
  EXPECT_EQ(base_->GetMessageNumber(), 8);
  EXPECT_TRUE(squishtest::CheckBase(squishtest::ReadBase(dir_ / "ECHO")).empty());
  // The lock is ours no longer.
  EXPECT_EQ(LockRefusedToAnotherProgram(Sqd()), 1);
}

TEST_F(SquishLock, ALockThatNeverComesGivesStatus5AndWritesNothing) {
  const squishtest::Files before = squishtest::ReadBase(dir_ / "ECHO");
  OtherProgram other(Sqd());
  OnWait([](int) {});
  EXPECT_EQ(Store(*base_, "never"), 5);
  EXPECT_EQ(waits_, platform::kRetryCount - 1);
  base_->SeekFirst(5);
  EXPECT_EQ(base_->DeleteMessage(), 5);
  other.LetGo();
  const squishtest::Files after = squishtest::ReadBase(dir_ / "ECHO");
  EXPECT_EQ(after.sqd, before.sqd);
  EXPECT_EQ(after.sqi, before.sqi);
}

TEST_F(SquishLock, LockBaseHoldsByteZeroAgainstOtherProgramsAndDoesNotNest) {
  ASSERT_TRUE(base_->LockBase());
  EXPECT_EQ(LockRefusedToAnotherProgram(Sqd()), 0);
  EXPECT_FALSE(base_->LockBase());  // already held
  // Changes made while we hold it keep it held.
  EXPECT_EQ(Store(*base_, "under our lock"), 0);
  EXPECT_EQ(LockRefusedToAnotherProgram(Sqd()), 0);
  EXPECT_TRUE(base_->UnlockBase());
  EXPECT_FALSE(base_->UnlockBase());
  EXPECT_EQ(LockRefusedToAnotherProgram(Sqd()), 1);
}

TEST_F(SquishLock, AnotherWritersMessagesShowUpAndNumbersFollowTheirs) {
  base_->SeekFirst(0);
  ASSERT_TRUE(base_->SeekFound());
  auto other = Open();
  ASSERT_EQ(Store(*other, "from the other writer"), 0);
  EXPECT_EQ(other->GetMessageNumber(), 8);
  // No reopening: the next seek notices the changed files.
  base_->SeekFirst(8);
  ASSERT_TRUE(base_->SeekFound());
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "from the other writer");
  EXPECT_EQ(base_->CountMessages(), 3u);
  // The other writer deletes, then stores again; our store, made without a seek,
  // reads the header again under the lock and takes the next number.
  base_->SeekFirst(5);
  other->SeekFirst(5);
  ASSERT_EQ(other->DeleteMessage(), 0);
  // Our current message is gone: its frame is free now. A status, no header.
  base_->ReadHeader();
  EXPECT_EQ(base_->LastStatus(), msgbase::squish::kNoSuchMessage);
  EXPECT_EQ(base_->GetSubject(), "");
  ASSERT_EQ(Store(*other, "again"), 0);
  ASSERT_EQ(Store(*base_, "ours"), 0);
  EXPECT_EQ(base_->GetMessageNumber(), 10);
  const std::vector<std::string> problems = squishtest::CheckBase(squishtest::ReadBase(dir_ / "ECHO"));
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  std::vector<msgbase::MessageNumber> numbers;
  for (other->SeekFirst(0); other->SeekFound(); other->SeekNext()) numbers.push_back(other->GetMessageNumber());
  EXPECT_EQ(numbers, (std::vector<msgbase::MessageNumber>{7, 8, 9, 10}));
}

}  // namespace
