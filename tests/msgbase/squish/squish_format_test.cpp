// The Squish base against its bytes: a base as a tosser leaves it, read back;
// the exact bytes we create, append, delete and rewrite; free frame reuse,
// purging, paths, dates, and two open bases with different record sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "msgbase/common/date_time.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/squish/squish_base.h"
#include "msgbase/open_area.h"
#include "msgbase/squish/squish_base.h"
#include "tests/msgbase/squish/squish_test_support.h"

namespace {

using msgbase::MessageAddress;
using msgbase::MessageBase;
using msgbase::squish::SquishBase;
using squishtest::Files;
using squishtest::Frame;
using squishtest::Get16;
using squishtest::Get32;
using squishtest::Header;
using squishtest::Message;
using squishtest::NameHash;
using squishtest::Peer;
using squishtest::kControl;
using squishtest::kText1;
using squishtest::MakePeer;

// Starts the text over and collects it in lines of screen width, so a test can ask for the same
// message again. The limit of 1000 lines ends the loop when the end of the text never shows. At
// most one empty line is dropped from the end, so a text with two blank lines at its end still
// gives one of them.
std::vector<std::string> Lines(MessageBase& base) {
  std::vector<std::string> lines;
  base.StartText();
  while (!base.EndOfText() && lines.size() < 1000) lines.push_back(base.GetLine(msgbase::kScreenLineLength));
  // The end of the text shows when a read finds nothing: a text ending in a
  // carriage return gives one empty line at its end.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The fixture gives a test its own temporary directory and builds base paths in it without an
// extension; the base puts .SQD, .SQI and .SQL behind them. Base locals of a test body are
// destroyed before the fixture, so an open base is gone before its directory object is.
class SquishFormat : public ::testing::Test {
 protected:
  // The directory and the name are joined with nothing between them, so Path() has to end in a
  // separator.
  std::string Base(const std::string& name = "ECHO") const { return dir_.Path() + name; }
  // A failed open is recorded with EXPECT and the base is returned all the same, because ASSERT
  // needs a function that returns void. A test that uses Open goes on after such a failure and may
  // report more errors that follow from it.
  std::unique_ptr<MessageBase> Open(const std::string& name = "ECHO") {
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(Base(name));
    EXPECT_EQ(base->OpenBase(), 0) << name;
    return base;
  }
  // Creates the files and opens them at once. A max of 0 sets no limit on the number of messages,
  // so a test that doesn't give one never meets a purge.
  std::unique_ptr<MessageBase> Create(const std::string& name = "ECHO", std::uint16_t max = 0) {
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(Base(name));
    EXPECT_EQ(base->CreateBase(max, 0), 0);
    EXPECT_EQ(base->OpenBase(), 0);
    return base;
  }
  // Stores a message with fixed sender, date and addresses, so that tests differ just in what they
  // pass. After WriteMessage the base stands on the message it stored, which is why
  // GetMessageNumber answers the new UMSGID.
  static msgbase::MessageNumber Store(MessageBase& base, const std::string& to, const std::string& text,
                                      const std::string& subject = "subject") {
    base.StartNewMessage();
    base.SetFromName("Jan Smit");
    base.SetToName(to);
    base.SetSubject(subject);
    base.SetDateText("03-01-94");
    base.SetTimeText("12:00");
    base.SetOrigAddress({2, 280, 1, 7});
    base.SetDestAddress({2, 280, 2, 0});
    base.SetUnsent(true);
    base.SetLocal(true);
    base.PutText(text);
    EXPECT_EQ(base.WriteMessage(), 0);
    return base.GetMessageNumber();
  }
  testsupport::TempDir dir_;
};

// --- Reading what other programs stored ----------------------------------------------

TEST_F(SquishFormat, ReadsAMessageATosserStored) {
  const Peer peer = MakePeer();
  // The hand-built base has to be sound itself, otherwise a failure further down could come from
  // the test data and not from the reader.
  ASSERT_TRUE(squishtest::CheckBase(peer.files).empty());
  squishtest::WriteBase(Base(), peer.files);
  auto base = Open();
  // The two messages carry UMSGIDs 5 and 7, so the count and the highest number differ. A reader
  // that took one for the other would fail here.
  EXPECT_EQ(base->CountMessages(), 2u);
  EXPECT_EQ(base->GetHighestNumber(), 7);
  // No message has number 1: the seek stops at the first number that is not below the one asked
  // for, which is 5. The display number is the place in the base and so is 1.
  base->SeekFirst(1);
  ASSERT_TRUE(base->SeekFound());
  EXPECT_EQ(base->GetMessageNumber(), 5);
  EXPECT_EQ(base->GetDisplayNumber(), 1);
  base->ReadHeader();
  EXPECT_EQ(base->LastStatus(), 0);
  EXPECT_EQ(base->GetFromName(), "Anna Tosser");
  EXPECT_EQ(base->GetToName(), "Jan Smit");
  EXPECT_EQ(base->GetSubject(), "Hello");
  // The stamp is the DOS date word, then the time word.
  EXPECT_EQ(base->GetDateText(), "03-01-94");
  // DOS time words hold the seconds in steps of two, so the stored stamp uses an even value: 56 is
  // kept as 28.
  EXPECT_EQ(base->GetTimeText(), "12:34:56");
  MessageAddress orig, dest;
  base->GetOrigAddress(orig);
  base->GetDestAddress(dest);
  EXPECT_EQ(orig, (MessageAddress{2, 280, 5, 0}));
  EXPECT_EQ(dest, (MessageAddress{2, 280, 1, 7}));
  EXPECT_TRUE(base->IsLocal());
  EXPECT_FALSE(base->IsReceived());
  EXPECT_FALSE(base->IsUnsent());  // scanned: the tosser has exported it
  EXPECT_FALSE(base->IsDeleted());
  EXPECT_EQ(base->GetCost(), 0);
  // The kludges of the control information come first, as Ctrl-A lines, so a
  // reply can quote the MSGID.
  EXPECT_EQ(Lines(*base), (std::vector<std::string>{"\x01MSGID: 2:280/5 12345678", "\x01PID: Tosser 1.0",
                                                     "Hi Jan.", "SEEN-BY: 280/1 5", "\x01PATH: 280/5"}));

  base->SeekNext();
  ASSERT_TRUE(base->SeekFound());
  EXPECT_EQ(base->GetDisplayNumber(), 2);
  base->ReadHeader();
  EXPECT_EQ(base->GetMessageNumber(), 7);
  EXPECT_TRUE(base->IsReceived());
  // The reply link holds the UMSGID of the first message, not its place in the base.
  EXPECT_EQ(base->GetReplyTo(), 5);
  EXPECT_EQ(base->GetDateText(), "12-31-03");
  // 58 is the highest seconds value in a DOS time word that still lies within the minute, so this
  // stamp is the last one of a day.
  EXPECT_EQ(base->GetTimeText(), "23:59:58");
  // A NUL ends the stored text.
  EXPECT_EQ(Lines(*base), (std::vector<std::string>{"one"}));
  base->SeekNext();
  EXPECT_FALSE(base->SeekFound());
  EXPECT_EQ(base->GetLastRead(0), 5);
  EXPECT_EQ(base->GetLastRead(1), 0);  // the file holds no entry for user 1
}

TEST_F(SquishFormat, NameSearchIgnoresTheReadBitOtherWritersSetInTheHash) {
  squishtest::WriteBase(Base(), MakePeer().files);
  auto base = Open();
  // The name is given in capitals while the message has "Jan Smit", so both the hash and the
  // comparison of names must ignore case.
  base->FindFirstTo("JAN SMIT", "");
  ASSERT_TRUE(base->FoundTo());
  EXPECT_EQ(base->GetMessageNumber(), 5);
  // Behind message 5 there is just message 7, addressed to All, so the search has to end and not
  // stay on its last hit.
  base->FindNextTo();
  EXPECT_FALSE(base->FoundTo());
  // Message 7 is to All but received: passed over.
  base->FindFirstTo("all", "nobody");
  EXPECT_FALSE(base->FoundTo());
}

// Reads the text byte by byte, past its end, and then goes back to the start. The end is a state
// that a read without result sets, and setting a position inside the text must take it away again.
TEST_F(SquishFormat, TextPositionBackInsideTheTextClearsTheEnd) {
  squishtest::WriteBase(Base(), MakePeer().files);
  auto base = Open();
  base->SeekFirst(5);
  base->StartText();
  std::string text;
  while (true) {
    // The end is asked for after the read, because it shows when GetChar finds nothing. Asking
    // first would let the '\0' of that last read into the collected text.
    const char c = base->GetChar();
    if (base->EndOfText()) break;
    text += c;
  }
  EXPECT_EQ(text, "\x01MSGID: 2:280/5 12345678\r\x01PID: Tosser 1.0\rHi Jan.\rSEEN-BY: 280/1 5\r\x01PATH: 280/5\r");
  // Another read past the end gives '\0' again and leaves the end state set, so a caller that
  // reads too far gets no stray bytes.
  EXPECT_EQ(base->GetChar(), '\0');
  EXPECT_TRUE(base->EndOfText());
  base->SetTextPosition(0);
  EXPECT_FALSE(base->EndOfText());
  EXPECT_EQ(base->GetChar(), '\x01');
}

// Builds a base of one message around each control string and reads it in two ways: as the first
// lines of the text, and through ReadLeadingKludges. Both have to agree on where a kludge starts
// and stops.
TEST_F(SquishFormat, ControlInformationBecomesCtrlALinesInFrontOfTheText) {
  struct Case {
    const char* name;
    std::string control;
    std::vector<std::string> lines;
  };
  // Literals such as "\x01" "AREA:LINUX" are split in two because a hex escape takes in all hex
  // digits behind it: written in one piece, \x01A would become the single byte 0x1A and the kludge
  // would lose both its Ctrl-A and its first letter.
  const std::vector<Case> cases = {
      {"NUL-ended kludges", std::string("\x01MSGID: 1:2/3 4\x01PID: X") + '\0', {"\x01MSGID: 1:2/3 4", "\x01PID: X", "body"}},
      {"no NUL at the end", "\x01" "AREA:LINUX", {"\x01" "AREA:LINUX", "body"}},
      {"bytes behind the NUL are not kludges", std::string("\x01" "A") + '\0' + "\x01" "B", {"\x01" "A", "body"}},
      {"empty kludges and line ends dropped", "\x01\x01" "A\r\n\x01" "B\r", {"\x01" "A", "\x01" "B", "body"}},
      {"text before the first Ctrl-A is no kludge", "junk\x01" "A", {"\x01" "A", "body"}},
      {"no control information", "", {"body"}},
      {"a carriage return inside a kludge ends its line", "\x01MSGID: 1\r2\x01PID: X",
       {"\x01MSGID: 1", "2", "\x01PID: X", "body"}},
  };
  for (const Case& c : cases) {
    // The header describes a single frame at 256, directly behind the base header, with 2 as the
    // next UMSGID. The end of file can be filled in only when the frame is built, since its size
    // changes with the control string.
    Header h;
    h.numMsg = h.highMsg = 1;
    h.uid = 2;
    h.beginFrame = h.lastFrame = 256;
    Message m;
    m.to = "All";
    const std::string frame = squishtest::MessageFrame(Frame{}, m, c.control, std::string("body\r") + '\0');
    h.endFrame = static_cast<std::uint32_t>(256 + frame.size());
    squishtest::WriteBase(Base("CTRL"), Files{squishtest::HeaderBytes(h) + frame,
                                              squishtest::IndexBytes(256, 1, NameHash("All")), ""});
    auto base = Open("CTRL");
    base->SeekFirst(1);
    EXPECT_EQ(Lines(*base), c.lines) << c.name;
    // The leading kludges a thread view reads are the lines the text begins with.
    std::string leading;
    for (const std::string& line : c.lines) {
      // Leading kludges stop at the first line without a Ctrl-A. In the case with a carriage
      // return inside a kludge the lines are "\x01MSGID: 1", "2", "\x01PID: X" and "body", so just
      // the first counts and the PID line behind the "2" is left out.
      if (line.empty() || line[0] != '\x01') break;
      leading += line + "\r";
    }
    base->ReadHeader();
    std::string kludges;
    base->ReadLeadingKludges(kludges);
    EXPECT_EQ(kludges, leading) << c.name;
  }
}

// A position taken while no message is current can be put back later and still means no message.
// Number 8 is above the highest stored number, 7, so the first seek finds nothing.
TEST_F(SquishFormat, PositionOfNoMessageStaysPastTheEnd) {
  squishtest::WriteBase(Base(), MakePeer().files);
  auto base = Open();
  base->SeekFirst(8);
  ASSERT_FALSE(base->SeekFound());
  const std::uint32_t none = base->GetPosition();
  // Moving to a real message in between makes sure that SetPosition itself brings back the state
  // past the end, and that it isn't left over from the failed seek.
  base->SeekFirst(5);
  base->SetPosition(none);
  EXPECT_FALSE(base->SeekFound());
  base->SeekPrior();  // back from past the end: the last message
  EXPECT_EQ(base->GetMessageNumber(), 7);
}

// Reads each text twice at each width, once with the class's own GetLine and once with the one of
// MessageBase, and compares line, wrap mark and text position after every line. A change to either
// algorithm has to keep the two in step.
TEST_F(SquishFormat, OwnLineReadingMatchesTheReadersAlgorithm) {
  // Squish reads lines on its text in memory; every line, wrap mark and position
  // must be what the generic algorithm of MessageBase gives on the same text.
  const std::vector<std::string> texts = {
      "one two three\r", "aaaa  bbbb\r", "aaaa   bb\r", "abcde\rf\r", "abcdefgh\r", "abc def",
      std::string("a\nb\x8D" "c\rd e  f\r\r", 12), "   leading spaces and a verylongwordwithoutanybreak here\r",
      "\x01MSGID: 1:2/3 4\rHi\r", "", "trailing space \r", " \r \r ",
  };
  auto base = Create();
  for (const std::string& text : texts) {
    base->StartNewMessage();
    base->PutText(text);
    ASSERT_EQ(base->WriteMessage(), 0);
    // The widths run from 1 to 12, so a word such as the 8 letters of "abcdefgh" is at times wider
    // than the line, at times just fits and at times leaves room.
    for (std::uint16_t width = 1; width <= 12; ++width) {
      std::vector<std::tuple<std::string, bool, std::uint32_t>> own, generic;
      base->StartText();
      // The limit stops a reader that doesn't move on. The longest text has fewer than 60 bytes,
      // so even one byte a line at width 1 stays far below 200.
      while (!base->EndOfText() && own.size() < 200) {
        // The line is fetched in a statement of its own because call arguments are evaluated in no
        // fixed order: the wrap mark and the position belong to the line only when they are asked
        // for after GetLine.
        std::string line = base->GetLine(width);
        own.emplace_back(std::move(line), base->LineWasWrapped(), base->GetTextPosition());
      }
      base->StartText();
      while (!base->EndOfText() && generic.size() < 200) {
        // Naming the class switches off the virtual call, so this runs the generic algorithm on
        // the same open message. Without the MessageBase:: part the test would compare the class's
        // own reading with itself.
        std::string line = base->MessageBase::GetLine(width);
        generic.emplace_back(std::move(line), base->LineWasWrapped(), base->GetTextPosition());
      }
      EXPECT_EQ(own, generic) << ::testing::PrintToString(text) << " width " << width;
    }
  }
}

// --- The bytes we write ------------------------------------------------------------------

TEST_F(SquishFormat, CreateBaseWritesAnEmptyBase) {
  auto base = Create("NEW", 500);
  const Files f = squishtest::ReadBase(Base("NEW"));
  ASSERT_EQ(f.sqd.size(), 256u);
  EXPECT_TRUE(f.sqi.empty());
  EXPECT_TRUE(f.sql.empty());
  // The expected header starts as zeros and the known fields are put over it, so the comparison
  // also demands that all other bytes of the 256 are zero.
  std::string expected(256, '\0');
  squishtest::Put16(expected, 0, 256);     // header length
  squishtest::Put32(expected, 20, 1);      // next UMSGID
  // The name is cut to 78 characters because a temporary path can be longer than its field. From
  // offset 24 it then reaches no further than 101, clear of the first frame's offset at 104.
  squishtest::PutText(expected, 24, Base("NEW").substr(0, 78));  // base name
  squishtest::Put32(expected, 120, 256);   // end of file
  squishtest::Put32(expected, 124, 500);   // maximum messages
  squishtest::Put16(expected, 130, 28);    // frame header size
  expected.resize(256);
  EXPECT_EQ(f.sqd, expected);
}

TEST_F(SquishFormat, FirstMessageBytes) {
  auto base = Create();
  base->SetMailKind(msgbase::kMailEcho);
  base->StartNewMessage();
  base->SetUnsent(true);
  base->SetPrivate(true);
  base->SetFromName("Jan Smit");
  base->SetToName("All");
  base->SetSubject("Fog");
  base->SetDateText("03-01-94");
  base->SetTimeText("12:07");
  // All parts within an address differ from one another, and the two addresses differ too, so a
  // swapped zone, net, node or point, or sender and receiver changed round, shows in the 16-bit
  // fields checked below.
  base->SetOrigAddress({2, 280, 1, 7});
  base->SetDestAddress({1, 105, 42, 3});
  base->SetReplyTo(77);
  base->SetFirstReply(78);
  base->PutKludgeLine("\x01MSGID: 2:280/1.7 1");
  base->PutLine("Fog again.");
  ASSERT_EQ(base->WriteMessage(), 0);
  EXPECT_EQ(base->GetMessageNumber(), 1);
  EXPECT_EQ(base->GetDisplayNumber(), 1);

  const Files f = squishtest::ReadBase(Base());
  // The leading kludge goes into the control information, NUL-ended and
  // without its carriage return; the body is the text.
  const std::string control = std::string("\x01MSGID: 2:280/1.7 1") + '\0';
  const std::string text = std::string("Fog again.\r") + '\0';
  // The 238 bytes are the message header, which counts as part of the message while the 28-byte
  // frame header does not. Here the control information has 20 bytes and the text 12, so the
  // message is 270 long and the file 256 + 28 + 270 = 554.
  const std::uint32_t msgLength = 238 + static_cast<std::uint32_t>(control.size() + text.size());
  ASSERT_EQ(f.sqd.size(), 256 + 28 + msgLength);
  const Header h = squishtest::ParseHeader(f.sqd);
  EXPECT_EQ(h.numMsg, 1u);
  EXPECT_EQ(h.highMsg, 1u);
  EXPECT_EQ(h.uid, 2u);
  EXPECT_EQ(h.beginFrame, 256u);
  EXPECT_EQ(h.lastFrame, 256u);
  EXPECT_EQ(h.freeFrame, 0u);
  EXPECT_EQ(h.endFrame, 256 + 28 + msgLength);
  // Frame header at 256.
  const Frame fr = squishtest::ParseFrame(f.sqd, 256);
  EXPECT_EQ(fr.id, 0xAFAE4453u);
  EXPECT_EQ(fr.next, 0u);
  EXPECT_EQ(fr.prev, 0u);
  // A frame made at the end of file is just as long as its message. The two lengths part when a
  // message goes into a longer free frame.
  EXPECT_EQ(fr.frameLength, msgLength);
  EXPECT_EQ(fr.msgLength, msgLength);
  // The control length is counted within the message length: the text takes what remains after the
  // 238 bytes of header and the control information.
  EXPECT_EQ(fr.ctrlLength, control.size());
  EXPECT_EQ(fr.type, 0u);
  // Message header at 256 + 28.
  const std::size_t m = 284;
  EXPECT_EQ(Get32(f.sqd, m + 0), 0x0001u);  // private; scanned clear: waits for export
  EXPECT_EQ(squishtest::TextAt(f.sqd, m + 4, 36), "Jan Smit");
  EXPECT_EQ(squishtest::TextAt(f.sqd, m + 40, 36), "All");
  EXPECT_EQ(squishtest::TextAt(f.sqd, m + 76, 72), "Fog");
  EXPECT_EQ(Get16(f.sqd, m + 148), 2u);
  EXPECT_EQ(Get16(f.sqd, m + 150), 280u);
  EXPECT_EQ(Get16(f.sqd, m + 152), 1u);
  EXPECT_EQ(Get16(f.sqd, m + 154), 7u);
  EXPECT_EQ(Get16(f.sqd, m + 156), 1u);
  EXPECT_EQ(Get16(f.sqd, m + 158), 105u);
  EXPECT_EQ(Get16(f.sqd, m + 160), 42u);
  EXPECT_EQ(Get16(f.sqd, m + 162), 3u);
  // A DOS date word is the years since 1980 times 512, plus the month times 32, plus the day: 14 *
  // 512 + 3 * 32 + 1 = 7265. The time word is the hour times 2048, plus the minute times 32, plus
  // half the seconds: 24576 + 224 = 24800.
  EXPECT_EQ(Get16(f.sqd, m + 164), squishtest::DosDate(1994, 3, 1));  // date word first
  EXPECT_EQ(Get16(f.sqd, m + 166), squishtest::DosTime(12, 7, 0));
  // Just the date word of the arrival stamp is compared, since the clock has moved on since the
  // store and a time could differ.
  const msgbase::DateTime now = msgbase::CurrentDateTime();
  EXPECT_EQ(Get16(f.sqd, m + 168), squishtest::DosDate(now.year, now.month, now.day));  // arrived: now
  EXPECT_EQ(Get32(f.sqd, m + 174), 77u);
  EXPECT_EQ(Get32(f.sqd, m + 178), 78u);
  EXPECT_EQ(Get32(f.sqd, m + 214), 0u);
  // The text date has 19 characters, two of them the spaces between date and time, and a NUL.
  // These 20 bytes from 218 on close the header at 238, where the control information starts.
  EXPECT_EQ(f.sqd.substr(m + 218, 20), std::string("01 Mar 94  12:07:00") + '\0');
  EXPECT_EQ(f.sqd.substr(m + 238), control + text);
  // Index entry.
  EXPECT_EQ(f.sqi, squishtest::IndexBytes(256, 1, 0x682C));  // the hash of "All" is 0x682C
  EXPECT_TRUE(squishtest::CheckBase(f).empty());
}

// Stores into a base that already has two messages and a free frame. The new message has to be
// linked behind the last frame, take its number from the header and get an index entry at the end,
// with the older frames and entries left alone.
TEST_F(SquishFormat, AppendingToATossersBaseLinksTheNewFrameAndKeepsEverythingElse) {
  const Peer peer = MakePeer();
  squishtest::WriteBase(Base(), peer.files);
  auto base = Open();
  EXPECT_EQ(Store(*base, "Anna Tosser", "Thanks.\r"), 8);  // the header's next UMSGID
  EXPECT_EQ(base->GetDisplayNumber(), 3);
  const Files f = squishtest::ReadBase(Base());
  EXPECT_TRUE(squishtest::CheckBase(f).empty()) << ::testing::PrintToString(squishtest::CheckBase(f));
  // The free frame (40 bytes) is too small: the new frame goes to the end of file.
  const Header h = squishtest::ParseHeader(f.sqd);
  // A message needs 238 bytes for its header alone, so 40 bytes can't hold it and the frame starts
  // where the file used to end.
  EXPECT_EQ(h.lastFrame, peer.endFrame);
  EXPECT_EQ(h.numMsg, 3u);
  EXPECT_EQ(h.uid, 9u);
  EXPECT_EQ(squishtest::ParseFrame(f.sqd, peer.frame2).next, peer.endFrame);
  EXPECT_EQ(squishtest::ParseFrame(f.sqd, peer.endFrame).prev, peer.frame2);
  // An index entry has 12 bytes, so the first 24 are the two old entries. They are compared as raw
  // bytes because a store must not compute their hashes afresh.
  EXPECT_EQ(f.sqi.substr(0, 24), peer.files.sqi);  // the read bit of entry 1 kept
  EXPECT_EQ(f.sqi.substr(24), squishtest::IndexBytes(peer.endFrame, 8, NameHash("Anna Tosser")));
  // Only the header and the old last frame's next pointer changed before the end.
  std::string before = peer.files.sqd;
  squishtest::Put32(before, peer.frame2 + 4, peer.endFrame);
  EXPECT_EQ(f.sqd.substr(256, peer.endFrame - 256), before.substr(256));
}

// Deletes the first of two messages. Its frame leaves the message chain and joins the free chain,
// which touches the header, the neighbour in each chain and the index, while the data file keeps
// its size.
TEST_F(SquishFormat, DeletingMovesTheFrameToTheEndOfTheFreeChain) {
  const Peer peer = MakePeer();
  squishtest::WriteBase(Base(), peer.files);
  auto base = Open();
  base->SeekFirst(5);
  ASSERT_EQ(base->DeleteMessage(), 0);
  const Files f = squishtest::ReadBase(Base());
  EXPECT_TRUE(squishtest::CheckBase(f).empty()) << ::testing::PrintToString(squishtest::CheckBase(f));
  const Header h = squishtest::ParseHeader(f.sqd);
  EXPECT_EQ(h.numMsg, 1u);
  EXPECT_EQ(h.highMsg, 1u);
  // The next UMSGID stays at 8: deleting gives no number back, so a reply link or last read entry
  // can't come to mean a newer message.
  EXPECT_EQ(h.uid, 8u);
  EXPECT_EQ(h.beginFrame, peer.frame2);
  EXPECT_EQ(h.lastFrame, peer.frame2);
  // The old free frame stays first in its chain and the new one goes behind it, so only the
  // header's last free frame changes.
  EXPECT_EQ(h.freeFrame, peer.freeFrame);
  EXPECT_EQ(h.lastFreeFrame, peer.frame1);
  EXPECT_EQ(squishtest::ParseFrame(f.sqd, peer.frame2).prev, 0u);
  EXPECT_EQ(squishtest::ParseFrame(f.sqd, peer.freeFrame).next, peer.frame1);
  const Frame gone = squishtest::ParseFrame(f.sqd, peer.frame1);
  EXPECT_EQ(gone.type, 1u);
  EXPECT_EQ(gone.prev, peer.freeFrame);
  EXPECT_EQ(gone.next, 0u);
  EXPECT_EQ(gone.frameLength, 238 + kControl.size() + kText1.size());  // keeps its length
  // The deleted entry is taken out and the later ones move up by 12 bytes, which keeps the index
  // without gaps and in the order of the numbers.
  EXPECT_EQ(f.sqi, peer.files.sqi.substr(12));
  EXPECT_EQ(f.sqd.size(), peer.files.sqd.size());
  // The current message is now the next one.
  EXPECT_EQ(base->GetMessageNumber(), 7);
}

// The rule is strictly longer: a free frame of just the size needed is passed over and the message
// is appended. The cases sit on both sides of that border, with texts of 100, 99 and 105 bytes
// against a freed message of 100.
TEST_F(SquishFormat, FreeFrameIsReusedOnlyWhenLongerThanNeeded) {
  struct Case {
    const char* name;
    int lengthDifference;  // text of the new message against the freed one
    bool reused;
  };
  const std::vector<Case> cases = {
      {"same length: appended", 0, false},
      {"one byte shorter: reused, keeps its length", -1, true},
      {"longer: appended", 5, false},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(dir.Path() + "R");
    ASSERT_EQ(base->CreateBase(0, 0), 0);
    ASSERT_EQ(base->OpenBase(), 0);
    const std::string text(100, 'a');
    // Three equal messages are stored and the middle one deleted, so the freed frame has a message
    // on either side in the file and is the one free frame there is.
    Store(*base, "All", text);
    const auto middle = Store(*base, "All", text);
    Store(*base, "All", text);
    base->SeekFirst(middle);
    ASSERT_EQ(base->DeleteMessage(), 0);
    const Files before = squishtest::ReadBase(dir.Path() + "R");
    const Header h0 = squishtest::ParseHeader(before.sqd);
    const std::uint32_t freed = h0.freeFrame;
    const std::uint32_t freedLength = squishtest::ParseFrame(before.sqd, freed).frameLength;
    Store(*base, "All", std::string(100 + c.lengthDifference, 'b'));
    const Files after = squishtest::ReadBase(dir.Path() + "R");
    EXPECT_TRUE(squishtest::CheckBase(after).empty()) << c.name;
    const Header h1 = squishtest::ParseHeader(after.sqd);
    if (c.reused) {
      // The reused frame becomes the last of the message chain although it lies in the middle of
      // the file. The order of messages is that of the links, not of the offsets.
      EXPECT_EQ(h1.lastFrame, freed) << c.name;
      EXPECT_EQ(h1.freeFrame, 0u) << c.name;
      EXPECT_EQ(h1.endFrame, h0.endFrame) << c.name;
      const Frame fr = squishtest::ParseFrame(after.sqd, freed);
      // The frame keeps its full length and the message is one byte shorter. Were the frame length
      // cut down to the message, the spare byte would belong to no frame and the length of the
      // next free use would shrink.
      EXPECT_EQ(fr.frameLength, freedLength) << c.name;
      EXPECT_EQ(fr.msgLength, freedLength - 1) << c.name;
    } else {
      EXPECT_EQ(h1.lastFrame, h0.endFrame) << c.name;
      // An append must not touch the free chain: the frame that was too small stays its first
      // entry.
      EXPECT_EQ(h1.freeFrame, freed) << c.name;
    }
  }
}

// The area holds at most 3 messages and the first one is protected. The fourth store makes one too
// many, the purge skips "first" and deletes the oldest behind it, "second".
TEST_F(SquishFormat, PurgingKeepsTheSkippedMessagesAtTheFront) {
  auto base = Create("P", 3);
  // Skip count 1, set as a tosser's configuration would.
  {
    // The skip count is changed in the file while the base is open. The expected result therefore
    // also needs the header to be read again before the purge; with the count of 0 from the
    // creation "first" would go.
    std::string sqd = testsupport::ReadFileBytes(Base("P") + ".SQD");
    squishtest::Put32(sqd, 12, 1);
    testsupport::WriteFileBytes(Base("P") + ".SQD", sqd);
  }
  std::vector<msgbase::MessageNumber> numbers;
  for (const char* s : {"first", "second", "third", "fourth"}) numbers.push_back(Store(*base, "All", s, s));
  EXPECT_EQ(base->CountMessages(), 3u);
  std::vector<std::string> subjects;
  for (base->SeekFirst(0); base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    subjects.push_back(base->GetSubject());
  }
  EXPECT_EQ(subjects, (std::vector<std::string>{"first", "third", "fourth"}));
  // Purging doesn't renumber: the fourth message keeps UMSGID 4 although it is the third in the
  // base.
  EXPECT_EQ(numbers.back(), 4);
  EXPECT_TRUE(squishtest::CheckBase(squishtest::ReadBase(Base("P"))).empty());
}

// Sets and clears the received mark on a message that carries bits and bytes the class doesn't use
// itself. RewriteHeader has to change the known fields in the stored header and carry the rest
// over as it was.
TEST_F(SquishFormat, RewriteHeaderKeepsForeignBitsAndBytesAndZeroesTheHashWhenReceived) {
  Peer peer = MakePeer();
  // Attribute bits of other programs (0x00020000: the umsgid field is valid, and
  // a high bit), and bytes behind the subject's NUL.
  squishtest::Put32(peer.files.sqd, peer.frame1 + 28, 0x0100 | 0x00010000 | 0x00020000 | 0x40000000);
  // The subject starts at 76 in the message header and "Hello" with its NUL takes 6 bytes, so
  // "tail" lies directly behind the NUL, where a plain rewrite of the padded field would wipe it
  // out.
  squishtest::PutText(peer.files.sqd, peer.frame1 + 28 + 76 + 6, "tail");
  squishtest::WriteBase(Base(), peer.files);
  auto base = Open();
  base->SeekFirst(5);
  base->ReadHeader();
  base->SetReceived(true);
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 0);
  Files f = squishtest::ReadBase(Base());
  // The whole data file is compared, with the received bit 0x0004 as the one change, so a rewrite
  // that touches the frame header or another message fails too.
  std::string expected = peer.files.sqd;
  squishtest::Put32(expected, peer.frame1 + 28, 0x0100 | 0x00010000 | 0x00020000 | 0x40000000 | 0x0004);
  EXPECT_EQ(f.sqd, expected);
  // The hash is the third 32-bit value of an index entry, behind the frame offset and the UMSGID.
  // A hash of 0 makes the name search pass over a message that was already received.
  EXPECT_EQ(Get32(f.sqi, 8), 0u);  // received: hash 0
  EXPECT_EQ(f.sqi.substr(12), peer.files.sqi.substr(12));

  // Taking the mark away has to bring the hash back, computed from the receiver's name in the
  // header, or the message would stay hidden from the name search.
  base->SetReceived(false);
  base->SetFirstReply(7);
  base->RewriteHeader();
  f = squishtest::ReadBase(Base());
  EXPECT_EQ(Get32(f.sqi, 8), NameHash("Jan Smit"));
  EXPECT_EQ(Get32(f.sqd, peer.frame1 + 28 + 178), 7u);
  EXPECT_TRUE(squishtest::CheckBase(f).empty());
}

TEST_F(SquishFormat, UnsentIsTheScannedBitCleared) {
  auto base = Create();
  for (bool unsent : {true, false}) {
    base->StartNewMessage();
    base->SetUnsent(unsent);
    base->SetToName("All");
    base->PutLine("x");
    ASSERT_EQ(base->WriteMessage(), 0);
    // The header is read again from the base, so IsUnsent answers what was stored and not what was
    // set for the new message.
    base->ReadHeader();
    EXPECT_EQ(base->IsUnsent(), unsent);
    const std::string sqd = testsupport::ReadFileBytes(Base() + ".SQD");
    // The attributes are the first 32 bits of the message header, directly behind the 28 bytes of
    // frame header. The stored bit means scanned and so is the opposite of unsent.
    EXPECT_EQ((Get32(sqd, squishtest::ParseHeader(sqd).lastFrame + 28) & 0x00010000u) != 0, !unsent);
  }
}

TEST_F(SquishFormat, DateAndTimeTexts) {
  struct Case {
    const char* name;
    std::string date, time;
    std::string readDate, readTime;  // empty: today / now
    std::string ftsc;
  };
  // In "12-31-79" the year becomes 2079, since DOS stamps begin at 1980; the two digits read back
  // the same. Texts that are missing or aren't a date make the store take the current time, marked
  // here by empty expected values.
  const std::vector<Case> cases = {
      {"seconds are 0", "03-01-94", "12:07", "03-01-94", "12:07:00", "01 Mar 94  12:07:00"},
      {"year below 80 is 20YY", "12-31-79", "23:59", "12-31-79", "23:59:00", "31 Dec 79  23:59:00"},
      {"seconds given are kept (even ones: DOS stamps)", "07-04-02", "08:09:10", "07-04-02", "08:09:10",
       "04 Jul 02  08:09:10"},
      {"no date and time: now", "", "", "", "", ""},
      {"not a date: now", "13-45-xx", "99:99", "", "", ""},
  };
  auto base = Create();
  for (const Case& c : cases) {
    base->StartNewMessage();
    base->SetDateText(c.date);
    base->SetTimeText(c.time);
    base->PutLine("x");
    ASSERT_EQ(base->WriteMessage(), 0) << c.name;
    base->ReadHeader();
    const msgbase::DateTime now = msgbase::CurrentDateTime();
    if (c.readDate.empty()) {
      EXPECT_EQ(base->GetDateText(), msgbase::DosDateText(msgbase::PackDosDateTime(now))) << c.name;
      // For a stamp of now just the length of "HH:MM:SS" is checked, because the clock may have
      // moved on since the store. The date is compared in full.
      EXPECT_EQ(base->GetTimeText().size(), 8u) << c.name;
    } else {
      EXPECT_EQ(base->GetDateText(), c.readDate) << c.name;
      EXPECT_EQ(base->GetTimeText(), c.readTime) << c.name;
      const std::string sqd = testsupport::ReadFileBytes(Base() + ".SQD");
      EXPECT_EQ(squishtest::TextAt(sqd, squishtest::ParseHeader(sqd).lastFrame + 28 + 218, 20), c.ftsc)
          << c.name;
    }
  }
}

// An entry lies at four times the user number. User 5 in an empty file gives 20 zero bytes for
// users 0 to 4 and then the value, low byte first, 24 bytes in all.
TEST_F(SquishFormat, LastReadEntriesAreFourBytesPerUser) {
  auto base = Create();
  base->SetLastRead(5, 99);
  EXPECT_EQ(base->LastStatus(), 0);
  std::string expected(24, '\0');
  expected[20] = 99;
  EXPECT_EQ(testsupport::ReadFileBytes(Base() + ".SQL"), expected);
  EXPECT_EQ(base->GetLastRead(5), 99);
  // User 2 lies in the part filled with zeros and user 6 behind the end of the file. Both have to
  // read as 0, without an error for the short file.
  EXPECT_EQ(base->GetLastRead(2), 0);
  EXPECT_EQ(base->GetLastRead(6), 0);
}

// --- Paths ------------------------------------------------------------------------------

TEST_F(SquishFormat, BasePathCutsOnlyASquishExtension) {
  struct Case {
    std::string location;
    std::string base;   // the base path the files are named after
    std::string file;   // the data file CreateBase makes
  };
  // Only .sqd, .sqi and .sql in any letter case are cut, so "ru.linux" and "a.sqx" keep their last
  // part. The new extension follows the case of the name: .sqd behind "ru.linux" and "net", .SQD
  // behind "RU.FIDO" and "Public". The last case is a long name whose leading dot must not count
  // as the start of an extension.
  const std::string d = dir_.Path();
  const std::vector<Case> cases = {
      {d + "ru.linux", d + "ru.linux", "ru.linux.sqd"},
      {d + "RU.FIDO.SQD", d + "RU.FIDO", "RU.FIDO.SQD"},
      {d + "Public.sqi", d + "Public", "Public.SQD"},
      {d + "net.Sql", d + "net", "net.sqd"},
      {d + "a.sqx", d + "a.sqx", "a.sqx.sqd"},
      {d + "." + std::string(150, 'n'), d + "." + std::string(150, 'n'), "." + std::string(150, 'n') + ".sqd"},
  };
  for (const Case& c : cases) {
    SquishBase base;
    base.SetBasePath(c.location);
    EXPECT_EQ(base.BasePath(), c.base) << c.location;
    ASSERT_EQ(base.CreateBase(0, 0), 0) << c.location;
    EXPECT_TRUE(testsupport::PathExists(d + c.file)) << c.location;
    EXPECT_TRUE(base.BaseExists());
    EXPECT_EQ(base.OpenBase(), 0) << c.location;
  }
}

// The base is made under its lower-case path and opened through an area id in capitals, so the
// directory and the file names both have to be found without regard to case. The dots in ".fido"
// and "ru.linux" must not be taken for extensions.
TEST_F(SquishFormat, BaseInAHiddenDirectoryWithADottedNameOpensThroughTheAreaId) {
  testsupport::MakeDir(dir_.Path() + ".fido");
  {
    SquishBase base;
    base.SetBasePath(dir_.Path() + ".fido/ru.linux");
    ASSERT_EQ(base.CreateBase(0, 0), 0);
  }
  std::unique_ptr<MessageBase> base;
  // Area ids upper-case the path; the files are found without regard to case.
  ASSERT_TRUE(msgbase::OpenArea("S" + dir_.Path() + ".FIDO/RU.LINUX", base));
  // Number 1 shows that the empty base made above was opened.
  EXPECT_EQ(Store(*base, "All", "hello\r"), 1);
  EXPECT_TRUE(msgbase::CloseArea(base));
  EXPECT_TRUE(testsupport::PathExists(dir_.Path() + ".fido/ru.linux.sqd"));
}

TEST_F(SquishFormat, OpeningAndCreatingStatuses) {
  {
    SquishBase base;
    base.SetBasePath(Base("NONE"));
    EXPECT_EQ(base.OpenBase(), 100);  // no .SQI
    EXPECT_FALSE(base.BaseExists());
  }
  {
    SquishBase base;
    base.SetBasePath("");
    EXPECT_NE(base.OpenBase(), 0);
  }
  auto base = Create();
  Store(*base, "All", "mail\r");
  // Creating over a base that this object has open is refused with a status of its own, before the
  // question whether it holds mail comes up.
  EXPECT_EQ(base->CreateBase(0, 0), 176);  // open
  EXPECT_EQ(base->CloseBase(), 0);
  const Files before = squishtest::ReadBase(Base());
  // Once closed, the base is still refused because it has a message. The comparison behind it
  // makes sure the refusal came before anything was written.
  EXPECT_EQ(base->CreateBase(0, 0), 80);  // would overwrite stored mail
  EXPECT_EQ(squishtest::ReadBase(Base()).sqd, before.sqd);
  // A header longer than any Squish header.
  std::string sqd = before.sqd;
  // 356 is the longest header accepted, so 357 is the first length that has to be refused.
  squishtest::Put16(sqd, 0, 357);
  testsupport::WriteFileBytes(Base() + ".SQD", sqd);
  SquishBase refused;
  refused.SetBasePath(Base());
  EXPECT_EQ(refused.OpenBase(), 1001);
}

// --- Record sizes belong to each open base --------------------------------------------

TEST_F(SquishFormat, TwoOpenBasesKeepTheirOwnHeaderAndFrameSizes) {
  // Base WIDE: a 300-byte base header and 32-byte frame headers (both declared
  // in its header); base PLAIN: the usual 256 and 28.
  Header h;
  h.length = 300;
  h.frameHeaderSize = 32;
  h.numMsg = h.highMsg = 1;
  h.uid = 2;
  h.beginFrame = h.lastFrame = 300;
  Message m;
  m.to = "All";
  m.subject = "wide";
  const std::string text = std::string("wide text\r") + '\0';
  Frame f;
  f.ctrlLength = 0;
  f.msgLength = f.frameLength = static_cast<std::uint32_t>(238 + text.size());
  // The end of file is known only when all parts are joined, so it is put into a copy afterwards:
  // 300 + 32 + 238 + 11 = 581 bytes.
  const std::string sqd = squishtest::HeaderBytes(h, 300) + squishtest::FrameBytes(f, 32) + squishtest::MessageBytes(m) + text;
  std::string sqdFixed = sqd;
  squishtest::Put32(sqdFixed, 120, static_cast<std::uint32_t>(sqd.size()));
  squishtest::PutText(sqdFixed, 260, "private");  // another program's bytes in the header
  squishtest::WriteBase(Base("WIDE"), Files{sqdFixed, squishtest::IndexBytes(300, 1, NameHash("All")), ""});

  auto wide = Open("WIDE");
  auto plain = Create("PLAIN");
  Store(*plain, "All", "plain text\r", "plain");
  Store(*wide, "All", "second\r", "wide 2");
  // Two rounds make each base read again after the other was used, which a single pass would not
  // do for the first one.
  for (int round = 0; round < 2; ++round) {
    wide->SeekFirst(1);
    wide->ReadHeader();
    EXPECT_EQ(wide->GetSubject(), "wide");
    EXPECT_EQ(Lines(*wide), (std::vector<std::string>{"wide text"}));
    wide->SeekNext();
    wide->ReadHeader();
    EXPECT_EQ(wide->GetSubject(), "wide 2");
    plain->SeekFirst(1);
    plain->ReadHeader();
    EXPECT_EQ(plain->GetSubject(), "plain");
    EXPECT_EQ(Lines(*plain), (std::vector<std::string>{"plain text"}));
  }
  const Files w = squishtest::ReadBase(Base("WIDE"));
  const std::uint32_t second = squishtest::ParseHeader(w.sqd).lastFrame;
  // The second frame starts at the old end of file, 581, and is written with the 32-byte frame
  // header this base declares, not with the usual 28.
  EXPECT_EQ(second, sqd.size());
  EXPECT_EQ(squishtest::TextAt(w.sqd, second + 32 + 76, 72), "wide 2");  // behind a 32-byte frame header
  // The bytes from 132 to 299 lie behind the frame header size at 130 and hold the other program's
  // text at 260. A store has to write the header back without losing them.
  EXPECT_EQ(w.sqd.substr(0, 300).substr(132), sqdFixed.substr(132, 168));  // header tail kept
}

// --- A large area -----------------------------------------------------------------------

constexpr std::uint32_t kLargeCount = 100000;

// The files of a base of kLargeCount messages to All ("message N"), built
// directly: frames of 28 + 238 + 8 bytes, one after the other.
Files LargeAreaFiles() {
  constexpr std::uint32_t kCount = kLargeCount;
  const std::string text = std::string("text 01") + '\0';
  const std::uint32_t frameSize = 28 + 238 + static_cast<std::uint32_t>(text.size());
  Header h;
  h.numMsg = h.highMsg = kCount;
  h.uid = kCount + 1;
  h.beginFrame = 256;
  // With 274 bytes a frame the second one starts at 530, the last at 27399982, and the file ends
  // at 27400256.
  h.lastFrame = 256 + (kCount - 1) * frameSize;
  h.endFrame = 256 + kCount * frameSize;
  Files files;
  files.sqd = squishtest::HeaderBytes(h);
  // Room for the whole file is taken at once, so that adding 100000 frames doesn't copy the
  // growing string again and again.
  files.sqd.reserve(h.endFrame);
  files.sqi.reserve(kCount * 12);
  Message m;
  m.to = "All";
  for (std::uint32_t i = 0; i < kCount; ++i) {
    const std::uint32_t at = 256 + i * frameSize;
    Frame f;
    // A link of 0 ends the chain in either direction. It can't be mistaken for a frame, because
    // offset 0 is the base header.
    f.prev = i == 0 ? 0 : at - frameSize;
    f.next = i + 1 == kCount ? 0 : at + frameSize;
    m.subject = "message " + std::to_string(i + 1);
    files.sqd += squishtest::MessageFrame(f, m, "", text);
    files.sqi += squishtest::IndexBytes(at, i + 1, NameHash("All"));
  }
  return files;
}

TEST_F(SquishFormat, HundredThousandMessageArea) {
  constexpr std::uint32_t kCount = kLargeCount;
  squishtest::WriteBase(Base(), LargeAreaFiles());
  auto base = Open();
  EXPECT_EQ(base->CountMessages(), kCount);
  std::uint32_t seen = 0;
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    ++seen;
    // The walk reads all headers but compares just four subjects, which is enough to show that it
    // hasn't slipped by a message.
    if (seen % 25000 == 0) {
      EXPECT_EQ(base->GetSubject(), "message " + std::to_string(seen));
    }
  }
  EXPECT_EQ(seen, kCount);
  // Positions count from 1, so position 99999 is "message 99999", the last but one.
  base->SetPosition(kCount - 1);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "message 99999");
  EXPECT_EQ(base->GetDisplayNumber(), static_cast<msgbase::MessageNumber>(kCount - 1));
  EXPECT_EQ(Store(*base, "All", "one more\r"), static_cast<msgbase::MessageNumber>(kCount + 1));
  EXPECT_EQ(base->CountMessages(), kCount + 1);
  // The store adds a single entry of 12 bytes to the index: 100001 * 12 = 1200012.
  EXPECT_EQ(testsupport::ReadFileBytes(Base() + ".SQI").size(), (kCount + 1) * 12u);
}

// The index is read in blocks: an entry that disagrees with the others far
// behind the first block (a number that is no number, one out of order, an
// offset past the frames) is seen at the open all the same. The messages are
// then read through the frame chain, every one of them, and nothing is stored.
TEST_F(SquishFormat, DamageFarIntoALargeIndexIsFoundAtTheOpen) {
  // Entries count from 0 here, so these are message 50001 in the middle and message 100000, the
  // very last, which has no later entry to disagree with.
  const std::uint32_t entries[] = {kLargeCount / 2, kLargeCount - 1};
  for (const std::uint32_t entry : entries) {
    for (const int damage : {0, 1, 2}) {
      Files files = LargeAreaFiles();
      const std::size_t at = std::size_t{entry} * 12;
      if (damage == 0) squishtest::Put32(files.sqi, at + 4, 0);                  // UMSGID 0
      // Entry 50000 gets number 49995 while the one before it has 50000, so the numbers no longer
      // rise. The test below on the subject still expects message 50001 at that place.
      if (damage == 1) squishtest::Put32(files.sqi, at + 4, entry - 5);          // below the one before
      if (damage == 2) squishtest::Put32(files.sqi, at, 0x7FFFFFF0u);            // past the frames
      squishtest::WriteBase(Base(), files);
      // The bytes are taken before the open, so the comparison at the end also covers the open and
      // the walk, not just the refused store.
      const std::string sqdBefore = testsupport::ReadFileBytes(Base() + ".SQD");
      auto base = Open();
      std::uint32_t seen = 0;
      for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) ++seen;
      EXPECT_EQ(seen, kLargeCount) << "entry " << entry << " damage " << damage;
      // Read through the frames, a message is numbered by its place, so entry + 1 finds it even
      // when its own index entry is the damaged one.
      base->SeekFirst(static_cast<msgbase::MessageNumber>(entry + 1));
      ASSERT_TRUE(base->SeekFound());
      base->ReadHeader();
      EXPECT_EQ(base->GetSubject(), "message " + std::to_string(entry + 1)) << "entry " << entry;
      base->StartNewMessage();
      base->SetToName("All");
      base->PutText("refused\r");
      // The frames alone are enough to read by, but a change would build on an index that is
      // wrong, so the store has to answer a status and leave the data file as it was.
      EXPECT_NE(base->WriteMessage(), 0) << "entry " << entry << " damage " << damage;
      EXPECT_EQ(testsupport::ReadFileBytes(Base() + ".SQD"), sqdBefore);
    }
  }
}

}  // namespace
