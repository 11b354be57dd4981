// The area editor's buttons and choices over a real AREAFS.FW in a scratch
// directory, with the dialog played by a recorder.
#include <gtest/gtest.h>

#include <cerrno>

#include "config/core/area_editor.h"
#include "platform/syscalls.h"
#include "tests/config/config_fixture.h"
#include "tests/support/test_support.h"

namespace {

using configtest::FakeAreaView;
using configtest::ReadAreaFile;
using platform::MessageBoxAnswer;
namespace ctl = config::area_control;

// Shared fixture for the tests. Members are built in declaration order, so the scratch directory
// and the console list exist before the editor whose callback writes to that list; keep console_
// above editor_. The same record has two indexes here: editor_.Table() counts from 1, like the
// number label, while the vector from OnDisk() counts from 0, so Table()[2] and OnDisk()[1] are
// both record 2.
class AreaEditorTest : public ::testing::Test {
 protected:
  // Has to run before Open() when a test needs known records, because Open() creates a file with
  // one template record if it finds none.
  void WriteAreas(const std::vector<areas::AreaRecord>& records) { areatest::WriteAreaFile(home_.AreaFile(), records); }
  // Reads the file afresh on each call, so a test can tell what was really written from what only
  // sits in the editor's table.
  std::vector<areas::AreaRecord> OnDisk() const { return ReadAreaFile(home_.AreaFile()); }
  // Left to each test instead of SetUp(), since the area file or the settings often have to be
  // prepared first.
  void Open() { editor_.Open(view_); }

  configtest::ConfigHome home_;
  std::vector<std::string> console_;
  config::AreaEditor editor_{[this](const std::string& line) { console_.push_back(line); }};
  FakeAreaView view_;
  // Answers are queued with Answer() before the command that raises the box, and Shown() keeps the
  // boxes raised since the last Clear(). A yes/no question with no answer queued counts as No.
  platform::ScriptedMessageBoxes boxes_;
};

// The template is written to disk by Open() itself, with no Save and no question. The size check
// is an ASSERT because the lines after it index records[0].
TEST_F(AreaEditorTest, MissingFileIsCreatedWithTheNetmailTemplateAndShown) {
  ASSERT_FALSE(testsupport::PathExists(home_.AreaFile()));
  Open();
  const auto records = OnDisk();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], areas::NetmailTemplateRecord());
  EXPECT_EQ(records[0].AreaName, "EMPTY");
  EXPECT_EQ(view_.numberLabel, "1");
  EXPECT_EQ(view_.fields[config::kAreaNameField], "EMPTY");
  EXPECT_EQ(view_.style, areas::kStyleFido);
  EXPECT_EQ(view_.styleLabel, "Not needed by *.MSG files");
  EXPECT_EQ(view_.mailType, areas::kNetmail);
  EXPECT_TRUE(boxes_.Shown().empty());
}

// Record 1 is the netmail area, so a click on another mail type is undone in both the view and the
// table.
TEST_F(AreaEditorTest, RecordOneStaysNetmailWhateverIsClicked) {
  WriteAreas(areatest::Numbered(3));
  Open();
  editor_.Command(ctl::kLocal);
  EXPECT_EQ(view_.mailType, areas::kNetmail);
  EXPECT_EQ(editor_.Table()[1].MailType, areas::kNetmail);
  // The click still counts as a change although the mail type ended up the same. That is why
  // leaving record 1 raises the save question, for which a No is queued below.
  EXPECT_TRUE(editor_.ChoiceChanged());
  editor_.Command(ctl::kEchoMail);
  EXPECT_EQ(editor_.Table()[1].MailType, areas::kNetmail);

  // Any other record takes the choice, one box of three.
  boxes_.Answer(MessageBoxAnswer::No);
  editor_.Command(ctl::kNext);
  editor_.Command(ctl::kLocal);
  EXPECT_EQ(view_.mailType, areas::kLocalMail);
  EXPECT_EQ(editor_.Table()[2].MailType, areas::kLocalMail);
}

// Add writes the blank record straight to the file and makes it current: with 5 records on disk,
// the new one is number 6, at index 5 of the file and index 6 of the table.
TEST_F(AreaEditorTest, AddAppendsAnEmptyRecordAtOnce) {
  WriteAreas(areatest::Numbered(5));
  Open();
  // Starting from a record with a style and a mail type shows that neither carries over into the
  // new record's buttons.
  editor_.Command(ctl::kNext);  // record 2, a JAM echo
  editor_.Command(ctl::kAdd);
  const auto records = OnDisk();
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[5], areas::AreaRecord{});
  EXPECT_EQ(view_.numberLabel, "6");
  EXPECT_EQ(editor_.Current(), 6u);
  EXPECT_EQ(editor_.Count(), 6u);
  EXPECT_EQ(editor_.Table()[6].RecordNumber, 6u);
  // The new record has no choice yet, and the dialog does not pretend it has.
  EXPECT_EQ(view_.style, 0);
  EXPECT_EQ(view_.mailType, 0);
  for (const std::string& text : view_.fields) EXPECT_EQ(text, "");
  EXPECT_FALSE(view_.AnyModified());
  // No question when moving on: the added record is saved.
  editor_.Command(ctl::kPrev);
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_EQ(editor_.Current(), 5u);
}

// 499 records is the most the table takes. A refused Add leaves the file, the count and the record
// shown as they were.
TEST_F(AreaEditorTest, AddIsRefusedWhenTheTableIsFull) {
  WriteAreas(areatest::Numbered(499));
  Open();
  editor_.Command(ctl::kAdd);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Cannot add more area's");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Error");
  EXPECT_EQ(OnDisk().size(), 499u);
  EXPECT_EQ(editor_.Count(), 499u);
  EXPECT_EQ(view_.numberLabel, "1");
}

// Erasing works in two steps. The command blanks the texts and writes the name "Empty" into the
// record in place, so the numbers of the other records hold while the dialog is open; Close() then
// rewrites the file without the marked record.
TEST_F(AreaEditorTest, ErasedRecordStaysUntilTheDialogClosesThenTheFileIsCompacted) {
  const auto records = areatest::Numbered(5);
  WriteAreas(records);
  Open();
  editor_.Command(ctl::kNext);
  editor_.Command(ctl::kNext);
  editor_.Command(ctl::kErase);
  // The spelling is the mark: "Empty" means erased, while the netmail template's "EMPTY" is an
  // ordinary name that has to survive closing.
  EXPECT_EQ(view_.fields[config::kAreaNameField], "Empty");
  EXPECT_EQ(view_.numberLabel, "3");
  auto during = OnDisk();
  ASSERT_EQ(during.size(), 5u);
  EXPECT_EQ(during[2].AreaName, "Empty");
  EXPECT_EQ(during[2].Path, "");
  EXPECT_EQ(during[2].Aka, "");
  EXPECT_EQ(during[2].MailType, records[2].MailType);  // the choices are kept
  EXPECT_EQ(during[2].MsgbaseStyle, records[2].MsgbaseStyle);

  // Record 3 drops out here, so old records 4 and 5 move from indexes 3 and 4 to 2 and 3. The
  // temporary file must be gone afterwards.
  editor_.Close();  // Cancel
  const auto after = OnDisk();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], records[0]);
  EXPECT_EQ(after[1], records[1]);
  EXPECT_EQ(after[2], records[3]);
  EXPECT_EQ(after[3], records[4]);
  EXPECT_FALSE(testsupport::PathExists(home_.SystemDir() + "AREAFS.Tmp"));
}

// If the erased mark were compared without regard to case, closing would also drop a freshly
// created netmail record, whose name is "EMPTY". Comparing raw bytes catches a needless rewrite
// that alters anything.
TEST_F(AreaEditorTest, ClosingWithoutAnErasureLeavesTheFileAsItWas) {
  auto records = areatest::Numbered(3);
  records[1].AreaName = "EMPTY";  // upper case: not an erased record
  WriteAreas(records);
  const std::string before = testsupport::ReadFileBytes(home_.AreaFile());
  Open();
  editor_.Close();
  EXPECT_EQ(testsupport::ReadFileBytes(home_.AreaFile()), before);
}

// A clicked choice goes into the table at once, so answering No only skips the write to the file.
// It also clears the changed flag, and the editor does not ask again about the same click.
TEST_F(AreaEditorTest, StyleClickAnsweredNoStaysInTheTableButNotInTheFile) {
  const auto records = areatest::Numbered(3);  // JAM areas
  WriteAreas(records);
  Open();
  editor_.Command(ctl::kNext);
  editor_.Command(ctl::kHudson);
  EXPECT_EQ(view_.style, areas::kStyleHudson);
  EXPECT_EQ(view_.styleLabel, "Hudson Base Number");
  boxes_.Answer(MessageBoxAnswer::No);
  editor_.Command(ctl::kNext);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Record is Changed !!\r\nSave it????");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Record changed WRMR ..");
  EXPECT_EQ(boxes_.Shown()[0].buttons, platform::MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes_.Shown()[0].icon, platform::MessageBoxIcon::Stop);
  EXPECT_EQ(editor_.Current(), 3u);
  EXPECT_FALSE(editor_.ChoiceChanged());
  // Record 2 now differs between memory and disk: Hudson in the table, JAM in the file.
  EXPECT_EQ(editor_.Table()[2].MsgbaseStyle, areas::kStyleHudson);
  EXPECT_EQ(OnDisk()[1].MsgbaseStyle, areas::kStyleJam);

  // Back on record 2 the table's choice shows, and a Save takes it to the file.
  boxes_.Clear();
  editor_.Command(ctl::kPrev);
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_EQ(view_.style, areas::kStyleHudson);
  // Nothing was clicked since coming back, yet Save writes the style that the table had kept.
  editor_.Command(ctl::kSave);
  EXPECT_EQ(OnDisk()[1].MsgbaseStyle, areas::kStyleHudson);
}

// Typed text, unlike a clicked choice, stays in the view until it is saved, so here a No really
// discards it.
TEST_F(AreaEditorTest, ChangeQuestionYesSavesTheEditsAndTheMoveFollows) {
  WriteAreas(areatest::Numbered(3));
  Open();
  editor_.Command(ctl::kNext);
  view_.Type(config::kDescriptionField, "Moorland talk");
  boxes_.Answer(MessageBoxAnswer::Yes);
  editor_.Command(ctl::kPrev);
  EXPECT_EQ(editor_.Current(), 1u);
  EXPECT_EQ(OnDisk()[1].Description, "Moorland talk");
  EXPECT_EQ(editor_.Table()[2].Description, "Moorland talk");

  // No drops the typing: the file and the table keep the old text.
  editor_.Command(ctl::kNext);
  view_.Type(config::kDescriptionField, "Dropped");
  boxes_.Answer(MessageBoxAnswer::No);
  editor_.Command(ctl::kNext);
  EXPECT_EQ(editor_.Current(), 3u);
  EXPECT_EQ(OnDisk()[1].Description, "Moorland talk");
}

// Prev on record 1 and Next on the last record stay where they are, without a box.
TEST_F(AreaEditorTest, NextAndPrevStopAtTheEnds) {
  WriteAreas(areatest::Numbered(2));
  Open();
  editor_.Command(ctl::kPrev);
  EXPECT_EQ(editor_.Current(), 1u);
  editor_.Command(ctl::kNext);
  editor_.Command(ctl::kNext);
  EXPECT_EQ(editor_.Current(), 2u);
  EXPECT_EQ(view_.numberLabel, "2");
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AreaEditorTest, SaveStoresTheTextsCutToTheirFieldsAndTheAkaInNormalForm) {
  WriteAreas(areatest::Numbered(2));
  Open();
  editor_.Command(ctl::kNext);
  // Normal form drops the surrounding blanks, the ".0" point and the "@fidonet" domain, which
  // leaves "2:280/464".
  view_.Type(config::kAkaField, " 2:280/464.0@fidonet ");
  const std::string longPath = "C:\\FIDO\\MAIL\\A\\VERY\\LONG\\DIRECTORY\\NAME\\FROM\\THE\\CONVERTER\\";
  view_.Type(config::kPathField, longPath);
  editor_.Command(ctl::kSave);
  const auto records = OnDisk();
  EXPECT_EQ(records[1].Aka, "2:280/464");  // as the converters write it
  EXPECT_EQ(editor_.Table()[2].Aka, "2:280/464");
  EXPECT_EQ(records[1].Path, longPath);  // longer than 36: not cut
  EXPECT_EQ(records[1].MsgbaseStyle, areas::kStyleJam);
  EXPECT_FALSE(view_.AnyModified());

  // A blank Aka is an area without an address yet: stored empty.
  view_.Type(config::kAkaField, "   ");
  editor_.Command(ctl::kSave);
  EXPECT_EQ(OnDisk()[1].Aka, "");
}

// An Aka that is not an address is refused at Save, naming the field; the
// file and the table keep the old record, the edit keeps the text, and a move
// to another record whose changes were to be saved does not happen.
TEST_F(AreaEditorTest, AnAkaThatIsNotAnAddressIsRefusedAndNothingIsStored) {
  // Save checks the Aka before it touches the table or the file, so a refusal leaves both alone
  // and the edit still marked as modified.
  WriteAreas(areatest::Numbered(3));
  Open();
  editor_.Command(ctl::kNext);
  const std::string before = testsupport::ReadFileBytes(home_.AreaFile());
  struct Case {
    const char* typed;
    const char* box;
  };
  // The first five fail as addresses: a letter among the digits, a net/node that is not a number,
  // no zone, zone 0, and a node above 65535. The last one is well formed but has 21 characters,
  // one more than the field holds, and so gets a different message.
  const Case cases[] = {
      {"2:28o/464 7", "Aka \"2:28o/464 7\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"2:280/abc", "Aka \"2:280/abc\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"280/464", "Aka \"280/464\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"0:280/464", "Aka \"0:280/464\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"2:280/70000", "Aka \"2:280/70000\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"65535:65535/65535.655", "Aka 65535:65535/65535.655 is longer than the 20 characters an area record holds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Cleared for each case, so that the count of one below belongs to this case alone.
    boxes_.Clear();
    view_.Type(config::kAkaField, c.typed);
    editor_.Command(ctl::kSave);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, std::string(c.box) + "\nThe record is not saved.");
    EXPECT_EQ(boxes_.Shown()[0].caption, config::kAreaEditorCaption);
    EXPECT_EQ(view_.fields[config::kAkaField], c.typed);
    EXPECT_TRUE(view_.AnyModified());
    EXPECT_EQ(testsupport::ReadFileBytes(home_.AreaFile()), before);
    EXPECT_EQ(editor_.Table()[2].Aka, "2:280/1.7");
  }
  // "Save it????" Yes, refused: the record stays shown, still changed.
  boxes_.Clear();
  boxes_.Answer(MessageBoxAnswer::Yes);
  // Two boxes come up: first the question, answered Yes, then the refusal from the save it
  // started. The failed save also cancels the move, so record 2 stays current.
  editor_.Command(ctl::kNext);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[0].text, config::kChangedText);
  EXPECT_EQ(editor_.Current(), 2u);
  EXPECT_EQ(view_.fields[config::kAkaField], "65535:65535/65535.655");
  EXPECT_EQ(testsupport::ReadFileBytes(home_.AreaFile()), before);
  // Put right, it is saved and the move follows.
  view_.Type(config::kAkaField, "2:280/464.7");
  boxes_.Answer(MessageBoxAnswer::Yes);
  editor_.Command(ctl::kNext);
  EXPECT_EQ(editor_.Current(), 3u);
  EXPECT_EQ(OnDisk()[1].Aka, "2:280/464.7");
}

TEST_F(AreaEditorTest, ListShowsNumberTabNameAndGoesToTheChosenRecord) {
  Open();  // a new file
  // An empty listAnswer plays a cancelled list.
  view_.listAnswer.reset();
  editor_.Command(ctl::kList);
  ASSERT_EQ(view_.listRows.size(), 1u);
  EXPECT_EQ(view_.listRows[0], "1\tEMPTY");
  editor_.Close();

  WriteAreas(areatest::Numbered(15));
  // A second editor with its own view starts from the rewritten file, free of the state left by
  // the first.
  config::AreaEditor second({});
  FakeAreaView view;
  second.Open(view);
  second.Command(ctl::kNext);
  // List rows count from 0 and records from 1, so answer 11 picks record 12, and record 2 is
  // preselected as row 1.
  view.listAnswer = 11;
  view.Type(config::kDescriptionField, "typed, then dropped by List");
  second.Command(ctl::kList);
  EXPECT_EQ(view.listPreselected, 1u);
  EXPECT_EQ(view.listRows[11], "12\tAREA12");
  EXPECT_EQ(second.Current(), 12u);
  EXPECT_EQ(view.numberLabel, "12");
  EXPECT_EQ(view.fields[config::kAreaNameField], "AREA12");
  EXPECT_TRUE(boxes_.Shown().empty());  // no question
  EXPECT_EQ(ReadAreaFile(home_.AreaFile())[1].Description, "Echo AREA2");

  view.listAnswer.reset();  // Cancel
  second.Command(ctl::kList);
  EXPECT_EQ(second.Current(), 12u);
}

// The label for a Fido area depends on how it got there: showing a record gives "files", clicking
// the button gives "file". Both spellings are pinned on purpose, as is the trailing blank in the
// Ezycom label.
TEST_F(AreaEditorTest, StyleLabelsDifferForAShownAndAClickedFidoArea) {
  auto records = areatest::Numbered(2);
  records[1].MsgbaseStyle = areas::kStyleFido;
  records[1].MailType = areas::kMailNotChosen;
  WriteAreas(records);
  Open();
  editor_.Command(ctl::kNext);
  EXPECT_EQ(view_.styleLabel, "Not needed by *.MSG files");
  EXPECT_EQ(view_.mailType, 0);
  struct Case {
    int control;
    int style;
    const char* label;
  };
  for (const Case& c : {Case{ctl::kFido, 1, "Not needed by *.MSG file"}, Case{ctl::kHudson, 2, "Hudson Base Number"},
                        Case{ctl::kSquish, 3, "Real Base Name"}, Case{ctl::kEzycom, 4, "base number "},
                        Case{ctl::kJam, 5, "Real Base Name"}}) {
    editor_.Command(c.control);
    EXPECT_EQ(view_.style, c.style);
    EXPECT_EQ(view_.styleLabel, c.label);
    // Each click reaches the table immediately, without a Save in between.
    EXPECT_EQ(editor_.Table()[2].MsgbaseStyle, c.style);
  }
}

TEST_F(AreaEditorTest, AStyleOutsideTheFiveShowsNoButtonAndKeepsTheLabel) {
  auto records = areatest::Numbered(2);
  records[1].MsgbaseStyle = 9;  // written by some other program
  records[1].MailType = 7;
  WriteAreas(records);
  Open();
  // A marker text, so that a label left alone can be told from one that was set again.
  view_.styleLabel = "as it was";
  editor_.Command(ctl::kNext);
  EXPECT_EQ(view_.style, 0);
  EXPECT_EQ(view_.mailType, 0);
  EXPECT_EQ(view_.styleLabel, "as it was");
}

// The missing message base only leads to a warning; the record is written all the same.
TEST_F(AreaEditorTest, SavingAnAreaWhoseBaseIsMissingWarnsButSaves) {
  auto records = areatest::Numbered(2);
  records[1].Path = home_.SystemDir() + "jam/";
  records[1].BoardName = "WRENTEST";
  WriteAreas(records);
  Open();
  editor_.Command(ctl::kNext);
  view_.Type(config::kDescriptionField, "Wren test echo");
  editor_.Command(ctl::kSave);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].caption, "Area  Editor");
  EXPECT_NE(boxes_.Shown()[0].text.find("WRENTEST.JHR"), std::string::npos);
  EXPECT_EQ(OnDisk()[1].Description, "Wren test echo");

  testsupport::MakeDir(home_.SystemDir() + "jam");
  // The file is lower case while the warning named WRENTEST.JHR, so the check has to find the name
  // regardless of case. Three bytes are enough to satisfy it.
  testsupport::WriteFileBytes(home_.SystemDir() + "jam/wrentest.jhr", "JAM");
  boxes_.Clear();
  editor_.Command(ctl::kSave);
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The chosen directory gets a closing slash and counts as an edit, so it is not lost silently when
// moving on.
TEST_F(AreaEditorTest, BrowsePutsTheChosenDirectoryIntoPath) {
  WriteAreas(areatest::Numbered(2));
  Open();
  view_.directoryAnswer = "/home/point/mail/jam";
  editor_.Command(ctl::kBrowse);
  EXPECT_EQ(view_.fields[config::kPathField], "/home/point/mail/jam/");
  EXPECT_TRUE(view_.AnyModified());

  // This path is 86 characters long before any closing slash. It is refused with one box, and the
  // field keeps the earlier directory instead of a cut one.
  view_.directoryAnswer = "/" + std::string(85, 'd');
  editor_.Command(ctl::kBrowse);
  EXPECT_EQ(view_.fields[config::kPathField], "/home/point/mail/jam/");
  ASSERT_EQ(boxes_.Shown().size(), 1u);

  view_.directoryAnswer.reset();  // cancelled
  editor_.Command(ctl::kBrowse);
  EXPECT_EQ(view_.fields[config::kPathField], "/home/point/mail/jam/");
}

TEST_F(AreaEditorTest, AFailedWriteEndsTheProgramWithItsConsoleLine) {
  WriteAreas(areatest::Numbered(2));
  Open();
  view_.Type(config::kDescriptionField, "x");
  // While the trap is in place, ending the program arrives as a ProgramExit exception that the
  // test can catch.
  platform::ExitTrap trap;
  // Installed only after Open(), so that the failure hits the Save. The hook fails write calls
  // with ENOSPC and lets the others through by returning 0.
  auto previous = platform::sys::SetFaultHook(
      [](platform::sys::Call c) { return c == platform::sys::Call::Write ? ENOSPC : 0; });
  std::optional<int> exitCode;
  try {
    editor_.Command(ctl::kSave);
  } catch (const platform::ProgramExit& exit) {
    exitCode = exit.exitCode;
  }
  // Put back before the checks, so that later file writes do not fail as well.
  platform::sys::SetFaultHook(previous);
  EXPECT_EQ(exitCode, 2);
  EXPECT_EQ(console_, std::vector<std::string>{"Error writing Record to data-File."});
}

TEST_F(AreaEditorTest, AMissingSystemDirectoryIsCreatedWhenTheUserAgrees) {
  const std::string dir = home_.SystemDir() + "new/wrmr/";
  // The setting has to be in place before Open(), which looks for the area file in this directory.
  settings::Write(settings::areaEditor::WRMRpath.key, dir);
  boxes_.Answer(MessageBoxAnswer::Yes);
  Open();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].buttons, platform::MessageBoxButtons::YesNo);
  EXPECT_EQ(ReadAreaFile(dir + "AREAFS.FW"), std::vector<areas::AreaRecord>{areas::NetmailTemplateRecord()});
  EXPECT_TRUE(console_.empty());
}

TEST_F(AreaEditorTest, AnAreaFileThatCannotBeCreatedEndsTheProgramWithExitCodeOne) {
  // No answer is queued, so the offer to create the directory is declined and creating the file
  // then fails. That ends with exit code 1, where a failed record write gives 2.
  settings::Write(settings::areaEditor::WRMRpath.key, home_.SystemDir() + "no/such/dir/");
  platform::ExitTrap trap;
  std::optional<int> exitCode;
  try {
    Open();
  } catch (const platform::ProgramExit& exit) {
    exitCode = exit.exitCode;
  }
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(console_, std::vector<std::string>{"Error creating new data-File."});
  EXPECT_EQ(boxes_.Shown().size(), 1u);  // the offer to create the directory, answered No
  EXPECT_FALSE(testsupport::PathExists(home_.SystemDir() + "no"));
}

TEST_F(AreaEditorTest, ATruncatedFileShowsItsWholeRecordsAndAddsBehindThem) {
  // Two whole records followed by 100 stray bytes, which the editor must not count as a third
  // record.
  areatest::WriteAreaFile(home_.AreaFile(), areatest::Numbered(2), std::string(100, 'x'));
  Open();
  EXPECT_EQ(editor_.Count(), 2u);
  editor_.Command(ctl::kAdd);
  const std::string bytes = testsupport::ReadFileBytes(home_.AreaFile());
  // Appending at the end of the file would give 100 bytes more than this and misalign record 3;
  // the new record has to start right behind record 2.
  EXPECT_EQ(bytes.size(), 3 * areas::kAreaRecordSize);  // the partial tail is overwritten by record 3
  EXPECT_EQ(ReadAreaFile(home_.AreaFile())[2], areas::AreaRecord{});
}

TEST_F(AreaEditorTest, UnknownControlIdsDoNothing) {
  WriteAreas(areatest::Numbered(2));
  Open();
  const std::string before = testsupport::ReadFileBytes(home_.AreaFile());
  // None of these ids belongs to a control the editor handles, so the record shown, the file and
  // the boxes all stay untouched.
  for (int id : {0, 1, 102, 107, 999}) editor_.Command(id);
  EXPECT_EQ(editor_.Current(), 1u);
  EXPECT_EQ(testsupport::ReadFileBytes(home_.AreaFile()), before);
  EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
