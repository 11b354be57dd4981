// Reading JAM bases built byte by byte: what other programs write, quirks and
// all, comes back through the interface; damaged files give a status, never a
// crash and never a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <tuple>

#include "msgbase/jam/jam_layout.h"
#include "tests/msgbase/jam/jam_bytes.h"

namespace jamtest {
namespace {

using msgbase::MessageAddress;

constexpr std::uint32_t kMarch5th2024At0907 = 1709629650;  // 2024-03-05 09:07:30, local as written

// A base as a tosser leaves it: base number 5, a password CRC set and a
// high-water mark in the first reserved dword.
//   5: echomail to Piet Puk with MSGID, PID, FLAGS (colon form), SEEN-BY and PATH
//      one subfield per line, a trace line, a time zone, an enclosed file (no
//      attach flag), embedded binary data, an identifier no program knows, both
//      addresses, and the direct and hold bits set (FLAGS names only DIR);
//   6: deleted, both index values 0xFFFFFFFF;
//   7: deleted only in its stored header (the index record untouched);
//   8: a file attach to All whose index CRC is wrong (as crashmail writes them).
struct GoldenBase {
  std::string jhr, jdt, jdx;
  std::string text5 = "Hello Piet,\r\rThe moor is foggy.\r";
  std::string text8 = "File attached.\r";
  std::uint32_t offset5 = 0, offset6 = 0, offset7 = 0, offset8 = 0;

  GoldenBase() {
    jhr = BaseHeader(/*created*/ 1700000000, /*mod*/ 9, /*active*/ 2, /*password*/ 0x12345678, /*base*/ 5,
                     /*high-water*/ 0x42);
    jdt = text5 + "six\r" + "seven\r" + text8;

    Header h5;
    h5.number = 5;
    h5.attribute = 0x01000000 | 0x00000004 | 0x00000400 | 0x00000080;  // echo, private, direct, hold
    h5.dateWritten = kMarch5th2024At0907;
    h5.replyTo = 2;
    h5.reply1st = 9;
    h5.replyNext = 11;
    h5.cost = 0x00050007;  // only the low word is a cost
    h5.msgIdCrc = 0x22D995C0;
    h5.textOffset = 0;
    h5.textLength = static_cast<std::uint32_t>(text5.size());
    h5.subfields = Subfield(4, "2:280/1 12345678") + Subfield(7, "GoldED+ 1.1.5") + Subfield(0, "2:280/1") +
                   Subfield(1, "2:280/2.3") + Subfield(2, "Jan Smit") + Subfield(3, "Piet Puk") +
                   Subfield(6, "Golden") + Subfield(2003, ": DIR IMM") + Subfield(2001, "280/1 2") +
                   Subfield(2001, "280/3") + Subfield(2002, "280/1") + Subfield(8, "2:280/1 @20240305.090730") +
                   Subfield(2000, "CHRS: CP437 2") + Subfield(2004, "0100") + Subfield(9, "C:\\FILES\\NOTES.TXT") +
                   Subfield(1000, std::string("\0\x01\x02" "binary\r\n", 11)) +
                   Subfield(4711, std::string("odd\r\x01value\\x\0", 13)) + Subfield(2002, "280/2");
    offset5 = static_cast<std::uint32_t>(jhr.size());
    jhr += MessageHeader(h5);

    Header h6;
    h6.number = 6;
    h6.attribute = 0x80000000;
    h6.textOffset = static_cast<std::uint32_t>(text5.size());
    h6.textLength = 4;
    h6.subfields = Subfield(6, "six");
    offset6 = static_cast<std::uint32_t>(jhr.size());
    jhr += MessageHeader(h6);

    Header h7 = h6;
    h7.number = 7;
    h7.textOffset += 4;
    h7.textLength = 6;
    h7.subfields = Subfield(6, "seven") + Subfield(3, "Piet Puk");
    offset7 = static_cast<std::uint32_t>(jhr.size());
    jhr += MessageHeader(h7);

    Header h8;
    h8.number = 8;
    h8.attribute = 0x02000000 | 0x00002000;  // netmail, file attached
    h8.textOffset = h7.textOffset + 6;
    h8.textLength = static_cast<std::uint32_t>(text8.size());
    h8.subfields = Subfield(3, "All") + Subfield(6, "ignored subject") + Subfield(9, "C:\\FILES\\A.ZIP") +
                   Subfield(9, "B.ZIP");
    offset8 = static_cast<std::uint32_t>(jhr.size());
    jhr += MessageHeader(h8);

    jdx = IndexRecord(0x002392DB, offset5) +    // CRC of "piet puk"
          IndexRecord(0xFFFFFFFF, 0xFFFFFFFF) +  // deleted, offset gone
          IndexRecord(0x002392DB, offset7) +     // deleted in the header only
          IndexRecord(0x11111111, offset8);      // wrong CRC of "all"
  }
};

class JamRead : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.Write(golden_.jhr, golden_.jdt, golden_.jdx);
    base_ = files_.New();
    ASSERT_EQ(base_->OpenBase(), 0);
  }
  GoldenBase golden_;
  BaseFiles files_;
  std::unique_ptr<msgbase::MessageBase> base_;
};

TEST_F(JamRead, EveryHeaderFieldOfAToserWrittenMessage) {
  base_->SeekFirst(1);
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 5);
  base_->ReadHeader();
  EXPECT_EQ(base_->LastStatus(), 0);
  EXPECT_EQ(base_->GetFromName(), "Jan Smit");
  EXPECT_EQ(base_->GetToName(), "Piet Puk");
  EXPECT_EQ(base_->GetSubject(), "Golden");
  EXPECT_EQ(base_->GetDateText(), "03-05-24");
  EXPECT_EQ(base_->GetTimeText(), "09:07");
  EXPECT_EQ(base_->GetReplyTo(), 2);
  EXPECT_EQ(base_->GetFirstReply(), 9);
  EXPECT_EQ(base_->GetNextReply(), 11);
  EXPECT_EQ(base_->GetCost(), 7);
  MessageAddress orig, dest;
  base_->GetOrigAddress(orig);
  base_->GetDestAddress(dest);
  EXPECT_EQ(orig, (MessageAddress{2, 280, 1, 0}));
  EXPECT_EQ(dest, (MessageAddress{2, 280, 2, 3}));
  EXPECT_TRUE(base_->IsPrivate());
  EXPECT_FALSE(base_->IsLocal());
  EXPECT_FALSE(base_->IsDeleted());
  EXPECT_FALSE(base_->IsReceipt());
  EXPECT_EQ(base_->CountMessages(), 2u);
  EXPECT_EQ(base_->GetHighestNumber(), 8);
}

// Every subfield reaches the reader, where a packet has its line: the kludges
// in front in stored order, the text, then SEEN-BY, PATH and Via behind it.
TEST_F(JamRead, SubfieldsComeBackAsLinesInAPacketsOrder) {
  base_->SeekFirst(5);
  base_->ReadHeader();
  const std::vector<std::string> expected = {
      "\x01MSGID: 2:280/1 12345678",
      "\x01PID: GoldED+ 1.1.5",
      "\001FLAGS DIR IMM",  // stored with a colon, given back as a packet has it
      "\001CHRS: CP437 2",
      "\x01TZUTC: 0100",
      "\001ENCLOSEDFILE: C:\\FILES\\NOTES.TXT",  // no attach flag: not the subject
      "\001EMBINDAT: 11 bytes",                   // binary: named, never shown
      "\x01JAM-SUBFIELD 4711: odd\\0D\\01value\\5Cx\\00",
      "\001FLAGS HLD",  // the hold bit, which no FLAGS line names
      "Hello Piet,",
      "",
      "The moor is foggy.",
      // Behind the text: SEEN-BY as plain lines, then PATH, then the trace.
      "SEEN-BY: 280/1 2",
      "SEEN-BY: 280/3",
      "\x01PATH: 280/1",
      "\x01PATH: 280/2",
      "\x01Via 2:280/1 @20240305.090730",
  };
  EXPECT_EQ(AllLines(*base_), expected);
  EXPECT_EQ(base_->GetSubject(), "Golden");
  EXPECT_FALSE(base_->IsFileAttach());
}

TEST_F(JamRead, SeeksSkipBothFormsOfDeletion) {
  std::vector<int> forward;
  for (base_->SeekFirst(1); base_->SeekFound(); base_->SeekNext()) forward.push_back(base_->GetMessageNumber());
  EXPECT_EQ(forward, (std::vector<int>{5, 8}));
  base_->SeekFirst(6);
  EXPECT_EQ(base_->GetMessageNumber(), 8);
  base_->SeekPrior();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), 5);
  base_->SeekPrior();
  EXPECT_FALSE(base_->SeekFound());
  // A position on a deleted number reads as deleted.
  base_->SetPosition(7);
  base_->ReadHeader();
  EXPECT_TRUE(base_->IsDeleted());
  EXPECT_EQ(base_->GetSubject(), "seven");
  base_->SetPosition(6);
  base_->ReadHeader();
  EXPECT_TRUE(base_->IsDeleted());
  EXPECT_EQ(base_->LastStatus(), 0);
}

TEST_F(JamRead, FileNamesStandInForTheSubjectOfAnAttach) {
  base_->SeekFirst(8);
  base_->ReadHeader();
  EXPECT_TRUE(base_->IsFileAttach());
  EXPECT_EQ(base_->GetSubject(), "C:\\FILES\\A.ZIP B.ZIP");
}

// What a reader sees of a message: every header text, the addresses, the
// flags that come from subfields and every line of the text.
std::vector<std::string> Seen(msgbase::MessageBase& base) {
  base.ReadHeader();
  MessageAddress orig, dest;
  base.GetOrigAddress(orig);
  base.GetDestAddress(dest);
  std::vector<std::string> seen = {base.GetFromName(), base.GetToName(), base.GetSubject(),
                                   msgbase::AddressToText(orig), msgbase::AddressToText(dest),
                                   base.IsReceipt() ? "receipt" : "-", base.IsDeleted() ? "deleted" : "-"};
  for (const std::string& line : AllLines(base)) seen.push_back(line);
  return seen;
}

// A walk decodes each header into the room the one before it used: a message
// read after a richer one (and before it, stepping back) shows exactly what it
// shows read alone, nothing of its neighbour's texts, kludges or trailer.
TEST_F(JamRead, AWalkReadsEachMessageAsItReadsAlone) {
  std::map<int, std::vector<std::string>> alone;
  for (const int number : {5, 7, 8}) {
    auto base = files_.New();
    ASSERT_EQ(base->OpenBase(), 0);
    base->SetPosition(static_cast<std::uint32_t>(number));
    alone[number] = Seen(*base);
  }
  ASSERT_NE(alone[5], alone[8]);
  for (const std::vector<int>& order : {std::vector<int>{5, 7, 8, 5, 8}, std::vector<int>{8, 7, 5, 8}}) {
    for (const int number : order) {
      base_->SetPosition(static_cast<std::uint32_t>(number));
      EXPECT_EQ(Seen(*base_), alone[number]) << "message " << number;
    }
  }
  std::vector<int> walked;
  for (base_->SeekFirst(1); base_->SeekFound(); base_->SeekNext()) {
    walked.push_back(base_->GetMessageNumber());
    EXPECT_EQ(Seen(*base_), alone[base_->GetMessageNumber()]);
  }
  EXPECT_EQ(walked, (std::vector<int>{5, 8}));
}

TEST_F(JamRead, NameSearchDoesNotTrustTheIndexCrc) {
  base_->FindFirstTo("ALL", "");
  ASSERT_TRUE(base_->FoundTo());
  EXPECT_EQ(base_->GetMessageNumber(), 8);
  base_->FindNextTo();
  EXPECT_FALSE(base_->FoundTo());
  // The header-deleted message to Piet Puk is passed over.
  base_->FindFirstTo("nobody", "piet puk");
  ASSERT_TRUE(base_->FoundTo());
  EXPECT_EQ(base_->GetMessageNumber(), 5);
  base_->FindNextTo();
  EXPECT_FALSE(base_->FoundTo());
}

TEST_F(JamRead, ReadingWritesNothing) {
  const auto before = files_.Snapshot();
  for (base_->SeekFirst(0); base_->SeekFound(); base_->SeekNext()) {
    base_->ReadHeader();
    AllLines(*base_);
  }
  base_->GetLastRead(0);
  base_->CountMessages();
  EXPECT_EQ(base_->CloseBase(), 0);
  EXPECT_EQ(files_.Snapshot(), before);
}

// Long kludge sets stay whole: a SEEN-BY subfield longer than 255 bytes (its
// length is not taken modulo 256), more than 4,000 bytes of subfields and more
// than 2,001 characters of kludge lines.
TEST(JamReadLong, LongSeenByAndPathSetsAreKeptWhole) {
  std::string seenBy;
  for (int node = 1; seenBy.size() < 300; ++node) seenBy += "280/" + std::to_string(node) + " ";
  seenBy.pop_back();
  Header h;
  h.number = 1;
  h.subfields = Subfield(2001, seenBy);
  std::vector<std::string> expected = {"SEEN-BY: " + seenBy};  // behind the (empty) text, then PATH
  for (int i = 0; i < 40; ++i) {
    const std::string path = "280/" + std::to_string(i) + std::string(100, 'x');
    h.subfields += Subfield(2002, path);
    expected.push_back("\x01PATH: " + path);
  }
  ASSERT_GT(h.subfields.size(), 4000u);
  BaseFiles files;
  files.Write(BaseHeader(0, 0, 1, 0xFFFFFFFF, 1) + MessageHeader(h), "", IndexRecord(0xFFFFFFF0, 1024));
  auto base = files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(1);
  base->ReadHeader();
  EXPECT_EQ(base->LastStatus(), 0);
  std::vector<std::string> lines;
  base->StartText();
  while (!base->EndOfText()) lines.push_back(base->GetLine(2000));
  EXPECT_EQ(lines, expected);
}

// One message of the given subfields, attribute and text, read back.
struct OneMessage {
  std::vector<std::string> lines;
  std::string subject;
  bool isReceipt = false, isFileAttach = false, isFileRequest = false;
  std::uint16_t status = 0;
};
OneMessage ReadOne(const std::string& subfields, std::uint32_t attribute, const std::string& text) {
  Header h;
  h.number = 1;
  h.attribute = attribute;
  h.textLength = static_cast<std::uint32_t>(text.size());
  h.subfields = subfields;
  BaseFiles files;
  files.Write(BaseHeader(0, 0, 1, 0xFFFFFFFF, 1) + MessageHeader(h), text, IndexRecord(0, 1024));
  auto base = files.New();
  OneMessage m;
  if (base->OpenBase() != 0) return m;
  base->SeekFirst(1);
  base->ReadHeader();
  m.status = base->LastStatus();
  m.subject = base->GetSubject();
  m.isReceipt = base->IsReceipt();
  m.isFileAttach = base->IsFileAttach();
  m.isFileRequest = base->IsFileRequest();
  m.lines = AllLines(*base);
  return m;
}

// How subfields of other programs read: which become the subject, which hidden
// lines, which lines behind the text; every one reaches the reader once.
TEST(JamReadSubfields, EachKindLandsWhereAReaderLooksForIt) {
  constexpr std::uint32_t kAttach = 0x2000, kRequest = 0x1000;
  const struct Case {
    const char* name;
    std::string subfields;
    std::uint32_t attribute;
    bool isReceipt;
    std::string subject;
    std::vector<std::string> lines;  // around the one text line "Body"
  } cases[] = {
      {"kludges kept as plain FTS kludges, as crashmail stores them",
       Subfield(2000, "TZUTC: 0100") + Subfield(2000, "Via 2:5020/100 @20240215.134700 X") +
           Subfield(2000, "FLAGS DIR") + Subfield(2000, "SEEN-BY: 280/1") + Subfield(2000, "PATH: 280/1"),
       0x400, false, "",
       {"\x01TZUTC: 0100", "\001FLAGS DIR", "Body", "SEEN-BY: 280/1", "\x01PATH: 280/1",
        "\x01Via 2:5020/100 @20240215.134700 X"}},
      {"routing and file bits without a FLAGS line", Subfield(6, "s"), 0x80 | 0x200 | 0x400 | 0x4000 | 0x8000, false,
       "s", {"\001FLAGS HLD DIR IMM KFS TFS", "Body"}},
      {"a FLAGS subfield names some, a FLAGS kludge others",
       Subfield(2003, "IRR HLD") + Subfield(2000, "FLAGS: imm"), 0x80 | 0x200 | 0x400, true, "",
       {"\001FLAGS IRR HLD", "\001FLAGS: imm", "\001FLAGS DIR", "Body"}},
      {"a receipt named by a FLAGS kludge", Subfield(2000, "FLAGS IRR"), 0, true, "", {"\001FLAGS IRR", "Body"}},
      {"attached files stand in for the subject; the alias form is a line",
       Subfield(6, "ignored") + Subfield(9, "A.ZIP") + Subfield(10, std::string("C.ZIP\0alias", 11)) +
           Subfield(9, "B.ZIP"),
       kAttach, false, "A.ZIP B.ZIP", {"\001ENCLOSEDFILEWALIAS: C.ZIP alias", "Body"}},
      {"requested files stand in, attached ones of the same header are lines",
       Subfield(9, "A.ZIP") + Subfield(11, "FILES") + Subfield(6, "ignored"), kAttach | kRequest, false, "FILES",
       {"\001ENCLOSEDFILE: A.ZIP", "Body"}},
      {"without their flags, enclosed files are lines and the subject stays",
       Subfield(6, "Notes") + Subfield(9, "A.ZIP") + Subfield(11, "FILES") + Subfield(12, "*.TXT") +
           Subfield(13, "@LIST"),
       0, false, "Notes",
       {"\001ENCLOSEDFILE: A.ZIP", "\001ENCLOSEDFREQ: FILES", "\001ENCLOSEDFILEWCARD: *.TXT",
        "\001ENCLOSEDINDIRECTFILE: @LIST", "Body"}},
      {"a line break inside a value cannot forge a line",
       Subfield(4, "2:280/1 1\r\001FAKE 1\rvisible") + Subfield(2001, "280/1\rNOT SEEN-BY"), 0, false, "",
       {"\x01MSGID: 2:280/1 1  FAKE 1 visible", "Body", "SEEN-BY: 280/1 NOT SEEN-BY"}},
      {"unknown identifiers in stored order, values escaped",
       Subfield(14, "fourteen") + Subfield(65535, "\\") + Subfield(3000, ""), 0, false, "",
       {"\x01JAM-SUBFIELD 14: fourteen", "\x01JAM-SUBFIELD 65535: \\5C", "\x01JAM-SUBFIELD 3000: ", "Body"}},
      {"empty embedded data", Subfield(1000, ""), 0, false, "", {"\001EMBINDAT: 0 bytes", "Body"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OneMessage m = ReadOne(c.subfields, c.attribute, "Body\r");
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.subject, c.subject);
    EXPECT_EQ(m.lines, c.lines);
    EXPECT_EQ(m.isReceipt, c.isReceipt);
  }
}

// The trailer starts on a line of its own, whatever the text ends with: a
// line feed or NUL is no line end, byte 141 is a character.
TEST(JamReadSubfields, TheTrailerStartsOnALineOfItsOwn) {
  const struct {
    std::string text;
    std::string whole;
  } cases[] = {
      {"", "SEEN-BY: 1\r"},
      {"a\r", "a\rSEEN-BY: 1\r"},
      {"a\r\n", "a\r\nSEEN-BY: 1\r"},
      {"a", "a\rSEEN-BY: 1\r"},
      {std::string("a\n\0", 3), std::string("a\n\0\rSEEN-BY: 1\r", 15)},
      {"a\r\x8D", "a\r\x8D\rSEEN-BY: 1\r"},
      {"\n\n", "\n\nSEEN-BY: 1\r"},
      {"a\r" + std::string(5000, '\n'), "a\r" + std::string(5000, '\n') + "\rSEEN-BY: 1\r"},  // too far to look
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 20)));
    Header h;
    h.number = 1;
    h.textLength = static_cast<std::uint32_t>(c.text.size());
    h.subfields = Subfield(2001, "1");
    BaseFiles files;
    files.Write(BaseHeader(0, 0, 1, 0xFFFFFFFF, 1) + MessageHeader(h), c.text, IndexRecord(0, 1024));
    auto base = files.New();
    ASSERT_EQ(base->OpenBase(), 0);
    base->SeekFirst(1);
    base->ReadHeader();
    base->StartText();
    std::string whole;
    while (!base->EndOfText()) whole += base->GetChar();
    EXPECT_EQ(whole, c.whole);
  }
}

// --- Damaged bases ------------------------------------------------------------------

struct DamageCase {
  const char* name;
  std::string jhr, jdt, jdx;
  bool opens;
  std::uint16_t headerStatus;  // of ReadHeader on the first message, when it opens
};

std::vector<DamageCase> DamageCases() {
  const GoldenBase g;
  std::vector<DamageCase> cases;
  cases.push_back({"no signature", "JAX" + g.jhr.substr(3), g.jdt, g.jdx, false, 0});
  cases.push_back({"base header cut", g.jhr.substr(0, 1000), g.jdt, g.jdx, false, 0});
  cases.push_back({"index points past the header file", g.jhr, g.jdt, IndexRecord(1, 900000), true, 11});
  cases.push_back({"index points into the base header", g.jhr, g.jdt, IndexRecord(1, 16), true, 11});
  std::string badMessageSignature = g.jhr;
  badMessageSignature[g.offset5 + 1] = 'X';
  cases.push_back({"message header without signature", badMessageSignature, g.jdt, g.jdx, true, 11});
  Header huge;
  huge.subfields = Subfield(2, "Jan");
  huge.subfieldLenOverride = 0x7FFFFFF0;
  cases.push_back({"subfield length past the file", BaseHeader(0, 0, 1, 0, 1) + MessageHeader(huge), "",
                   IndexRecord(1, 1024), true, 11});
  Header overlong;
  overlong.subfields = Bytes().U16(2).U16(0).U32(5000).Text("Jan").b;
  cases.push_back({"subfield data past its area", BaseHeader(0, 0, 1, 0, 1) + MessageHeader(overlong), "",
                   IndexRecord(1, 1024), true, 11});
  cases.push_back({"base number past the signed range", BaseHeader(0, 0, 1, 0, 0xFFFFFFF0) , "", "", false, 0});
  return cases;
}

TEST(JamDamaged, EachDamageGivesAStatusAndWritesNothing) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    BaseFiles files;
    files.Write(c.jhr, c.jdt, c.jdx);
    const auto before = files.Snapshot();
    auto base = files.New();
    const msgbase::Status opened = base->OpenBase();
    EXPECT_EQ(opened == 0, c.opens);
    if (opened == 0) {
      base->SeekFirst(1);
      base->ReadHeader();
      EXPECT_EQ(base->LastStatus(), c.headerStatus);
      AllLines(*base);
      // Neither a rewrite nor a deletion writes on what could not be read.
      base->SetReceived(true);
      base->RewriteHeader();
      EXPECT_NE(base->LastStatus(), 0);
      EXPECT_NE(base->DeleteMessage(), 0);
      EXPECT_EQ(base->CloseBase(), 0);
    }
    EXPECT_EQ(files.Snapshot(), before);
  }
}

TEST(JamDamaged, APartialIndexRecordStopsEveryWrite) {
  const GoldenBase g;
  BaseFiles files;
  files.Write(g.jhr, g.jdt, g.jdx + "\x01\x02\x03");
  const auto before = files.Snapshot();
  auto base = files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  EXPECT_EQ(base->GetHighestNumber(), 8);  // the whole records still read
  base->StartNewMessage();
  base->SetToName("All");
  base->PutLine("text");
  EXPECT_EQ(base->WriteMessage(), 11);
  EXPECT_EQ(base->CloseBase(), 0);
  EXPECT_EQ(files.Snapshot(), before);
}

// Every file of the golden base cut at every length: open and read everything,
// then check that not a byte changed.
TEST(JamDamaged, TruncationSweep) {
  const GoldenBase g;
  for (int which = 0; which < 3; ++which) {
    const std::string& whole = which == 0 ? g.jhr : which == 1 ? g.jdt : g.jdx;
    for (std::size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE("file " + std::to_string(which) + " cut at " + std::to_string(length));
      BaseFiles files;
      files.Write(which == 0 ? whole.substr(0, length) : g.jhr, which == 1 ? whole.substr(0, length) : g.jdt,
                  which == 2 ? whole.substr(0, length) : g.jdx);
      const auto before = files.Snapshot();
      auto base = files.New();
      if (base->OpenBase() == 0) {
        int seen = 0;
        for (base->SeekFirst(0); base->SeekFound() && seen < 10; base->SeekNext(), ++seen) {
          base->ReadHeader();
          base->GetFromName();
          base->GetSubject();
          MessageAddress a;
          base->GetOrigAddress(a);
          AllLines(*base);
        }
        base->FindFirstTo("All", "Piet Puk");
        base->CountMessages();
        EXPECT_EQ(base->CloseBase(), 0);
      }
      ASSERT_EQ(files.Snapshot(), before);
    }
  }
}

TEST(JamDamaged, ATextRunningPastTheTextFileIsReadAsFarAsItGoes) {
  const GoldenBase g;
  BaseFiles files;
  files.Write(g.jhr, g.jdt.substr(0, 10), g.jdx);
  auto base = files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(5);
  base->ReadHeader();
  base->StartText();
  EXPECT_EQ(base->LastStatus(), 11);
  std::string text;
  while (!base->EndOfText()) text += base->GetChar();
  EXPECT_NE(text.find("\x01MSGID: 2:280/1 12345678\r"), std::string::npos);
  EXPECT_NE(text.find(g.jdt.substr(0, 10) + "\rSEEN-BY: 280/1 2\r"), std::string::npos);
}

// --- Reading lines --------------------------------------------------------------------

namespace lines {

using Line = std::tuple<std::string, bool, std::uint32_t, bool>;  // text, wrapped, position, end of text

template <typename GetLineOf>
std::vector<Line> ReadLines(msgbase::MessageBase& base, GetLineOf getLine) {
  std::vector<Line> lines;
  base.StartText();
  while (!base.EndOfText() && lines.size() < 5000) {
    std::string line = getLine();
    lines.emplace_back(std::move(line), base.LineWasWrapped(), base.GetTextPosition(), base.EndOfText());
  }
  return lines;
}

// Messages one behind the other in .JDT (so that texts share the read window),
// each with kludge lines in front and, for some, SEEN-BY and PATH behind.
struct LineBase {
  std::vector<std::string> texts;
  BaseFiles files;
  explicit LineBase(std::vector<std::string> all) : texts(std::move(all)) {
    std::string jhr = BaseHeader(0, 0, static_cast<std::uint32_t>(texts.size()), 0xFFFFFFFF, 1);
    std::string jdt = "unused text in front";
    std::string jdx;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Header h;
      h.number = static_cast<std::uint32_t>(i + 1);
      h.textOffset = static_cast<std::uint32_t>(jdt.size());
      h.textLength = static_cast<std::uint32_t>(texts[i].size());
      h.subfields = Subfield(4, "2:280/1 " + std::to_string(i + 1)) + Subfield(2000, "CHRS: CP866 2");
      if (i % 2 == 1) h.subfields += Subfield(2001, "280/1 2 3") + Subfield(2002, "280/1");
      jdx += IndexRecord(0, static_cast<std::uint32_t>(jhr.size()));
      jhr += MessageHeader(h);
      jdt += texts[i];
    }
    files.Write(jhr, jdt, jdx);
  }
};

}  // namespace lines

// The lines cut from a text held in memory are the generic reading's, line for
// line: the text, the wrap mark, the position behind the line and the end of
// text, through the kludge lines, the text and the trailer.
TEST(JamReadLines, OwnLineReadingMatchesTheGenericReading) {
  lines::LineBase made({
      "one two three\r", "aaaa  bbbb\r", "aaaa   bb\r", "abcde\rf\r", "abcdefgh\r", "abc def",
      std::string("a\nb\x8D" "c\rd e  f\r\r", 12), "   leading spaces and a verylongwordwithoutanybreak here\r",
      "", "trailing space \r", " \r \r ", std::string("line\r\n\0\0", 8),
      "Line 1 of a typical echomail message, some sixty characters long.\rLine 2\r--- x\r * Origin: y (2:280/1)\r",
  });
  auto base = made.files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  for (std::uint16_t width : {1, 2, 3, 5, 8, 12, 17, 40, 79}) {
    std::size_t messages = 0;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext(), ++messages) {
      base->ReadHeader();
      const auto own = lines::ReadLines(*base, [&] { return base->GetLine(width); });
      const auto generic = lines::ReadLines(*base, [&] { return base->MessageBase::GetLine(width); });
      EXPECT_EQ(own, generic) << testing::PrintToString(made.texts[messages]) << " width " << width;
      EXPECT_FALSE(own.empty());
    }
    EXPECT_EQ(messages, made.texts.size());
  }
}

// A text too long to be held is read a character at a time, with the same
// lines; a going back by SetTextPosition reads the same again either way.
TEST(JamReadLines, ALongTextReadsTheSameThroughTheCharacterPath) {
  std::string longText;
  while (longText.size() < (std::size_t{1} << 20) + 100) longText += "a line of words that is cut somewhere near here\r";
  lines::LineBase made({"short text\r", longText});
  auto base = made.files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  for (msgbase::MessageNumber number : {1, 2}) {
    base->SeekFirst(number);
    base->ReadHeader();
    const auto own = lines::ReadLines(*base, [&] { return base->GetLine(30); });
    const auto generic = lines::ReadLines(*base, [&] { return base->MessageBase::GetLine(30); });
    EXPECT_EQ(own, generic) << "message " << number;
    ASSERT_GE(own.size(), 3u);
    // Back to the start of the third line: the rest reads again as before.
    base->StartText();
    for (int i = 0; i < 2; ++i) (void)base->GetLine(30);
    const std::uint32_t third = base->GetTextPosition();
    const std::string again = base->GetLine(30);
    base->SetTextPosition(third);
    EXPECT_EQ(base->GetLine(30), again);
    EXPECT_EQ(again, std::get<0>(own[2]));
  }
}

// A text that another program changed in place is read afresh once a walk
// starts again, though its bytes were in the read window already.
TEST(JamReadLines, AWalkStartsOnWhatTheTextFileHoldsNow) {
  lines::LineBase made({"first text\r", "second text\r"});
  auto base = made.files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(2);
  base->ReadHeader();
  const auto before = AllLines(*base);
  EXPECT_NE(std::find(before.begin(), before.end(), "second text"), before.end());
  std::string jdt = testsupport::ReadFileBytes(made.files.Path(".jdt"));
  jdt.replace(jdt.find("second"), 6, "SECOND");
  testsupport::WriteFileBytes(made.files.Path(".jdt"), jdt);
  base->SeekFirst(2);
  base->ReadHeader();
  const auto after = AllLines(*base);
  EXPECT_NE(std::find(after.begin(), after.end(), "SECOND text"), after.end());
}

}  // namespace
}  // namespace jamtest

namespace jamtest {
namespace {

// An area larger than the window the index is read through (2,048 records of
// 16 KB): seeks, steps both ways and changes by other programs must come out
// as they did when the whole index was held, at and across the blocks' edges.
struct LargeBase {
  static constexpr std::uint32_t kBase = 100;  // numbers 100 .. 100 + kCount - 1
  static constexpr std::uint32_t kCount = 5000;
  BaseFiles files;
  std::string jhr, jdx;
  std::vector<std::uint32_t> offsets;

  // `gone`: numbers deleted in the index (both values 0xFFFFFFFF).
  explicit LargeBase(const std::vector<std::uint32_t>& gone) {
    jhr = BaseHeader(1700000000, 1, kCount - static_cast<std::uint32_t>(gone.size()), 0, kBase);
    for (std::uint32_t i = 0; i < kCount; ++i) {
      Header h;
      h.number = kBase + i;
      h.subfields = Subfield(6, "subject " + std::to_string(kBase + i));
      offsets.push_back(static_cast<std::uint32_t>(jhr.size()));
      jhr += MessageHeader(h);
      const bool deleted = std::find(gone.begin(), gone.end(), kBase + i) != gone.end();
      jdx += deleted ? IndexRecord(0xFFFFFFFF, 0xFFFFFFFF) : IndexRecord(0, offsets.back());
    }
    files.Write(jhr, "", jdx);
  }
  // Number `number` deleted the way another program does it, in the file only.
  void DeleteOnDisk(std::uint32_t number) {
    jdx.replace((number - kBase) * 8, 8, IndexRecord(0xFFFFFFFF, 0xFFFFFFFF));
    const std::string path = files.Path(".jdx");
    const auto before = std::filesystem::last_write_time(path);
    testsupport::WriteFileBytes(path, jdx);
    // The size stays; a file system's clock may not have moved on since the
    // file was written: the time says it changed, as it would a moment later.
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  }
};

std::vector<int> Forward(msgbase::MessageBase& base, int from) {
  std::vector<int> numbers;
  for (base.SeekFirst(from); base.SeekFound(); base.SeekNext()) numbers.push_back(base.GetMessageNumber());
  return numbers;
}

std::vector<int> Backward(msgbase::MessageBase& base) {
  std::vector<int> numbers;
  base.SeekFirst(0x7FFFFFFF);  // past the end: found nothing, stands behind the last
  for (base.SeekPrior(); base.SeekFound(); base.SeekPrior()) numbers.push_back(base.GetMessageNumber());
  return numbers;
}

TEST(JamLargeIndex, StepsBothWaysSkipTheDeletedAcrossTheWindowsEdges) {
  // 2,048 records a window: 100 + 2047 ends the first, 100 + 2048 starts the second.
  const std::vector<std::uint32_t> gone = {100, 2146, 2147, 2148, 4195, 5099};
  LargeBase large(gone);
  auto base = large.files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  std::vector<int> living;
  for (std::uint32_t n = 100; n < 5100; ++n) {
    if (std::find(gone.begin(), gone.end(), n) == gone.end()) living.push_back(static_cast<int>(n));
  }
  EXPECT_EQ(Forward(*base, 1), living);
  std::vector<int> back = Backward(*base);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, living);
  EXPECT_EQ(base->GetHighestNumber(), 5099);
  EXPECT_EQ(base->CountMessages(), 5000u - gone.size());

  struct Seek {
    int to;
    int lands;  // 0: nothing found
  };
  for (const Seek& s : {Seek{1, 101}, Seek{2146, 2149}, Seek{2149, 2149}, Seek{4195, 4196}, Seek{5098, 5098},
                        Seek{5099, 0}, Seek{6000, 0}}) {
    base->SeekFirst(s.to);
    EXPECT_EQ(base->SeekFound(), s.lands != 0) << s.to;
    if (s.lands != 0) {
      EXPECT_EQ(base->GetMessageNumber(), s.lands) << s.to;
      base->ReadHeader();
      EXPECT_EQ(base->GetSubject(), "subject " + std::to_string(s.lands)) << s.to;
    }
  }
}

TEST(JamLargeIndex, AChangeInABlockNotYetReadIsSeenByTheWalk) {
  LargeBase large({});
  auto base = large.files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(1);
  ASSERT_EQ(base->GetMessageNumber(), 100);
  // Another program deletes a message far behind the block read so far.
  large.DeleteOnDisk(4000);
  std::vector<int> rest;
  for (base->SeekNext(); base->SeekFound(); base->SeekNext()) rest.push_back(base->GetMessageNumber());
  EXPECT_EQ(rest.size(), 4998u);
  EXPECT_EQ(std::find(rest.begin(), rest.end(), 4000), rest.end());
}

TEST(JamLargeIndex, AWalkThatRunsPastTheEndFindsWhatATosserAppended) {
  LargeBase large({});
  auto base = large.files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(5099);
  ASSERT_TRUE(base->SeekFound());
  // A tosser appends message 5100 behind the walk.
  Header h;
  h.number = 5100;
  h.subfields = Subfield(6, "appended");
  const auto offset = static_cast<std::uint32_t>(large.jhr.size());
  large.jhr += MessageHeader(h);
  large.jdx += IndexRecord(0, offset);
  large.files.Write(large.jhr, "", large.jdx);
  base->SeekNext();
  ASSERT_TRUE(base->SeekFound());
  EXPECT_EQ(base->GetMessageNumber(), 5100);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "appended");
}

TEST(JamLargeIndex, AnIndexCutShortUnderAWalkEndsItCleanly) {
  LargeBase large({});
  auto base = large.files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(1);
  ASSERT_TRUE(base->SeekFound());
  // Cut inside the third block, through a record.
  testsupport::WriteFileBytes(large.files.Path(".jdx"), large.jdx.substr(0, 4500 * 8 + 3));
  std::size_t steps = 1;
  for (base->SeekNext(); base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    ++steps;
  }
  EXPECT_EQ(steps, 4500u);
  EXPECT_EQ(base->GetHighestNumber(), 4599);
}

}  // namespace
}  // namespace jamtest
