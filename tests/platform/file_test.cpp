// Files and directory services: DOS statuses, the access-denied retry rule, the
// rename that never replaces, directory search and temporary names.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos_error.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/syscalls.h"
#include "tests/support/test_support.h"

namespace {

using platform::DosStatus;
using platform::File;
using platform::OpenMode;
using platform::sys::Call;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// Fails the given call with `error` for the first `times` calls, counting all calls.
class FaultScript {
 public:
  // The lambda copies call, error and times because it outlives the constructor's parameters, and
  // it holds this, so the object must stay in place while the hook is set. Other kinds of call
  // pass through uncounted.
  FaultScript(Call call, int error, int times) {
    previous_ = platform::sys::SetFaultHook([=, this](Call c) {
      if (c != call) return 0;
      ++calls_;
      return calls_ <= times ? error : 0;
    });
  }
  // Each script puts back the hook it found, so scripts have to end in the reverse order of their
  // creation, as block scopes make them do.
  ~FaultScript() { platform::sys::SetFaultHook(previous_); }
  // Failed and passed calls both count, which lets a test read off the number of attempts.
  int Calls() const { return calls_; }

 private:
  platform::sys::FaultHook previous_;
  int calls_ = 0;
};

TEST(DosError, ErrnoMapsToTheDosNumbers) {
  // EACCES, EPERM and EROFS all become 5, so a caller cannot tell a read-only file system from
  // missing permission.
  const std::vector<std::pair<int, DosStatus>> cases = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5}, {EPERM, 5}, {EROFS, 5},
      {EBADF, 6},  {ENOMEM, 8},  {EAGAIN, 33}, {ENOSPC, 39}, {EEXIST, 80},
  };
  for (const auto& [error, dos] : cases) EXPECT_EQ(platform::DosErrorFromErrno(error), dos) << error;
}

TEST(File, OpenReportsFileAndPathNotFound) {
  TempDir dir;
  File file;
  // POSIX open answers ENOENT both for a missing file and for a missing directory, so telling
  // status 2 from 3 takes a separate look at the directory.
  EXPECT_EQ(file.Open(dir / "missing.msg", OpenMode::ReadOnly), platform::kDosFileNotFound);
  EXPECT_EQ(file.Open(dir / "nodir/missing.msg", OpenMode::ReadOnly), platform::kDosPathNotFound);
  EXPECT_EQ(file.Create(dir / "nodir/new.msg"), platform::kDosPathNotFound);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(testsupport::PathExists(dir / "missing.msg"));  // opening never creates
}

TEST(File, WritesReadsSeeksAndSizes) {
  TempDir dir;
  File file;
  ASSERT_EQ(file.OpenOrCreate(dir / "Data.BIN"), platform::kDosOk);
  std::size_t n = 0;
  ASSERT_EQ(file.Write("hello world", 11, &n), platform::kDosOk);
  EXPECT_EQ(n, 11u);
  // The write left the position at 11. From 6 only five bytes remain, so the read asks for 16 and
  // gets 5.
  ASSERT_EQ(file.Seek(6), platform::kDosOk);
  char buffer[16] = {};
  ASSERT_EQ(file.Read(buffer, sizeof buffer, &n), platform::kDosOk);
  EXPECT_EQ(std::string(buffer, n), "world");  // a short read at the end is no error
  std::uint64_t size = 0;
  ASSERT_EQ(file.Size(&size), platform::kDosOk);
  EXPECT_EQ(size, 11u);
  ASSERT_EQ(file.SetSize(5), platform::kDosOk);
  ASSERT_EQ(file.Close(), platform::kDosOk);
  EXPECT_EQ(ReadFileBytes(dir / "Data.BIN"), "hello");

  // Opened again under another spelling, read-only: writing is refused.
  ASSERT_EQ(file.Open(dir / "DATA.bin", OpenMode::ReadOnly), platform::kDosOk);
  EXPECT_EQ(file.Write("x", 1, &n), platform::kDosAccessDenied);
  // The object still holds the read-only handle from the Open above, so Create has to cope with a
  // file that is already open.
  EXPECT_EQ(file.Create(dir / "data.BIN"), platform::kDosOk);  // rewrite empties the existing file
  EXPECT_EQ(file.Close(), platform::kDosOk);
  EXPECT_EQ(ReadFileBytes(dir / "Data.BIN"), "");
  // The exact spelling is absent, which shows that the existing "Data.BIN" was emptied and no
  // second file was made beside it.
  EXPECT_FALSE(testsupport::PathExists(dir / "data.BIN"));
}

TEST(File, AccessDeniedIsRetriedUpToTheRetryCount) {
  TempDir dir;
  WriteFileBytes(dir / "shared.dat", "abc");
  {
    // Another program's share lock for a while: the open still succeeds.
    FaultScript denied(Call::Open, EACCES, platform::kRetryCount - 1);
    File file;
    // All attempts but the last are refused. With a retry count of 5, four would fail and the
    // fifth would open the file, so the number of calls equals the count exactly.
    EXPECT_EQ(file.Open(dir / "shared.dat", OpenMode::ReadWrite), platform::kDosOk);
    EXPECT_EQ(denied.Calls(), platform::kRetryCount);
  }
  {
    // 1000 stands for a refusal that does not end, so the count of calls shows where the retrying
    // gives up.
    FaultScript denied(Call::Open, EACCES, 1000);
    File file;
    EXPECT_EQ(file.Open(dir / "shared.dat", OpenMode::ReadWrite), platform::kDosAccessDenied);
    EXPECT_EQ(denied.Calls(), platform::kRetryCount);
  }
  {
    FaultScript notFound(Call::Open, ENOENT, 1000);  // other errors end the retrying at once
    File file;
    EXPECT_EQ(file.Open(dir / "shared.dat", OpenMode::ReadWrite), platform::kDosFileNotFound);
    EXPECT_EQ(notFound.Calls(), 1);
  }
  File file;
  ASSERT_EQ(file.Open(dir / "shared.dat", OpenMode::ReadWrite), platform::kDosOk);
  {
    // Reading follows the same retry rule as opening; three refusals pass only while kRetryCount
    // is at least 4.
    FaultScript denied(Call::Read, EACCES, 3);
    char buffer[3];
    std::size_t n = 0;
    EXPECT_EQ(file.Read(buffer, 3, &n), platform::kDosOk);
    EXPECT_EQ(n, 3u);
  }
  {
    FaultScript full(Call::Write, ENOSPC, 1);
    // Starting at 9 shows that a failed Write stores 0 in the count and does not leave the old
    // value there.
    std::size_t n = 9;
    EXPECT_EQ(file.Write("xyz", 3, &n), platform::kDosDiskFull);
    EXPECT_EQ(n, 0u);
  }
}

TEST(FileSystem, RenameNeverReplaces) {
  TempDir dir;
  WriteFileBytes(dir / "a.tmp", "new");
  WriteFileBytes(dir / "12.msg", "stored by the tosser");
  // A plain POSIX rename would silently replace the target, so the refusal must come from
  // RenameFile, and both files must keep their contents.
  EXPECT_EQ(platform::RenameFile(dir / "a.tmp", dir / "12.msg"), platform::kDosFileExists);
  EXPECT_EQ(ReadFileBytes(dir / "12.msg"), "stored by the tosser");
  EXPECT_EQ(ReadFileBytes(dir / "a.tmp"), "new");
  // The target matched without case is the existing file, and is kept as well.
  EXPECT_EQ(platform::RenameFile(dir / "a.tmp", dir / "12.MSG"), platform::kDosFileExists);
  EXPECT_EQ(ReadFileBytes(dir / "12.msg"), "stored by the tosser");

  // The source is matched without case too: "A.TMP" finds "a.tmp".
  EXPECT_EQ(platform::RenameFile(dir / "A.TMP", dir / "13.msg"), platform::kDosOk);
  EXPECT_EQ(ReadFileBytes(dir / "13.msg"), "new");
  EXPECT_FALSE(testsupport::PathExists(dir / "a.tmp"));
  EXPECT_EQ(platform::RenameFile(dir / "gone", dir / "14.msg"), platform::kDosFileNotFound);
}

TEST(FileSystem, ReplaceAndDelete) {
  TempDir dir;
  WriteFileBytes(dir / "AREAFS.Tmp", "new");
  WriteFileBytes(dir / "AREAFS.FW", "old");
  // Both names are matched without case, and the result keeps the target's existing spelling
  // "AREAFS.FW".
  EXPECT_EQ(platform::ReplaceFile(dir / "areafs.tmp", dir / "AREAFS.Fw"), platform::kDosOk);
  EXPECT_EQ(ReadFileBytes(dir / "AREAFS.FW"), "new");
  EXPECT_EQ(platform::DeleteFile(dir / "areafs.fw"), platform::kDosOk);
  EXPECT_EQ(platform::DeleteFile(dir / "areafs.fw"), platform::kDosFileNotFound);
  EXPECT_EQ(platform::DeleteFile(dir / "no/areafs.fw"), platform::kDosPathNotFound);
}

TEST(FileSystem, SearchDirectoryWithDosPatterns) {
  TempDir dir;
  for (const char* name : {"1.msg", "2.MSG", "10.Msg", "lastread", "x.msgx", "readme"}) {
    WriteFileBytes(dir / name, "12345");
  }
  // A directory whose name fits the pattern is listed as well, so callers have to look at
  // isDirectory.
  testsupport::MakeDir(dir / "sub.msg");
  std::vector<platform::DirectoryEntry> entries;
  ASSERT_EQ(platform::SearchDirectory(dir.Path(), "*.MSG", &entries), platform::kDosOk);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  // The entries come sorted by name, whatever order the file system gives: "1.msg" precedes
  // "10.Msg" because '.' sorts before '0'. The index checks below depend on this order.
  EXPECT_EQ(names, (std::vector<std::string>{"1.msg", "10.Msg", "2.MSG", "sub.msg"}));
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_TRUE(entries[3].isDirectory);
  EXPECT_EQ(platform::SearchDirectory(dir / "none", "*.*", &entries), platform::kDosPathNotFound);

  // As in DOS, "*.*" also matches a name without a dot. A "?" stands for one character, so
  // "12.msg" is too long for "?.msg" and "a.sqdx" for "*.sq?".
  const std::vector<std::tuple<const char*, const char*, bool>> patterns = {
      {"AREAFS.FW", "*.*", true}, {"README", "*.*", true}, {"12.msg", "?.msg", false},
      {"1.msg", "?.MSG", true},   {"MSGH001.BBS", "msgh*.bbs", true}, {"a.sqd", "*.sq?", true},
      {"a.sqdx", "*.sq?", false}, {"", "*", true},
  };
  for (const auto& [name, pattern, matches] : patterns) {
    EXPECT_EQ(platform::MatchesDosPattern(name, pattern), matches) << name << " ~ " << pattern;
  }
}

TEST(FileSystem, SizesAndExistence) {
  TempDir dir;
  WriteFileBytes(dir / "Echomail.BBS", std::string(100, 'x'));
  EXPECT_EQ(platform::FileSizeByName(dir / "ECHOMAIL.BBS"), 100u);
  // A missing file gives no value instead of 0, which keeps it apart from an empty file.
  EXPECT_EQ(platform::FileSizeByName(dir / "missing"), std::nullopt);
  EXPECT_TRUE(platform::FileExists(dir / "echomail.bbs"));
  EXPECT_FALSE(platform::FileExists(dir.Path()));
  EXPECT_TRUE(platform::DirectoryExists(dir.Path()));
}

TEST(FileSystem, TemporaryNamesAreUniqueAndFree) {
  TempDir dir;
  const std::string a = platform::MakeTempFileName(dir.Path());
  // The first name is free again by now, so the second call could hit on it; the two must differ
  // all the same.
  const std::string b = platform::MakeTempFileName(dir.Path());
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(a.rfind(dir.Path(), 0), 0u);
  EXPECT_FALSE(testsupport::PathExists(a));  // the name is free, the file gone again
  EXPECT_EQ(platform::MakeTempFileName(dir / "missing"), "");

  File file;
  std::string name;
  // Unlike MakeTempFileName, this leaves the file in place and open, so no other program can take
  // the name in between.
  ASSERT_EQ(file.CreateUnique(dir.Path(), &name), platform::kDosOk);
  EXPECT_TRUE(testsupport::PathExists(name));
}

TEST(FileSystem, FailedSystemCallsReachTheCaller) {
  TempDir dir;
  WriteFileBytes(dir / "a", "1");
  // Only the first unlink fails. If DeleteFile tried again after EIO, the second attempt would
  // succeed and the file would be gone.
  FaultScript io(Call::Unlink, EIO, 1);
  EXPECT_EQ(platform::DeleteFile(dir / "a"), platform::kDosGeneralFailure);
  EXPECT_TRUE(testsupport::PathExists(dir / "a"));
}

}  // namespace
