// What storing and changing messages writes, byte for byte: the file names
// (n.msg, never 1.msg, never over another file), the header fields, the Opus
// stamps with the date word first, the text with its closing NUL, the
// attribute bits of other programs, and the last-read words.
#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/common/date_time.h"
#include "tests/msgbase/fido/fido_test_support.h"

namespace {

using fidotest::Header;
using fidotest::Names;
using fidotest::OpenFido;
using fidotest::WordAt;
using msgbase::MessageBase;
using msgbase::MessageNumber;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// A local, unsent netmail with the kludges crashmail routes by.
MessageNumber StoreNetmail(MessageBase& base, const std::string& subject = "Your point number") {
  base.SetMailKind(msgbase::kMailNet);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetLocal(true);
  base.SetPrivate(true);
  base.SetFromName("Jan Smit");
  base.SetToName("Piet Puk");
  base.SetSubject(subject);
  base.SetDateText("03-01-94");
  base.SetTimeText("12:30");
  base.SetOrigAddress({2, 280, 1, 7});
  base.SetDestAddress({1, 105, 42, 3});
  base.SetCost(12);
  base.PutKludgeLine("\x01INTL 1:105/42 2:280/1");
  base.PutKludgeLine("\x01" "FMPT 7");
  base.PutKludgeLine("\x01TOPT 3");
  base.PutKludgeLine("\x01MSGID: 2:280/1.7 1a2b3c4d");
  base.PutLine("Hello Piet,");
  base.PutText("bye");
  EXPECT_EQ(base.WriteMessage(), 0);
  return base.GetMessageNumber();
}

class FidoStore : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;
};

TEST_F(FidoStore, WritesAnFts0001StoredMessage) {
  auto base = OpenFido(dir_.Path());
  const msgbase::DateTime before = msgbase::CurrentDateTime();
  const MessageNumber number = StoreNetmail(*base);
  EXPECT_EQ(number, 2);  // an empty directory's first message is 2: 1.msg is crashmail's
  ASSERT_EQ(Names(dir_.Path()), std::vector<std::string>{"2.msg"});
  const std::string b = ReadFileBytes(dir_ / "2.msg");

  EXPECT_EQ(b.substr(0, 36), std::string("Jan Smit") + std::string(28, '\0'));
  EXPECT_EQ(b.substr(36, 36), std::string("Piet Puk") + std::string(28, '\0'));
  EXPECT_EQ(b.substr(72, 72), std::string("Your point number") + std::string(55, '\0'));
  EXPECT_EQ(b.substr(144, 20), std::string("01 Mar 94  12:30:00\0", 20));
  EXPECT_EQ(WordAt(b, 164), 0);    // times read
  EXPECT_EQ(WordAt(b, 166), 42);   // destination node
  EXPECT_EQ(WordAt(b, 168), 1);    // originating node
  EXPECT_EQ(WordAt(b, 170), 12);   // cost
  EXPECT_EQ(WordAt(b, 172), 280);  // originating net
  EXPECT_EQ(WordAt(b, 174), 105);  // destination net
  // Date written, date word first: 1994-03-01 = 0x1C61, 12:30:00 = 0x63C0.
  EXPECT_EQ(WordAt(b, 176), 0x1C61);
  EXPECT_EQ(WordAt(b, 178), 0x63C0);
  // Date arrived: now, in the same order.
  const msgbase::DateTime arrived = msgbase::UnpackDosDateTime((WordAt(b, 180) << 16) | WordAt(b, 182));
  EXPECT_GE(arrived.year, before.year);
  EXPECT_EQ(arrived.month, msgbase::UnpackDosDateTime(msgbase::PackDosDateTime(before)).month);
  EXPECT_EQ(WordAt(b, 184), 0);                // reply-to
  EXPECT_EQ(WordAt(b, 186), 0x0100 | 0x0001);  // local, private: not sent, so tossers export it
  EXPECT_EQ(WordAt(b, 188), 0);                // first reply
  // The text as written, and the NUL that ends an FTS-0001 text.
  EXPECT_EQ(b.substr(190), std::string("\x01INTL 1:105/42 2:280/1\r\x01" "FMPT 7\r\x01TOPT 3\r"
                                       "\x01MSGID: 2:280/1.7 1a2b3c4d\rHello Piet,\rbye") +
                               std::string(1, '\0'));
}

// The date written as one value: the header's text keeps its seconds, the
// stamp has them in 2-second steps; a date that is not valid keeps its numbers
// in the text (readers show what was given) and gets no stamp rather than one
// that names another day.
TEST_F(FidoStore, TheDateTextKeepsSecondsAndABadDateGetsNoStamp) {
  struct Case {
    msgbase::DateTime when;
    const char* field;
    std::uint16_t dateWord, timeWord;
    const char* shown;  // the date text read back
  };
  const std::vector<Case> cases = {
      // 2024-02-29 = (44 << 9) | (2 << 5) | 29 = 0x585D; 23:59:59 = (23 << 11) | (59 << 5) | 29 = 0xBF7D.
      {{2024, 2, 29, 23, 59, 59}, "29 Feb 24  23:59:59", 0x585D, 0xBF7D, "02-29-24"},
      {{1994, 2, 30, 12, 0, 0}, "30 Feb 94  12:00:00", 0, 0, "02-30-94"},
      {{1994, 13, 1, 12, 0, 0}, "01 ??? 94  12:00:00", 0, 0, "00-01-94"},  // no month name: month 0
      {{1994, 3, 1, 19, 76, 0}, "01 Mar 94  19:76:00", 0, 0, "03-01-94"},
  };
  auto base = OpenFido(dir_.Path());
  for (const Case& c : cases) {
    base->SetMailKind(msgbase::kMailLocal);
    base->StartNewMessage();
    base->SetWritten(c.when);
    base->PutLine("x");
    ASSERT_EQ(base->WriteMessage(), 0) << c.field;
    const MessageNumber number = base->GetMessageNumber();
    const std::string b = ReadFileBytes(dir_ / (std::to_string(number) + ".msg"));
    EXPECT_EQ(b.substr(144, 20), std::string(c.field) + '\0') << c.field;
    EXPECT_EQ(WordAt(b, 176), c.dateWord) << c.field;
    EXPECT_EQ(WordAt(b, 178), c.timeWord) << c.field;
    base->SeekFirst(number);
    base->ReadHeader();
    EXPECT_EQ(base->GetWritten().second, c.when.second) << c.field;
    EXPECT_EQ(base->GetDateText(), c.shown) << c.field;
  }
}

TEST_F(FidoStore, NewFilesAreReadableByOtherUsers) {
  auto base = OpenFido(dir_.Path());
  StoreNetmail(*base);
  const auto perms = std::filesystem::status(dir_ / "2.msg").permissions();
  EXPECT_NE(perms & std::filesystem::perms::group_read, std::filesystem::perms::none);
}

TEST_F(FidoStore, NumbersFollowTheHighestInAnySpelling) {
  struct Case {
    const char* name;
    std::vector<std::string> existing;
    MessageNumber expected;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"empty directory", {}, 2, "2.msg"},
      {"crashmail's high-water mark alone", {"1.msg"}, 2, "2.msg"},
      {"upper-case DOS names", {"1.MSG", "5.MSG", "7.MSG"}, 8, "8.msg"},
      {"leading zeros", {"0012.MSG"}, 13, "13.msg"},
      {"names that are no message are ignored", {"README.MSG", "5A.MSG", "99.txt", "3.msg"}, 4, "4.msg"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    for (const std::string& name : c.existing) WriteFileBytes(dir / name, Header{}.Bytes());
    auto base = OpenFido(dir.Path());
    EXPECT_EQ(StoreNetmail(*base), c.expected) << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir / c.file)) << c.name;
    EXPECT_EQ(Names(dir.Path()).size(), c.existing.size() + 1) << c.name << ": no stray temporary file";
  }
}

TEST_F(FidoStore, NeverReplacesAFileAnotherProgramStoredMeanwhile) {
  // Our list knows 2.msg; then a tosser stores 3.msg and 0004.MSG while our
  // message is being built. Ours takes 5, and theirs stay as they were.
  WriteFileBytes(dir_ / "2.msg", Header{}.Bytes());
  auto base = OpenFido(dir_.Path());
  EXPECT_EQ(base->GetHighestNumber(), 2);
  base->StartNewMessage();
  base->SetSubject("mine");
  Header theirs;
  theirs.subject = "theirs";
  WriteFileBytes(dir_ / "3.msg", theirs.Bytes() + "tossed");
  WriteFileBytes(dir_ / "0004.MSG", theirs.Bytes() + "tossed too");
  ASSERT_EQ(base->WriteMessage(), 0);
  EXPECT_EQ(base->GetMessageNumber(), 5);
  EXPECT_EQ(ReadFileBytes(dir_ / "3.msg"), theirs.Bytes() + "tossed");
  EXPECT_EQ(ReadFileBytes(dir_ / "0004.MSG"), theirs.Bytes() + "tossed too");
  EXPECT_EQ(ReadFileBytes(dir_ / "5.msg").substr(72, 4), "mine");
}

TEST_F(FidoStore, SettersChangeOneBitAndKeepTheBitsOfOtherPrograms) {
  Header h;
  h.attribute = 0x0200 | 0x0020 | 0x8000 | 0x0008;  // hold, in transit, file update request, sent
  WriteFileBytes(dir_ / "2.msg", h.Bytes() + "text");
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(2);
  base->ReadHeader();
  base->SetReceived(true);
  base->SetSent(false);
  base->SetAuditRequest(true);
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 0);
  const std::string b = ReadFileBytes(dir_ / "2.msg");
  EXPECT_EQ(WordAt(b, 186), 0x0200 | 0x0020 | 0x8000 | 0x0004 | 0x4000);
  EXPECT_EQ(b.substr(0, 186), h.Bytes().substr(0, 186));  // nothing else changed
  EXPECT_EQ(b.substr(188), h.Bytes().substr(188) + "text");
}

TEST_F(FidoStore, RewrittenLinksAndNamesReplaceTheirWholeField) {
  Header h;
  h.subject = std::string(71, 'S');
  WriteFileBytes(dir_ / "2.msg", h.Bytes() + "text");
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(2);
  base->ReadHeader();
  base->SetSubject("Re: short");
  base->SetFirstReply(300);
  base->SetReplyTo(70000);  // does not fit the 16-bit field: no link rather than a wrong one
  base->RewriteHeader();
  const std::string b = ReadFileBytes(dir_ / "2.msg");
  EXPECT_EQ(b.substr(72, 72), std::string("Re: short") + std::string(63, '\0'));
  EXPECT_EQ(WordAt(b, 188), 300);
  EXPECT_EQ(WordAt(b, 184), 0);
}

TEST_F(FidoStore, StoredTextIsNeverOverwrittenByPutText) {
  WriteFileBytes(dir_ / "2.msg", Header{}.Bytes() + "original");
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(2);
  base->ReadHeader();
  base->PutText("garbage");
  EXPECT_NE(base->LastStatus(), 0);
  base.reset();
  EXPECT_EQ(ReadFileBytes(dir_ / "2.msg"), Header{}.Bytes() + "original");
}

TEST_F(FidoStore, AbandonedMessageLeavesNothingBehind) {
  WriteFileBytes(dir_ / "2.msg", Header{}.Bytes());
  {
    auto base = OpenFido(dir_.Path());
    base->StartNewMessage();
    base->PutLine("never stored");
    EXPECT_EQ(Names(dir_.Path()).size(), 2u);  // the temporary file, named like no message
    EXPECT_EQ(base->CountMessages(), 1u);
    base->StartNewMessage();  // abandons the first
    base->PutLine("never stored either");
    base->SeekFirst(1);
    base->ReadHeader();  // abandons the second
    EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{"2.msg"});
    base->StartNewMessage();
  }  // destroyed with a message pending
  EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{"2.msg"});
}

TEST_F(FidoStore, AddressesStartANewLineBeforeTheirKludges) {
  // An address set after text was written puts a carriage return behind it,
  // so that the kludge lines written next stand on lines of their own.
  auto base = OpenFido(dir_.Path());
  base->StartNewMessage();
  base->PutText("body without end");
  base->SetDestAddress({2, 280, 2, 5});
  base->PutKludgeLine("\x01TOPT 5");
  ASSERT_EQ(base->WriteMessage(), 0);
  const std::string b = ReadFileBytes(dir_ / "2.msg");
  EXPECT_EQ(b.substr(190), std::string("body without end\r\x01TOPT 5\r\0", 26));
}

TEST_F(FidoStore, WriteMessageWithoutANewMessageStoresNothing) {
  auto base = OpenFido(dir_.Path());
  EXPECT_NE(base->WriteMessage(), 0);
  EXPECT_TRUE(Names(dir_.Path()).empty());
}

TEST_F(FidoStore, DeleteRemovesTheRealFile) {
  WriteFileBytes(dir_ / "0002.MSG", Header{}.Bytes());
  WriteFileBytes(dir_ / "3.msg", Header{}.Bytes());
  auto base = OpenFido(dir_.Path());
  base->SeekFirst(2);
  EXPECT_FALSE(base->IsDeleted());
  EXPECT_EQ(base->DeleteMessage(), 0);
  EXPECT_TRUE(base->IsDeleted());
  EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{"3.msg"});
  base->SeekFirst(1);
  EXPECT_EQ(base->GetMessageNumber(), 3);
  base->SetPosition(2);
  EXPECT_EQ(base->DeleteMessage(), 2);  // file not found
}

TEST_F(FidoStore, LastReadWordsAtTwiceTheUser) {
  auto base = OpenFido(dir_.Path());
  EXPECT_EQ(base->GetLastRead(0), 0);
  base->SetLastRead(3, 100);
  EXPECT_EQ(base->LastStatus(), 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "LastRead"), std::string("\0\0\0\0\0\0\x64\0", 8));
  base->SetLastRead(0, 0x12345);  // the word keeps the low 16 bits
  EXPECT_EQ(ReadFileBytes(dir_ / "LastRead"), std::string("\x45\x23\0\0\0\0\x64\0", 8));
  EXPECT_EQ(base->GetLastRead(3), 100);
  EXPECT_EQ(base->GetLastRead(4), 0);  // past the end of the file
  // Another program's file in another spelling is the same file.
  std::filesystem::rename(dir_ / "LastRead", dir_ / "LASTREAD");
  EXPECT_EQ(base->GetLastRead(3), 100);
  base->SetLastRead(1, 7);
  EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{"LASTREAD"});
  // A user number that would grow the file beyond reason is refused.
  base->SetLastRead(0xFFFFFFFF, 1);
  EXPECT_NE(base->LastStatus(), 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "LASTREAD").size(), 8u);
}

TEST_F(FidoStore, MessagesStoredAreReadBackWhole) {
  auto base = OpenFido(dir_.Path());
  const MessageNumber number = StoreNetmail(*base);
  base.reset();
  base = OpenFido(dir_.Path());
  base->SeekFirst(number);
  base->ReadHeader();
  msgbase::MessageAddress orig, dest;
  base->GetOrigAddress(orig);
  base->GetDestAddress(dest);
  EXPECT_EQ(orig, (msgbase::MessageAddress{2, 280, 1, 7}));
  EXPECT_EQ(dest, (msgbase::MessageAddress{1, 105, 42, 3}));
  EXPECT_EQ(base->GetDateText(), "03-01-94");
  EXPECT_EQ(base->GetTimeText(), "12:30");
  EXPECT_EQ(fidotest::AllText(*base),
            "\x01INTL 1:105/42 2:280/1\r\x01" "FMPT 7\r\x01TOPT 3\r\x01MSGID: 2:280/1.7 1a2b3c4d\rHello Piet,\rbye");
}

}  // namespace
