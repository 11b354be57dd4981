// The lock against another program: a child process holds classic fcntl locks
// on the bytes other Hudson programs use, the way a tosser on Linux does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "platform/wait.h"
#include "tests/msgbase/hudson/hudson_fixture.h"

namespace hudsontest {
namespace {

using testsupport::TempDir;

// A child that takes a classic write lock on byte `offset` of `path`, says so
// on a pipe, holds it for `holdMs` (or until killed) and exits.
pid_t HoldLockInChild(const std::string& path, off_t offset, int holdMs) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    const char answer = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    if (holdMs > 0) {
      ::usleep(static_cast<useconds_t>(holdMs) * 1000);
    } else {
      ::pause();
    }
    _exit(0);
  }
  ::close(ready[1]);
  char answer = 'n';
  if (::read(ready[0], &answer, 1) != 1) answer = 'n';
  ::close(ready[0]);
  return answer == 'y' ? pid : -1;
}

// Whether another process could take a classic write lock on byte `offset`.
bool PeerCanLock(const std::string& path, off_t offset) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    _exit(fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Compose(msgbase::MessageBase& base) {
  base.SetMailKind(msgbase::kMailEcho);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetToName("All");
  base.PutLine("locked out a while");
}

class HudsonLock : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = NewBase(dir_);
    ASSERT_EQ(base_->OpenBase(), 0);
    info_ = dir_ / "MSGINFO.BBS";
  }
  TempDir dir_;
  std::string info_;
  std::unique_ptr<msgbase::MessageBase> base_;
};

TEST_F(HudsonLock, HoldsBothBytesThatPeersLockAndReleasesThem) {
  ASSERT_TRUE(PeerCanLock(info_, 406));
  ASSERT_TRUE(base_->LockBase());
  EXPECT_FALSE(PeerCanLock(info_, 406));
  EXPECT_FALSE(PeerCanLock(info_, 407)) << "the byte other Hudson programs lock";
  EXPECT_TRUE(base_->LockBase()) << "already held: no nesting";
  EXPECT_TRUE(base_->UnlockBase());
  EXPECT_TRUE(PeerCanLock(info_, 406));
  EXPECT_TRUE(PeerCanLock(info_, 407));
}

TEST_F(HudsonLock, AWriteWaitsForAPeerHoldingByte407ThenSucceeds) {
  std::atomic<int> waits{0};
  const platform::WaitHook previous = platform::SetWaitHook([&](unsigned ms) {
    ++waits;
    ::usleep(ms * 1000);
  });
  const pid_t peer = HoldLockInChild(info_, 407, 500);
  ASSERT_GT(peer, 0);
  Compose(*base_);
  EXPECT_EQ(base_->WriteMessage(), 0);
  EXPECT_GE(waits.load(), 2) << "waited for the peer";
  int status = 0;
  ::waitpid(peer, &status, 0);
  platform::SetWaitHook(previous);
  EXPECT_EQ(base_->GetMessageNumber(), 1);
  EXPECT_EQ(Get16(testsupport::ReadFileBytes(info_), 4), 1);
}

TEST_F(HudsonLock, ABaseLockedForGoodGivesStatusFiveAndNothingWritten) {
  const platform::WaitHook previous = platform::SetWaitHook([](unsigned) {});  // the 150 tries at once
  const pid_t peer = HoldLockInChild(info_, 407, 0);
  ASSERT_GT(peer, 0);
  const auto before = Snapshot(dir_);
  Compose(*base_);
  EXPECT_EQ(base_->WriteMessage(), 5);
  base_->SeekFirst(1);
  EXPECT_EQ(base_->DeleteMessage(), 5002) << "nothing current";
  EXPECT_EQ(Snapshot(dir_), before);
  EXPECT_TRUE(PeerCanLock(info_, 406)) << "byte 406 given back when 407 could not be had";
  ::kill(peer, SIGTERM);
  int status = 0;
  ::waitpid(peer, &status, 0);
  platform::SetWaitHook(previous);
  Compose(*base_);
  EXPECT_EQ(base_->WriteMessage(), 0) << "free again";
}

// Opening while another program is between the writes of a store: the files
// disagree (an index record is there, its header not yet), and the open waits
// for the writer's lock as a store does, then finds the base whole.
TEST_F(HudsonLock, AnOpenDuringAStoreWaitsForTheWriterThenOpens) {
  Compose(*base_);
  ASSERT_EQ(base_->WriteMessage(), 0);
  ASSERT_EQ(base_->CloseBase(), 0);
  const std::string index = dir_ / "MSGIDX.BBS";
  const std::string whole = testsupport::ReadFileBytes(index);
  const pid_t writer = HoldLockInChild(info_, 407, 0);
  ASSERT_GT(writer, 0);
  testsupport::WriteFileBytes(index, whole + std::string(3, '\x01'));  // the writer's first write

  int waits = 0;
  const platform::WaitHook previous = platform::SetWaitHook([&](unsigned) {
    if (++waits == 3) {  // the writer puts its store back and lets go
      testsupport::WriteFileBytes(index, whole);
      ::kill(writer, SIGTERM);
      int status = 0;
      ::waitpid(writer, &status, 0);
    }
  });
  auto reader = NewBase(dir_);
  EXPECT_EQ(reader->OpenBase(), 0);
  platform::SetWaitHook(previous);
  EXPECT_GE(waits, 3) << "waited for the writer";
  reader->SeekFirst(1);
  EXPECT_TRUE(reader->SeekFound());
  EXPECT_TRUE(PeerCanLock(info_, 406)) << "the open gave the lock back";
  EXPECT_TRUE(PeerCanLock(info_, 407));
}

// Files that still disagree under the lock are a damaged base: it opens at
// once for reading, the lock given back, and stores are refused.
TEST_F(HudsonLock, FilesThatDisagreeUnderTheLockAreReadNotWritten) {
  Compose(*base_);
  ASSERT_EQ(base_->WriteMessage(), 0);
  ASSERT_EQ(base_->CloseBase(), 0);
  const std::string index = dir_ / "MSGIDX.BBS";
  testsupport::WriteFileBytes(index, testsupport::ReadFileBytes(index) + std::string(3, '\x01'));
  auto reader = NewBase(dir_);
  EXPECT_EQ(reader->OpenBase(), 0);
  EXPECT_TRUE(PeerCanLock(info_, 406));
  EXPECT_TRUE(PeerCanLock(info_, 407));
  reader->SeekFirst(1);
  EXPECT_TRUE(reader->SeekFound());
  Compose(*reader);
  EXPECT_EQ(reader->WriteMessage(), 5003);
  EXPECT_TRUE(PeerCanLock(info_, 406)) << "the refused store gave the lock back";
}

TEST_F(HudsonLock, TheCountersAreReadAgainUnderTheLock) {
  // Another program stored messages 1..3 on board 9 after we opened.
  auto other = NewBase(dir_, 9);
  ASSERT_EQ(other->OpenBase(), 0);
  for (int i = 0; i < 3; ++i) {
    Compose(*other);
    ASSERT_EQ(other->WriteMessage(), 0);
  }
  Compose(*base_);
  ASSERT_EQ(base_->WriteMessage(), 0);
  EXPECT_EQ(base_->GetMessageNumber(), 4);
  EXPECT_EQ(testsupport::ReadFileBytes(info_), InfoBytes(1, 4, 4, {{9, 3}, {7, 1}}));
}

}  // namespace
}  // namespace hudsontest
