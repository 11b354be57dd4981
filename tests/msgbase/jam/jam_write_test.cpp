// The exact bytes we write: a new base, a stored message (header, subfields,
// index, text, counters), the kludge lines and the SEEN-BY, PATH and Via lines
// at the text's end in their subfields, deletion, header rewrites, last-read
// records, the spool of a long text.
#include <gtest/gtest.h>

#include <dirent.h>

#include "msgbase/common/date_time.h"
#include "msgbase/jam/jam_layout.h"
#include "msgbase/jam/jam_subfields.h"
#include "tests/msgbase/jam/jam_bytes.h"

namespace jamtest {
namespace {

// Names in a directory, "." and ".." left out.
std::vector<std::string> DirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class JamWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.name = "NEW";
    auto fresh = files_.New();
    ASSERT_EQ(fresh->CreateBase(0, 0), 0);
    base_ = files_.New();
    ASSERT_EQ(base_->OpenBase(), 0);
  }
  std::string Jhr() const { return testsupport::ReadFileBytes(files_.Path(".jhr")); }
  std::string Jdx() const { return testsupport::ReadFileBytes(files_.Path(".jdx")); }
  std::string Jdt() const { return testsupport::ReadFileBytes(files_.Path(".jdt")); }
  // The subfields and the text of the message whose header starts at `offset`.
  std::string SubfieldsAt(std::size_t offset) const {
    const std::string jhr = Jhr();
    return jhr.substr(offset + 76, U32At(jhr, offset + 8));
  }
  std::string TextAt(std::size_t offset) const {
    const std::string jhr = Jhr();
    return Jdt().substr(U32At(jhr, offset + 60), U32At(jhr, offset + 64));
  }
  // The header offset of message `number` (from its index record).
  std::size_t HeaderOffset(msgbase::MessageNumber number) const {
    return U32At(Jdx(), static_cast<std::size_t>(number - 1) * 8 + 4);
  }
  // The whole text stream of message `number`, character by character.
  std::string ReadBack(msgbase::MessageNumber number) {
    base_->SeekFirst(number);
    base_->ReadHeader();
    EXPECT_EQ(base_->LastStatus(), 0);
    base_->StartText();
    std::string text;
    while (!base_->EndOfText()) text += base_->GetChar();
    return text;
  }
  // An echomail to All from Jan Smit, dated 03-01-94 12:00.
  msgbase::MessageNumber Store(const std::string& subject, const std::vector<std::string>& lines = {"Hi"}) {
    base_->SetMailKind(msgbase::kMailEcho);
    base_->StartNewMessage();
    base_->SetUnsent(true);
    base_->SetLocal(true);
    base_->SetFromName("Jan Smit");
    base_->SetToName("All");
    base_->SetSubject(subject);
    base_->SetDateText("03-01-94");
    base_->SetTimeText("12:00");
    base_->SetOrigAddress({2, 280, 1, 7});
    for (const std::string& line : lines) base_->PutLine(line);
    EXPECT_EQ(base_->WriteMessage(), 0);
    return base_->GetMessageNumber();
  }
  BaseFiles files_;
  std::unique_ptr<msgbase::MessageBase> base_;
};

TEST_F(JamWrite, ANewBaseIsAHeaderAndThreeEmptyFiles) {
  const std::string jhr = Jhr();
  ASSERT_EQ(jhr.size(), 1024u);
  EXPECT_EQ(jhr.substr(0, 4), std::string("JAM\0", 4));
  const std::uint32_t created = U32At(jhr, 4);
  const std::uint32_t now = msgbase::DateTimeToUnixTime(msgbase::CurrentDateTime());  // local time
  EXPECT_LE(now - created, 5u);
  EXPECT_EQ(U32At(jhr, 8), 0u);            // modification counter
  EXPECT_EQ(U32At(jhr, 12), 0u);           // active messages
  EXPECT_EQ(U32At(jhr, 16), 0xFFFFFFFFu);  // no password
  EXPECT_EQ(U32At(jhr, 20), 1u);           // base message number
  EXPECT_EQ(jhr.substr(24), std::string(1000, '\0'));
  EXPECT_EQ(Jdt(), "");
  EXPECT_EQ(Jdx(), "");
  EXPECT_EQ(testsupport::ReadFileBytes(files_.Path(".jlr")), "");
  EXPECT_EQ(base_->GetHighestNumber(), 0);
  EXPECT_EQ(base_->CountMessages(), 0u);
}

TEST_F(JamWrite, CreatingOverAnExistingBaseKeepsIt) {
  Store("kept");
  const auto before = files_.Snapshot();
  EXPECT_EQ(files_.New()->CreateBase(0, 0), 80);
  EXPECT_EQ(files_.Snapshot(), before);
}

TEST_F(JamWrite, StoredMessageBytes) {
  base_->SetMailKind(msgbase::kMailNet);
  base_->StartNewMessage();
  base_->SetPrivate(true);
  base_->SetCrash(true);
  base_->SetFromName("Jan Smit");
  base_->SetToName("Piet Puk");
  base_->SetSubject("Hello");
  base_->SetDateText("12-31-79");
  base_->SetTimeText("23:59");
  base_->SetOrigAddress({2, 280, 1, 7});
  base_->SetDestAddress({1, 105, 42, 0});
  base_->SetCost(12);
  base_->SetReplyTo(3);
  base_->PutKludgeLine("\x01INTL 1:105/42 2:280/1");
  base_->PutKludgeLine("\x01MSGID: 2:280/1.7 12345678");
  base_->PutKludgeLine("\x01PID: Wrenmoor 0.1");
  base_->PutText("No line end");  // the store ends the line with CR LF
  ASSERT_EQ(base_->WriteMessage(), 0);
  EXPECT_EQ(base_->GetMessageNumber(), 1);

  EXPECT_EQ(Jdt(), "No line end\r\n");
  const std::string jhr = Jhr();
  const std::string expectedSubfields = Subfield(4, "2:280/1.7 12345678") + Subfield(7, "Wrenmoor 0.1") +
                                        Subfield(3, "Piet Puk") + Subfield(2, "Jan Smit") + Subfield(6, "Hello") +
                                        Subfield(1, "1:105/42") + Subfield(0, "2:280/1.7");
  ASSERT_EQ(jhr.size(), 1024 + 76 + expectedSubfields.size());
  const std::size_t h = 1024;
  EXPECT_EQ(jhr.substr(h, 4), std::string("JAM\0", 4));
  EXPECT_EQ(U16At(jhr, h + 4), 1);  // revision
  EXPECT_EQ(U32At(jhr, h + 8), expectedSubfields.size());
  EXPECT_EQ(U32At(jhr, h + 12), 0u);                             // times read
  EXPECT_EQ(U32At(jhr, h + 16), msgbase::jam_detail::JamCrc("2:280/1.7 12345678"));
  EXPECT_EQ(U32At(jhr, h + 20), 0xFFFFFFFFu);                    // no REPLY
  EXPECT_EQ(U32At(jhr, h + 24), 3u);                             // reply-to
  EXPECT_EQ(U32At(jhr, h + 36), 3471292740u);                    // 2079-12-31 23:59:00, local
  EXPECT_EQ(U32At(jhr, h + 40), 0u);                             // date received
  EXPECT_LE(msgbase::DateTimeToUnixTime(msgbase::CurrentDateTime()) - U32At(jhr, h + 44), 5u);  // processed
  EXPECT_EQ(U32At(jhr, h + 48), 1u);                             // message number
  EXPECT_EQ(U32At(jhr, h + 52), 0x02000000u | 0x4u | 0x100u);    // netmail, private, crash
  EXPECT_EQ(U32At(jhr, h + 56), 0u);
  EXPECT_EQ(U32At(jhr, h + 60), 0u);                             // text offset
  EXPECT_EQ(U32At(jhr, h + 64), 13u);                            // text length
  EXPECT_EQ(U32At(jhr, h + 68), 0xFFFFFFFFu);                    // no password
  EXPECT_EQ(U32At(jhr, h + 72), 12u);                            // cost
  EXPECT_EQ(jhr.substr(h + 76), expectedSubfields);

  EXPECT_EQ(Jdx(), IndexRecord(0x002392DB, 1024));  // CRC of "piet puk", header offset
  EXPECT_EQ(U32At(jhr, 8), 1u);                      // modification counter
  EXPECT_EQ(U32At(jhr, 12), 1u);                     // active messages
}

// An echomail as a tosser or the reader hands it over: kludges, the text with
// tearline and origin, then SEEN-BY and PATH at its very end, as in a packet.
TEST_F(JamWrite, TimeZoneSeenByAndPathGoToTheirSubfields) {
  base_->SetMailKind(msgbase::kMailEcho);
  base_->StartNewMessage();
  base_->SetFromName("Jan Smit");
  base_->SetToName("All");
  base_->SetSubject("Fog");
  base_->SetOrigAddress({2, 280, 1, 7});
  const std::vector<std::string> kludges = {"\x01MSGID: 2:280/1.7 0badcafe", "\x01TZUTC: 0100"};
  const std::vector<std::string> body = {"Fog again.", "--- Wrenmoor 0.1", " * Origin: A point in the moor (2:280/1.7)"};
  const std::vector<std::string> trailer = {"SEEN-BY: 280/1 2 3", "SEEN-BY: 5020/100", "\x01PATH: 280/2",
                                            "\x01PATH: 280/1"};
  for (const std::string& k : kludges) base_->PutKludgeLine(k);
  for (const std::string& line : body) base_->PutLine(line);
  for (const std::string& line : trailer) base_->PutLine(line);
  ASSERT_EQ(base_->WriteMessage(), 0);

  const std::string text = "Fog again.\r--- Wrenmoor 0.1\r * Origin: A point in the moor (2:280/1.7)\r";
  EXPECT_EQ(Jdt(), text);
  EXPECT_EQ(U32At(Jhr(), 1024 + 64), text.size());
  EXPECT_EQ(SubfieldsAt(1024), Subfield(4, "2:280/1.7 0badcafe") + Subfield(2004, "0100") +
                                   Subfield(2001, "280/1 2 3") + Subfield(2001, "5020/100") +
                                   Subfield(2002, "280/2") + Subfield(2002, "280/1") + Subfield(3, "All") +
                                   Subfield(2, "Jan Smit") + Subfield(6, "Fog") + Subfield(0, "2:280/1.7"));
  base_->SeekFirst(1);
  base_->ReadHeader();
  std::vector<std::string> expected = kludges;
  expected.insert(expected.end(), body.begin(), body.end());
  expected.insert(expected.end(), trailer.begin(), trailer.end());
  EXPECT_EQ(AllLines(*base_), expected);
}

// Only lines at the very end of the text, in the order a reader gives them
// back and in exactly the form it rebuilds, leave the text; whatever is stored,
// the text reads back character for character as it was put.
TEST_F(JamWrite, OnlyTheLinesAtTheVeryEndLeaveTheText) {
  const struct Case {
    const char* name;
    std::string text;
    std::string stored;     // the .JDT text
    std::string subfields;  // the message has no other subfields
  } cases[] = {
      {"SEEN-BY, PATH and Via at the end", "Hi\rSEEN-BY: 1 2\rSEEN-BY: 3\r\x01PATH: 4\r\x01Via 5 @x\r", "Hi\r",
       Subfield(2001, "1 2") + Subfield(2001, "3") + Subfield(2002, "4") + Subfield(8, "5 @x")},
      {"the whole text", "SEEN-BY: 1\r", "", Subfield(2001, "1")},
      {"a text line follows", "SEEN-BY: 1\rmore\r", "SEEN-BY: 1\rmore\r", ""},
      {"an empty line follows", "Hi\rSEEN-BY: 1\r\r", "Hi\rSEEN-BY: 1\r\r", ""},
      {"a line feed follows", "Hi\rSEEN-BY: 1\r\n", "Hi\rSEEN-BY: 1\r\n", ""},
      {"a line feed before is kept", "Hi\r\nSEEN-BY: 1\r", "Hi\r\n", Subfield(2001, "1")},
      {"PATH before SEEN-BY: only the last run", "Hi\r\x01PATH: 4\rSEEN-BY: 1\r", "Hi\r\x01PATH: 4\r",
       Subfield(2001, "1")},
      {"Via before PATH: only the last run", "Hi\r\x01Via 5\r\x01PATH: 4\r\x01PATH: 6\r", "Hi\r\x01Via 5\r",
       Subfield(2002, "4") + Subfield(2002, "6")},
      {"last line left open", "Hi\rSEEN-BY: 1", "Hi\rSEEN-BY: 1\r\n", ""},
      {"no space after the colon", "Hi\rSEEN-BY:1\r", "Hi\rSEEN-BY:1\r", ""},
      {"another case", "Hi\rSeen-By: 1\r", "Hi\rSeen-By: 1\r", ""},
      {"SEEN-BY as a kludge", "Hi\r\x01SEEN-BY: 1\r", "Hi\r\x01SEEN-BY: 1\r", ""},
      {"PATH without Ctrl-A", "Hi\rPATH: 1\r", "Hi\rPATH: 1\r", ""},
      {"no value", "Hi\r\x01PATH: \r", "Hi\r\x01PATH: \r", ""},
      {"only spaces", "Hi\rSEEN-BY:    \r", "Hi\rSEEN-BY:    \r", ""},
      {"a control character in the value", "Hi\rSEEN-BY: 1\t2\r", "Hi\rSEEN-BY: 1\t2\r", ""},
      {"not at a line start", "Hi\rxSEEN-BY: 1\r", "Hi\rxSEEN-BY: 1\r", ""},
      {"a line feed is no line end", "Hi\nSEEN-BY: 1\r", "Hi\nSEEN-BY: 1\r", ""},
      {"spaces kept as written", "SEEN-BY:  1  2 \r", "", Subfield(2001, " 1  2 ")},
      {"bytes above 127 in the value", "\x01Via \x81" "ber\r", "", Subfield(8, "\x81" "ber")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base_->SetMailKind(msgbase::kMailEcho);
    base_->StartNewMessage();
    base_->PutText(c.text);
    ASSERT_EQ(base_->WriteMessage(), 0);
    const msgbase::MessageNumber number = base_->GetMessageNumber();
    const std::size_t offset = HeaderOffset(number);
    EXPECT_EQ(TextAt(offset), c.stored);
    EXPECT_EQ(SubfieldsAt(offset), c.subfields);
    const bool open = c.text.back() != '\r' && c.text.back() != '\n';
    EXPECT_EQ(ReadBack(number), c.text + (open ? "\r\n" : ""));
  }
}

// The lines at the end are held back until the text ends, while the text
// before them is spooled: neither the spool nor a line across its boundary
// changes what lands where.
TEST_F(JamWrite, TrailingLinesOfASpooledText) {
  std::string text;
  for (int i = 0; text.size() < 3995; ++i) text += "line " + std::to_string(i) + "\r";
  text += "SEEN-BY: 1\r";  // across the first spill, then more text: stays
  for (int i = 0; text.size() < 9000; ++i) text += "line " + std::to_string(i) + "\r";
  std::string trailer, expected;
  for (int i = 0; i < 40; ++i) {
    const std::string seenBy = "280/" + std::to_string(i) + " 1 2 3 4 5 6 7 8 9";
    trailer += "SEEN-BY: " + seenBy + "\r";
    expected += Subfield(2001, seenBy);
  }
  trailer += "\x01PATH: 280/1\r";
  expected += Subfield(2002, "280/1");
  base_->StartNewMessage();
  base_->PutText(text + trailer);
  ASSERT_EQ(base_->WriteMessage(), 0);
  EXPECT_EQ(Jdt(), text);
  EXPECT_EQ(SubfieldsAt(1024), expected);
  EXPECT_EQ(ReadBack(1), text + trailer);
}

// More SEEN-BY lines or kludges than a header may hold: the first SEEN-BY lines
// stay text, kludges past the limit are dropped, the header stays readable, and
// the text reads back as it was put.
TEST_F(JamWrite, HugeSeenByAndKludgeSetsKeepTheHeaderReadable) {
  std::string text = "Hi\r";
  for (int i = 0; text.size() < 800 * 1024; ++i) text += "SEEN-BY: " + std::to_string(i) + " 1 2 3 4 5 6 7 8 9 10\r";
  base_->StartNewMessage();
  base_->PutText(text);
  ASSERT_EQ(base_->WriteMessage(), 0);
  EXPECT_LE(U32At(Jhr(), 1024 + 8), msgbase::jam_detail::kMaxSubfieldBytes);
  EXPECT_GT(U32At(Jhr(), 1024 + 8), 0u);
  EXPECT_EQ(ReadBack(1), text);

  // Kludges up to the limit still leave room for the names and the subject.
  base_->StartNewMessage();
  base_->SetFromName(std::string(100, 'f'));
  base_->SetToName(std::string(100, 't'));
  base_->SetSubject(std::string(100, 's'));
  base_->SetOrigAddress({32767, 32767, 32767, 32767});
  base_->SetDestAddress({32767, 32767, 32767, 32767});
  base_->SetIsReceipt(true);
  for (int i = 0; i < 1100; ++i) base_->PutKludgeLine("\x01X-LONG " + std::string(1000, 'k'));
  base_->PutLine("x");
  ASSERT_EQ(base_->WriteMessage(), 0);
  base_->SeekFirst(2);
  base_->ReadHeader();
  EXPECT_EQ(base_->LastStatus(), 0);
  EXPECT_EQ(base_->GetSubject(), std::string(100, 's'));
  EXPECT_TRUE(base_->IsReceipt());
}

// Each kludge line lands in the subfield a JAM reader looks for; the hidden
// lines our reading gives for subfields without a packet kludge come back to
// their own identifiers.
TEST_F(JamWrite, KludgeLinesToSubfields) {
  const struct Case {
    std::string line;
    std::string subfields;
    std::uint32_t bits = 0;  // attribute bits besides the mail kind
  } cases[] = {
      {"\x01TZUTC: 0100", Subfield(2004, "0100")},
      {"\x01TZUTC:-0500", Subfield(2004, "-0500")},
      {"\x01Via 2:280/1 @20240305.090730 Wrenmoor", Subfield(8, "2:280/1 @20240305.090730 Wrenmoor")},
      {"\001ENCLOSEDFILE: C:\\A.ZIP", Subfield(9, "C:\\A.ZIP")},
      {"\001ENCLOSEDFILEWALIAS: B.ZIP alias", Subfield(10, "B.ZIP alias")},
      {"\001ENCLOSEDFREQ: FILES", Subfield(11, "FILES")},
      {"\001ENCLOSEDFILEWCARD: *.TXT", Subfield(12, "*.TXT")},
      {"\001ENCLOSEDINDIRECTFILE: @LIST", Subfield(13, "@LIST")},
      {"\001EMBINDAT: 11 bytes", ""},  // the data is not in the line
      {"\x01JAM-SUBFIELD 4711: odd\\0D\\01value\\5Cx\\zz", Subfield(4711, "odd\r\x01value\\x\\zz")},
      {"\x01JAM-SUBFIELD 3: Piet", Subfield(2000, "JAM-SUBFIELD 3: Piet")},  // never a known identifier
      {"\x01JAM-SUBFIELD 70000: x", Subfield(2000, "JAM-SUBFIELD 70000: x")},
      {"SEEN-BY: 280/1", Subfield(2001, "280/1")},
      {"\x01PATH: 280/1", Subfield(2002, "280/1")},
      {"\001FLAGS DIR IMM HLD", Subfield(2000, "FLAGS DIR IMM HLD"), 0x400 | 0x200 | 0x80},
      {"\001FLAGS: kfs TFS CFM", Subfield(2000, "FLAGS: kfs TFS CFM"), 0x8000 | 0x4000},
      {"\001FLAGSHIP DIR", Subfield(2000, "FLAGSHIP DIR")},
      {"\001CHRS: CP437 2", Subfield(2000, "CHRS: CP437 2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    base_->SetMailKind(msgbase::kMailNet);
    base_->StartNewMessage();
    base_->PutKludgeLine(c.line);
    ASSERT_EQ(base_->WriteMessage(), 0);
    const std::size_t offset = HeaderOffset(base_->GetMessageNumber());
    EXPECT_EQ(SubfieldsAt(offset), c.subfields);
    EXPECT_EQ(U32At(Jhr(), offset + 52), 0x02000000u | c.bits);
  }
}

// A message of another program, copied the way the reader copies (kludge lines
// in front to PutKludgeLine, every other line to PutLine), reads back the same:
// time zone, enclosed files, trace, unknown identifiers and all. Only the
// embedded binary data cannot travel in a line.
TEST_F(JamWrite, ACopyKeepsEveryLine) {
  Header h;
  h.number = 1;
  h.attribute = 0x02000000 | 0x80;  // netmail, hold
  const std::string text = "Hello,\r\rthe files.\r";
  h.textLength = static_cast<std::uint32_t>(text.size());
  h.subfields = Subfield(3, "Piet Puk") + Subfield(6, "Files") + Subfield(4, "2:280/1 1") + Subfield(2004, "0100") +
                Subfield(9, "A.ZIP") + Subfield(10, std::string("B.ZIP\0b", 7)) + Subfield(11, "FILES") +
                Subfield(12, "*.TXT") + Subfield(13, "@LIST") + Subfield(1000, "bin") +
                Subfield(4711, std::string("x\ry", 3)) + Subfield(2003, "IRR") + Subfield(8, "2:280/1 @1 A") +
                Subfield(2002, "280/1") + Subfield(8, "2:280/2 @2 B") + Subfield(2001, "280/1 2");
  BaseFiles source;
  source.Write(BaseHeader(0, 0, 1, 0xFFFFFFFF, 1) + MessageHeader(h), text, IndexRecord(0, 1024));
  auto from = source.New();
  ASSERT_EQ(from->OpenBase(), 0);
  from->SeekFirst(1);
  from->ReadHeader();
  ASSERT_EQ(from->LastStatus(), 0);
  const std::vector<std::string> original = AllLines(*from);

  base_->SetMailKind(msgbase::kMailNet);
  base_->StartNewMessage();
  base_->SetToName(from->GetToName());
  base_->SetSubject(from->GetSubject());
  base_->SetIsReceipt(from->IsReceipt());
  bool inFront = true;
  for (const std::string& line : original) {
    inFront = inFront && !line.empty() && line[0] == '\x01';
    if (inFront) {
      base_->PutKludgeLine(line);
    } else {
      base_->PutLine(line);
    }
  }
  ASSERT_EQ(base_->WriteMessage(), 0);
  base_->SeekFirst(1);
  base_->ReadHeader();
  std::vector<std::string> expected = original;
  std::erase(expected, "\001EMBINDAT: 3 bytes");
  EXPECT_EQ(AllLines(*base_), expected);
  EXPECT_TRUE(base_->IsReceipt());
  EXPECT_EQ(U32At(Jhr(), 1024 + 52) & 0x80u, 0x80u);  // the hold bit, from the FLAGS line
  EXPECT_EQ(Jdt(), text);
}

TEST_F(JamWrite, MailKindBitsAndDates) {
  struct Case {
    std::uint8_t kind;
    std::string date, time;
    std::uint32_t kindBit;
    std::uint32_t written;
  };
  const Case cases[] = {
      {msgbase::kMailLocal, "01-01-80", "00:00", 0x00800000, 315532800},  // 1980-01-01
      {msgbase::kMailEcho, "12-31-79", "00:00", 0x01000000, 3471206400},  // 2079-12-31
      {msgbase::kMailNet, "03-01-94", "12:00", 0x02000000, 762523200},
      {7, "03-01-94", "12:00:59", 0, 762523200},  // no such kind; seconds are not kept
  };
  std::size_t offset = 1024;
  for (const Case& c : cases) {
    base_->SetMailKind(c.kind);
    base_->StartNewMessage();
    base_->SetDateText(c.date);
    base_->SetTimeText(c.time);
    base_->PutLine("x");
    ASSERT_EQ(base_->WriteMessage(), 0);
    const std::string jhr = Jhr();
    EXPECT_EQ(U32At(jhr, offset + 52), c.kindBit) << c.date;
    EXPECT_EQ(U32At(jhr, offset + 36), c.written) << c.date;
    offset += 76 + U32At(jhr, offset + 8);
    base_->SeekFirst(base_->GetMessageNumber());
    base_->ReadHeader();
    EXPECT_EQ(base_->GetDateText(), c.date);
    EXPECT_EQ(base_->GetTimeText(), c.time.substr(0, 5));
  }
}

TEST_F(JamWrite, ReceiptFlagTravelsAsAFlagsSubfield) {
  base_->StartNewMessage();
  base_->SetIsReceipt(true);
  base_->PutLine("x");
  ASSERT_EQ(base_->WriteMessage(), 0);
  const std::string jhr = Jhr();
  EXPECT_NE(jhr.find(Subfield(2003, "IRR")), std::string::npos);
  base_->SeekFirst(1);
  base_->ReadHeader();
  EXPECT_TRUE(base_->IsReceipt());
}

TEST_F(JamWrite, StoringKeepsTheReservedBytesAndCountsOn) {
  // Another program's base: counters of its own and a high-water mark.
  std::string jhr = BaseHeader(1, 41, 3, 0xFFFFFFFF, 1, 0x1234);
  jhr[900] = 'Z';
  testsupport::WriteFileBytes(files_.Path(".jhr"), jhr);
  Store("one");
  const std::string after = Jhr();
  EXPECT_EQ(U32At(after, 8), 42u);
  EXPECT_EQ(U32At(after, 12), 4u);
  EXPECT_EQ(after.substr(24, 1000), jhr.substr(24, 1000));
}

TEST_F(JamWrite, DeleteMarksHeaderIndexAndCounters) {
  Store("one");
  Store("two");
  base_->SeekFirst(1);
  base_->ReadHeader();
  ASSERT_EQ(base_->DeleteMessage(), 0);
  EXPECT_TRUE(base_->IsDeleted());
  const std::string jhr = Jhr();
  EXPECT_EQ(U32At(jhr, 1024 + 52) & 0x80000000u, 0x80000000u);  // stored header says deleted
  EXPECT_EQ(Jdx().substr(0, 8), IndexRecord(0xFFFFFFFF, 1024));  // header offset kept
  EXPECT_EQ(U32At(jhr, 8), 3u);                                   // two stores, one deletion
  EXPECT_EQ(U32At(jhr, 12), 1u);
  base_->SeekFirst(1);
  EXPECT_EQ(base_->GetMessageNumber(), 2);
  EXPECT_EQ(base_->CountMessages(), 1u);
  // Deleting again changes nothing.
  const auto before = files_.Snapshot();
  base_->SetPosition(1);
  base_->ReadHeader();
  EXPECT_EQ(base_->DeleteMessage(), 0);
  EXPECT_EQ(files_.Snapshot(), before);
}

TEST_F(JamWrite, RewriteChangesOnlyWhatTheCallerChanged) {
  Store("one");
  base_->SeekFirst(1);
  base_->ReadHeader();
  // Meanwhile another program marks the message sent and counts a reading.
  std::string jhr = Jhr();
  jhr[1024 + 52] = static_cast<char>(jhr[1024 + 52] | 0x10);
  jhr[1024 + 12] = 3;
  testsupport::WriteFileBytes(files_.Path(".jhr"), jhr);

  base_->SetReceived(true);
  base_->SetFirstReply(7);
  base_->RewriteHeader();
  ASSERT_EQ(base_->LastStatus(), 0);
  const std::string after = Jhr();
  EXPECT_EQ(U32At(after, 1024 + 52), 0x01000000u | 0x1u | 0x10u | 0x8u);  // echo, local, sent, received
  EXPECT_EQ(U32At(after, 1024 + 12), 3u);
  EXPECT_EQ(U32At(after, 1024 + 28), 7u);
  EXPECT_EQ(after.substr(1024 + 76), jhr.substr(1024 + 76));  // subfields untouched
  EXPECT_EQ(U32At(after, 8), 2u);                              // the change is counted
}

TEST_F(JamWrite, RewriteWithoutAReadHeaderWritesNothing) {
  Store("one");
  const auto before = files_.Snapshot();
  base_->StartNewMessage();
  base_->RewriteHeader();
  EXPECT_EQ(base_->LastStatus(), 87);
  EXPECT_EQ(files_.Snapshot(), before);
}

TEST_F(JamWrite, ALongTextIsSpooledBesideTheBaseAndArrivesWhole) {
  const std::vector<std::string> before = DirectoryNames(files_.dir.Path());
  base_->StartNewMessage();
  std::string text;
  for (int i = 0; text.size() < 9000; ++i) text += "line " + std::to_string(i) + "\r";
  base_->PutText(text);
  // The spool file lies in the base's directory while the message is built.
  EXPECT_EQ(DirectoryNames(files_.dir.Path()).size(), before.size() + 1);
  ASSERT_EQ(base_->WriteMessage(), 0);
  EXPECT_EQ(DirectoryNames(files_.dir.Path()), before);
  EXPECT_EQ(Jdt(), text);
  base_->SeekFirst(1);
  base_->ReadHeader();
  base_->StartText();
  std::string back;
  while (!base_->EndOfText()) back += base_->GetChar();
  EXPECT_EQ(back, text);
}

TEST_F(JamWrite, ADiscardedMessageLeavesNoSpoolBehind) {
  const std::vector<std::string> before = DirectoryNames(files_.dir.Path());
  base_->StartNewMessage();
  base_->PutText(std::string(9000, 'x'));
  base_->StartNewMessage();
  EXPECT_EQ(DirectoryNames(files_.dir.Path()), before);
  base_->PutText(std::string(9000, 'y'));
  base_.reset();
  EXPECT_EQ(DirectoryNames(files_.dir.Path()), before);
}

TEST_F(JamWrite, LastReadRecords) {
  base_->SetLastRead(0, 17);
  EXPECT_EQ(testsupport::ReadFileBytes(files_.Path(".jlr")), Bytes().U32(0).U32(0).U32(17).U32(17).b);
  EXPECT_EQ(base_->GetLastRead(0), 17);
  // Another program's records, in any order, with a deleted one; ours is
  // found by its user number and rewritten in place.
  const std::string others = Bytes().U32(0xABCD).U32(9).U32(3).U32(4).b +
                             Bytes().U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32(0).b +
                             Bytes().U32(0).U32(0).U32(5).U32(6).b;
  testsupport::WriteFileBytes(files_.Path(".jlr"), others);
  EXPECT_EQ(base_->GetLastRead(0), 6);  // the highest-read field
  EXPECT_EQ(base_->GetLastRead(9), 4);
  EXPECT_EQ(base_->GetLastRead(5), 0);
  base_->SetLastRead(0, 20);
  EXPECT_EQ(testsupport::ReadFileBytes(files_.Path(".jlr")),
            others.substr(0, 32) + Bytes().U32(0).U32(0).U32(20).U32(20).b);
  base_->SetLastRead(5, 1);
  EXPECT_EQ(testsupport::ReadFileBytes(files_.Path(".jlr")).size(), 64u);
  EXPECT_EQ(base_->GetLastRead(5), 1);
}

TEST_F(JamWrite, AnotherProgramsAppendIsSeenWithoutReopening) {
  Store("ours");
  EXPECT_EQ(base_->GetHighestNumber(), 1);
  // A second writer (another object on the same files) appends two messages.
  auto other = files_.New();
  ASSERT_EQ(other->OpenBase(), 0);
  for (const char* subject : {"theirs 1", "theirs 2"}) {
    other->StartNewMessage();
    other->SetSubject(subject);
    other->PutLine("x");
    ASSERT_EQ(other->WriteMessage(), 0);
  }
  EXPECT_EQ(base_->GetHighestNumber(), 3);
  EXPECT_EQ(base_->CountMessages(), 3u);
  base_->SeekFirst(3);
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "theirs 2");
  EXPECT_EQ(Store("ours again"), 4);
}

}  // namespace
}  // namespace jamtest
