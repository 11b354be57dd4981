// The editor's rules without a window: which check boxes a target has and how
// they bind each other, the field limits, Save with an empty "To :", Cancel
// and its questions, the origin dialog, and importing a text file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/message_box.h"
#include "reader/core/editor_session.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "tests/reader/core/writer_fixture.h"
#include "tests/support/test_support.h"

namespace readertest {
namespace {

using platform::MessageBoxAnswer;
using reader::EditField;
using reader::EditorSession;
namespace id = reader::editor_id;

// Sessions built here work on the fixture's own area and scripted dialogs, so a test can set an
// answer or change the area after the session exists and the next call sees it. Message boxes add
// up over a whole test, across sessions, until Clear, so the expected counts are running totals.
class EditorSessionTest : public ::testing::Test {
 protected:
  EditorSessionTest() {
    area_.AreaName = "WREN.TALK";
    area_.MailType = areas::kEchoMail;
    area_.OriginLine = "A wren's nest";
  }

  // Sets the mail type on the shared area_ before pointing the new session at it. A session built
  // earlier in the same test has the same target, so finish checking one before building the next
  // with another type.
  std::unique_ptr<EditorSession> Session(std::int16_t mailType, reader::AttributeFlags flags = {}) {
    area_.MailType = mailType;
    reader::EditorSetup setup;
    setup.buffer.fromName = "Robin Wren";
    setup.buffer.body = "Started with this\n";
    setup.flags = flags;
    setup.target = &area_;
    setup.charset = "CP437";
    setup.defaultCharset = "CP437";
    return std::make_unique<EditorSession>(setup, reader::EditorSessionPorts{origin_, files_});
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = home_.Dir() / name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the path is returned. Binary mode keeps "\r\n" and control bytes exactly as the test
    // wrote them.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  testsupport::ScratchHome home_;
  platform::ScriptedMessageBoxes boxes_;
  areas::AreaEntry area_;
  ScriptedOrigin origin_;
  ScriptedFiles files_;
};

TEST_F(EditorSessionTest, CheckBoxesByTarget) {
  EXPECT_EQ(Session(areas::kEchoMail)->CheckBoxes().size(), 4u);
  EXPECT_EQ(Session(areas::kLocalMail)->CheckBoxes().size(), 4u);
  const auto net = Session(areas::kNetmail);
  std::vector<int> ids;
  for (const auto& b : net->CheckBoxes()) ids.push_back(b.id);
  // Comparing whole vectors pins the order of the boxes as well as which ones exist.
  EXPECT_EQ(ids, (std::vector<int>{id::kPvt, id::kLoc, id::kCrs, id::kHld, id::kFla, id::kFrq, id::kKls, id::kRcv,
                                   id::kSnt, id::kDfs, id::kImm, id::kDir}));
  // A click on a box the target does not have changes nothing.
  const auto echo = Session(areas::kEchoMail);
  echo->Click(id::kCrs);
  EXPECT_FALSE(echo->Has(id::kCrs));
  EXPECT_FALSE(echo->Checked(id::kCrs));
}

// Pvt starts ticked for netmail only: a private echo message is hidden from
// the echo on many systems. A changed message keeps its own flag.
TEST_F(EditorSessionTest, PvtStartsTickedForNetmailOnly) {
  reader::AttributeFlags wasPrivate;
  wasPrivate.isPrivate = true;
  const struct {
    std::int16_t mailType;
    reader::AttributeFlags flags;
    bool pvt;
  } cases[] = {
      {areas::kNetmail, {}, true},        {areas::kEchoMail, {}, false},        {areas::kLocalMail, {}, false},
      {areas::kEchoMail, wasPrivate, true}, {areas::kLocalMail, wasPrivate, true},
  };
  for (const auto& c : cases) {
    const auto s = Session(c.mailType, c.flags);
    EXPECT_EQ(s->Checked(id::kPvt), c.pvt) << c.mailType << " " << c.flags.isPrivate;
    EXPECT_TRUE(s->Checked(id::kLoc));
    s->Click(id::kPvt);  // the user can still tick it, or untick it
    EXPECT_EQ(s->Checked(id::kPvt), !c.pvt);
  }
}

// The flags passed in leave isPrivate unset, yet Pvt must come up ticked. The two loops together
// cover all twelve netmail boxes, so a flag that ticks the wrong box is caught too.
TEST_F(EditorSessionTest, NetmailBoxesStartFromTheFlagsWithPvtAndLocSet) {
  reader::AttributeFlags f;
  f.crash = f.sent = f.direct = true;
  const auto net = Session(areas::kNetmail, f);
  for (int box : {id::kPvt, id::kLoc, id::kCrs, id::kSnt, id::kDir}) EXPECT_TRUE(net->Checked(box)) << box;
  for (int box : {id::kHld, id::kFla, id::kFrq, id::kKls, id::kRcv, id::kDfs, id::kImm}) {
    EXPECT_FALSE(net->Checked(box)) << box;
  }
}

TEST_F(EditorSessionTest, FileAttachAndFileRequestExcludeEachOther) {
  const auto s = Session(areas::kNetmail);
  s->Click(id::kFrq);
  // The answer has to be in place before the click, because ticking Fla asks for the file name
  // inside Click.
  files_.answer = "/home/robin/nodelist.zip";
  s->Click(id::kFla);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "You can not make a file attach\r\nand a file request at the same time");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Error");
  EXPECT_EQ(boxes_.Shown()[0].icon, platform::MessageBoxIcon::Stop);
  EXPECT_TRUE(s->Checked(id::kFla));
  EXPECT_FALSE(s->Checked(id::kFrq));
  // The attached file names itself in the subject.
  EXPECT_EQ(files_.captions.size(), 1u);
  EXPECT_EQ(s->Text(EditField::Subject), "/home/robin/nodelist.zip");

  // The same conflict from the other side: the box clicked last wins, the other is unticked, and a
  // second message appears.
  s->Click(id::kFrq);
  EXPECT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_TRUE(s->Checked(id::kFrq));
  EXPECT_FALSE(s->Checked(id::kFla));
}

TEST_F(EditorSessionTest, FileAttachCancelledOrTooLongAName) {
  const auto s = Session(areas::kNetmail);
  s->Edit(EditField::Subject, "Kept");
  // No answer has been scripted yet, which the dialog double reports as a cancel. The box stays
  // ticked and the subject is left alone.
  s->Click(id::kFla);  // the file dialog is cancelled
  EXPECT_TRUE(s->Checked(id::kFla));
  EXPECT_EQ(s->Text(EditField::Subject), "Kept");
  // This click only unticks the box, so that the next one asks for a file again.
  s->Click(id::kFla);
  // The path is 1 + 90 + 9 = 100 characters long, over the subject's limit of 79.
  files_.answer = "/" + std::string(90, 'd') + "/file.zip";
  s->Click(id::kFla);
  // A cut path would attach another file: refused, and the box unchecked.
  EXPECT_FALSE(s->Checked(id::kFla));
  EXPECT_EQ(s->Text(EditField::Subject), "Kept");
  ASSERT_EQ(boxes_.Shown().size(), 1u);
}

TEST_F(EditorSessionTest, DeleteFileSentOnlyWithAFileAttach) {
  const auto s = Session(areas::kNetmail);
  s->Click(id::kDfs);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Delete file sent\r\nIs only possible with a file attach...");
  EXPECT_FALSE(s->Checked(id::kDfs));
  files_.answer = std::nullopt;
  // Cancelling the file dialog still leaves Fla ticked, and that tick alone is enough for Dfs to
  // be accepted; no file name is needed.
  s->Click(id::kFla);
  s->Click(id::kDfs);
  EXPECT_TRUE(s->Checked(id::kDfs));
  EXPECT_EQ(boxes_.Shown().size(), 1u);
}

TEST_F(EditorSessionTest, FieldsAreCutToTheirLimits) {
  const auto s = Session(areas::kNetmail);
  s->Edit(EditField::ToName, std::string(40, 'n'));
  EXPECT_EQ(s->Text(EditField::ToName), std::string(35, 'n'));
  s->Edit(EditField::Subject, std::string(100, 's'));
  EXPECT_EQ(s->Text(EditField::Subject).size(), 79u);
  // Limits count characters, not bytes.
  std::string umlauts;
  // Each "ä" is two bytes, so 40 of them make 80 bytes. The cut must leave 35 characters, which is
  // 70 bytes; a limit counted in bytes would keep only 17 whole letters.
  for (int i = 0; i < 40; ++i) umlauts += "\xc3\xa4";
  s->Edit(EditField::FromName, umlauts);
  EXPECT_EQ(charset::Utf8Length(s->Text(EditField::FromName)), 35u);
  s->Edit(EditField::Body, std::string(reader::kMaxBodyLength + 10, 'b'));
  EXPECT_EQ(s->Text(EditField::Body).size(), reader::kMaxBodyLength);
}

TEST_F(EditorSessionTest, SaveWithoutANameStaysOpen) {
  // A name that starts with a space is refused just like an empty one, even though letters follow
  // it.
  for (const std::string to : {"", " Jan"}) {
    boxes_.Clear();
    const auto s = Session(areas::kEchoMail);
    s->Edit(EditField::ToName, to);
    s->Save();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "You Have to fill in the name where to send to");
    EXPECT_EQ(boxes_.Shown()[0].caption, "error");
    EXPECT_FALSE(s->Closed());
    EXPECT_FALSE(s->Saved());
  }
}

TEST_F(EditorSessionTest, SaveWithoutAnOpenBaseSaysSoAndKeepsTheText) {
  const auto s = Session(areas::kEchoMail);
  s->Edit(EditField::ToName, "Jan");
  s->Edit(EditField::FromAddress, "2:280/464.7");
  s->Save();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  // rfind with position 0 tests for a prefix, so whatever follows these words is left open.
  EXPECT_EQ(boxes_.Shown()[0].text.rfind("Unable to save message ", 0), 0u);
  EXPECT_FALSE(s->Closed());
  // Changes the area under the open session through the shared target. The second Save must see
  // the new type, add one more box and again leave the editor open.
  area_.MailType = 0;  // an area whose mail type was never chosen
  s->Save();
  EXPECT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_FALSE(s->Closed());
}

TEST_F(EditorSessionTest, CancelAfterOnlyASubjectChangeClosesWithoutAsking) {
  const auto s = Session(areas::kEchoMail);
  s->Edit(EditField::Subject, "New subject");
  // A subject edit does not count as a change, which is why Cancel below closes without a question
  // and the new subject is dropped.
  EXPECT_FALSE(s->Changed());
  s->Cancel();
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_TRUE(s->Closed());
}

TEST_F(EditorSessionTest, CancelAfterAWatchedEditAsks) {
  for (EditField field : {EditField::Body, EditField::FromName, EditField::ToName, EditField::FromAddress,
                          EditField::ToAddress}) {
    boxes_.Clear();
    const auto s = Session(areas::kEchoMail);
    s->Edit(field, "x");
    EXPECT_TRUE(s->Changed());
    // The answer is queued before Cancel because the question is asked inside that call. No closes
    // the editor without saving.
    boxes_.Answer(MessageBoxAnswer::No);
    s->Cancel();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "Message is Changed!!\r\nSave it First??");
    EXPECT_EQ(boxes_.Shown()[0].buttons, platform::MessageBoxButtons::YesNo);
    EXPECT_TRUE(s->Closed());
      EXPECT_FALSE(s->Saved());
  }
}

TEST_F(EditorSessionTest, OriginIsRefusedForNetmail) {
  const auto s = Session(areas::kNetmail);
  s->ChooseOrigin();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Sorry Origin are not allowed by netmail message's");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Little fault");
  // The refusal comes before the origin dialog is opened, not after a choice has been made.
  EXPECT_TRUE(origin_.shown.empty());
}

TEST_F(EditorSessionTest, OriginDialogOffersTheAreasLineAndTheEightSettings) {
  ASSERT_TRUE(settings::Write({settings::sections::kWriter, "Origin2"}, "Second origin"));
  const auto s = Session(areas::kEchoMail);
  // The choice is a row number in the offered list. Row 0 is the area's own line and rows 1 to 8
  // are the settings, so 2 picks Origin2, written above.
  origin_.answer = reader::OriginChoice{2};
  s->ChooseOrigin();
  ASSERT_EQ(origin_.shown.size(), 1u);
  const std::vector<std::string>& lines = origin_.shown[0];
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "A wren's nest");
  EXPECT_EQ(lines[1], "WRMR");
  EXPECT_EQ(lines[2], "Second origin");
  EXPECT_EQ(lines[8], "Wrenmoor");
  EXPECT_EQ(area_.OriginLine, "Second origin");  // for the rest of the program's run
  EXPECT_EQ(s->OriginText(), "Origin : Second origin");
  // Cancel keeps it; OK without a selection empties it.
  origin_.answer = std::nullopt;
  s->ChooseOrigin();
  EXPECT_EQ(area_.OriginLine, "Second origin");
  // A choice with no row in it is OK without a selection, and differs from nullopt, which is
  // Cancel. The first clears the line, the second leaves it.
  origin_.answer = reader::OriginChoice{};
  s->ChooseOrigin();
  EXPECT_EQ(area_.OriginLine, "");
}

TEST_F(EditorSessionTest, ImportPutsATextFileAtTheCursor) {
  const auto s = Session(areas::kEchoMail);
  files_.answer = WriteFile("notes.txt", "Imported \xc3\xa9\r\nsecond\r\n");
  // Import both inserts the cleaned text into the body and returns it. Position 7 falls before the
  // space in "Started with this", so that space ends up after the imported lines.
  const std::optional<std::string> text = s->Import(7);  // after "Started"
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Imported \xc3\xa9\nsecond\n");
  EXPECT_EQ(s->Text(EditField::Body), "StartedImported \xc3\xa9\nsecond\n with this\n");
  EXPECT_TRUE(s->Changed());
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST(ImportedText, DecodesAndCleans) {
  struct Case {
    const char* name;
    // A std::string rather than a char pointer, so that the case with a NUL keeps all five of its
    // bytes.
    std::string bytes;
    std::optional<std::string> text;
  };
  // In CP437 0x81 is "ü" and 0xE1 is "ß", and the two bytes do not form valid UTF-8, so the
  // fallback set is used. The literal is split before "e" because that letter would otherwise be
  // read as another hex digit of the escape.
  const Case cases[] = {
      {"utf-8 with a byte-order mark", "\xef\xbb\xbfH\xc3\xa9", "H\xc3\xa9"},
      {"not utf-8: the default set", "Gr\x81\xe1" "e", "Gr\xc3\xbc\xc3\x9f" "e"},
      {"old Mac line ends", "a\rb\r", "a\nb\n"},
      {"Ctrl-A and Ctrl-Z left out", "\x01MSGID: x\nend\x1a", "MSGID: x\nend"},
      {"tabs kept", "a\tb", "a\tb"},
      {"a NUL: not text", std::string("ab\0cd", 5), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(reader::ImportedText(c.bytes, "CP437"), c.text) << c.name;
}

TEST_F(EditorSessionTest, ImportRefusesBinaryAndOverlongFiles) {
  const auto s = Session(areas::kEchoMail);
  files_.answer = WriteFile("program.bin", std::string("\x7f" "ELF\0\0\0", 7));
  EXPECT_FALSE(s->Import(0));
  // Leaves room for exactly 10 characters: a file of 11 is refused whole rather than cut, and one
  // of 10 fills the body to its limit.
  s->Edit(EditField::Body, std::string(reader::kMaxBodyLength - 10, 'x'));
  files_.answer = WriteFile("long.txt", std::string(11, 'y'));
  EXPECT_FALSE(s->Import(0));
  files_.answer = WriteFile("short.txt", std::string(10, 'y'));
  EXPECT_TRUE(s->Import(0));
  EXPECT_EQ(s->Text(EditField::Body).size(), reader::kMaxBodyLength);
  // Nothing was written under this name. The body is already full by now, yet the message must be
  // about reading the file and not about room.
  files_.answer = home_.Dir() / "missing.txt";
  EXPECT_FALSE(s->Import(0));
  // Four imports, three boxes: the one that succeeded shows none, so the indexes below follow the
  // order of the refusals.
  ASSERT_EQ(boxes_.Shown().size(), 3u);
  EXPECT_NE(boxes_.Shown()[0].text.find("not a text file"), std::string::npos);
  EXPECT_NE(boxes_.Shown()[1].text.find("room for 10 more characters"), std::string::npos);
  EXPECT_NE(boxes_.Shown()[2].text.find("Cannot read"), std::string::npos);
  EXPECT_EQ(s->Text(EditField::Body).size(), reader::kMaxBodyLength);
}

}  // namespace
}  // namespace readertest
