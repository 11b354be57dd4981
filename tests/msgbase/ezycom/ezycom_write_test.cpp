// The bytes we write into an Ezycom base: the header record, the text with its
// closing carriage return and NUL, the shared MSGFAST/MSGEXPRT/MSGCOUNT files,
// the deleted bit, rewritten headers and the last-read words of LASTCOMB.BBS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "tests/msgbase/ezycom/ezycom_fixture.h"

namespace ezycom_test {
namespace {

using msgbase::MessageBase;

struct NewMessage {
  std::uint8_t kind = msgbase::kMailNet;
  bool unsent = true;
  bool received = false;
  std::string to = "Sysop";
  std::string text = "Hello\r";
};

msgbase::MessageNumber Store(MessageBase& base, const NewMessage& m) {
  base.SetMailKind(m.kind);
  base.StartNewMessage();
  base.SetUnsent(m.unsent);
  base.SetReceived(m.received);
  base.SetLocal(true);
  base.SetPrivate(true);
  base.SetCrash(true);
  base.SetFromName("Jan Smit");
  base.SetToName(m.to);
  base.SetSubject("Point number");
  base.SetDateText("03-01-94");
  base.SetTimeText("12:00");
  base.SetOrigAddress({2, 280, 1, 7});
  base.SetDestAddress({1, 105, 42, 3});
  base.SetCost(12);
  base.SetReplyTo(0x1234);
  base.PutText(m.text);
  EXPECT_EQ(base.WriteMessage(), 0);
  return base.GetMessageNumber();
}

class EzycomWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = dir_.Open(5);
    ASSERT_NE(base_, nullptr);
  }
  std::string Headers() const { return dir_.Read("AREA1/MSGH005.BBS"); }
  std::string Texts() const { return dir_.Read("AREA1/MSGT005.BBS"); }

  EzycomDir dir_;
  std::unique_ptr<MessageBase> base_;
};

TEST_F(EzycomWrite, OpeningAMissingAreaCreatesItsFilesAndTheSharedOnes) {
  EXPECT_EQ(Headers(), "");
  EXPECT_EQ(Texts(), "");
  EXPECT_EQ(dir_.Read("MSGFAST.BBS"), "");
  EXPECT_TRUE(SameBytes(dir_.Read("MSGEXPRT.BBS"), std::string(1024, '\0')));
  EXPECT_TRUE(SameBytes(dir_.Read("MSGCOUNT.BBS"), std::string(2048, '\0')));
}

TEST_F(EzycomWrite, FirstMessageOfAnEmptyAreaByteForByte) {
  ASSERT_EQ(Store(*base_, NewMessage{}), 1);

  // The text gets a carriage return only where it lacks one, then a NUL; both
  // count in the length.
  EXPECT_EQ(Texts(), std::string("Hello\r") + '\0');
  Header expected;
  expected.replyTo = 0x1234;
  expected.textStart = 0;
  expected.textLength = 7;
  expected.dest[0] = 1, expected.dest[1] = 105, expected.dest[2] = 42, expected.dest[3] = 3;
  expected.orig[0] = 2, expected.orig[1] = 280, expected.orig[2] = 1, expected.orig[3] = 7;
  expected.cost = 12;
  expected.msgAttr = 0x4A;  // local 0x40, private 0x08, netmail waiting for export 0x02
  expected.netAttr = 0x08;  // crash
  expected.posted = kMarch1994Noon;
  expected.received = kMarch1994Noon;  // equal to the posted stamp when stored
  expected.to = "Sysop";
  expected.from = "Jan Smit";
  expected.subject = "Point number";
  const std::string headers = Headers();
  EXPECT_EQ(headers, HeaderBytes(expected));
  // The stamp as it lies in the file: time word first.
  EXPECT_EQ(headers.substr(33, 4), std::string("\x00\x60\x61\x1C", 4));

  // MSGFAST.BBS: CRC-32 of "SYSOP" without the final inversion (the same CRC as
  // zlib's crc32 of it, xor 0xFFFFFFFF), area 5, message 1.
  EXPECT_EQ(dir_.Read("MSGFAST.BBS"), U32(0x821B6F06) + U16(5) + U16(1));
  std::string exported(1024, '\0');
  exported[4] = 1;  // area 5 is byte 4
  EXPECT_TRUE(SameBytes(dir_.Read("MSGEXPRT.BBS"), exported));
  std::string counts(2048, '\0');
  counts[8] = 1;  // area 5 is word 4
  EXPECT_TRUE(SameBytes(dir_.Read("MSGCOUNT.BBS"), counts));
}

TEST_F(EzycomWrite, SecondMessageFollowsTheFirstInBothFilesAndEveryCounter) {
  Store(*base_, NewMessage{});
  NewMessage second;
  second.to = "Piet Puk";
  second.text = "Second";
  ASSERT_EQ(Store(*base_, second), 2);
  const std::string headers = Headers();
  ASSERT_EQ(headers.size(), 2 * 186u);
  EXPECT_EQ(ReadU32(headers, 186 + 4), 7u);  // text start: behind the first text
  EXPECT_EQ(ReadU32(headers, 186 + 8), 8u);  // "Second" + CR + NUL
  EXPECT_EQ(Texts().substr(7), std::string("Second\r") + '\0');
  const std::string fast = dir_.Read("MSGFAST.BBS");
  EXPECT_EQ(fast.substr(8), U32(0x6622A1A9) + U16(5) + U16(2));  // "PIET PUK"
  EXPECT_EQ(ReadU16(dir_.Read("MSGCOUNT.BBS"), 8), 2);
}

TEST_F(EzycomWrite, TextEndings) {
  struct Case {
    const char* what;
    std::string put;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"line without return", "abc", std::string("abc\r") + '\0'},
      {"line with return", "abc\r", std::string("abc\r") + '\0'},
      {"return then line feed", "abc\r\n", std::string("abc\r\n") + '\0'},
      {"empty text", "", std::string("\r") + '\0'},
  };
  std::size_t at = 0;
  for (const Case& c : cases) {
    NewMessage m;
    m.text = c.put;
    Store(*base_, m);
    EXPECT_EQ(Texts().substr(at), c.stored) << c.what;
    at += c.stored.size();
  }
}

TEST_F(EzycomWrite, ExportMarksFollowTheKindOfMail) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    bool unsent;
    std::uint8_t exportBits;  // message attribute bits 0x02 | 0x20
    bool marked;              // MSGEXPRT.BBS byte of the area
  };
  const std::vector<Case> cases = {
      {"unsent netmail", msgbase::kMailNet, true, 0x02, true},
      {"unsent echomail", msgbase::kMailEcho, true, 0x20, true},
      {"local mail", msgbase::kMailLocal, true, 0x00, false},
      {"netmail not to export", msgbase::kMailNet, false, 0x00, false},
  };
  for (const Case& c : cases) {
    EzycomDir dir;
    auto base = dir.Open(5);
    ASSERT_NE(base, nullptr);
    NewMessage m;
    m.kind = c.kind;
    m.unsent = c.unsent;
    Store(*base, m);
    EXPECT_EQ(dir.Read("AREA1/MSGH005.BBS")[30] & 0x22, c.exportBits) << c.what;
    EXPECT_EQ(dir.Read("MSGEXPRT.BBS")[4], c.marked ? 1 : 0) << c.what;
    EXPECT_EQ(base->IsUnsent(), c.marked) << c.what;
    EXPECT_EQ(ReadU16(dir.Read("MSGCOUNT.BBS"), 8), 1) << c.what;  // counted in every case
  }
}

TEST_F(EzycomWrite, ANewMessageWithoutDateTextsGetsTheTimeOfWritingNotTheLastOnes) {
  Store(*base_, NewMessage{});  // dated 03-01-94 12:00
  base_->SetMailKind(msgbase::kMailLocal);
  base_->StartNewMessage();
  base_->SetSubject("undated");
  base_->PutLine("text");
  ASSERT_EQ(base_->WriteMessage(), 0);
  const std::uint32_t posted = ReadU32(Headers(), 186 + 33);
  // Not the date of the message before, and a real date of this century.
  EXPECT_NE(posted, kMarch1994Noon);
  EXPECT_GE(posted >> 25, 2020u - 1980u);
  EXPECT_EQ(ReadU32(Headers(), 186 + 37), posted);
}

TEST_F(EzycomWrite, AReceivedMessageGetsNoFastRecord) {
  NewMessage m;
  m.received = true;
  Store(*base_, m);
  EXPECT_EQ(dir_.Read("MSGFAST.BBS"), "");
  EXPECT_EQ(Headers()[30] & 0x10, 0x10);
}

TEST_F(EzycomWrite, MissingSharedFilesAreNotCreatedByAStore) {
  for (const char* name : {"MSGFAST.BBS", "MSGEXPRT.BBS", "MSGCOUNT.BBS"}) {
    std::remove((dir_ / name).c_str());
  }
  EXPECT_EQ(Store(*base_, NewMessage{}), 1);
  EXPECT_FALSE(dir_.Exists("MSGFAST.BBS"));
  EXPECT_FALSE(dir_.Exists("MSGEXPRT.BBS"));
  EXPECT_FALSE(dir_.Exists("MSGCOUNT.BBS"));
}

TEST_F(EzycomWrite, ATornFastRecordIsOverwrittenSoTheFileStaysWholeRecords) {
  dir_.Write("MSGFAST.BBS", U32(1) + U16(1) + U16(1) + "xyz");  // a writer died after 3 bytes
  Store(*base_, NewMessage{});
  EXPECT_EQ(dir_.Read("MSGFAST.BBS"), U32(1) + U16(1) + U16(1) + U32(0x821B6F06) + U16(5) + U16(1));
}

// Records of another program: the keep bit 0x80, the reserved 0x04, an
// extended attribute byte and private bytes behind a short to name.
std::string ForeignRecord() {
  Header h;
  h.msgAttr = 0x80 | 0x04 | 0x40;
  h.netAttr = 0x02;
  h.extAttr = 0x5A;
  h.textLength = 0;
  h.to = "All";
  h.from = "Tosser";
  h.subject = "Kept";
  std::string bytes = HeaderBytes(h);
  bytes.replace(41 + 1 + 3, 4, "PRIV");  // behind "All" in the to field
  return bytes;
}

TEST(EzycomRewrite, DeleteSetsOnlyTheDeletedBit) {
  EzycomDir dir;
  dir.Write("AREA1/MSGH005.BBS", ForeignRecord());
  dir.Write("AREA1/MSGT005.BBS", "");
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  base->SeekFirst(1);
  ASSERT_TRUE(base->SeekFound());
  EXPECT_EQ(base->DeleteMessage(), 0);
  std::string expected = ForeignRecord();
  expected[30] = static_cast<char>(0x80 | 0x04 | 0x40 | 0x01);
  EXPECT_EQ(dir.Read("AREA1/MSGH005.BBS"), expected);
  EXPECT_EQ(base->CountMessages(), 0u);
}

TEST(EzycomRewrite, RewriteKeepsBitsAndBytesWeDoNotKnow) {
  EzycomDir dir;
  dir.Write("AREA1/MSGH005.BBS", ForeignRecord());
  dir.Write("AREA1/MSGT005.BBS", "");
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  base->SeekFirst(1);
  base->ReadHeader();
  base->SetReceived(true);
  base->SetFirstReply(0x0203);
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 0);
  std::string expected = ForeignRecord();
  expected[2] = 0x03, expected[3] = 0x02;
  expected[30] = static_cast<char>(0x80 | 0x04 | 0x40 | 0x10);
  EXPECT_EQ(dir.Read("AREA1/MSGH005.BBS"), expected);
}

TEST(EzycomRewrite, NoRewriteWithoutTheCurrentMessagesHeader) {
  EzycomDir dir;
  dir.Write("AREA1/MSGH005.BBS", ForeignRecord() + ForeignRecord());
  dir.Write("AREA1/MSGT005.BBS", "");
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  const auto before = dir.Snapshot();
  // Header of message 1, then moved to message 2 without reading it: writing
  // now would copy message 1 over message 2.
  base->SeekFirst(1);
  base->ReadHeader();
  base->SeekNext();
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 402);
  // A message being built is no stored header either.
  base->StartNewMessage();
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 402);
  // No current message at all.
  base->SeekPrior();
  base->SeekPrior();
  EXPECT_EQ(base->DeleteMessage(), 402);
  EXPECT_TRUE(SameFiles(dir.Snapshot(), before));
}

TEST(EzycomCreate, CreateBaseKeepsWhatIsThere) {
  EzycomDir dir;
  {
    auto base = dir.Open(5);
    ASSERT_NE(base, nullptr);
    Store(*base, NewMessage{});
  }
  const auto before = dir.Snapshot();
  auto fresh = msgbase::CreateMessageBase('E');
  fresh->SetBasePath(dir.AreaId(5).substr(1));
  EXPECT_EQ(fresh->CreateBase(100, 0), 0);
  EXPECT_TRUE(SameFiles(dir.Snapshot(), before));
}

TEST(EzycomCreate, AreaNumbersChooseDirectoryAndNames) {
  struct Case {
    int area;
    const char* header;
    const char* text;
  };
  // A hundred areas per AREAn directory; numbers above 999 have no room in the
  // three digits of the classic names and get the later five-digit ones.
  const std::vector<Case> cases = {
      {1, "AREA1/MSGH001.BBS", "AREA1/MSGT001.BBS"},       {5, "AREA1/MSGH005.BBS", "AREA1/MSGT005.BBS"},
      {100, "AREA1/MSGH100.BBS", "AREA1/MSGT100.BBS"},     {101, "AREA2/MSGH101.BBS", "AREA2/MSGT101.BBS"},
      {999, "AREA10/MSGH999.BBS", "AREA10/MSGT999.BBS"},   {1000, "AREA10/MH01000.BBS", "AREA10/MT01000.BBS"},
      {1536, "AREA16/MH01536.BBS", "AREA16/MT01536.BBS"},
  };
  for (const Case& c : cases) {
    EzycomDir dir;
    auto base = dir.Open(c.area);
    ASSERT_NE(base, nullptr) << c.area;
    EXPECT_TRUE(dir.Exists(c.header)) << c.area;
    EXPECT_TRUE(dir.Exists(c.text)) << c.area;
    EXPECT_EQ(base->GetBoardNumber(), c.area);
  }
}

TEST(EzycomLastRead, EachAreaAndUserHasItsOwnWord) {
  struct Case {
    int area;
    std::uint32_t user;
    bool later;          // files under the later naming: 1,536 areas per user
    std::size_t offset;  // byte offset of the word in LASTCOMB.BBS
  };
  // Per user (areas ÷ 16) records of 34 bytes: a combined-info word, then 16
  // last-read words. 1,024 areas give 2,176 bytes per user, 1,536 give 3,264.
  const std::vector<Case> cases = {
      {1, 0, false, 2},        {16, 0, false, 32},           {17, 0, false, 36},
      {33, 0, false, 70},      {17, 1, false, 2176 + 36},    {1024, 0, false, 2176 - 2},
      {17, 1, true, 3264 + 36}, {1536, 2, true, 2 * 3264 + 3264 - 2},
  };
  for (const Case& c : cases) {
    EzycomDir dir;
    if (c.later) {
      char name[40];
      std::snprintf(name, sizeof name, "AREA%d/MH%05d.BBS", (c.area - 1) / 100 + 1, c.area);
      dir.Write(name, "");
      name[std::string(name).find("/MH") + 2] = 'T';
      dir.Write(name, "");
    }
    // Someone else's words everywhere around ours.
    const std::string others(12000, '\xAA');
    dir.Write("LASTCOMB.BBS", others);
    auto base = dir.Open(c.area);
    ASSERT_NE(base, nullptr);
    base->SetLastRead(c.user, 0x1233);
    EXPECT_EQ(base->LastStatus(), 0);
    std::string expected = others;
    expected[c.offset] = 0x34;  // the number plus one
    expected[c.offset + 1] = 0x12;
    EXPECT_TRUE(SameBytes(dir.Read("LASTCOMB.BBS"), expected)) << "area " << c.area << " user " << c.user;
    EXPECT_EQ(base->GetLastRead(c.user), 0x1233);
  }
}

TEST(EzycomLastRead, NothingStoredReadsAsZero) {
  EzycomDir dir;
  auto base = dir.Open(17);
  ASSERT_NE(base, nullptr);
  EXPECT_FALSE(dir.Exists("LASTCOMB.BBS"));
  EXPECT_EQ(base->GetLastRead(0), 0);  // no file
  dir.Write("LASTCOMB.BBS", std::string(10, '\0'));
  EXPECT_EQ(base->GetLastRead(0), 0);  // file too short for the word
  dir.Write("LASTCOMB.BBS", std::string(100, '\0'));
  EXPECT_EQ(base->GetLastRead(0), 0);  // a stored 0
  base->SetLastRead(0, 0);
  EXPECT_EQ(ReadU16(dir.Read("LASTCOMB.BBS"), 36), 1);
  EXPECT_EQ(base->GetLastRead(0), 0);
}

TEST(EzycomLastRead, AFreshFileHoldsOnlyOurWord) {
  EzycomDir dir;
  auto base = dir.Open(17);
  ASSERT_NE(base, nullptr);
  base->SetLastRead(0, 41);
  std::string expected(36, '\0');
  expected += U16(42);
  EXPECT_EQ(dir.Read("LASTCOMB.BBS"), expected);
}

}  // namespace
}  // namespace ezycom_test
