// Reading Ezycom areas that were put together byte by byte: every header field,
// the attribute bits, the texts, seeks over deleted messages, both namings of
// the area files, and area ids that name no usable area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "tests/msgbase/ezycom/ezycom_fixture.h"

namespace ezycom_test {
namespace {

using msgbase::MessageAddress;
using msgbase::MessageBase;


// The label becomes the test name's suffix; the two paths are relative to the scratch directory.
struct NamingCase {
  const char* name;
  const char* header;
  const char* text;
};

// Each TEST_P below runs once per naming on the same golden bytes, so no expectation may depend on
// how the files are called.
class GoldenRead : public ::testing::TestWithParam<NamingCase> {
 protected:
  // Both files are written before the open, which has to find them. A failed assertion here keeps
  // the test body from running, so tests use base_ unchecked.
  void SetUp() override {
    dir_.Write(GetParam().header, golden_.headers);
    dir_.Write(GetParam().text, golden_.texts);
    base_ = dir_.Open(5);
    ASSERT_NE(base_, nullptr);
  }
  // Rewinds first, so it can be called repeatedly on the current message; callers read the header
  // beforehand. The cap of 50 ends the loop should EndOfText never turn true. A text ending in a
  // carriage return and NUL gives a last empty line: "gone\r" plus NUL yields "gone" and "".
  std::vector<std::string> Lines() {
    base_->StartText();
    std::vector<std::string> lines;
    while (!base_->EndOfText() && lines.size() < 50) lines.push_back(base_->GetLine(msgbase::kScreenLineLength));
    return lines;
  }

  // Members are destroyed in reverse order, so base_ goes before the directory its files lie in.
  EzycomDir dir_;
  GoldenArea golden_;
  std::unique_ptr<MessageBase> base_;
};

TEST_P(GoldenRead, EveryHeaderFieldOfANetmail) {
  base_->SeekFirst(1);
  ASSERT_TRUE(base_->SeekFound());
  base_->ReadHeader();
  EXPECT_EQ(base_->GetMessageNumber(), 1);
  EXPECT_EQ(base_->GetFromName(), "Jan Smit");
  EXPECT_EQ(base_->GetToName(), "Sysop");
  EXPECT_EQ(base_->GetSubject(), "Your point number");
  EXPECT_EQ(base_->GetDateText(), "03-01-94");
  EXPECT_EQ(base_->GetTimeText(), "12:00");
  EXPECT_EQ(base_->GetCost(), 12);
  EXPECT_EQ(base_->GetReplyTo(), 0);
  EXPECT_EQ(base_->GetFirstReply(), 3);
  EXPECT_EQ(base_->GetBoardNumber(), 5);
  MessageAddress orig, dest;
  base_->GetOrigAddress(orig);
  base_->GetDestAddress(dest);
  // The two addresses differ only in the point, 7 against 0, so mixing them up would fail here.
  EXPECT_EQ(orig, (MessageAddress{2, 280, 1, 7}));
  EXPECT_EQ(dest, (MessageAddress{2, 280, 1, 0}));
  // 0x4A is 0x40 + 0x08 + 0x02, where 0x02 marks netmail waiting for export; the net attribute
  // 0x09 is 0x08 + 0x01, for crash and kill/sent.
  EXPECT_TRUE(base_->IsPrivate());
  EXPECT_TRUE(base_->IsLocal());
  EXPECT_TRUE(base_->IsUnsent());
  EXPECT_TRUE(base_->IsCrash());
  EXPECT_TRUE(base_->IsKillSent());
  EXPECT_FALSE(base_->IsReceived());
  EXPECT_FALSE(base_->IsDeleted());
  EXPECT_FALSE(base_->IsSent());
  EXPECT_FALSE(base_->IsFileAttach());
  EXPECT_FALSE(base_->IsAuditRequest());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\x01MSGID: 2:280/1.7 1a2b3c4d", "Hello Sysop,", "",
                                               "The moor is foggy.", ""}));
  EXPECT_EQ(base_->LastStatus(), 0);
}

TEST_P(GoldenRead, EveryNetAttributeBitAndTheLaterStamp) {
  // Goes straight to the record by number, without a seek.
  base_->SetPosition(3);
  base_->ReadHeader();
  EXPECT_EQ(base_->GetDateText(), "12-31-23");
  EXPECT_EQ(base_->GetTimeText(), "23:58");
  EXPECT_EQ(base_->GetReplyTo(), 1);
  // 0xF6: sent 0x02, file attached 0x04, file request 0x10, receipt request
  // 0x20, audit request 0x40, is receipt 0x80.
  EXPECT_TRUE(base_->IsSent());
  EXPECT_TRUE(base_->IsFileAttach());
  EXPECT_TRUE(base_->IsFileRequest());
  EXPECT_TRUE(base_->IsReceiptRequest());
  EXPECT_TRUE(base_->IsAuditRequest());
  EXPECT_TRUE(base_->IsReceipt());
  // 0xF6 leaves just 0x01 and 0x08 clear, the two bits that message 1 sets.
  EXPECT_FALSE(base_->IsCrash());
  EXPECT_FALSE(base_->IsKillSent());
  // 0x30: received, echomail waiting for export.
  EXPECT_TRUE(base_->IsReceived());
  // Here the echomail bit 0x20 alone makes the message unsent; in message 1 it was the netmail bit
  // 0x02.
  EXPECT_TRUE(base_->IsUnsent());
  EXPECT_FALSE(base_->IsLocal());
  EXPECT_FALSE(base_->IsPrivate());
}

TEST_P(GoldenRead, TextSkipsLineFeedsKeepsByte141AndEndsAtTheNul) {
  base_->SetPosition(3);
  base_->ReadHeader();
  // 141 is a letter in CP866 and CP437: it stays in the line.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Line onewith LF", "soft\x8Dreturn", ""}));
  // GetChar gives the raw bytes up to the NUL, then 0 and the end of the text.
  base_->StartText();
  // The stored length also covers "not text" behind the NUL, so stopping there must come from the
  // NUL and not from the length.
  std::string raw;
  while (!base_->EndOfText() && raw.size() < 100) raw += base_->GetChar();
  EXPECT_EQ(raw, std::string("Line one\nwith LF\rsoft\x8Dreturn\r") + '\0');
}

TEST_P(GoldenRead, SeeksStepOverTheDeletedMessage) {
  base_->SeekFirst(1);
  // From 1 the seek lands on 3, because record 2 carries the deleted bit 0x01.
  base_->SeekNext();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 3);
  base_->SeekNext();
  EXPECT_FALSE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 3);  // stays on the last one
  // The failed SeekNext left the position on 3, so one step back passes 2 and finds 1.
  base_->SeekPrior();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 1);
  base_->SeekPrior();
  EXPECT_FALSE(base_->SeekFound());
  // Running off the front differs from running off the end: the position becomes 0 instead of
  // staying on the last message found.
  EXPECT_EQ(base_->GetMessageNumber(), 0);
  // The start number is a lower bound: 2 is deleted, so the search moves on to 3.
  base_->SeekFirst(2);
  EXPECT_EQ(base_->GetMessageNumber(), 3);
  base_->SeekFirst(0);  // numbers below 1 mean the first message
  EXPECT_EQ(base_->GetMessageNumber(), 1);
  // The count leaves out the deleted message, while the highest number still includes its record:
  // 2 against 3.
  EXPECT_EQ(base_->CountMessages(), 2u);
  EXPECT_EQ(base_->GetHighestNumber(), 3);
}

TEST_P(GoldenRead, ADeletedMessageStaysReadableByItsPosition) {
  // SetPosition does not skip deleted records, unlike the seeks.
  base_->SetPosition(2);
  base_->ReadHeader();
  EXPECT_TRUE(base_->IsDeleted());
  EXPECT_EQ(base_->GetSubject(), "gone");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"gone", ""}));
}

TEST_P(GoldenRead, FindsUnreceivedMailToEitherName) {
  // Names match whatever their case: "sysop" finds the stored "Sysop".
  base_->FindFirstTo("sysop", "");
  ASSERT_TRUE(base_->FoundTo());
  EXPECT_EQ(base_->GetMessageNumber(), 1);
  EXPECT_EQ(base_->GetFromName(), "Jan Smit");
  base_->FindNextTo();
  EXPECT_FALSE(base_->FoundTo());
  // "All" is on 2 (deleted) and 3 (received): neither counts.
  base_->FindFirstTo("ALL", "nobody");
  // "Nobody" appears only as the sender of message 2, and the search looks at addressees.
  EXPECT_FALSE(base_->FoundTo());
}

TEST_P(GoldenRead, ReadingWritesNothing) {
  const auto before = dir_.Snapshot();
  for (base_->SeekFirst(1); base_->SeekFound(); base_->SeekNext()) {
    base_->ReadHeader();
    Lines();
  }
  // These lookups must leave the disk alone too; SameFiles fails on a new or missing path as well
  // as on changed bytes.
  base_->GetLastRead(0);
  base_->CountMessages();
  base_->FindFirstTo("Sysop", "All");
  EXPECT_TRUE(SameFiles(dir_.Snapshot(), before));
}

INSTANTIATE_TEST_SUITE_P(
    Namings, GoldenRead,
    ::testing::Values(NamingCase{"Classic", "AREA1/MSGH005.BBS", "AREA1/MSGT005.BBS"},
                      NamingCase{"Later", "AREA1/MH00005.BBS", "AREA1/MT00005.BBS"},
                      // DOS ignores case; a Linux tosser may have written lower case.
                      NamingCase{"LowerCase", "area1/msgh005.bbs", "area1/msgt005.bbs"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row pairs a label for the failure message with an id; 1537 is the first number past the
// limit.
TEST(EzycomOpen, IdsThatNameNoUsableAreaDoNotOpen) {
  EzycomDir dir;
  const std::vector<std::pair<std::string, std::string>> ids = {
      {"only the letter", "E"},
      {"area 0", "E0000" + dir.Path()},
      {"area not a number", "Eabcd" + dir.Path()},
      {"area above 1536", "E1537" + dir.Path()},
      {"no directory", "E0005"},
      {"directory missing", "E0005" + dir.Path() + "nowhere/"},
  };
  for (const auto& [what, id] : ids) {
    std::unique_ptr<MessageBase> base;
    EXPECT_FALSE(msgbase::OpenArea(id, base)) << what;
    EXPECT_EQ(base, nullptr) << what;
  }
  // Snapshot lists directories too, so even an empty area folder left behind would count.
  EXPECT_EQ(dir.Snapshot().size(), 0u) << "a failed open must create nothing";
}

TEST(EzycomOpen, FilesUnderTheLaterNamingAreUsedWhenOnlyTheyExist) {
  EzycomDir dir;
  GoldenArea golden;
  dir.Write("AREA2/MH00101.BBS", golden.headers);
  dir.Write("AREA2/MT00101.BBS", golden.texts);
  auto base = dir.Open(101);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->CountMessages(), 2u);
  // Opening must not create an empty classic pair: classic files win when both exist, so it would
  // hide these messages from the next open.
  EXPECT_FALSE(dir.Exists("AREA2/MSGH101.BBS"));
  EXPECT_FALSE(dir.Exists("AREA2/MSGT101.BBS"));
}

TEST(EzycomOpen, ClassicFilesWinWhenBothNamingsExist) {
  EzycomDir dir;
  GoldenArea golden;
  dir.Write("AREA1/MSGH005.BBS", golden.headers);
  dir.Write("AREA1/MSGT005.BBS", golden.texts);
  // The later pair is empty, so a highest number of 3 can only come from the classic files.
  dir.Write("AREA1/MH00005.BBS", "");
  dir.Write("AREA1/MT00005.BBS", "");
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetHighestNumber(), 3);
}

}  // namespace
}  // namespace ezycom_test
