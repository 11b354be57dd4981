// The kludges in front of a new message go into its frame's control
// information, where Squish tossers look for MSGID and REPLY: the bytes we
// write, the leading lines that cannot go there and stay in the text, and the
// later changes (a header rewrite, a delete, a reused free frame) that must
// leave them where they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/squish/squish_base.h"
#include "tests/msgbase/squish/squish_test_support.h"

namespace {

using msgbase::MessageBase;
using squishtest::Files;
using squishtest::Frame;
using squishtest::Get32;

// One call that puts text into the message being built.
struct Put {
  enum Kind { kKludge, kLine, kText, kChars } kind;
  std::string text;
};

void PutAll(MessageBase& base, const std::vector<Put>& puts) {
  for (const Put& put : puts) {
    switch (put.kind) {
      case Put::kKludge: base.PutKludgeLine(put.text); break;
      case Put::kLine: base.PutLine(put.text); break;
      case Put::kText: base.PutText(put.text); break;
      case Put::kChars:
        for (const char c : put.text) base.PutChar(c);
        break;
    }
  }
}

// The text the calls put, as the interface defines them: a kludge line and a
// line each end with a carriage return.
std::string Written(const std::vector<Put>& puts) {
  std::string text;
  for (const Put& put : puts) {
    text += put.text;
    if (put.kind == Put::kKludge || put.kind == Put::kLine) text += '\r';
  }
  return text;
}

// Everything GetChar hands out, up to the end of the text.
std::string ReadBack(MessageBase& base) {
  base.StartText();
  std::string text;
  while (text.size() < 100000) {
    const char c = base.GetChar();
    if (base.EndOfText()) break;
    text += c;
  }
  return text;
}

// A message frame of a .SQD file, cut into its parts by the frame header's
// lengths (the frame's own header, 238 bytes of message header, control
// information, text).
struct Stored {
  Frame frame;
  std::string control;
  std::string text;
};

Stored StoredAt(const std::string& sqd, std::uint32_t at) {
  Stored s;
  s.frame = squishtest::ParseFrame(sqd, at);
  const std::size_t body = std::size_t{at} + 28 + 238;
  s.control = sqd.substr(body, s.frame.ctrlLength);
  s.text = sqd.substr(body + s.frame.ctrlLength, s.frame.msgLength - 238 - s.frame.ctrlLength);
  return s;
}

class SquishControl : public ::testing::Test {
 protected:
  std::string Base(const std::string& name = "ECHO") const { return dir_.Path() + name; }
  std::unique_ptr<MessageBase> Create(const std::string& name = "ECHO") {
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(Base(name));
    EXPECT_EQ(base->CreateBase(0, 0), 0);
    EXPECT_EQ(base->OpenBase(), 0);
    return base;
  }
  static msgbase::MessageNumber Store(MessageBase& base, const std::vector<Put>& puts) {
    base.StartNewMessage();
    base.SetFromName("Jan Smit");
    base.SetToName("All");
    base.SetSubject("Fog");
    base.SetDateText("03-01-94");
    base.SetTimeText("12:07");
    base.SetUnsent(true);
    PutAll(base, puts);
    EXPECT_EQ(base.WriteMessage(), 0);
    return base.GetMessageNumber();
  }
  testsupport::TempDir dir_;
};

// --- The bytes written ---------------------------------------------------------------------

TEST_F(SquishControl, AReplysLeadingKludgesAreTheControlInformationAndPathStaysInTheText) {
  auto base = Create();
  const std::vector<Put> puts = {
      {Put::kKludge, "\x01MSGID: 2:280/1.7 5a3c0001"},
      {Put::kKludge, "\x01REPLY: 2:280/5 12345678"},
      {Put::kLine, "\x01PID: Wrenmoor 0.1"},
      {Put::kText, "\x01TZUTC: 0100\r"},
      {Put::kLine, "Hello Anna."},
      {Put::kLine, "--- Wrenmoor"},
      {Put::kLine, " * Origin: Fog (2:280/1.7)"},
      {Put::kLine, "SEEN-BY: 280/1 5"},
      {Put::kKludge, "\x01PATH: 280/1"},
  };
  EXPECT_EQ(Store(*base, puts), 1);

  const Files f = squishtest::ReadBase(Base());
  // Each kludge with its Ctrl-A, no carriage returns, one closing NUL.
  const std::string control =
      std::string("\x01MSGID: 2:280/1.7 5a3c0001\x01REPLY: 2:280/5 12345678\x01PID: Wrenmoor 0.1\x01TZUTC: 0100") + '\0';
  const std::string text =
      std::string("Hello Anna.\r--- Wrenmoor\r * Origin: Fog (2:280/1.7)\rSEEN-BY: 280/1 5\r\x01PATH: 280/1\r") + '\0';
  const std::size_t msgLength = 238 + control.size() + text.size();
  ASSERT_EQ(f.sqd.size(), 256 + 28 + msgLength);
  EXPECT_EQ(squishtest::ParseHeader(f.sqd).endFrame, f.sqd.size());
  // Frame header at 256: frame length 12, message length 16, control length 20.
  EXPECT_EQ(Get32(f.sqd, 256 + 12), msgLength);
  EXPECT_EQ(Get32(f.sqd, 256 + 16), msgLength);
  EXPECT_EQ(Get32(f.sqd, 256 + 20), control.size());
  EXPECT_EQ(squishtest::Get16(f.sqd, 256 + 24), 0u);  // a message frame
  // The control information right behind the 238-byte message header, the text
  // right behind it, and nothing else.
  EXPECT_EQ(f.sqd.substr(256 + 28 + 238, control.size()), control);
  EXPECT_EQ(f.sqd.substr(256 + 28 + 238 + control.size()), text);
  EXPECT_TRUE(squishtest::CheckBase(f).empty()) << ::testing::PrintToString(squishtest::CheckBase(f));

  // Read back, the control information is the Ctrl-A lines in front of the text
  // again: the message reads as it was written.
  base->SeekFirst(1);
  base->ReadHeader();
  EXPECT_EQ(ReadBack(*base), Written(puts));
}

TEST_F(SquishControl, WhereEachLeadingLineIsStored) {
  struct Case {
    const char* name;
    std::vector<Put> puts;
    std::string control;   // as stored, NUL included
    std::string text;      // as stored, without the closing NUL
    std::string readBack;  // what GetChar gives; empty: the text written
  };
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
      {"netmail: INTL FMPT TOPT MSGID FLAGS in front, Via behind the body",
       {{Put::kKludge, "\x01INTL 1:105/42 2:280/1"},
        {Put::kKludge, "\x01" "FMPT 7"},
        {Put::kKludge, "\x01TOPT 3"},
        {Put::kKludge, "\x01MSGID: 2:280/1.7 6b"},
        {Put::kLine, "\x01" "FLAGS DIR"},
        {Put::kLine, "Hi."},
        {Put::kKludge, "\x01Via 2:280/1 @20240101.120000"}},
       "\x01INTL 1:105/42 2:280/1\x01" "FMPT 7\x01TOPT 3\x01MSGID: 2:280/1.7 6b\x01" "FLAGS DIR" + nul,
       "Hi.\r\x01Via 2:280/1 @20240101.120000\r",
       ""},
      {"character by character, carriage return and line feed ends",
       {{Put::kChars, "\x01MSGID: 1:2/3 4\r\n\x01PID: X\r\nBody\r\n"}},
       "\x01MSGID: 1:2/3 4\x01PID: X" + nul,
       "Body\r\n",
       // A line feed after a kludge's carriage return belongs to its line end;
       // lines read the same without it.
       "\x01MSGID: 1:2/3 4\r\x01PID: X\rBody\r\n"},
      {"no kludges: no control information", {{Put::kLine, "Just text."}}, "", "Just text.\r", ""},
      {"kludges and no body", {{Put::kKludge, "\x01MSGID: 1:2/3 4"}}, "\x01MSGID: 1:2/3 4" + nul, "", ""},
      {"a kludge behind the first text line stays in the text",
       {{Put::kLine, "Hi"}, {Put::kKludge, "\x01MSGID: 1:2/3 4"}},
       "",
       "Hi\r\x01MSGID: 1:2/3 4\r",
       ""},
      {"an empty first line is a text line", {{Put::kLine, ""}, {Put::kKludge, "\x01MSGID: 1:2/3 4"}}, "",
       "\r\x01MSGID: 1:2/3 4\r", ""},
      {"spaces, a line feed inside and 8-bit bytes are kept in a kludge",
       {{Put::kKludge, "\x01X-NOTE: a\nb \x8D\xFF  "}, {Put::kLine, "body"}},
       "\x01X-NOTE: a\nb \x8D\xFF  " + nul,
       "body\r",
       ""},
      // Lines the control information could not give back as they were end the
      // leading block and stay in the text with everything behind them.
      {"nothing after the Ctrl-A",
       {{Put::kKludge, "\x01MSGID: 1:2/3 4"}, {Put::kKludge, "\x01"}, {Put::kKludge, "\x01PID: X"}, {Put::kLine, "body"}},
       "\x01MSGID: 1:2/3 4" + nul,
       "\x01\r\x01PID: X\rbody\r",
       ""},
      {"a NUL in a kludge",
       {{Put::kKludge, "\x01TZUTC: 0100"}, {Put::kText, "\x01" "B" + nul + "C\r"}, {Put::kLine, "body"}},
       "\x01TZUTC: 0100" + nul,
       "\x01" "B" + nul + "C\rbody\r",
       // A NUL ends a Squish text, as it always did.
       "\x01TZUTC: 0100\r\x01" "B"},
      {"a second Ctrl-A in a line",
       {{Put::kKludge, "\x01TZUTC: 0100"}, {Put::kText, "\x01MSGID: 1:2/3 4\x01PID: X\r"}, {Put::kKludge, "\x01REPLY: 1:2/3 5"},
        {Put::kLine, "body"}},
       "\x01TZUTC: 0100" + nul,
       "\x01MSGID: 1:2/3 4\x01PID: X\r\x01REPLY: 1:2/3 5\rbody\r",
       ""},
      {"a kludge the text ends in, without its carriage return",
       {{Put::kKludge, "\x01PID: X"}, {Put::kText, "\x01MSGID: 1:2/3 4"}},
       "\x01PID: X" + nul,
       "\x01MSGID: 1:2/3 4",
       ""},
      {"a line feed in front of the carriage return",
       {{Put::kText, "\x01MSGID: 1:2/3 4\n\r"}, {Put::kLine, "body"}},
       "",
       "\x01MSGID: 1:2/3 4\n\rbody\r",
       ""},
      {"a second line feed starts a text line",
       {{Put::kText, "\x01MSGID: 1:2/3 4\r\n\n\x01PID: X\r"}, {Put::kLine, "body"}},
       "\x01MSGID: 1:2/3 4" + nul,
       "\n\x01PID: X\rbody\r",
       "\x01MSGID: 1:2/3 4\r\n\x01PID: X\rbody\r"},
  };
  auto base = Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const msgbase::MessageNumber number = Store(*base, c.puts);
    const Files f = squishtest::ReadBase(Base());
    const Stored stored = StoredAt(f.sqd, squishtest::ParseHeader(f.sqd).lastFrame);
    EXPECT_EQ(stored.frame.ctrlLength, c.control.size());
    EXPECT_EQ(stored.frame.msgLength, 238 + c.control.size() + c.text.size() + 1);
    EXPECT_EQ(stored.control, c.control);
    EXPECT_EQ(stored.text, c.text + nul);
    EXPECT_TRUE(squishtest::CheckBase(f).empty());
    base->SeekFirst(number);
    base->ReadHeader();
    const std::string written = Written(c.puts);
    EXPECT_EQ(ReadBack(*base), c.readBack.empty() ? written.substr(0, written.find('\0')) : c.readBack);
  }
}

// --- Later changes leave the kludges where they are ----------------------------------------

TEST_F(SquishControl, RewritingAHeaderAndDeletingAnotherMessageLeaveTheControlInformationAsItWas) {
  auto base = Create();
  const std::vector<Put> second = {{Put::kKludge, "\x01MSGID: 2:280/1.7 b"},
                                   {Put::kKludge, "\x01REPLY: 2:280/5 a"},
                                   {Put::kLine, "second"},
                                   {Put::kKludge, "\x01PATH: 280/1"}};
  const auto first = Store(*base, {{Put::kKludge, "\x01MSGID: 2:280/1.7 a"}, {Put::kLine, "first"}});
  const auto middle = Store(*base, second);
  Store(*base, {{Put::kKludge, "\x01MSGID: 2:280/1.7 c"}, {Put::kLine, "third"}});
  const Files before = squishtest::ReadBase(Base());
  const std::uint32_t at = Get32(before.sqi, 12);  // the second index entry's frame
  const Stored stored = StoredAt(before.sqd, at);
  ASSERT_EQ(stored.control, std::string("\x01MSGID: 2:280/1.7 b\x01REPLY: 2:280/5 a") + '\0');

  // Marked received: only its attribute changes in the whole data file.
  base->SeekFirst(middle);
  base->ReadHeader();
  base->SetReceived(true);
  base->RewriteHeader();
  ASSERT_EQ(base->LastStatus(), 0);
  Files after = squishtest::ReadBase(Base());
  std::string expected = before.sqd;
  squishtest::Put32(expected, at + 28, Get32(before.sqd, at + 28) | 0x0004);
  EXPECT_EQ(after.sqd, expected);

  // The message in front of it deleted: its back pointer changes, nothing from
  // its frame length to the end of its text does.
  base->SeekFirst(first);
  ASSERT_EQ(base->DeleteMessage(), 0);
  const Files deleted = squishtest::ReadBase(Base());
  const std::size_t span = 28 - 12 + stored.frame.frameLength;
  EXPECT_EQ(deleted.sqd.substr(at + 12, span), after.sqd.substr(at + 12, span));
  EXPECT_EQ(squishtest::ParseFrame(deleted.sqd, at).prev, 0u);
  EXPECT_TRUE(squishtest::CheckBase(deleted).empty());
  base->SeekFirst(middle);
  base->ReadHeader();
  EXPECT_TRUE(base->IsReceived());
  EXPECT_EQ(ReadBack(*base), Written(second));
}

TEST_F(SquishControl, AFreedFrameIsReusedOnlyWhenTheControlInformationFitsToo) {
  // The freed frame held 238 bytes of header, its control information and a
  // text of 101 bytes. A new message needs 238 + control + text.
  const std::string freedKludge = "\x01MSGID: 2:280/1.7 a";
  const std::string kludge = "\x01PID: " + std::string(60, 'p');
  const std::string control = kludge + '\0';
  struct Case {
    const char* name;
    int spare;  // bytes the freed frame has beyond the new message's needs
    bool reused;
  };
  const std::vector<Case> cases = {
      {"one byte to spare: reused", 1, true},
      {"no byte to spare: appended", 0, false},
      // Its text alone would fit with many bytes to spare: the control
      // information must be counted.
      {"too short by 20 bytes: appended", -20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(dir.Path() + "R");
    ASSERT_EQ(base->CreateBase(0, 0), 0);
    ASSERT_EQ(base->OpenBase(), 0);
    const auto gone = Store(*base, {{Put::kKludge, freedKludge}, {Put::kText, std::string(100, 'a')}});
    Store(*base, {{Put::kLine, "stays"}});
    base->SeekFirst(gone);
    ASSERT_EQ(base->DeleteMessage(), 0);
    const Files before = squishtest::ReadBase(dir.Path() + "R");
    const squishtest::Header h0 = squishtest::ParseHeader(before.sqd);
    const std::uint32_t freed = h0.freeFrame;
    const std::uint32_t freedLength = squishtest::ParseFrame(before.sqd, freed).frameLength;
    ASSERT_EQ(freedLength, 238 + freedKludge.size() + 1 + 101);

    // The text (with its NUL) that makes the message need freedLength - spare.
    const auto textLength = static_cast<std::size_t>(std::int64_t{freedLength} - c.spare - 238 -
                                                     static_cast<std::int64_t>(control.size()) - 1);
    ASSERT_LT(238 + textLength + 1, freedLength - 1);  // the text alone would always fit
    const std::string text(textLength, 'b');
    Store(*base, {{Put::kKludge, kludge}, {Put::kText, text}});
    const Files f = squishtest::ReadBase(dir.Path() + "R");
    EXPECT_TRUE(squishtest::CheckBase(f).empty()) << ::testing::PrintToString(squishtest::CheckBase(f));
    const squishtest::Header h1 = squishtest::ParseHeader(f.sqd);
    EXPECT_EQ(h1.lastFrame, c.reused ? freed : h0.endFrame);
    EXPECT_EQ(h1.freeFrame, c.reused ? 0u : freed);
    const Stored stored = StoredAt(f.sqd, h1.lastFrame);
    EXPECT_EQ(stored.frame.frameLength, c.reused ? freedLength : stored.frame.msgLength);
    EXPECT_EQ(stored.frame.msgLength, 238 + control.size() + textLength + 1);
    EXPECT_EQ(stored.control, control);
    EXPECT_EQ(stored.text, text + '\0');
    if (c.reused) {
      EXPECT_EQ(h1.endFrame, h0.endFrame);
    }
  }
}

}  // namespace
