// Reading hand-built Hudson bases: headers, seeks, text blocks, the name search,
// last-read, opening and its consistency checks.
#include <gtest/gtest.h>

#include "msgbase/area_id.h"
#include "tests/msgbase/hudson/hudson_fixture.h"

namespace hudsontest {
namespace {

using msgbase::MessageAddress;
using msgbase::MessageBase;
using testsupport::TempDir;

// Gives each test its own copy of the five-record golden base, opened on board 7, the default of
// NewBase. The tests compare against golden_ or append to its strings to play another program.
// base_ is declared after dir_, so it is destroyed first, while the directory object still exists.
class GoldenRead : public ::testing::Test {
 protected:
  void SetUp() override {
    golden_ = MakeGoldenBase();
    golden_.WriteTo(dir_);
    base_ = NewBase(dir_);
    ASSERT_EQ(base_->OpenBase(), 0);
  }
  // Collects the numbers a reader meets going forward from message 1. The limit of 20 turns a
  // SeekNext that never reports the end into a failed comparison instead of a hang.
  std::vector<int> Forward() {
    std::vector<int> numbers;
    for (base_->SeekFirst(1); base_->SeekFound() && numbers.size() < 20; base_->SeekNext()) {
      numbers.push_back(base_->GetMessageNumber());
    }
    return numbers;
  }
  TempDir dir_;
  GoldenBase golden_;
  std::unique_ptr<MessageBase> base_;
};

// Record 0 has different values in neighbouring fields, such as nets 280 and 105 or nodes 2 and
// 42, so two swapped offsets cannot pass unseen.
TEST_F(GoldenRead, HeaderFieldsComeFromTheirOffsets) {
  base_->SeekFirst(1);
  ASSERT_TRUE(base_->SeekFound());
  base_->ReadHeader();
  EXPECT_EQ(base_->LastStatus(), 0);
  EXPECT_EQ(base_->GetMessageNumber(), 1);
  EXPECT_EQ(base_->GetFromName(), "Jan Smit");
  EXPECT_EQ(base_->GetToName(), "Piet Puk");
  // The subject's length byte is 5, and the foreign byte 0x7E sits at 114 + 1 + 5 = 120, right
  // behind the last letter. A reader that ignored the length byte and ran on to a NUL would return
  // six characters.
  EXPECT_EQ(base_->GetSubject(), "First");  // the private bytes behind it are not part of it
  EXPECT_EQ(base_->GetDateText(), "01-02-94");
  EXPECT_EQ(base_->GetTimeText(), "12:34");
  EXPECT_EQ(base_->GetCost(), 9);
  EXPECT_EQ(base_->GetReplyTo(), 0);
  EXPECT_EQ(base_->GetFirstReply(), 3);
  EXPECT_EQ(base_->GetBoardNumber(), 7);
  MessageAddress orig, dest;
  base_->GetOrigAddress(orig);
  base_->GetDestAddress(dest);
  // The address parts are zone, net and node in that order. The header record has no field for the
  // fourth part, so it must come back as 0.
  EXPECT_EQ(orig, (MessageAddress{1, 105, 42, 0}));
  EXPECT_EQ(dest, (MessageAddress{2, 280, 2, 0}));
  // The attribute bytes of record 0 are 0x68 (0x40 + 0x08 + 0x20) and 0x09 (0x08 + 0x01). The
  // flags expected to be false below belong to bits that are clear in these two.
  EXPECT_TRUE(base_->IsLocal());
  EXPECT_TRUE(base_->IsPrivate());
  EXPECT_TRUE(base_->IsCrash());
  EXPECT_TRUE(base_->IsKillSent());
  EXPECT_FALSE(base_->IsSent());
  EXPECT_FALSE(base_->IsReceived());
  EXPECT_FALSE(base_->IsDeleted());
  EXPECT_FALSE(base_->IsFileAttach());
  EXPECT_TRUE(base_->IsUnsent()) << "attribute 0x20: echomail waiting for export";
  // The count is that of board 7, not the base total of 4, while the highest number belongs to the
  // whole base.
  EXPECT_EQ(base_->CountMessages(), 3u);
  EXPECT_EQ(base_->GetHighestNumber(), 5);
}

// Sets one attribute bit at a time and asks for all twelve flags of the table, so a flag tied to
// the wrong bit, or to two bits, is caught. Message attribute 0x20 is not in the table; the test
// above checks it through IsUnsent.
TEST_F(GoldenRead, EveryAttributeBitIsItsOwnFlag) {
  struct Case {
    const char* name;
    std::uint8_t msgAttr, netAttr;
    bool (MessageBase::*flag)();
  };
  const std::vector<Case> cases = {
      {"deleted", 0x01, 0, &MessageBase::IsDeleted},       {"private", 0x08, 0, &MessageBase::IsPrivate},
      {"received", 0x10, 0, &MessageBase::IsReceived},     {"local", 0x40, 0, &MessageBase::IsLocal},
      {"kill/sent", 0, 0x01, &MessageBase::IsKillSent},    {"sent", 0, 0x02, &MessageBase::IsSent},
      {"file attach", 0, 0x04, &MessageBase::IsFileAttach}, {"crash", 0, 0x08, &MessageBase::IsCrash},
      {"receipt request", 0, 0x10, &MessageBase::IsReceiptRequest},
      {"audit request", 0, 0x20, &MessageBase::IsAuditRequest},
      {"is receipt", 0, 0x40, &MessageBase::IsReceipt},    {"file request", 0, 0x80, &MessageBase::IsFileRequest},
  };
  for (const Case& c : cases) {
    TempDir dir;
    GoldenBase g = MakeGoldenBase();
    // Record 0 starts at offset 0 of MSGHDR.BBS, so 24 and 25 are its two attribute bytes. The
    // index still holds number 1, which is why the seek lands on this message even in the
    // "deleted" case.
    g.header[24] = static_cast<char>(c.msgAttr);
    g.header[25] = static_cast<char>(c.netAttr);
    g.WriteTo(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    base->SeekFirst(1);
    base->ReadHeader();
    int set = 0;
    for (const Case& other : cases) set += ((*base).*other.flag)() ? 1 : 0;
    EXPECT_TRUE(((*base).*c.flag)()) << c.name;
    EXPECT_EQ(set, 1) << c.name << ": exactly one flag";
  }
}

TEST_F(GoldenRead, SeeksSkipOtherBoardsAndDeletedRecords) {
  // Record 1 is left out because it is on board 3, and record 3 because its index number is
  // 0xFFFF, although its header still says number 4.
  EXPECT_EQ(Forward(), (std::vector<int>{1, 3, 5}));
  // Board 3 sees only its own message.
  auto other = NewBase(dir_, 3);
  ASSERT_EQ(other->OpenBase(), 0);
  other->SeekFirst(1);
  ASSERT_TRUE(other->SeekFound());
  EXPECT_EQ(other->GetMessageNumber(), 2);
  other->SeekNext();
  EXPECT_FALSE(other->SeekFound());

  base_->SeekFirst(4);  // the deleted number: the next live one
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 5);
  base_->SeekPrior();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 3);
  base_->SeekPrior();
  EXPECT_EQ(base_->GetMessageNumber(), 1);
  // Stepping back from message 1 finds nothing, but the base must keep message 1 as its place. The
  // SeekNext that follows therefore gives 3, not 1.
  base_->SeekPrior();
  EXPECT_FALSE(base_->SeekFound());
  base_->SeekNext();  // on from the last message landed on
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 3);
}

// The same open base must notice files that grew behind its back. A SeekNext that fails at the end
// has to leave the place at message 5, so that a later one can go on to number 6 without a new
// SeekFirst.
TEST_F(GoldenRead, AMessageAppendedByAnotherProgramIsSeenByTheNextSeek) {
  base_->SeekFirst(5);
  ASSERT_TRUE(base_->SeekFound());
  base_->SeekNext();
  EXPECT_FALSE(base_->SeekFound());
  // Another program appends number 6 on board 7.
  Header h;
  // The golden text file has blocks 0 to 5, two of them for message 1, so the appended block is
  // number 6, which happens to equal the message number.
  h.number = 6, h.firstBlock = 6, h.blockCount = 1, h.subject = "Late";
  testsupport::WriteFileBytes(dir_ / "MSGTXT.BBS", golden_.text + BlockBytes("late\r"));
  testsupport::WriteFileBytes(dir_ / "MSGHDR.BBS", golden_.header + HeaderBytes(h));
  testsupport::WriteFileBytes(dir_ / "MSGTOIDX.BBS", golden_.toIndex + ToIndexBytes("All"));
  testsupport::WriteFileBytes(dir_ / "MSGIDX.BBS", golden_.index + IndexBytes(6, 7));
  testsupport::WriteFileBytes(dir_ / "MSGINFO.BBS", InfoBytes(1, 6, 5, {{7, 4}, {3, 1}}));
  base_->SeekNext();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 6);
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "Late");
  // At the opening these were 3 and 5, so counters kept from then would fail here.
  EXPECT_EQ(base_->CountMessages(), 4u);
  EXPECT_EQ(base_->GetHighestNumber(), 6);
}

// The first text is 25 characters of MSGID line, 230 letters and 13 more characters. The first 255
// fill block 1 exactly, so the carriage return that ends the long line is the first character of
// block 2.
TEST_F(GoldenRead, TextComesWholeAcrossBlocksWithoutTheTrailingNul) {
  base_->SeekFirst(1);
  base_->ReadHeader();
  EXPECT_EQ(WholeText(*base_), golden_.firstText);
  EXPECT_EQ(base_->LastStatus(), 0);
  base_->StartText();
  EXPECT_EQ(base_->GetLine(msgbase::kScreenLineLength), "\x01MSGID: 2:280/1 12345678");
  // The line of 230 letters is longer than a screen line, so GetLine hands it out in pieces, the
  // first of 79 characters.
  EXPECT_EQ(base_->GetLine(msgbase::kScreenLineLength), std::string(79, 'a'));

  base_->SeekFirst(3);
  base_->ReadHeader();
  // The block's length byte is 7 and counts the NUL at the end, but the reader must get just the
  // six characters before it.
  EXPECT_EQ(WholeText(*base_), "third\r");
}

// A text position packs the block into the high 16 bits and the character into the low 16, both
// counted from 1. It names the next character to be read: after one character of block 2 it is (2
// << 16) | 2, or 131074.
TEST_F(GoldenRead, TextPositionSpansBlocksAndClearsTheEnd) {
  base_->SeekFirst(1);
  base_->ReadHeader();
  base_->StartText();
  EXPECT_EQ(base_->GetTextPosition(), (1u << 16) | 1u) << "block 1, character 1";
  for (int i = 0; i < 255; ++i) base_->GetChar();
  EXPECT_EQ(base_->GetChar(), '\r') << "the first character of block 2";
  EXPECT_EQ(base_->GetTextPosition(), (2u << 16) | 2u);
  // The carriage return has just been read, so this place is the "S" of "Second line". Returning
  // here after reading to the end must also clear the end-of-text state, or GetLine would have
  // nothing to give.
  const std::uint32_t secondLine = base_->GetTextPosition();
  while (!base_->EndOfText()) base_->GetChar();
  base_->SetTextPosition(secondLine);
  EXPECT_FALSE(base_->EndOfText());
  EXPECT_EQ(base_->GetLine(msgbase::kScreenLineLength), "Second line");
  base_->SetTextPosition((9u << 16) | 1u);  // past the last block
  EXPECT_TRUE(base_->EndOfText());
}

// Builds a one-message base for each case and varies just the header's block fields and the text
// file. Status 2222 means the first block lies past the file and the text is empty; 1111 means the
// count runs past the file and the blocks that are there are still read. With count 9 and two
// blocks, both blocks come back with 1111. A piece shorter than 256 bytes is not a block.
TEST(HudsonTextBlocks, HeaderBlockFieldsAgainstTheTextFile) {
  struct Case {
    const char* name;
    std::uint16_t firstBlock, blockCount;
    std::string text;  // MSGTXT.BBS
    int status;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no blocks: empty text", 0, 0, BlockBytes("x\r"), 0, ""},
      {"an empty block in the middle is passed over", 0, 3, BlockBytes("ab") + BlockBytes("") + BlockBytes("cd\r"),
       0, "abcd\r"},
      {"first block past the file", 5, 1, BlockBytes("x\r"), 2222, ""},
      {"count past the file: what is there", 0, 9, BlockBytes("ab") + BlockBytes("cd\r"), 1111, "abcd\r"},
      {"count 65535 of a tiny file", 0, 0xFFFF, BlockBytes("ab\r"), 1111, "ab\r"},
      {"half a block at the end is not read", 0, 2, BlockBytes("ab") + std::string(100, 'q'), 1111, "ab"},
      {"NUL padding over several blocks", 0, 3, BlockBytes("ab\r") + BlockBytes(std::string(3, '\0')) +
       BlockBytes(std::string(1, '\0')), 0, "ab\r"},
      {"a NUL inside the text stays", 0, 1, BlockBytes(std::string("a\0b\r", 4)), 0, std::string("a\0b\r", 4)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Header h;
    h.firstBlock = c.firstBlock;
    h.blockCount = c.blockCount;
    testsupport::WriteFileBytes(dir / "MSGINFO.BBS", InfoBytes(1, 1, 1, {{7, 1}}));
    testsupport::WriteFileBytes(dir / "MSGIDX.BBS", IndexBytes(1, 7));
    testsupport::WriteFileBytes(dir / "MSGTOIDX.BBS", ToIndexBytes("All"));
    testsupport::WriteFileBytes(dir / "MSGHDR.BBS", HeaderBytes(h));
    testsupport::WriteFileBytes(dir / "MSGTXT.BBS", c.text);
    const auto before = Snapshot(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0) << c.name;
    base->SeekFirst(1);
    base->ReadHeader();
    base->StartText();
    // The status is taken right after StartText, since WholeText starts the text again and reads
    // it through.
    EXPECT_EQ(base->LastStatus(), c.status) << c.name;
    EXPECT_EQ(WholeText(*base), c.expected) << c.name;
    base->StartText();
    // Reading by lines must come to an end as well; the limit of 10 keeps a text that never ends
    // from hanging the test.
    for (int i = 0; i < 10 && !base->EndOfText(); ++i) base->GetLine(msgbase::kScreenLineLength);
    EXPECT_TRUE(base->EndOfText()) << c.name;
    // Closing comes before the comparison, so that anything written on closing would show up too.
    base.reset();
    EXPECT_EQ(Snapshot(dir), before) << c.name << ": reading wrote";
  }
}

// The search goes by the names in MSGTOIDX.BBS: record 1 is "Sysop" there but "All" in its header,
// and it is found as "sysop". Record 4 has "* Received *" in place of its name, so "point 7" finds
// nothing. With two names the hits come in record order, 1 before 3, whichever name matched.
TEST_F(GoldenRead, FindsPersonalMailOnThisBoardOnly) {
  struct Case {
    const char* name;
    int board;
    std::string first, second;
    std::vector<int> found;
  };
  const std::vector<Case> cases = {
      {"names without case and spaces", 7, "  piet PUK ", "", {1}},
      {"second name", 7, "nobody", "all", {3}},
      {"another board's message is not this area's", 7, "sysop", "", {}},
      {"on its own board it is", 3, "sysop", "", {2}},
      {"received ones are passed over", 7, "point 7", "", {}},
      {"both names", 7, "All", "Piet Puk", {1, 3}},
      {"empty names find nothing", 7, "", "", {}},
  };
  for (const Case& c : cases) {
    auto base = NewBase(dir_, c.board);
    ASSERT_EQ(base->OpenBase(), 0);
    std::vector<int> found;
    for (base->FindFirstTo(c.first, c.second); base->FoundTo() && found.size() < 10; base->FindNextTo()) {
      found.push_back(base->GetMessageNumber());
    }
    EXPECT_EQ(found, c.found) << c.name;
  }
}

// A user's record is 200 words, 400 bytes, so the word for user u and board b is at 400u + 2(b -
// 1). Board 5 of user 0 is at 8, and of user 2 at 808.
TEST(HudsonLastRead, OneWordPerBoardPerUser) {
  TempDir dir;
  auto base = NewBase(dir, 5);
  ASSERT_EQ(base->OpenBase(), 0);
  // The word for board 5 is present in these 399 bytes as 0x1111, yet it reads as 0 because the
  // record around it is incomplete.
  testsupport::WriteFileBytes(dir / "LastRead.Bbs", std::string(399, '\x11'));
  EXPECT_EQ(base->GetLastRead(0), 0) << "399 bytes hold no whole record";
  base->SetLastRead(0, 12);
  EXPECT_EQ(base->LastStatus(), 0);
  std::string file = testsupport::ReadFileBytes(dir / "LastRead.Bbs");
  ASSERT_EQ(file.size(), 400u);
  EXPECT_EQ(Get16(file, 8), 12) << "board 5: word 4 of record 0";
  EXPECT_EQ(file.substr(0, 8), std::string(8, '\x11')) << "other boards' words untouched";
  EXPECT_EQ(file[399], '\0') << "the file grew with zeros";
  EXPECT_EQ(base->GetLastRead(0), 12);

  // Writing user 2 grows the file to three records, 1200 bytes. User 1 falls in the zeros in
  // between and user 3 past the end, and both read as 0.
  base->SetLastRead(2, 40000);  // a number above 32,767 stays unsigned
  file = testsupport::ReadFileBytes(dir / "LastRead.Bbs");
  ASSERT_EQ(file.size(), 1200u);
  EXPECT_EQ(Get16(file, 800 + 8), 40000);
  EXPECT_EQ(base->GetLastRead(2), 40000);
  EXPECT_EQ(base->GetLastRead(1), 0);
  EXPECT_EQ(base->GetLastRead(3), 0);

  // Reaching this user would take a file of 70001 * 400 = 28,000,400 bytes. The call must fail
  // without growing the file at all.
  base->SetLastRead(70000, 1);
  EXPECT_NE(base->LastStatus(), 0) << "no user record that far";
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "LastRead.Bbs").size(), 1200u);
}

// The reader keeps its place in a board as user 0 of LastRead.Bbs, through the
// base: a missing or short file reads 0, and the first write grows it to one
// whole record of zeros, keeping what the short file held.
TEST(HudsonLastRead, MissingOrShortFileReadsZeroAndTheFirstWriteExtendsIt) {
  TempDir dir;
  auto board5 = NewBase(dir, 5);
  ASSERT_EQ(board5->OpenBase(), 0);
  EXPECT_EQ(board5->GetLastRead(0), 0);
  testsupport::WriteFileBytes(dir / "LastRead.Bbs", std::string(200, '\x07'));
  // This base and the next are never opened: last-read needs just the path and board from
  // SetBasePath.
  auto board1 = NewBase(dir, 1);
  EXPECT_EQ(board1->GetLastRead(0), 0);
  auto board3 = NewBase(dir, 3);
  board3->SetLastRead(0, 0x1234);
  ASSERT_EQ(board3->LastStatus(), 0);
  const std::string bytes = testsupport::ReadFileBytes(dir / "LastRead.Bbs");
  ASSERT_EQ(bytes.size(), 400u);
  EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\x07'));  // what was there stays
  // Board 3 is word 2, at byte 4, and the low byte comes first.
  EXPECT_EQ(bytes.substr(4, 2), "\x34\x12");
  EXPECT_EQ(bytes.substr(200), std::string(200, '\0'));
  EXPECT_EQ(board3->GetLastRead(0), 0x1234);
  EXPECT_EQ(NewBase(dir, 200)->GetLastRead(0), 0);
}

TEST(HudsonLastRead, OnlyTheBoardsWordChangesAndOtherUsersStay) {
  TempDir dir;
  std::string bytes(800, '\x01');
  testsupport::WriteFileBytes(dir / "LastRead.Bbs", bytes);
  auto board200 = NewBase(dir, 200);
  // 0x10005 is 65541, too big for a word, and what is stored is 5. Board 200 is the last word of
  // the record, bytes 398 and 399, so a write one word too far would land in user 1's record.
  board200->SetLastRead(0, 0x10005);  // low 16 bits
  ASSERT_EQ(board200->LastStatus(), 0);
  bytes[398] = '\x05';
  bytes[399] = '\x00';
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "LastRead.Bbs"), bytes);
  EXPECT_EQ(board200->GetLastRead(0), 5);
  EXPECT_EQ(NewBase(dir, 1)->GetLastRead(0), 0x0101);
}

TEST(HudsonLastRead, BoardsOutsideOneToTwoHundredAreNeverTouched) {
  TempDir dir;
  // By the offset rule board 0 would fall two bytes before the record, and board 201 at byte 400,
  // which is board 1 of the next user. Both must be refused before the file is created.
  for (const int board : {0, 201}) {
    auto base = NewBase(dir, board);
    base->SetLastRead(0, 1);
    EXPECT_NE(base->LastStatus(), 0) << board;
  }
  EXPECT_FALSE(testsupport::PathExists(dir / "LastRead.Bbs"));
  // The reader finds a board's directory from its area id.
  EXPECT_EQ(msgbase::ParseAreaId("H005C:\\HUDSON")->directory, "C:\\HUDSON");
  // An area id is the format letter, three board digits and then the directory, which may be
  // empty.
  EXPECT_EQ(msgbase::ParseAreaId("H005C:\\HUDSON")->board, 5);
  EXPECT_EQ(msgbase::ParseAreaId("H005")->directory, "");
}

TEST(HudsonOpen, BoardsOutsideOneToTwoHundredAreRefused) {
  // The board is taken from the first three characters of the base path. For the empty string
  // those are the first characters of the directory itself, which must not pass as a number.
  for (const std::string board : {"000", "201", "999", "abc", "-01", ""}) {
    TempDir dir;
    auto base = msgbase::CreateMessageBase('H');
    base->SetBasePath(board + dir.Path());
    EXPECT_EQ(base->OpenBase(), 5001) << "board '" << board << "'";
    EXPECT_FALSE(testsupport::PathExists(dir / "MSGINFO.BBS")) << "nothing created for board " << board;
  }
  TempDir dir;
  std::unique_ptr<MessageBase> opened;
  // 200 is the highest board allowed, and OpenArea makes a new base in the empty directory. Unlike
  // SetBasePath it takes the id with its leading letter.
  EXPECT_TRUE(msgbase::OpenArea("H200" + dir.Path(), opened));
  EXPECT_FALSE(msgbase::OpenArea("H", opened)) << "an id of only the letter";
}

TEST(HudsonOpen, AnEmptyDirectoryBecomesANewBase) {
  TempDir dir;
  auto base = NewBase(dir, 1);
  ASSERT_EQ(base->OpenBase(), 0);
  const std::string info = testsupport::ReadFileBytes(dir / "MSGINFO.BBS");
  EXPECT_EQ(info, InfoBytes(1, 0, 0, {})) << "lowest 1, highest 0, all counts 0";
  for (const char* name : {"MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS", "MSGTXT.BBS"}) {
    EXPECT_EQ(testsupport::ReadFileBytes(dir / name), "") << name;
  }
  EXPECT_EQ(base->CountMessages(), 0u);
  EXPECT_EQ(base->GetHighestNumber(), 0);
  base->SeekFirst(1);
  EXPECT_FALSE(base->SeekFound());
  // This base was never given a path.
  EXPECT_EQ(msgbase::CreateMessageBase('H')->BaseExists(), false);
}

// Files that disagree beyond what a store cut short leaves are damage: the base
// opens and shows what is whole, and nothing is written until it is repaired.
TEST(HudsonOpen, FilesThatDisagreeAreReadButNeverWritten) {
  struct Case {
    const char* name;
    void (*damage)(GoldenBase&);
    std::vector<int> board7;  // the numbers a reader sees on board 7
  };
  // A message is shown if its record is whole in the files that hold it. The extra index number 9
  // has no header, so it stays hidden; with MSGTOIDX.BBS cut to four records, message 5 in the
  // fifth disappears. A wrong size of MSGINFO.BBS hides nothing.
  const std::vector<Case> cases = {
      {"MSGIDX one record longer", [](GoldenBase& g) { g.index += IndexBytes(9, 7); }, {1, 3, 5}},
      {"MSGTOIDX one record shorter", [](GoldenBase& g) { g.toIndex.resize(g.toIndex.size() - 36); }, {1, 3}},
      {"MSGIDX with a stray byte", [](GoldenBase& g) { g.index += "x"; }, {1, 3, 5}},
      {"MSGINFO 405 bytes", [](GoldenBase& g) { g.info.resize(405); }, {1, 3, 5}},
      {"MSGINFO 407 bytes", [](GoldenBase& g) { g.info += "x"; }, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    GoldenBase g = MakeGoldenBase();
    c.damage(g);
    g.WriteTo(dir);
    const auto before = Snapshot(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0) << c.name;
    std::vector<int> seen;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) seen.push_back(base->GetMessageNumber());
    EXPECT_EQ(seen, c.board7) << c.name;
    base->SeekFirst(1);
    base->ReadHeader();
    EXPECT_EQ(WholeText(*base), g.firstText) << c.name;
    // Storing, deleting and rewriting a header must each be refused with 5003. The seeks in
    // between make a message current again, so that a refusal cannot come from having none.
    base->StartNewMessage();
    base->PutLine("refused");
    EXPECT_EQ(base->WriteMessage(), 5003) << c.name;
    EXPECT_NE(base->StatusText(5003).find("wrmrmsg repair"), std::string::npos) << base->StatusText(5003);
    base->SeekFirst(3);
    EXPECT_EQ(base->DeleteMessage(), 5003) << c.name;
    base->SeekFirst(3);
    base->ReadHeader();
    base->SetReceived(true);
    base->RewriteHeader();
    EXPECT_EQ(base->LastStatus(), 5003) << c.name;
    base.reset();
    EXPECT_EQ(Snapshot(dir), before) << c.name;
  }
}

// With one file gone and messages in the others, opening must fail with 5000 and leave the rest
// alone. Taking the directory for a new base would empty the files that are left.
TEST(HudsonOpen, AMissingFileOfABaseWithMessagesIsNoNewBase) {
  for (const std::string& missing : BaseFiles()) {
    TempDir dir;
    MakeGoldenBase().WriteTo(dir);
    ASSERT_EQ(std::remove((dir / missing).c_str()), 0);
    const auto before = Snapshot(dir);
    auto base = NewBase(dir);
    EXPECT_EQ(base->OpenBase(), 5000) << missing;
    EXPECT_EQ(Snapshot(dir), before) << missing << ": nothing emptied or created";
  }
  // Only the info record of an empty base is damaged: nothing to lose, made anew.
  TempDir dir;
  // Here the four other files exist but are empty, so the four bytes of junk can be replaced by a
  // fresh record of 406 bytes.
  for (const std::string& name : BaseFiles()) testsupport::WriteFileBytes(dir / name, "");
  testsupport::WriteFileBytes(dir / "MSGINFO.BBS", "junk");
  auto base = NewBase(dir);
  EXPECT_EQ(base->OpenBase(), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "MSGINFO.BBS").size(), 406u);
}

TEST(HudsonOpen, CreateBaseNeverEmptiesABaseWithMessages) {
  TempDir dir;
  MakeGoldenBase().WriteTo(dir);
  const auto before = Snapshot(dir);
  auto base = NewBase(dir);
  // Calling CreateBase directly must not get round that protection: it answers 80 and leaves the
  // files as they were.
  EXPECT_EQ(base->CreateBase(100, 100), 80);
  EXPECT_EQ(Snapshot(dir), before);
}

TEST(HudsonOpen, NamesAreFoundWithoutCaseAndPathsAreNotCut) {
  TempDir dir;
  // The two directory names add 122 characters to the temporary path, so a path cut to a short
  // fixed length would miss the files.
  const std::string deep = dir.Path() + std::string(60, 'd') + "/" + std::string(60, 'e') + "/";
  testsupport::MakeDir(dir.Path() + std::string(60, 'd'));
  testsupport::MakeDir(deep);
  const GoldenBase g = MakeGoldenBase();
  testsupport::WriteFileBytes(deep + "msginfo.bbs", g.info);
  testsupport::WriteFileBytes(deep + "MsgIdx.Bbs", g.index);
  testsupport::WriteFileBytes(deep + "msgtoidx.bbs", g.toIndex);
  testsupport::WriteFileBytes(deep + "msghdr.bbs", g.header);
  testsupport::WriteFileBytes(deep + "msgtxt.bbs", g.text);
  std::unique_ptr<MessageBase> base;
  // The directory in an area id has no slash at its end, so the last character is taken off, as
  // Location does.
  ASSERT_TRUE(msgbase::OpenArea("H007" + deep.substr(0, deep.size() - 1), base));
  // Opening alone proves little, because a directory where no names matched would simply become a
  // new, empty base. Finding message 1 shows that the lower and mixed case files were the ones
  // used.
  base->SeekFirst(1);
  ASSERT_TRUE(base->SeekFound());
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "First");
}

}  // namespace
}  // namespace hudsontest
