// Reading stored messages that other programs wrote, built here byte by byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/msgbase/fido/fido_test_support.h"

namespace {

using fidotest::AllText;
using fidotest::Header;
using fidotest::OpenFido;
using msgbase::MessageAddress;
using testsupport::WriteFileBytes;

// A fresh directory for each test, so message files from one cannot be counted or found by
// another.
class FidoRead : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;
};

TEST_F(FidoRead, GoldenMessageGivesEveryField) {
  Header h;
  h.from = "Jan Smit";
  h.to = "Piet Puk";
  h.subject = "Point number";
  h.date = "01 Jan 95  12:34:56";
  h.destNet = 105;
  h.destNode = 42;
  h.origNet = 280;
  h.origNode = 1;
  h.cost = 12;
  h.replyTo = 7;
  h.firstReply = 9;
  h.attribute = 0x0001 | 0x0002 | 0x0100 | 0x0200;  // private, crash, local, and hold (not ours)
  // The literal is split before FMPT because F is a hex digit: "\x01F" would be read as one
  // escape. INTL and TOPT start with letters that are not hex digits and need no split.
  const std::string text = "\x01INTL 1:105/42 2:280/1\r\x01" "FMPT 3\r\x01TOPT 7\rHello Piet,\rbye\r";
  WriteFileBytes(dir_ / "5.MSG", h.Bytes() + text + std::string(1, '\0'));

  auto base = OpenFido(dir_.Path());
  base->SeekFirst(1);
  ASSERT_TRUE(base->SeekFound());
  EXPECT_EQ(base->GetMessageNumber(), 5);
  base->ReadHeader();
  ASSERT_EQ(base->LastStatus(), 0);
  EXPECT_EQ(base->GetFromName(), "Jan Smit");
  EXPECT_EQ(base->GetToName(), "Piet Puk");
  EXPECT_EQ(base->GetSubject(), "Point number");
  EXPECT_EQ(base->GetDateText(), "01-01-95");
  EXPECT_EQ(base->GetTimeText(), "12:34");
  EXPECT_EQ(base->GetCost(), 12);
  EXPECT_EQ(base->GetReplyTo(), 7);
  EXPECT_EQ(base->GetFirstReply(), 9);
  EXPECT_TRUE(base->IsPrivate());
  EXPECT_TRUE(base->IsCrash());
  EXPECT_TRUE(base->IsLocal());
  EXPECT_FALSE(base->IsSent());
  EXPECT_FALSE(base->IsReceived());
  EXPECT_FALSE(base->IsDeleted());
  EXPECT_TRUE(base->IsUnsent());
  MessageAddress orig, dest;
  base->GetOrigAddress(orig);
  base->GetDestAddress(dest);
  // Net and node come from the header, zone and point from the kludges. INTL names the destination
  // first, so 1 is its zone and 2 the origin's; TOPT gives the destination point 7 and FMPT the
  // origin point 3.
  EXPECT_EQ(dest, (MessageAddress{1, 105, 42, 7}));
  EXPECT_EQ(orig, (MessageAddress{2, 280, 1, 3}));
  // The kludge lines are part of the text as it is read; the closing NUL is not.
  EXPECT_EQ(AllText(*base), text);
}

TEST_F(FidoRead, WithoutIntlBothZonesAreTheDefaultZone) {
  Header h;
  WriteFileBytes(dir_ / "2.msg", h.Bytes() + "Just text\r");
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(1);
  base->ReadHeader();
  MessageAddress orig, dest;
  base->GetOrigAddress(orig);
  base->GetDestAddress(dest);
  // Net and node are the defaults of the test header; without FMPT and TOPT the points are 0.
  EXPECT_EQ(orig, (MessageAddress{1, 280, 1, 0}));
  EXPECT_EQ(dest, (MessageAddress{1, 281, 2, 0}));
}

TEST_F(FidoRead, NamesAndSubjectStopAtTheirNulAndIgnoreGarbageBehindIt) {
  std::string bytes = Header{}.Bytes();
  // "Al" NUL then garbage in the to field; a from name filling all 36 bytes.
  std::string to = std::string("Al", 2) + '\0' + "\xff\xfe garbage garbage garbage";
  // Padding to exactly 36 bytes keeps the fields behind it at their offsets; a shorter or longer
  // replacement would shift the whole header.
  to.resize(36, '\x7f');
  bytes.replace(36, 36, to);
  bytes.replace(0, 36, std::string(36, 'F'));
  // 6 bytes with the NUL plus 66 of garbage fill the 72-byte subject field. The size 6 is given
  // because the literal would otherwise stop at its NUL.
  bytes.replace(72, 72, std::string("Re: x\0", 6) + std::string(66, '\x7f'));
  WriteFileBytes(dir_ / "3.msg", bytes);
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(3);
  base->ReadHeader();
  EXPECT_EQ(base->GetToName(), "Al");
  EXPECT_EQ(base->GetFromName(), std::string(35, 'F'));  // the 36th byte belongs to the NUL
  EXPECT_EQ(base->GetSubject(), "Re: x");
}

TEST_F(FidoRead, TextEndsAtTheFirstNulOrTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::string stored;
    std::string text;
  };
  // Strings with a NUL inside carry their length: "first\r", the NUL and "second\r" are 6 + 1 + 7
  // = 14 bytes.
  const std::vector<Case> cases = {
      {"no NUL: to the end of the file", "line 1\rline 2", "line 1\rline 2"},
      {"NUL in the middle ends it", std::string("first\r\0second\r", 14), "first\r"},
      {"empty text", "", ""},
      {"only a NUL", std::string(1, '\0'), ""},
      {"longer than the 4000-byte window", std::string(9000, 'a') + "\r", std::string(9000, 'a') + "\r"},
  };
  for (const Case& c : cases) {
    // A directory per case, so that SeekFirst(1) finds this case's file and no other.
    testsupport::TempDir dir;
    WriteFileBytes(dir / "2.msg", Header{}.Bytes() + c.stored);
    auto base = OpenFido(dir.Path());
    base->SeekFirst(1);
    base->ReadHeader();
    EXPECT_EQ(base->LastStatus(), 0) << c.name;
    EXPECT_EQ(AllText(*base), c.text) << c.name;
  }
}

TEST_F(FidoRead, KludgesBehindTheNulAreNotRead) {
  // The counted 22 bytes are 4 up to and including the NUL and 18 of INTL line. If that line were
  // read, the destination zone would be 3 instead of the default 1.
  WriteFileBytes(dir_ / "2.msg", Header{}.Bytes() + std::string("Hi\r\0\x01INTL 3:1/1 4:1/1\r", 22));
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(2);
  base->ReadHeader();
  MessageAddress dest;
  base->GetDestAddress(dest);
  EXPECT_EQ(dest.zone, 1);
}

TEST_F(FidoRead, LinesWrapAndTextPositionGoesBack) {
  WriteFileBytes(dir_ / "2.msg", Header{}.Bytes() + "one two three\rfour\r");
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(2);
  base->ReadHeader();
  base->StartText();
  // Text positions are offsets in the file, so the text starts right behind the 190-byte header.
  EXPECT_EQ(base->GetTextPosition(), 190u);
  // Nine columns would cut into "three", so the line breaks after the last space that fits. The
  // space stays with the line: 8 characters are taken, which puts the position at 198.
  EXPECT_EQ(base->GetLine(9), "one two ");
  EXPECT_TRUE(base->LineWasWrapped());
  EXPECT_EQ(base->GetTextPosition(), 198u);
  EXPECT_EQ(base->GetLine(9), "three");
  EXPECT_EQ(base->GetLine(9), "four");
  // An empty line alone could be a blank line in the message; EndOfText tells the two apart.
  EXPECT_EQ(base->GetLine(9), "");
  EXPECT_TRUE(base->EndOfText());
  // Back into the text: the end of text is no longer sticky.
  base->SetTextPosition(198);
  EXPECT_FALSE(base->EndOfText());
  // Starting at 198, in the middle of a stored line, gives the rest of that line.
  EXPECT_EQ(base->GetLine(msgbase::kScreenLineLength), "three");
  // A position in the header is taken as the text's start.
  base->SetTextPosition(5);
  EXPECT_EQ(base->GetTextPosition(), 190u);
}

TEST_F(FidoRead, GettersAreEmptyWhenTheMessageIsMissing) {
  WriteFileBytes(dir_ / "2.msg", Header{}.Bytes() + "x");
  auto base = OpenFido(dir_.Path());
  // Number 7 has no file; SetPosition takes it without a check, and the read reports it.
  base->SetPosition(7);
  base->ReadHeader();
  EXPECT_EQ(base->LastStatus(), 200);
  EXPECT_EQ(base->GetFromName(), "");
  EXPECT_EQ(base->GetSubject(), "");
  EXPECT_EQ(base->GetDateText(), "");
  EXPECT_FALSE(base->IsPrivate());
  EXPECT_TRUE(base->IsDeleted());
  MessageAddress a;
  base->GetDestAddress(a);
  EXPECT_EQ(a, MessageAddress{});
  EXPECT_TRUE(base->EndOfText());
  EXPECT_EQ(AllText(*base), "");
}

TEST_F(FidoRead, BrokenMessageFilesGiveAStatusAndAreLeftAlone) {
  // 3.MSG is 100 bytes (no whole header), 4.msg is a directory (not a message
  // for the scan, reached here by its number).
  WriteFileBytes(dir_ / "2.msg", Header{}.Bytes() + "good");
  WriteFileBytes(dir_ / "3.MSG", std::string(100, 'x'));
  testsupport::MakeDir(dir_ / "4.msg");
  const auto before = fidotest::Snapshot(dir_.Path());
  auto base = OpenFido(dir_.Path());
  struct Case {
    msgbase::MessageNumber number;
    msgbase::Status status;
  };
  // 3 exists but is too short for a header, hence 1000; 4 is a directory and 9 does not exist, and
  // both count as no message file, 200.
  for (const Case c : {Case{3, 1000}, Case{4, 200}, Case{9, 200}}) {
    base->SetPosition(static_cast<std::uint32_t>(c.number));
    base->ReadHeader();
    EXPECT_EQ(base->LastStatus(), c.status) << c.number;
    EXPECT_EQ(base->GetFromName(), "") << c.number;
    EXPECT_EQ(base->GetTimeText(), "") << c.number;
    // Setters after a failed read have no file to write to.
    base->SetReceived(true);
    base->RewriteHeader();
    // The rewrite must not report success, nor create 9.msg or lengthen 3.MSG; the snapshot at the
    // end checks the files.
    EXPECT_NE(base->LastStatus(), 0) << c.number;
  }
  EXPECT_EQ(base->CountMessages(), 2u);  // 2 and 3; the directory is no message
  // Closes the base before the comparison, so anything written on destruction would be seen.
  base.reset();
  EXPECT_EQ(fidotest::Snapshot(dir_.Path()), before);
}

TEST_F(FidoRead, UnknownDateLayoutGivesTheStandIn) {
  Header h;
  h.date = "yesterday noon";
  WriteFileBytes(dir_ / "2.msg", h.Bytes());
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(2);
  base->ReadHeader();
  // An unreadable date does not fail the read; the rest of the message stays usable.
  EXPECT_EQ(base->LastStatus(), 0);
  EXPECT_EQ(base->GetDateText(), "09-06-89");
  EXPECT_EQ(base->GetTimeText(), "19:76");
}

TEST_F(FidoRead, ReadingWritesNothing) {
  Header h;
  // With all attribute bits set, a bit dropped or normalised while reading would change the file.
  h.attribute = 0xFFFF;
  WriteFileBytes(dir_ / "2.msg", h.Bytes() + "text");
  WriteFileBytes(dir_ / "0003.MSG", Header{}.Bytes());
  const auto before = fidotest::Snapshot(dir_.Path());
  // The snapshot alone would miss a rewrite with the same bytes; the modification time shows it.
  const auto modified = std::filesystem::last_write_time(dir_ / "2.msg");
  {
    auto base = OpenFido(dir_.Path());
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      (void)base->GetSubject();
      (void)base->IsLocal();
      (void)AllText(*base);
    }
    base->FindFirstTo("Piet Puk", "");
    EXPECT_TRUE(base->FoundTo());
    EXPECT_TRUE(msgbase::CloseArea(base));
  }
  EXPECT_EQ(fidotest::Snapshot(dir_.Path()), before);
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "2.msg"), modified);
}

TEST_F(FidoRead, OpeningNeedsTheDirectory) {
  std::unique_ptr<msgbase::MessageBase> base;
  // The first character picks the format and the rest is the path, which is empty here.
  EXPECT_FALSE(msgbase::OpenArea("F", base));
  EXPECT_FALSE(msgbase::OpenArea("F" + dir_.Path() + "missing", base));
  EXPECT_TRUE(msgbase::OpenArea("f" + dir_.Path(), base));  // trailing separator and lower-case letter
  EXPECT_TRUE(base->BaseExists());
}

TEST_F(FidoRead, CreateBaseMakesTheDirectory) {
  auto base = msgbase::CreateMessageBase('F');
  // Two levels that do not exist yet, so CreateBase must make the parent as well.
  base->SetBasePath(dir_.Path() + "net/mail");
  EXPECT_FALSE(base->BaseExists());
  EXPECT_EQ(base->CreateBase(0, 0), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "net/mail"));
  EXPECT_EQ(base->OpenBase(), 0);
  EXPECT_EQ(base->CreateBase(0, 0), 0);  // again: already there
}

}  // namespace
