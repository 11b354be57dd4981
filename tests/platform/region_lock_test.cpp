// Region locks against another process that takes classic fcntl() locks, as the
// tossers and readers that share a base with us do.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/region_lock.h"
#include "platform/wait.h"
#include "tests/support/test_support.h"

namespace {

using platform::File;
using testsupport::TempDir;

int ClassicLock(int fd, short type, off_t offset) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  return ::fcntl(fd, F_SETLK, &lock);
}

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when a classic write lock on `offset` is refused (someone holds it), 1 when granted.
int ClassicLockRefusedInChild(const std::string& path, off_t offset) {
  return InChild([&] {
    const int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0) return 2;
    const int result = ClassicLock(fd, F_WRLCK, offset);
    return result != 0 && (errno == EAGAIN || errno == EACCES) ? 0 : 1;
  });
}

// Another program holding a classic write lock on one byte of `path` until it
// is told to let go (Release, or the object's end).
class LockingChild {
 public:
  LockingChild(const std::string& path, off_t offset) {
    if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_RDWR);
      char c = fd >= 0 && ClassicLock(fd, F_WRLCK, offset) == 0 ? 'L' : 'F';
      (void)::write(fromChild_[1], &c, 1);
      (void)::read(toChild_[0], &c, 1);  // hold the lock until told to let go
      ::_exit(0);                        // the lock goes with the process
    }
    char answer = 0;
    holds_ = pid_ > 0 && ::read(fromChild_[0], &answer, 1) == 1 && answer == 'L';
  }
  ~LockingChild() {
    Release();
    for (const int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  LockingChild(const LockingChild&) = delete;
  LockingChild& operator=(const LockingChild&) = delete;

  bool Holds() const { return holds_; }
  // The child lets go and has ended when this returns.
  void Release() {
    if (pid_ <= 0) return;
    const char go = 'g';
    (void)::write(toChild_[1], &go, 1);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  int toChild_[2] = {-1, -1};
  int fromChild_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holds_ = false;
};

class RegionLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "MSGINFO.BBS";
    testsupport::WriteFileBytes(path_, std::string(408, '\0'));
  }
  void TearDown() override { platform::SetWaitHook(previousWait_); }
  void CountWaits(std::function<void(int)> onWait = nullptr) {
    previousWait_ = platform::SetWaitHook([this, onWait](unsigned ms) {
      EXPECT_EQ(ms, platform::kRetryDelayMs);
      ++waits_;
      if (onWait) onWait(waits_);
    });
  }
  TempDir dir_;
  std::string path_;
  int waits_ = 0;
  platform::WaitHook previousWait_;
};

TEST_F(RegionLockTest, RetryWaitsWhileAnotherProgramHoldsTheByteThenSucceeds) {
  LockingChild other(path_, 407);
  ASSERT_TRUE(other.Holds());
  File file;
  ASSERT_EQ(file.Open(path_, platform::OpenMode::ReadWrite), platform::kDosOk);
  EXPECT_EQ(platform::LockRegion(file, 407, 1), platform::kDosLockViolation);
  CountWaits([&](int waits) {
    if (waits == 3) other.Release();  // the byte is free once the child is gone
  });
  EXPECT_EQ(platform::LockRegionRetry(file, 407, 1), platform::kDosOk);
  EXPECT_EQ(waits_, 3);
  EXPECT_EQ(ClassicLockRefusedInChild(path_, 407), 0);  // now we hold it
}

// A reader asks whether a tosser is at work: the tosser's classic lock is
// seen, a region beside it is free, and the question itself locks nothing.
TEST_F(RegionLockTest, AnotherProgramsLockIsSeenWithoutTakingOne) {
  LockingChild other(path_, 407);
  ASSERT_TRUE(other.Holds());
  File file;
  ASSERT_EQ(file.Open(path_, platform::OpenMode::ReadOnly), platform::kDosOk);
  bool locked = false;
  EXPECT_EQ(platform::RegionLockedByOther(file, 407, 1, &locked), platform::kDosOk);
  EXPECT_TRUE(locked);
  EXPECT_EQ(platform::RegionLockedByOther(file, 406, 1, &locked), platform::kDosOk);
  EXPECT_FALSE(locked);
  EXPECT_EQ(platform::RegionLockedByOther(file, 406, 2, &locked), platform::kDosOk);
  EXPECT_TRUE(locked);
  other.Release();
  EXPECT_EQ(platform::RegionLockedByOther(file, 407, 1, &locked), platform::kDosOk);
  EXPECT_FALSE(locked);
  EXPECT_EQ(ClassicLockRefusedInChild(path_, 407), 1);  // having asked, we hold nothing
}

TEST_F(RegionLockTest, RetryGivesUpAfterTheRetryCount) {
  const pid_t pid = ::fork();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  if (pid == 0) {
    const int fd = ::open(path_.c_str(), O_RDWR);
    ClassicLock(fd, F_WRLCK, 406);
    ::pause();  // killed by the parent
    ::_exit(0);
  }
  // Wait until the child holds the lock.
  File probe;
  ASSERT_EQ(probe.Open(path_, platform::OpenMode::ReadWrite), platform::kDosOk);
  for (int i = 0; i < 500 && platform::LockRegion(probe, 406, 1) == platform::kDosOk; ++i) {
    EXPECT_EQ(platform::UnlockRegion(probe, 406, 1), platform::kDosOk);
    ::usleep(2000);
  }
  CountWaits();
  EXPECT_EQ(platform::LockRegionRetry(probe, 406, 1), platform::kDosLockViolation);
  EXPECT_EQ(waits_, platform::kRetryCount - 1);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(RegionLockTest, ClosingAnotherDescriptorOfTheFileKeepsOurLock) {
  File file;
  ASSERT_EQ(file.Open(path_, platform::OpenMode::ReadWrite), platform::kDosOk);
  ASSERT_EQ(platform::LockRegion(file, 406, 1), platform::kDosOk);
  {
    File other;  // e.g. a second base object on the same file, opened and closed
    ASSERT_EQ(other.Open(path_, platform::OpenMode::ReadOnly), platform::kDosOk);
    ASSERT_EQ(other.Close(), platform::kDosOk);
  }
  EXPECT_EQ(ClassicLockRefusedInChild(path_, 406), 0);
  EXPECT_EQ(ClassicLockRefusedInChild(path_, 405), 1);  // only the one byte is ours

  // A second open of our own is another owner too: it cannot take the byte.
  File second;
  ASSERT_EQ(second.Open(path_, platform::OpenMode::ReadWrite), platform::kDosOk);
  EXPECT_EQ(platform::LockRegion(second, 406, 1), platform::kDosLockViolation);

  ASSERT_EQ(platform::UnlockRegion(file, 406, 1), platform::kDosOk);
  EXPECT_EQ(ClassicLockRefusedInChild(path_, 406), 1);
}

TEST_F(RegionLockTest, ReadOnlyFileStillLocksOutWriters) {
  File file;
  ASSERT_EQ(file.Open(path_, platform::OpenMode::ReadOnly), platform::kDosOk);
  ASSERT_EQ(platform::LockRegion(file, 0, 1), platform::kDosOk);
  EXPECT_EQ(ClassicLockRefusedInChild(path_, 0), 0);
}

TEST_F(RegionLockTest, ClosedFileIsAnInvalidHandle) {
  File file;
  EXPECT_EQ(platform::LockRegion(file, 0, 1), platform::kDosInvalidHandle);
  EXPECT_EQ(platform::LockRegionRetry(file, 0, 1), platform::kDosInvalidHandle);
}

}  // namespace
