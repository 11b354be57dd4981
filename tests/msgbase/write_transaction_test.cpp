// The one transaction every change of a message base runs in: what it keeps,
// what it puts back when any step of a change fails, and how it maps the
// format's lock.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/write_transaction.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/syscalls.h"
#include "tests/support/test_support.h"

namespace {

using msgbase::AsBytes;
using msgbase::BaseLock;
using msgbase::Status;
using msgbase::WriteTransaction;
using platform::sys::Call;
using testsupport::TempDir;

// Fails the n-th call of one kind (counted from 1) with EIO while it lives.
class FailNth {
 public:
  FailNth(Call call, int n) : n_(n) {
    previous_ = platform::sys::SetFaultHook([this, call](Call c) {
      if (c != call) return 0;
      return ++seen_ == n_ ? EIO : 0;
    });
  }
  ~FailNth() { platform::sys::SetFaultHook(previous_); }
  FailNth(const FailNth&) = delete;
  FailNth& operator=(const FailNth&) = delete;
  bool Fired() const { return seen_ >= n_; }

 private:
  int n_;
  int seen_ = 0;
  platform::sys::FaultHook previous_;
};

// Three files of a small "base": an index, a data file, and a list that the
// change creates.
struct Files {
  explicit Files(const TempDir& dir) : dir(dir) {
    testsupport::WriteFileBytes(dir / "INDEX", "0123456789");
    testsupport::WriteFileBytes(dir / "DATA", "header--text of message one|");
    EXPECT_EQ(index.Open(dir / "INDEX", platform::OpenMode::ReadWrite), 0);
    EXPECT_EQ(data.Open(dir / "DATA", platform::OpenMode::ReadWrite), 0);
  }
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const char* name : {"INDEX", "DATA", "LIST"}) {
      if (platform::FileExists(dir / name)) files[name] = testsupport::ReadFileBytes(dir / name);
    }
    return files;
  }
  const TempDir& dir;
  platform::File index, data, list;
};

// A change touching every kind of undo: an append, an overwrite with the old
// bytes read from the file, an overwrite with the old bytes known, a file
// created. Stops at its first failure, as the formats' changes do.
Status Change(WriteTransaction& tx, Files& f) {
  std::uint64_t dataSize = 0;
  Status status = tx.KeepSize(f.data, &dataSize);
  if (status == 0) status = tx.Write(f.data, dataSize, AsBytes(std::string("text of message two|")));
  if (status == 0) status = tx.Remember(f.index, 2, 3);
  if (status == 0) status = tx.Write(f.index, 2, AsBytes(std::string("XYZ")));
  if (status == 0) {
    tx.Remember(f.data, 0, AsBytes(std::string("header--")));
    status = tx.Write(f.data, 0, AsBytes(std::string("HEADER++")));
  }
  if (status == 0) {
    status = f.list.OpenOrCreate(f.dir / "LIST");
    if (status == 0) tx.RemoveOnRollback(f.dir / "LIST");
  }
  if (status == 0) status = tx.Write(f.list, 0, AsBytes(std::string("2")));
  return status;
}

const std::map<std::string, std::string> kChanged = {
    {"INDEX", "01XYZ56789"},
    {"DATA", "HEADER++text of message one|text of message two|"},
    {"LIST", "2"},
};

TEST(WriteTransaction, ACommittedChangeStays) {
  TempDir dir;
  Files f(dir);
  {
    WriteTransaction tx;
    ASSERT_EQ(tx.Begin(), 0);
    ASSERT_EQ(Change(tx, f), 0);
    tx.Commit();
    EXPECT_EQ(tx.End(), 0);
  }
  EXPECT_EQ(f.Snapshot(), kChanged);
}

TEST(WriteTransaction, WithoutACommitEverythingGoesBack) {
  for (const bool explicitRollback : {true, false}) {
    TempDir dir;
    Files f(dir);
    const auto before = f.Snapshot();
    {
      WriteTransaction tx;
      ASSERT_EQ(Change(tx, f), 0);
      ASSERT_EQ(f.Snapshot(), kChanged);
      if (explicitRollback) tx.Rollback();  // otherwise the destructor does it
    }
    EXPECT_EQ(f.Snapshot(), before) << (explicitRollback ? "Rollback" : "destructor");
  }
}

TEST(WriteTransaction, AFailureAtEachStepPutsTheFilesBack) {
  for (const Call call : {Call::Write, Call::Read, Call::Seek, Call::Fstat, Call::Open}) {
    bool passedTheLastCall = false;
    int failedChanges = 0;
    for (int n = 1; n < 40 && !passedTheLastCall; ++n) {
      SCOPED_TRACE(std::string(platform::sys::CallName(call)) + " " + std::to_string(n) + " fails");
      TempDir dir;
      Files f(dir);
      const auto before = f.Snapshot();
      Status status = 0;
      {
        FailNth fault(call, n);
        WriteTransaction tx;
        status = Change(tx, f);
        passedTheLastCall = !fault.Fired();
        if (status == 0) {
          tx.Commit();
        } else {
          tx.Rollback();
        }
      }
      if (status == 0) {
        // No call was left to fail, or one whose failure changes nothing (the
        // look at an opened file whether it is a directory).
        EXPECT_EQ(f.Snapshot(), kChanged);
      } else {
        ++failedChanges;
        EXPECT_EQ(f.Snapshot(), before);
      }
    }
    EXPECT_TRUE(passedTheLastCall) << platform::sys::CallName(call);
    EXPECT_GT(failedChanges, 0) << platform::sys::CallName(call);
  }
}

TEST(WriteTransaction, ARollbackGoesBackOnlyToTheLastCommit) {
  TempDir dir;
  Files f(dir);
  WriteTransaction tx;
  ASSERT_EQ(tx.KeepSize(f.data, nullptr), 0);
  ASSERT_EQ(tx.Write(f.data, 28, AsBytes(std::string("kept|"))), 0);
  tx.Commit();
  ASSERT_EQ(tx.KeepSize(f.data, nullptr), 0);  // a new unit keeps the size it finds now
  ASSERT_EQ(tx.Write(f.data, 33, AsBytes(std::string("dropped|"))), 0);
  ASSERT_EQ(tx.Remember(f.index, 0, 1), 0);
  ASSERT_EQ(tx.Write(f.index, 0, AsBytes(std::string("#"))), 0);
  tx.Rollback();
  EXPECT_EQ(tx.End(), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "DATA"), "header--text of message one|kept|");
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "INDEX"), "0123456789");
}

// The same bytes changed twice within one change (a frame link written, then
// written again), and bytes changed within what the change appended: only the
// newest first gets the file back.
TEST(WriteTransaction, ARollbackUndoesTheNewestWriteFirst) {
  TempDir dir;
  Files f(dir);
  {
    WriteTransaction tx;
    ASSERT_EQ(tx.Remember(f.index, 4, 2), 0);
    ASSERT_EQ(tx.Write(f.index, 4, AsBytes(std::string("ab"))), 0);
    ASSERT_EQ(tx.Remember(f.index, 4, 2), 0);
    ASSERT_EQ(tx.Write(f.index, 4, AsBytes(std::string("cd"))), 0);
    ASSERT_EQ(tx.KeepSize(f.data, nullptr), 0);
    ASSERT_EQ(tx.Write(f.data, 28, AsBytes(std::string("new frame|"))), 0);
    ASSERT_EQ(tx.Remember(f.data, 28, 3), 0);
    ASSERT_EQ(tx.Write(f.data, 28, AsBytes(std::string("NEW"))), 0);
  }
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "INDEX"), "0123456789");
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "DATA"), "header--text of message one|");
}

TEST(WriteTransaction, BytesPastTheEndCannotBeRememberedAndAreNotWritten) {
  TempDir dir;
  Files f(dir);
  WriteTransaction tx;
  EXPECT_EQ(tx.Remember(f.index, 8, 4), platform::kDosReadFault);
  tx.Rollback();
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "INDEX"), "0123456789");
}

// --- The lock ----------------------------------------------------------------------

struct FakeLock {
  Status answer = 0;         // what taking it answers
  Status releaseAnswer = 0;  // what giving it back answers
  int taken = 0, released = 0;
  BaseLock Lock(bool held = false) {
    BaseLock lock;
    lock.take = [this] {
      ++taken;
      return answer;
    };
    lock.release = [this] {
      ++released;
      return releaseAnswer;
    };
    lock.busy = 4711;
    lock.held = held;
    return lock;
  }
};

TEST(WriteTransaction, TheLockIsMappedOnceAndReleasedOnce) {
  struct Case {
    const char* name;
    Status take;
    bool held;
    Status begin;    // what Begin answers
    int taken;       // times the format's lock was taken
    int released;    // and given back (End, then the destructor)
  };
  const Case cases[] = {
      {"free", 0, false, 0, 1, 1},
      {"another program holds it", platform::kDosLockViolation, false, 4711, 1, 0},
      {"the format's own failure passes", 1000, false, 1000, 1, 0},
      {"held by the caller already", 0, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FakeLock lock;
    lock.answer = c.take;
    {
      WriteTransaction tx(lock.Lock(c.held));
      EXPECT_EQ(tx.Begin(), c.begin) << c.name;
      EXPECT_EQ(tx.End(), 0) << c.name;
      EXPECT_EQ(tx.End(), 0) << c.name << ": a second End releases nothing";
    }
    EXPECT_EQ(lock.taken, c.taken) << c.name;
    EXPECT_EQ(lock.released, c.released) << c.name;
  }
}

TEST(WriteTransaction, EndAnswersTheReleaseAndTheDestructorReleasesWhatEndDidNot) {
  FakeLock lock;
  lock.releaseAnswer = 5;
  {
    WriteTransaction tx(lock.Lock());
    ASSERT_EQ(tx.Begin(), 0);
    EXPECT_EQ(tx.End(), 5);
  }
  EXPECT_EQ(lock.released, 1);
  FakeLock forgotten;
  {
    WriteTransaction tx(forgotten.Lock());
    ASSERT_EQ(tx.Begin(), 0);
  }
  EXPECT_EQ(forgotten.released, 1);
}

TEST(WriteTransaction, TheRollbackRunsBeforeTheLockIsGivenBack) {
  TempDir dir;
  Files f(dir);
  std::string seenAtRelease;
  BaseLock lock;
  lock.take = [] { return Status{0}; };
  lock.release = [&] {
    seenAtRelease = testsupport::ReadFileBytes(dir / "DATA");
    return Status{0};
  };
  {
    WriteTransaction tx(lock);
    ASSERT_EQ(tx.Begin(), 0);
    ASSERT_EQ(tx.KeepSize(f.data, nullptr), 0);
    ASSERT_EQ(tx.Write(f.data, 28, AsBytes(std::string("half a message"))), 0);
  }
  EXPECT_EQ(seenAtRelease, "header--text of message one|");
}

// --- Without a lock -------------------------------------------------------------------

// Formats whose tossers take no lock: what another program appended after our
// own write is its mail, and a rollback leaves the file alone.
TEST(WriteTransaction, WithoutALockAFileAnotherProgramAppendedToIsNotCut) {
  for (const bool otherAppends : {false, true}) {
    TempDir dir;
    Files f(dir);
    WriteTransaction tx;
    ASSERT_EQ(tx.KeepSize(f.data, nullptr), 0);
    ASSERT_EQ(tx.Write(f.data, 28, AsBytes(std::string("ours|"))), 0);
    if (otherAppends) {
      platform::File other;
      ASSERT_EQ(other.Open(dir / "DATA", platform::OpenMode::ReadWrite), 0);
      std::uint64_t end = 0;
      ASSERT_EQ(other.SeekToEnd(&end), 0);
      std::size_t put = 0;
      ASSERT_EQ(other.Write("theirs|", 7, &put), 0);
    }
    tx.Rollback();
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "DATA"),
              otherAppends ? "header--text of message one|ours|theirs|" : "header--text of message one|");
  }
}

// Under a lock nobody else appends, and nothing of ours behind the kept size
// means nothing to cut (a file is not even touched then).
TEST(WriteTransaction, AKeptSizeWithoutAnAppendLeavesTheFileAlone) {
  TempDir dir;
  Files f(dir);
  FakeLock lock;
  int truncations = 0;
  {
    WriteTransaction tx(lock.Lock());
    ASSERT_EQ(tx.Begin(), 0);
    ASSERT_EQ(tx.KeepSize(f.data, nullptr), 0);
    ASSERT_EQ(tx.KeepSize(f.index, nullptr), 0);
    ASSERT_EQ(tx.Write(f.index, 10, AsBytes(std::string("++"))), 0);
    const auto previous = platform::sys::SetFaultHook([&](Call c) {
      if (c == Call::Ftruncate) ++truncations;
      return 0;
    });
    tx.Rollback();
    platform::sys::SetFaultHook(previous);
  }
  EXPECT_EQ(truncations, 1);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "INDEX"), "0123456789");
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "DATA"), "header--text of message one|");
}

}  // namespace
