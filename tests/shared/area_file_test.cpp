// The area file as each program uses it: error reports, loading with each
// program's cap and default directory, and compaction after erasures.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/syscalls.h"
#include "shared/area_compaction.h"
#include "shared/area_file.h"
#include "shared/area_table.h"
#include "shared/settings.h"
#include "tests/shared/area_fixture.h"

namespace {

using areas::AreaFile;
using areas::AreaFileUser;
using areas::RecordFileError;
using testsupport::ReadFileBytes;
using testsupport::ScratchHome;

// What an action left behind. exitCode stays empty when the action returned normally, which keeps
// that case apart from an exit with code 0.
struct Outcome {
  std::vector<std::pair<std::string, std::string>> boxes;  // caption, text
  std::vector<std::string> consoleLines;
  std::optional<int> exitCode;
};

// Runs `action` with boxes, console and exits captured.
template <typename Action>
Outcome Capture(Action action) {
  // The boxes and the trap must be in place before the action starts and last until its results
  // are copied. With the trap set, a program exit arrives as a ProgramExit exception and the test
  // process goes on.
  Outcome outcome;
  platform::ScriptedMessageBoxes boxes;
  platform::ExitTrap trap;
  try {
    action([&](const std::string& line) { outcome.consoleLines.push_back(line); });
  } catch (const platform::ProgramExit& exit) {
    outcome.exitCode = exit.exitCode;
  }
  // Collected after the catch, so boxes shown just before an exit are kept as well.
  for (const auto& box : boxes.Shown()) outcome.boxes.emplace_back(box.caption, box.text);
  return outcome;
}

using Boxes = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

TEST(AreaFileErrors, EachProgramReportsEachKindItsOwnWay) {
  struct Case {
    AreaFileUser user;
    RecordFileError kind;
    Boxes boxes;
    Lines lines;
    std::optional<int> exitCode;
  };
  // The reader names its own number in the caption and exits with it, except for a missing record,
  // which exits with 3. The area editor writes to the console, and for both read errors it reports
  // nothing and carries on. The converter shows boxes with the area editor's texts and exit codes;
  // only its open and write errors are listed.
  const std::vector<Case> cases = {
      {AreaFileUser::Reader, RecordFileError::CannotOpen, {{"Error #:151", "AreasFS.FW Not found."}}, {}, 151},
      {AreaFileUser::Reader, RecordFileError::ShortWrite,
       {{"Error #:152", "Error writing Record to data-File."}}, {}, 152},
      {AreaFileUser::Reader, RecordFileError::NoSuchRecord,
       {{"Wrenmoor", "Cannot read Record #7 or does not exist"}}, {}, 3},
      {AreaFileUser::Reader, RecordFileError::ShortRead,
       {{"Error #:153", "Error Reading Record From data-File."}}, {}, 153},
      {AreaFileUser::AreaEditor, RecordFileError::CannotOpen, {}, {"Error creating new data-File."}, 1},
      {AreaFileUser::AreaEditor, RecordFileError::ShortWrite, {}, {"Error writing Record to data-File."}, 2},
      {AreaFileUser::AreaEditor, RecordFileError::NoSuchRecord, {}, {}, std::nullopt},
      {AreaFileUser::AreaEditor, RecordFileError::ShortRead, {}, {}, std::nullopt},
      {AreaFileUser::Converter, RecordFileError::CannotOpen, {{"Error", "Error creating new data-File."}}, {}, 1},
      {AreaFileUser::Converter, RecordFileError::ShortWrite,
       {{"Error", "Error writing Record to data-File."}}, {}, 2},
  };
  for (const Case& c : cases) {
    const Outcome got = Capture([&](const areas::ConsoleWriter& console) {
      // Record number 7 turns up only in the reader's text for a missing record.
      areas::ReportAreaFileError(c.user, c.kind, 7, console);
    });
    // All cases share these three checks, so the label gives the user and the kind as numbers to
    // find the failing row.
    const std::string label = std::to_string(static_cast<int>(c.user)) + "/" + std::to_string(static_cast<int>(c.kind));
    EXPECT_EQ(got.boxes, c.boxes) << label;
    EXPECT_EQ(got.consoleLines, c.lines) << label;
    EXPECT_EQ(got.exitCode, c.exitCode) << label;
  }
}

// Gives each test an empty system directory and a WRMRpath that points to it. No area file is
// written here: tests that need one make it themselves, and two rely on it being absent at the
// start.
class AreaFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = home_.Dir().Path() + "wrmr/";
    testsupport::MakeDir(system_);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a default
    // directory by mistake.
    ASSERT_TRUE(settings::Write(settings::reader::WRMRpath.key, system_));
  }
  ScratchHome home_;
  std::string system_;
};

TEST_F(AreaFileTest, ReaderStopsWhenTheAreaFileIsMissing) {
  const Outcome got = Capture([](const areas::ConsoleWriter&) {
    AreaFile file(AreaFileUser::Reader);
    areas::LoadAreaTable(file);
  });
  EXPECT_EQ(got.boxes, (Boxes{{"Error #:151", "AreasFS.FW Not found."}}));
  EXPECT_EQ(got.exitCode, 151);
  EXPECT_FALSE(testsupport::PathExists(system_ + "AREAFS.FW"));  // the reader never creates it
}

TEST_F(AreaFileTest, AreaEditorCreatesAMissingFileWithTheNetmailTemplate) {
  AreaFile file(AreaFileUser::AreaEditor);
  const areas::AreaTable table = areas::LoadAreaTable(file);
  // The table counts from 1, so its only entry is table[1].
  ASSERT_EQ(table.Count(), 1u);
  EXPECT_EQ(table[1].AreaName, "EMPTY");
  EXPECT_EQ(table[1].MailType, areas::kNetmail);
  EXPECT_EQ(table[1].MsgbaseStyle, areas::kStyleFido);
  EXPECT_TRUE(file.IsOpen());  // the editor keeps it open for its dialog
  // Closed before the bytes are compared, so the check reads the finished file: exactly one
  // template record and nothing after it.
  file.CloseAreaFile();
  EXPECT_EQ(ReadFileBytes(system_ + "AREAFS.FW"), areatest::Bytes(areas::NetmailTemplateRecord()));
}

TEST_F(AreaFileTest, EachProgramLoadsUpToItsCap) {
  struct Case {
    int records;
    AreaFileUser user;
    std::size_t expected;
  };
  // The reader stops at 200 records and the area editor at 499, so 520 records load as 499, while
  // files below the cap load whole.
  for (const Case& c : std::vector<Case>{{250, AreaFileUser::Reader, 200},
                                         {250, AreaFileUser::AreaEditor, 250},
                                         {520, AreaFileUser::AreaEditor, 499},
                                         {3, AreaFileUser::Reader, 3}}) {
    areatest::WriteAreaFile(system_ + "AREAFS.FW", areatest::Numbered(c.records));
    AreaFile file(c.user);
    const areas::AreaTable table = areas::LoadAreaTable(file);
    ASSERT_EQ(table.Count(), c.expected) << c.records;
    // The last entry must be the record with the same number, for instance AREA200 at 200, which
    // shows that loading keeps the first records and drops the tail.
    EXPECT_EQ(table[c.expected].AreaName, "AREA" + std::to_string(c.expected));
    EXPECT_EQ(table[c.expected].RecordNumber, c.expected);
    EXPECT_EQ(table[1].NewMail, 0);
    EXPECT_EQ(file.IsOpen(), c.user == AreaFileUser::AreaEditor);
    // The area editor still has the file open and counts what is in it, 520 even where the table
    // holds 499. The reader has closed it by now and counts 0.
    EXPECT_EQ(file.RecordCount(), static_cast<std::uint32_t>(c.user == AreaFileUser::AreaEditor ? c.records : 0));
  }
}

TEST_F(AreaFileTest, AreaEditorReadsRecordOneForAMissingNumber) {
  areatest::WriteAreaFile(system_ + "AREAFS.FW", areatest::Numbered(2));
  AreaFile file(AreaFileUser::AreaEditor);
  ASSERT_EQ(file.OpenAreaFile(areas::AreaFilePath(AreaFileUser::AreaEditor), true), RecordFileError::None);
  areas::AreaRecord record;
  const Outcome got = Capture([&](const areas::ConsoleWriter&) {
    // Record 5 of 2 gives the error and still fills the record, with the contents of record 1. A
    // caller that looks only at the record would take it for the one it asked for.
    EXPECT_EQ(file.ReadAreaRecord(5, record), RecordFileError::NoSuchRecord);
  });
  EXPECT_TRUE(got.boxes.empty());
  EXPECT_EQ(record.AreaName, "AREA1");
  EXPECT_EQ(file.CurrentRecord(), 1u);
}

TEST_F(AreaFileTest, ShortWriteEndsTheAreaEditorWithItsConsoleLine) {
  AreaFile file(AreaFileUser::AreaEditor);
  // Loading creates the missing file with its template, which has to succeed, so the fault hook is
  // set only afterwards.
  areas::LoadAreaTable(file);
  std::vector<std::string> lines;
  file.SetConsole([&](const std::string& line) { lines.push_back(line); });
  // The hook returns the errno a call should fail with, or 0 to let it through. Here every write
  // fails as on a full disk.
  auto previous = platform::sys::SetFaultHook(
      [](platform::sys::Call c) { return c == platform::sys::Call::Write ? ENOSPC : 0; });
  platform::ExitTrap trap;
  std::optional<int> exitCode;
  try {
    file.WriteAreaRecord(2, areatest::Echo("NEW"));
  } catch (const platform::ProgramExit& exit) {
    exitCode = exit.exitCode;
  }
  // The earlier hook goes back before the checks, so later tests do not inherit the failing
  // writes.
  platform::sys::SetFaultHook(previous);
  EXPECT_EQ(exitCode, 2);
  EXPECT_EQ(lines, Lines{"Error writing Record to data-File."});
}

// Uses a bare ScratchHome instead of the fixture, because the fixture would set WRMRpath.
TEST(AreaFileDefaults, MissingWRMRpathUsesEachProgramsDefaultDirectory) {
  ScratchHome home;
  // Without [Drives], drive letters lie in the data directory.
  const std::string readerDir = home.DataDir() + "drive_c/wrmr/";
  const std::string editorDir = home.DataDir() + "drive_d/bp/bin/wrmr/";
  EXPECT_EQ(areas::AreaFilePath(AreaFileUser::Reader), "C:\\wrmr\\AREAFS.FW");
  EXPECT_EQ(areas::AreaFilePath(AreaFileUser::AreaEditor), "d:\\bp\\bin\\wrmr\\AREAFS.FW");
  EXPECT_EQ(areas::AreaFilePath(AreaFileUser::Converter), "d:\\bp\\bin\\wrmr\\AREAFS.FW");
  testsupport::MakeDir(readerDir);
  testsupport::MakeDir(editorDir);
  // The name is written in lower case and must still be found as AREAFS.FW. The counts of 4 and 6
  // tell which of the two directories was read.
  areatest::WriteAreaFile(readerDir + "areafs.fw", areatest::Numbered(4));
  areatest::WriteAreaFile(editorDir + "AREAFS.FW", areatest::Numbered(6));
  AreaFile reader(AreaFileUser::Reader);
  EXPECT_EQ(areas::LoadAreaTable(reader).Count(), 4u);
  AreaFile editor(AreaFileUser::AreaEditor);
  EXPECT_EQ(areas::LoadAreaTable(editor).Count(), 6u);
}

TEST(AreaFileDefaults, PathWithoutTrailingBackslashGetsOne) {
  ScratchHome home;
  ASSERT_TRUE(settings::Write(settings::reader::WRMRpath.key, "/srv/fido/wrmr"));
  // The separator added is a backslash even behind a path with forward slashes. Only the string is
  // compared; nothing is opened.
  EXPECT_EQ(areas::AreaFilePath(AreaFileUser::Reader), "/srv/fido/wrmr\\AREAFS.FW");
}

TEST_F(AreaFileTest, CompactionRemovesErasedRecordsAndKeepsTheOrder) {
  std::vector<areas::AreaRecord> records = areatest::Numbered(6);
  records[1].AreaName = "Empty";  // record 2 erased
  records[4].AreaName = "Empty";  // record 5 erased
  // The template's name is "EMPTY" too, so records 1 and 4 both test that the comparison respects
  // case.
  records[0] = areas::NetmailTemplateRecord();
  records[3].AreaName = "EMPTY";  // not erased: only "Empty" is
  // The extra bytes after the last record are less than a whole record and must not survive the
  // compaction.
  areatest::WriteAreaFile(system_ + "AREAFS.FW", records, "partial");
  // Bytes behind the texts that a record happens to carry are copied as they are.
  std::string bytes = ReadFileBytes(system_ + "AREAFS.FW");
  // A record takes 405 bytes, so record 3 starts at 2 * 405 = 810 and this byte lies at 910. It
  // would be lost if records were parsed and rebuilt instead of copied.
  bytes[2 * 405 + 100] = '\x7f';  // inside record 3's BoardName, behind its NUL
  testsupport::WriteFileBytes(system_ + "AREAFS.FW", bytes);
  ASSERT_TRUE(settings::Write(settings::areaEditor::WRMRpath.key, system_));

  ASSERT_EQ(areas::CompactAreaFile(), platform::kDosOk);

  const std::string after = ReadFileBytes(system_ + "AREAFS.FW");
  // Six records minus two erased leave four, 1620 bytes. The checks below map old records 1, 3, 4
  // and 6 to new positions 1 to 4; old record 6, for example, moves from offset 2025 to 1215.
  ASSERT_EQ(after.size(), 4 * 405u);
  EXPECT_EQ(after.substr(0, 405), bytes.substr(0, 405));
  EXPECT_EQ(after.substr(405, 405), bytes.substr(2 * 405, 405));
  EXPECT_EQ(after.substr(810, 405), bytes.substr(3 * 405, 405));
  EXPECT_EQ(after.substr(1215, 405), bytes.substr(5 * 405, 405));
  EXPECT_FALSE(testsupport::PathExists(system_ + "AREAFS.Tmp"));
}

TEST_F(AreaFileTest, FailedCompactionLeavesTheAreaFileWhole) {
  std::vector<areas::AreaRecord> records = areatest::Numbered(3);
  records[1].AreaName = "Empty";
  areatest::WriteAreaFile(system_ + "AREAFS.FW", records);
  const std::string before = ReadFileBytes(system_ + "AREAFS.FW");
  ASSERT_TRUE(settings::Write(settings::areaEditor::WRMRpath.key, system_));
  // Each round makes one kind of system call fail with EIO. The area file must come out unchanged
  // every time, so the same file serves all four rounds.
  for (platform::sys::Call failing : {platform::sys::Call::Write, platform::sys::Call::Fsync,
                                      platform::sys::Call::Rename, platform::sys::Call::Read}) {
    auto previous = platform::sys::SetFaultHook([failing](platform::sys::Call c) { return c == failing ? EIO : 0; });
    EXPECT_NE(areas::CompactAreaFile(), platform::kDosOk) << platform::sys::CallName(failing);
    // Put back before the file is read again, which confines the fault to the compaction.
    platform::sys::SetFaultHook(previous);
    EXPECT_EQ(ReadFileBytes(system_ + "AREAFS.FW"), before);
    // The temporary file has to go after a failure as well, whichever step failed.
    EXPECT_FALSE(testsupport::PathExists(system_ + "AREAFS.Tmp"));
  }
}

}  // namespace
