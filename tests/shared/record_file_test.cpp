// Fixed-size record files: numbering, partial records, true offsets, appending.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/syscalls.h"
#include "shared/record_file.h"
#include "tests/shared/area_fixture.h"

namespace {

using areas::RecordFile;
using areas::RecordFileError;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

// Two records of 405 bytes and 100 stray bytes make 910, and the count rounds down to 2.
TEST(RecordFile, PartialTrailingRecordIsIgnored) {
  TempDir dir;
  areatest::WriteAreaFile(dir / "AREAFS.FW", areatest::Numbered(2), std::string(100, 'z'));
  RecordFile file(areas::kAreaRecordSize);
  // The name differs in case from the file on disk, so this also checks that Open finds a file
  // without regard to case.
  ASSERT_EQ(file.Open(dir / "areafs.fw", false), RecordFileError::None);
  EXPECT_EQ(file.RecordCount(), 2u);
  areas::AreaRecordBytes b{};
  EXPECT_EQ(file.Read(3, b.data()), RecordFileError::NoSuchRecord);
  // Appending writes over the partial record: it was never a record.
  ASSERT_EQ(file.Write(3, areas::EncodeAreaRecord(areatest::Echo("NEW")).data()), RecordFileError::None);
  EXPECT_EQ(file.RecordCount(), 3u);
  file.Close();
  // Record 3 starts at byte 810, covers the 100 stray bytes and ends at 1215. Had it been put
  // after them, the file would be 1315 bytes long.
  EXPECT_EQ(ReadFileBytes(dir / "AREAFS.FW").size(), 3 * areas::kAreaRecordSize);
}

// Record 163 starts at 162 * 405 = 65610, the first to start past 65536; an offset held in 16 bits
// would wrap to 74 and read inside record 1.
TEST(RecordFile, RecordsBeyond64KiBLieAtTheirTrueOffset) {
  TempDir dir;
  areatest::WriteAreaFile(dir / "AREAFS.FW", areatest::Numbered(170));
  RecordFile file(areas::kAreaRecordSize);
  ASSERT_EQ(file.Open(dir / "AREAFS.FW", false), RecordFileError::None);
  areas::AreaRecordBytes b{};
  ASSERT_EQ(file.Read(163, b.data()), RecordFileError::None);
  EXPECT_EQ(areas::DecodeAreaRecord(b.data()).AreaName, "AREA163");
  ASSERT_EQ(file.Write(165, areas::EncodeAreaRecord(areatest::Echo("CHANGED")).data()), RecordFileError::None);
  file.Close();
  const std::string bytes = ReadFileBytes(dir / "AREAFS.FW");
  // Records count from 1 but offsets from 0, so record 165 lies at 164 * 405. The next line checks
  // that its neighbour, record 164, was left alone.
  EXPECT_EQ(bytes.substr(164 * 405, 405), areatest::Bytes(areatest::Echo("CHANGED")));
  EXPECT_EQ(bytes.substr(163 * 405, 405), areatest::Bytes(areatest::Echo("AREA164")));
}

TEST(RecordFile, WritingPastTheEndAppendsAtCountPlusOne) {
  TempDir dir;
  areatest::WriteAreaFile(dir / "AREAFS.FW", areatest::Numbered(3));
  RecordFile file(areas::kAreaRecordSize);
  ASSERT_EQ(file.Open(dir / "AREAFS.FW", false), RecordFileError::None);
  // Record 8 is asked for in a file of 3. It lands as record 4, at 3 * 405, with no gap, and
  // CurrentRecord tells the caller where it went.
  ASSERT_EQ(file.Write(3 + 5, areas::EncodeAreaRecord(areatest::Echo("LAST")).data()), RecordFileError::None);
  EXPECT_EQ(file.RecordCount(), 4u);
  EXPECT_EQ(file.CurrentRecord(), 4u);
  file.Close();
  EXPECT_EQ(ReadFileBytes(dir / "AREAFS.FW").substr(3 * 405), areatest::Bytes(areatest::Echo("LAST")));
}

TEST(RecordFile, ErrorKinds) {
  TempDir dir;
  RecordFile file(50);
  EXPECT_EQ(file.Open(dir / "Font.DAT", false), RecordFileError::CannotOpen);
  // The `true` lets Open create a missing file, but not the directory it should be in.
  EXPECT_EQ(file.Open(dir / "missing/Font.DAT", true), RecordFileError::CannotOpen);
  ASSERT_EQ(file.Open(dir / "Font.DAT", true), RecordFileError::None);
  EXPECT_EQ(file.RecordCount(), 0u);
  std::uint8_t record[50] = {1, 2, 3};
  EXPECT_EQ(file.Read(0, record), RecordFileError::NoSuchRecord);
  EXPECT_EQ(file.Read(1, record), RecordFileError::NoSuchRecord);
  EXPECT_EQ(file.Write(0, record), RecordFileError::NoSuchRecord);

  // The hook gives the errno a call is to fail with, 0 letting it through; here only writes fail,
  // as on a full disk.
  auto previous = platform::sys::SetFaultHook(
      [](platform::sys::Call c) { return c == platform::sys::Call::Write ? ENOSPC : 0; });
  EXPECT_EQ(file.Write(1, record), RecordFileError::ShortWrite);
  EXPECT_EQ(file.LastIoError(), platform::kDosDiskFull);
  // A failed append must not raise the count, or record 1 would seem to exist.
  EXPECT_EQ(file.RecordCount(), 0u);
  platform::sys::SetFaultHook(previous);

  // The read fault below needs a stored record: with none, Read would answer NoSuchRecord instead
  // of ShortRead.
  ASSERT_EQ(file.Write(1, record), RecordFileError::None);
  previous = platform::sys::SetFaultHook(
      [](platform::sys::Call c) { return c == platform::sys::Call::Read ? EIO : 0; });
  EXPECT_EQ(file.Read(1, record), RecordFileError::ShortRead);
  platform::sys::SetFaultHook(previous);
}

}  // namespace
