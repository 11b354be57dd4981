// The exact bytes a Hudson base gets from us: new messages, export lists, header
// rewrites, deletions, and the limits of the format.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/msgbase/hudson/hudson_fixture.h"

namespace hudsontest {
namespace {

using msgbase::MessageBase;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

// Gives the header fields different values, so that swapped fields show when bytes are compared.
// The mail kind is set before the message is started, and the text goes in last.
void Compose(MessageBase& base, std::uint8_t kind, bool unsent, const std::string& text) {
  base.SetMailKind(kind);
  base.StartNewMessage();
  base.SetUnsent(unsent);
  base.SetFromName("Jan Smit");
  base.SetToName("Piet Puk");
  base.SetSubject("Fog");
  base.SetDateText("03-01-94");
  base.SetTimeText("12:05");
  base.SetOrigAddress({2, 280, 1, 7});
  base.SetDestAddress({1, 105, 42, 3});
  base.SetCost(12);
  base.SetReplyTo(4);
  base.SetLocal(true);
  base.SetCrash(true);
  base.PutText(text);
}

TEST(HudsonWrite, FirstMessageOnBoardSevenOfAnEmptyBase) {
  TempDir dir;
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  Compose(*base, msgbase::kMailLocal, false, "Hi\r");
  ASSERT_EQ(base->WriteMessage(), 0);
  EXPECT_EQ(base->GetMessageNumber(), 1);
  EXPECT_EQ(base->GetPosition(), 0u) << "header record 0";

  EXPECT_EQ(ReadFileBytes(dir / "MSGINFO.BBS"), InfoBytes(1, 1, 1, {{7, 1}}));
  EXPECT_EQ(ReadFileBytes(dir / "MSGIDX.BBS"), IndexBytes(1, 7));
  EXPECT_EQ(ReadFileBytes(dir / "MSGTOIDX.BBS"), ToIndexBytes("Piet Puk"));
  EXPECT_EQ(ReadFileBytes(dir / "MSGTXT.BBS"), BlockBytes("Hi\r"));

  Header h;
  h.number = 1, h.replyTo = 4, h.firstBlock = 0, h.blockCount = 1;
  // Compose also gave the points 7 and 3. They are not among these fields, and the text block
  // above holds just "Hi\r".
  h.destZone = 1, h.destNet = 105, h.destNode = 42;
  h.origZone = 2, h.origNet = 280, h.origNode = 1;
  // The 0x40 comes from SetLocal, the 0x08 in the net attribute from SetCrash.
  h.cost = 12, h.msgAttr = 0x40, h.netAttr = 0x08, h.board = 7;
  h.time = "12:05", h.date = "03-01-94", h.to = "Piet Puk", h.from = "Jan Smit", h.subject = "Fog";
  const std::string header = ReadFileBytes(dir / "MSGHDR.BBS");
  ASSERT_EQ(header.size(), 187u);
  EXPECT_EQ(header, HeaderBytes(h));
  // Local mail is not queued for export, so not even an empty list may appear.
  EXPECT_FALSE(testsupport::PathExists(dir / "ECHOMAIL.BBS"));
  EXPECT_FALSE(testsupport::PathExists(dir / "NETMAIL.BBS"));
}

TEST(HudsonWrite, TextsAreCutIntoBlocksOf255) {
  struct Case {
    std::size_t characters;  // before the final carriage return
    std::vector<int> lengths;
  };
  // One carriage return is added to a text that lacks it, then the whole is cut at 255: 509 + 1 =
  // 510 gives two full blocks and no empty third.
  const std::vector<Case> cases = {
      {0, {0}},          // nothing written: one empty block, no carriage return added
      {254, {255}},      // 254 + CR fill one block
      {255, {255, 1}},   // the carriage return spills into a second block
      {509, {255, 255}},
      {40000, std::vector<int>(156, 255)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    std::string text;
    // 26 does not divide 255, so a block begins with a different letter from the one before it,
    // and blocks lost or swapped show when the text is read back.
    for (std::size_t i = 0; i < c.characters; ++i) text += static_cast<char>('a' + i % 26);
    Compose(*base, msgbase::kMailLocal, false, text);
    ASSERT_EQ(base->WriteMessage(), 0);
    std::vector<int> expected = c.lengths;
    // The remainder: 156 * 255 = 39780, and 40001 - 39780 leaves 221 bytes for a 157th block.
    if (c.characters == 40000) expected.push_back(static_cast<int>(40001 - 156 * 255));
    const std::string blocks = ReadFileBytes(dir / "MSGTXT.BBS");
    ASSERT_EQ(blocks.size(), 256 * expected.size()) << c.characters;
    std::vector<int> lengths;
    // Each 256-byte block starts with its length; the cast keeps 255 from turning into -1 where
    // char is signed.
    for (std::size_t b = 0; b < expected.size(); ++b) lengths.push_back(static_cast<std::uint8_t>(blocks[256 * b]));
    EXPECT_EQ(lengths, expected) << c.characters;
    EXPECT_EQ(Get16(ReadFileBytes(dir / "MSGHDR.BBS"), 10), expected.size()) << "block count";
    base->SeekFirst(1);
    base->ReadHeader();
    EXPECT_EQ(WholeText(*base), c.characters == 0 ? "" : text + "\r") << c.characters << ": read back whole";
  }
}

TEST(HudsonWrite, ExportMarksByMailKind) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    bool unsent;
    std::uint8_t attrBits;  // of 0x02 | 0x04 | 0x20
    const char* list;       // the export list that gets record 5, or none
  };
  const std::vector<Case> cases = {
      {"unsent echomail", msgbase::kMailEcho, true, 0x20, "ECHOMAIL.BBS"},
      {"exported echomail", msgbase::kMailEcho, false, 0x00, nullptr},
      {"unsent netmail", msgbase::kMailNet, true, 0x04 | 0x02, "NETMAIL.BBS"},
      {"exported netmail", msgbase::kMailNet, false, 0x04, nullptr},
      {"local", msgbase::kMailLocal, true, 0x00, nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeGoldenBase().WriteTo(dir);
    // Record 0 already waits for export: the new index goes behind it.
    testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0));
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    Compose(*base, c.kind, c.unsent, "x\r");
    // Adds 0x08 to the attribute byte, next to the 0x40 from SetLocal in Compose; the case's own
    // bits come on top.
    base->SetPrivate(true);
    ASSERT_EQ(base->WriteMessage(), 0) << c.name;
    const std::string header = ReadFileBytes(dir / "MSGHDR.BBS");
    // Five records were there, so the new one is record 5 and its attribute byte lies at 5 * 187 +
    // 24 = 959.
    ASSERT_EQ(header.size(), 6u * 187) << c.name;
    EXPECT_EQ(static_cast<std::uint8_t>(header[5 * 187 + 24]), 0x40 | 0x08 | c.attrBits) << c.name;
    // Record 5 goes behind the waiting record 0 only for unsent echomail; in the other four cases
    // the list must stay at one word.
    const std::string echo = c.list && std::string(c.list) == "ECHOMAIL.BBS" ? Word(0) + Word(5) : Word(0);
    EXPECT_EQ(ReadFileBytes(dir / "ECHOMAIL.BBS"), echo) << c.name;
    if (c.list && std::string(c.list) == "NETMAIL.BBS") {
      EXPECT_EQ(ReadFileBytes(dir / "NETMAIL.BBS"), Word(5)) << c.name;
    } else {
      EXPECT_FALSE(testsupport::PathExists(dir / "NETMAIL.BBS")) << c.name;
    }
    base->SeekFirst(6);
    base->ReadHeader();
    // Local mail composed as unsent reads back as not unsent: the flag lasts only where there is
    // an export list to go to.
    EXPECT_EQ(base->IsUnsent(), c.list != nullptr) << c.name;
  }
}

TEST(HudsonWrite, AppendsBehindAnotherProgramsRecords) {
  TempDir dir;
  const GoldenBase g = MakeGoldenBase();
  g.WriteTo(dir);
  auto base = NewBase(dir, 3);
  ASSERT_EQ(base->OpenBase(), 0);
  Compose(*base, msgbase::kMailLocal, false, "on board 3\r");
  ASSERT_EQ(base->WriteMessage(), 0);
  EXPECT_EQ(base->GetMessageNumber(), 6) << "highest 5 + 1";
  EXPECT_EQ(base->GetPosition(), 5u);
  const std::string header = ReadFileBytes(dir / "MSGHDR.BBS");
  EXPECT_EQ(header.substr(0, g.header.size()), g.header) << "nothing before changed";
  EXPECT_EQ(Get16(header, 5 * 187 + 0), 6);
  EXPECT_EQ(Get16(header, 5 * 187 + 8), 6) << "first block: the six blocks already there";
  EXPECT_EQ(header[5 * 187 + 26], 3);
  EXPECT_EQ(ReadFileBytes(dir / "MSGIDX.BBS"), g.index + IndexBytes(6, 3));
  // Six header records but a total of 5, because one of the golden base's five records is not
  // counted as a message. Board 3 goes from 1 to 2.
  EXPECT_EQ(ReadFileBytes(dir / "MSGINFO.BBS"), InfoBytes(1, 6, 5, {{7, 3}, {3, 2}}));
  EXPECT_EQ(base->CountMessages(), 2u);
}

// A highest number below the numbers in use would give a number twice: the
// base is read, not written, and after a repair numbers go on above them all.
TEST(HudsonWrite, NewNumbersStayAboveEveryNumberInTheIndex) {
  TempDir dir;
  GoldenBase g = MakeGoldenBase();
  // The index goes up to 5 while the counter says 2; the next number would be 3, which a message
  // already has.
  g.info = InfoBytes(1, 2, 4, {{7, 3}, {3, 1}});  // a damaged highest number
  g.WriteTo(dir);
  {
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    Compose(*base, msgbase::kMailLocal, false, "x\r");
    EXPECT_EQ(base->WriteMessage(), 5003);
    EXPECT_EQ(ReadFileBytes(dir / "MSGINFO.BBS"), g.info);
  }
  msgbase::RepairReport repair;
  // RepairBase is called on a base that was not opened, and the corrected counter is picked up by
  // the new base opened after it.
  ASSERT_EQ(NewBase(dir)->RepairBase(repair), 0);
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  Compose(*base, msgbase::kMailLocal, false, "x\r");
  ASSERT_EQ(base->WriteMessage(), 0);
  EXPECT_EQ(base->GetMessageNumber(), 6);
  EXPECT_EQ(Get16(ReadFileBytes(dir / "MSGINFO.BBS"), 2), 6);
}

TEST(HudsonWrite, LimitsOfTheFormatStoreNothing) {
  struct Case {
    const char* name;
    int status;
    // A plain function pointer, so the preparing lambdas cannot capture. An ASSERT that fails in
    // one of them ends just the lambda, not the test.
    void (*prepare)(const TempDir& dir);
    std::size_t textLength;
  };
  // The arithmetic: 65534 + 1 is 65535, or 0xFFFF, the number of a deleted message. 300 * 255
  // characters and the added carriage return take 301 blocks, and 65280 + 301 passes 65535. 65535
  // * 255 characters fill 65535 blocks, so the carriage return needs one more.
  const std::vector<Case> cases = {
      {"highest number 65534: the next would be the deletion mark", 97,
       [](const TempDir& dir) { testsupport::WriteFileBytes(dir / "MSGINFO.BBS", InfoBytes(1, 65534, 0, {})); }, 3},
      {"MSGTXT.BBS holds more than 65,280 blocks", 99,
       [](const TempDir& dir) { ASSERT_EQ(::truncate((dir / "MSGTXT.BBS").c_str(), 65281 * 256), 0); }, 3},
      {"the text would end past block 65,535", 99,
       [](const TempDir& dir) { ASSERT_EQ(::truncate((dir / "MSGTXT.BBS").c_str(), 65280 * 256), 0); }, 300 * 255},
      {"a text of more than 65,535 blocks", 98, [](const TempDir&) {}, 65535u * 255},
  };
  for (const Case& c : cases) {
    TempDir dir;
    {
      // Opening an empty directory creates the files of the base; truncate needs MSGTXT.BBS to
      // exist before it can stretch it.
      auto fresh = NewBase(dir);
      ASSERT_EQ(fresh->OpenBase(), 0);
    }
    c.prepare(dir);
    const auto before = Snapshot(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0) << c.name;
    base->SetMailKind(msgbase::kMailEcho);
    base->StartNewMessage();
    // Unsent echomail, so that a refused store that still queued its record would show as a new
    // export list.
    base->SetUnsent(true);
    base->PutText(std::string(c.textLength, 'x'));
    EXPECT_EQ(base->WriteMessage(), c.status) << c.name;
    EXPECT_EQ(base->LastStatus(), c.status) << c.name;
    base.reset();
    EXPECT_EQ(Snapshot(dir), before) << c.name;
  }
}

TEST(HudsonWrite, DateAndTimeTextsArePaddedAndPunctuated) {
  struct Case {
    std::string given, stored;
    bool date;
  };
  // Digits are taken by position and the separators put in anew. Short text is filled with zeros
  // in front, so "9:05" becomes "09:05"; long text is cut, so "03-01-1994" keeps eight characters
  // and ends in 19.
  const std::vector<Case> cases = {
      {"03-01-94", "03-01-94", true}, {"03/01/94", "03-01-94", true}, {"03-01-1994", "03-01-19", true}, {"", "00-00-00", true},
      {"12:05", "12:05", false},      {"9:05", "09:05", false},         {"12.05.33", "12:05", false},
      {"", "00:00", false},
  };
  TempDir dir;
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  for (const Case& c : cases) {
    base->StartNewMessage();
    if (c.date) {
      base->SetDateText(c.given);
      EXPECT_EQ(base->GetDateText(), c.stored) << c.given;
    } else {
      base->SetTimeText(c.given);
      EXPECT_EQ(base->GetTimeText(), c.stored) << c.given;
    }
  }
  // "3-1-94" is six characters: two zeros in front, then read by position:
  // month "00", day "-1" (no number), year "94".
  base->SetDateText("3-1-94");
  EXPECT_EQ(base->GetDateText(), "00-00-94");
}

TEST(HudsonRewrite, KeepsPrivateBytesAndMarksTheNameIndex) {
  TempDir dir;
  const GoldenBase g = MakeGoldenBase();
  g.WriteTo(dir);
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(1);
  base->ReadHeader();
  base->SetReceived(true);
  base->SetFirstReply(5);
  base->SeekNext();  // moving on does not send the header elsewhere
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 0);

  std::string expected = g.header;
  expected[24] = static_cast<char>(0x40 | 0x08 | 0x20 | 0x10);  // received added
  Put16(expected, 4, 5);                                      // first reply
  EXPECT_EQ(ReadFileBytes(dir / "MSGHDR.BBS"), expected) << "the subject's tail bytes stay";
  EXPECT_EQ(ReadFileBytes(dir / "MSGTOIDX.BBS").substr(0, 36), ToIndexBytes("* Received *"));
  EXPECT_EQ(ReadFileBytes(dir / "MSGIDX.BBS"), g.index);

  // A message another program deleted meanwhile is not brought back.
  base->SeekFirst(3);
  base->ReadHeader();
  std::string header = ReadFileBytes(dir / "MSGHDR.BBS");
  // Sets the deleted bit of record 2 behind the back of the base, which read the header before
  // that. MSGIDX.BBS is left alone here, so the 0xFFFF expected there afterwards has to come from
  // RewriteHeader.
  header[2 * 187 + 24] = 0x01;
  testsupport::WriteFileBytes(dir / "MSGHDR.BBS", header);
  base->SetFirstReply(1);
  base->RewriteHeader();
  header = ReadFileBytes(dir / "MSGHDR.BBS");
  EXPECT_EQ(header[2 * 187 + 24] & 0x01, 0x01);
  EXPECT_EQ(ReadFileBytes(dir / "MSGIDX.BBS").substr(6, 3), IndexBytes(0xFFFF, 7));

  // Without a message read there is nothing to write back.
  auto fresh = NewBase(dir);
  ASSERT_EQ(fresh->OpenBase(), 0);
  const auto before = Snapshot(dir);
  fresh->RewriteHeader();
  EXPECT_EQ(fresh->LastStatus(), 5002);
  fresh->SeekFirst(1);
  fresh->StartNewMessage();
  fresh->RewriteHeader();
  EXPECT_EQ(fresh->LastStatus(), 5002) << "a header being built is no stored one";
  EXPECT_EQ(Snapshot(dir), before);
}

TEST(HudsonDelete, MarksIndexesCountsOnceAndLeavesTheExportLists) {
  TempDir dir;
  const GoldenBase g = MakeGoldenBase();
  g.WriteTo(dir);
  // Record 2 stands twice in the echomail list and not at all in the netmail list, which must come
  // through unchanged.
  testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0) + Word(2) + Word(4) + Word(2));
  testsupport::WriteFileBytes(dir / "NETMAIL.BBS", Word(1));
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(3);  // header record 2
  ASSERT_TRUE(base->SeekFound());
  EXPECT_EQ(base->DeleteMessage(), 0);

  // Header record 2 lies at 2 * 3 = 6 here and at 2 * 36 = 72 in the name index.
  EXPECT_EQ(ReadFileBytes(dir / "MSGIDX.BBS").substr(6, 3), IndexBytes(0xFFFF, 7));
  EXPECT_EQ(ReadFileBytes(dir / "MSGTOIDX.BBS").substr(72, 36), ToIndexBytes("* Deleted *"));
  const std::string header = ReadFileBytes(dir / "MSGHDR.BBS");
  EXPECT_EQ(header[2 * 187 + 24] & 0x01, 0x01);
  EXPECT_EQ(header.substr(2 * 187 + 25), g.header.substr(2 * 187 + 25)) << "only the attribute changed";
  EXPECT_EQ(ReadFileBytes(dir / "MSGTXT.BBS"), g.text) << "the text stays for a packer";
  // The total goes from 4 to 3 and board 7 from 3 to 2, while the highest number stays 5: the
  // numbers left are not closed up.
  EXPECT_EQ(ReadFileBytes(dir / "MSGINFO.BBS"), InfoBytes(1, 5, 3, {{7, 2}, {3, 1}}));
  EXPECT_EQ(ReadFileBytes(dir / "ECHOMAIL.BBS"), Word(0) + Word(4)) << "every 2 gone, the rest in order";
  EXPECT_EQ(ReadFileBytes(dir / "NETMAIL.BBS"), Word(1));

  // The base still stands on message 3 after deleting it. A second call succeeds but must not
  // lower the counters again.
  EXPECT_EQ(base->DeleteMessage(), 0) << "again";
  EXPECT_EQ(ReadFileBytes(dir / "MSGINFO.BBS"), InfoBytes(1, 5, 3, {{7, 2}, {3, 1}})) << "counted once";
  EXPECT_EQ(base->CountMessages(), 2u);
  base->SeekFirst(1);
  std::vector<int> left;
  // The walk has to step over the deleted message 3 and go straight from 1 to 5.
  for (; base->SeekFound(); base->SeekNext()) left.push_back(base->GetMessageNumber());
  EXPECT_EQ(left, (std::vector<int>{1, 5}));
}

TEST(HudsonDelete, CountersNeverWrapBelowZero) {
  TempDir dir;
  GoldenBase g = MakeGoldenBase();
  // Total and board counts are 0 while the index holds messages. Taking one off an unsigned 16-bit
  // 0 would give 65535, so the counters must stay at 0 and the deletion still succeed.
  g.info = InfoBytes(1, 5, 0, {});  // counters that disagree with the index
  g.WriteTo(dir);
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(1);
  EXPECT_EQ(base->DeleteMessage(), 0);
  EXPECT_EQ(ReadFileBytes(dir / "MSGINFO.BBS"), InfoBytes(1, 5, 0, {}));
}

TEST(HudsonDelete, NothingCurrentNothingDeleted) {
  TempDir dir;
  MakeGoldenBase().WriteTo(dir);
  const auto before = Snapshot(dir);
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  // No seek came before, and opening the base does not make a message current.
  EXPECT_EQ(base->DeleteMessage(), 5002);
  EXPECT_EQ(Snapshot(dir), before);
}

}  // namespace
}  // namespace hudsontest
