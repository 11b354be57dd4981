// The lock against another process: a child holding the classic fcntl write lock
// crashmail takes (byte 0 of .JHR, one byte) makes our store wait and then
// succeed, or give up with 5 and write nothing; our lock stops the child.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/wait.h"
#include "tests/msgbase/jam/jam_bytes.h"

namespace jamtest {
namespace {

struct flock ByteZero(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return lock;
}

// A child process that takes the peer's lock, says so on a pipe, and drops it
// when the parent writes a byte to the other pipe.
class LockingChild {
 public:
  explicit LockingChild(const std::string& jhr) {
    int ready[2], release[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(jhr.c_str(), O_RDWR);
      struct flock lock = ByteZero(F_WRLCK);
      const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? 'L' : 'E';
      (void)!::write(ready[1], &ok, 1);
      char c;
      (void)!::read(release[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'L');
    ::close(ready[0]);
  }
  void Release() {
    if (release_ < 0) return;
    (void)!::write(release_, "x", 1);
    ::close(release_);
    release_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  ~LockingChild() { Release(); }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

// Whether a child process can take the classic write lock on byte 0 now.
bool ChildCanLock(const std::string& jhr) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(jhr.c_str(), O_RDWR);
    struct flock lock = ByteZero(F_WRLCK);
    ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class JamLock : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(files_.New()->CreateBase(0, 0), 0);
    base_ = files_.New();
    ASSERT_EQ(base_->OpenBase(), 0);
    base_->StartNewMessage();
    base_->SetToName("All");
    base_->PutLine("waiting");
  }
  void TearDown() override { platform::SetWaitHook(nullptr); }
  BaseFiles files_;
  std::unique_ptr<msgbase::MessageBase> base_;
};

TEST_F(JamLock, AStoreWaitsForThePeersLockThenSucceeds) {
  LockingChild child(files_.Path(".jhr"));
  int waits = 0;
  platform::SetWaitHook([&](unsigned ms) {
    EXPECT_EQ(ms, 100u);
    if (++waits == 3) child.Release();  // the peer finishes while we wait
  });
  EXPECT_EQ(base_->WriteMessage(), 0);
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(base_->GetHighestNumber(), 1);
}

TEST_F(JamLock, AStoreGivesUpAfter150TriesAndWritesNothing) {
  LockingChild child(files_.Path(".jhr"));
  const auto before = files_.Snapshot();
  int waits = 0;
  platform::SetWaitHook([&](unsigned) { ++waits; });
  EXPECT_EQ(base_->WriteMessage(), 5);
  EXPECT_EQ(waits, 149);
  EXPECT_EQ(files_.Snapshot(), before);
  child.Release();
  EXPECT_EQ(base_->WriteMessage(), 0);
}

TEST_F(JamLock, OurLockKeepsThePeerOutUntilTheLastLevelIsReleased) {
  const std::string jhr = files_.Path(".jhr");
  EXPECT_TRUE(ChildCanLock(jhr));
  ASSERT_TRUE(base_->LockBase());
  ASSERT_TRUE(base_->LockBase());
  EXPECT_FALSE(ChildCanLock(jhr));
  EXPECT_EQ(base_->WriteMessage(), 0);  // nests inside our lock
  EXPECT_TRUE(base_->UnlockBase());
  EXPECT_FALSE(ChildCanLock(jhr));
  EXPECT_TRUE(base_->UnlockBase());
  EXPECT_TRUE(ChildCanLock(jhr));
  EXPECT_FALSE(base_->UnlockBase());  // nothing held
}

}  // namespace
}  // namespace jamtest
