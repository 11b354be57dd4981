// Damaged bases, failing writes and other programs at work: Ezycom areas cut at
// every length, headers pointing outside the text file, writes that fail at each
// step of storing, and files that change while we have them open.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "msgbase/message_base.h"
#include "platform/syscalls.h"
#include "tests/msgbase/ezycom/ezycom_fixture.h"

namespace ezycom_test {
namespace {

using msgbase::MessageBase;

constexpr const char* kHeaderFile = "AREA1/MSGH005.BBS";
constexpr const char* kTextFile = "AREA1/MSGT005.BBS";

// Reads everything of every message the way the reader lists and shows them.
struct Walk {
  std::vector<msgbase::MessageNumber> numbers;
  std::vector<msgbase::Status> textStatus;
  std::vector<std::string> texts;
};

Walk ReadAll(MessageBase& base) {
  Walk walk;
  for (base.SeekFirst(1); base.SeekFound() && walk.numbers.size() < 100; base.SeekNext()) {
    base.ReadHeader();
    walk.numbers.push_back(base.GetMessageNumber());
    msgbase::MessageAddress a;
    base.GetOrigAddress(a);
    base.GetDestAddress(a);
    (void)base.GetFromName(), (void)base.GetToName(), (void)base.GetSubject();
    (void)base.GetDateText(), (void)base.GetTimeText(), (void)base.IsDeleted(), (void)base.IsUnsent();
    base.StartText();
    walk.textStatus.push_back(base.LastStatus());
    std::string text;
    while (!base.EndOfText() && text.size() < 10000) text += base.GetLine(msgbase::kScreenLineLength) + "|";
    walk.texts.push_back(text);
  }
  (void)base.CountMessages();
  (void)base.GetHighestNumber();
  base.FindFirstTo("All", "Sysop");
  return walk;
}

TEST(EzycomDamage, HeaderFileCutAtEveryLength) {
  const GoldenArea golden;
  for (std::size_t cut = 0; cut <= golden.headers.size(); ++cut) {
    EzycomDir dir;
    dir.Write(kHeaderFile, golden.headers.substr(0, cut));
    dir.Write(kTextFile, golden.texts);
    const auto before = dir.Snapshot();
    auto base = dir.Open(5);
    ASSERT_NE(base, nullptr) << cut;
    const Walk walk = ReadAll(*base);
    // Only whole records are messages; record 2 is deleted.
    std::vector<msgbase::MessageNumber> expected;
    if (cut >= 186) expected.push_back(1);
    if (cut >= 3 * 186) expected.push_back(3);
    EXPECT_EQ(walk.numbers, expected) << cut;
    EXPECT_EQ(base->CountMessages(), expected.size()) << cut;
    EXPECT_EQ(base->GetHighestNumber(), static_cast<msgbase::MessageNumber>(cut / 186)) << cut;
    for (const msgbase::Status status : walk.textStatus) EXPECT_EQ(status, 0) << cut;
    base.reset();
    EXPECT_TRUE(SameFiles(dir.Snapshot(), before)) << "reading a damaged base wrote, cut " << cut;
  }
}

TEST(EzycomDamage, TextFileCutAtEveryLength) {
  const GoldenArea golden;
  const std::size_t end1 = golden.text1.size();
  const std::size_t end3 = golden.texts.size();
  const std::size_t start3 = end3 - golden.text3.size();
  for (std::size_t cut = 0; cut <= golden.texts.size(); ++cut) {
    EzycomDir dir;
    dir.Write(kHeaderFile, golden.headers);
    dir.Write(kTextFile, golden.texts.substr(0, cut));
    const auto before = dir.Snapshot();
    auto base = dir.Open(5);
    ASSERT_NE(base, nullptr) << cut;
    const Walk walk = ReadAll(*base);
    ASSERT_EQ(walk.numbers, (std::vector<msgbase::MessageNumber>{1, 3})) << cut;
    // A whole text reads clean; a cut one says so (400) and shows what is there.
    EXPECT_EQ(walk.textStatus[0], cut >= end1 ? 0 : 400) << cut;
    EXPECT_EQ(walk.textStatus[1], cut >= end3 ? 0 : 400) << cut;
    if (cut >= start3 + 8) {
      EXPECT_EQ(walk.texts[1].substr(0, 8), "Line one") << cut;
    }
    base.reset();
    EXPECT_TRUE(SameFiles(dir.Snapshot(), before)) << "reading a damaged base wrote, cut " << cut;
  }
}

TEST(EzycomDamage, TextPlacesOutsideTheTextFile) {
  struct Case {
    const char* what;
    std::uint32_t start;
    std::uint32_t length;
    msgbase::Status status;
    std::string raw;  // what GetChar gives
  };
  // The text file holds "Hello\r\0" (7 bytes).
  const std::vector<Case> cases = {
      {"whole text", 0, 7, 0, "Hello\r"},
      {"start past the end", 8, 3, 400, ""},
      {"start far out (negative as a longint)", 0xFFFFFFF0u, 10, 400, ""},
      {"length past the end", 2, 100, 400, "llo\r"},
      {"huge length", 0, 0xFFFFFFFFu, 400, "Hello\r"},
      {"empty text at the end", 7, 0, 0, ""},
  };
  for (const Case& c : cases) {
    EzycomDir dir;
    Header h;
    h.textStart = c.start;
    h.textLength = c.length;
    h.subject = c.what;
    dir.Write(kHeaderFile, HeaderBytes(h));
    dir.Write(kTextFile, std::string("Hello\r") + '\0');
    const auto before = dir.Snapshot();
    auto base = dir.Open(5);
    ASSERT_NE(base, nullptr);
    base->SeekFirst(1);
    base->ReadHeader();
    base->StartText();
    EXPECT_EQ(base->LastStatus(), c.status) << c.what;
    std::string raw;
    while (raw.size() < 100) {
      const char ch = base->GetChar();
      if (base->EndOfText()) break;
      raw += ch;
    }
    EXPECT_EQ(raw, c.raw) << c.what;
    EXPECT_TRUE(base->EndOfText()) << c.what;
    base.reset();
    EXPECT_TRUE(SameFiles(dir.Snapshot(), before)) << c.what;
  }
}

TEST(EzycomDamage, ATornHeaderRecordIsNoMessageAndTheNextStoreReplacesIt) {
  const GoldenArea golden;
  EzycomDir dir;
  dir.Write(kHeaderFile, golden.headers.substr(0, 186 + 100));
  dir.Write(kTextFile, golden.texts);
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->CountMessages(), 1u);
  base->SetMailKind(msgbase::kMailLocal);
  base->StartNewMessage();
  base->SetSubject("after the torn one");
  base->PutLine("text");
  ASSERT_EQ(base->WriteMessage(), 0);
  EXPECT_EQ(base->GetMessageNumber(), 2);
  EXPECT_EQ(dir.Read(kHeaderFile).size(), 2 * 186u);
  base->SeekFirst(2);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "after the torn one");
}

TEST(EzycomText, SetTextPositionGoesBackAfterTheEnd) {
  EzycomDir dir;
  Header h;
  h.textLength = 7;
  dir.Write(kHeaderFile, HeaderBytes(h));
  dir.Write(kTextFile, std::string("ab\rcd\r") + '\0');
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  base->SeekFirst(1);
  base->ReadHeader();
  base->StartText();
  EXPECT_EQ(base->GetLine(msgbase::kScreenLineLength), "ab");
  const std::uint32_t second = base->GetTextPosition();
  EXPECT_EQ(second, 3u);
  while (!base->EndOfText()) base->GetLine(msgbase::kScreenLineLength);
  base->SetTextPosition(second);
  EXPECT_FALSE(base->EndOfText());
  EXPECT_EQ(base->GetLine(msgbase::kScreenLineLength), "cd");
  base->SetTextPosition(1000);  // beyond the text: stays at its end
  EXPECT_EQ(base->GetChar(), '\0');
  EXPECT_TRUE(base->EndOfText());
}

// --- Failing writes ---------------------------------------------------------------

// Makes the n-th write(2) from now fail with EIO, for the object's life.
class FailNthWrite {
 public:
  explicit FailNthWrite(int n)
      : previous_(platform::sys::SetFaultHook([this, n](platform::sys::Call call) {
          return call == platform::sys::Call::Write && ++writes_ == n ? EIO : 0;
        })) {}
  ~FailNthWrite() { platform::sys::SetFaultHook(previous_); }
  FailNthWrite(const FailNthWrite&) = delete;
  FailNthWrite& operator=(const FailNthWrite&) = delete;

 private:
  int writes_ = 0;
  platform::sys::FaultHook previous_;
};

void PutEcho(MessageBase& base, const std::string& subject) {
  base.SetMailKind(msgbase::kMailEcho);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetToName("All");
  base.SetSubject(subject);
  base.SetDateText("03-01-94");
  base.SetTimeText("12:00");
  base.PutLine("Body of " + subject);
}

TEST(EzycomFaults, AFailingWriteAtEachStepOfStoring) {
  // The writes of one store: 1 text, 2 header, 3 MSGFAST.BBS, 4 MSGEXPRT.BBS,
  // 5 MSGCOUNT.BBS. Text and header decide whether the message is stored; the
  // shared files only announce it.
  struct Case {
    int failingWrite;
    bool stored;
    const char* unchangedFile;  // the file the failed write was meant for
  };
  const std::vector<Case> cases = {
      {1, false, kTextFile}, {2, false, kHeaderFile}, {3, true, "MSGFAST.BBS"},
      {4, true, "MSGEXPRT.BBS"}, {5, true, "MSGCOUNT.BBS"},
  };
  for (const Case& c : cases) {
    EzycomDir dir;
    auto base = dir.Open(5);
    ASSERT_NE(base, nullptr);
    PutEcho(*base, "first");
    ASSERT_EQ(base->WriteMessage(), 0);
    const auto before = dir.Snapshot();

    PutEcho(*base, "second");
    msgbase::Status status;
    {
      FailNthWrite fault(c.failingWrite);
      status = base->WriteMessage();
    }
    const auto after = dir.Snapshot();
    EXPECT_TRUE(SameBytes(after.at(c.unchangedFile), before.at(c.unchangedFile))) << c.failingWrite;
    if (c.stored) {
      EXPECT_EQ(status, 0) << c.failingWrite;
      EXPECT_EQ(base->GetMessageNumber(), 2);
    } else {
      EXPECT_NE(status, 0) << c.failingWrite;
      // Nothing half-stored: every file as before the attempt, the text's
      // bytes taken back when its header could not follow.
      EXPECT_TRUE(SameFiles(after, before)) << c.failingWrite;
    }

    // The base reads on, and the next store lands where it belongs.
    PutEcho(*base, "third");
    ASSERT_EQ(base->WriteMessage(), 0) << c.failingWrite;
    base.reset();
    base = dir.Open(5);
    std::vector<std::string> subjects;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      base->StartText();
      std::string line = base->GetLine(msgbase::kScreenLineLength);
      EXPECT_EQ(line, "Body of " + base->GetSubject()) << c.failingWrite;
      subjects.push_back(base->GetSubject());
    }
    const std::vector<std::string> expected =
        c.stored ? std::vector<std::string>{"first", "second", "third"} : std::vector<std::string>{"first", "third"};
    EXPECT_EQ(subjects, expected) << c.failingWrite;
  }
}

TEST(EzycomFaults, AFailingReadLeavesEmptyValuesAndAStatus) {
  EzycomDir dir;
  const GoldenArea golden;
  dir.Write(kHeaderFile, golden.headers);
  dir.Write(kTextFile, golden.texts);
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  base->SeekFirst(1);
  {
    const auto previous = platform::sys::SetFaultHook(
        [](platform::sys::Call call) { return call == platform::sys::Call::Read ? EIO : 0; });
    base->ReadHeader();
    platform::sys::SetFaultHook(previous);
  }
  EXPECT_NE(base->LastStatus(), 0);
  EXPECT_EQ(base->GetFromName(), "");
  EXPECT_EQ(base->GetSubject(), "");
  EXPECT_EQ(base->GetDateText(), "");
  // A header that could not be read is never written back.
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 402);
  EXPECT_EQ(dir.Read(kHeaderFile), golden.headers);
}

TEST(EzycomFaults, TextFileThatCannotBeOpenedForAppendingStoresNothing) {
  EzycomDir dir;
  auto base = dir.Open(5);
  ASSERT_NE(base, nullptr);
  PutEcho(*base, "first");
  const auto before = dir.Snapshot();
  msgbase::Status status;
  {
    const auto previous = platform::sys::SetFaultHook(
        [](platform::sys::Call call) { return call == platform::sys::Call::Open ? EACCES : 0; });
    status = base->WriteMessage();
    platform::sys::SetFaultHook(previous);
  }
  EXPECT_EQ(status, 5);
  EXPECT_TRUE(SameFiles(dir.Snapshot(), before));
}

// --- Other programs at work ---------------------------------------------------------

// Moves the file's modification time a second on, as a write by another
// program a moment later would.
void Touch(const std::string& path) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(EzycomShared, MessagesAnotherProgramStoresOrDeletesMeanwhileAreSeen) {
  EzycomDir dir;
  const GoldenArea golden;
  dir.Write(kHeaderFile, golden.headers);
  dir.Write(kTextFile, golden.texts);
  auto reader = dir.Open(5);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->CountMessages(), 2u);
  // The reader shows the last message (1, then 3: 2 is deleted).
  reader->SeekFirst(1);
  reader->SeekNext();
  ASSERT_EQ(reader->GetMessageNumber(), 3);
  reader->ReadHeader();

  // A tosser appends a message through its own base object; the reader's next
  // step, right away, finds it.
  auto tosser = dir.Open(5);
  ASSERT_NE(tosser, nullptr);
  PutEcho(*tosser, "tossed");
  ASSERT_EQ(tosser->WriteMessage(), 0);
  EXPECT_EQ(tosser->GetMessageNumber(), 4);
  reader->SeekNext();
  ASSERT_TRUE(reader->SeekFound());
  EXPECT_EQ(reader->GetMessageNumber(), 4);
  reader->ReadHeader();
  EXPECT_EQ(reader->GetSubject(), "tossed");
  EXPECT_EQ(reader->CountMessages(), 3u);

  // Another program deletes message 3 in place: same size, later time.
  std::string headers = dir.Read(kHeaderFile);
  headers[2 * 186 + 30] = static_cast<char>(headers[2 * 186 + 30] | 0x01);
  dir.Write(kHeaderFile, headers);
  Touch(dir / kHeaderFile);
  reader->SeekFirst(2);
  EXPECT_EQ(reader->GetMessageNumber(), 4);
  EXPECT_EQ(reader->CountMessages(), 2u);
}

TEST(EzycomShared, DeletingWritesTheByteAsStoredNow) {
  EzycomDir dir;
  const GoldenArea golden;
  dir.Write(kHeaderFile, golden.headers);
  dir.Write(kTextFile, golden.texts);
  auto reader = dir.Open(5);
  ASSERT_NE(reader, nullptr);
  reader->SeekFirst(1);
  reader->ReadHeader();
  // Meanwhile a tosser marks message 1 sent and exported (net attribute 0x02,
  // export bit 0x02 cleared).
  std::string headers = dir.Read(kHeaderFile);
  headers[30] = static_cast<char>(headers[30] & ~0x02);
  headers[31] = static_cast<char>(headers[31] | 0x02);
  dir.Write(kHeaderFile, headers);
  EXPECT_EQ(reader->DeleteMessage(), 0);
  headers[30] = static_cast<char>(headers[30] | 0x01);
  EXPECT_EQ(dir.Read(kHeaderFile), headers);
}

}  // namespace
}  // namespace ezycom_test
