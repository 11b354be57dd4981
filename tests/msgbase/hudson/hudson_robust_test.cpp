// Damaged bases and failing disks: truncated files give a status and are never
// written; a write that fails half way leaves the base as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "platform/syscalls.h"
#include "tests/msgbase/hudson/hudson_fixture.h"

namespace hudsontest {
namespace {

using msgbase::MessageBase;
using platform::sys::Call;
using testsupport::TempDir;

// Reads every message of the board with every getter and its whole text;
// answers the texts by message number.
std::map<int, std::string> ReadEverything(MessageBase& base) {
  std::map<int, std::string> texts;
  // Both loops count on this one guard: the walk stops after 99 messages and the name search at
  // 199 in all, so damaged records that lead in a circle end the test instead of hanging it.
  int guard = 0;
  for (base.SeekFirst(0); base.SeekFound() && ++guard < 100; base.SeekNext()) {
    base.ReadHeader();
    msgbase::MessageAddress a;
    base.GetOrigAddress(a);
    base.GetDestAddress(a);
    (void)(base.GetFromName() + base.GetToName() + base.GetSubject() + base.GetDateText() + base.GetTimeText());
    (void)(base.IsDeleted() || base.IsReceived() || base.IsUnsent());
    std::string& text = texts[base.GetMessageNumber()];
    text = WholeText(base);
    base.StartText();
    for (int i = 0; i < 1000 && !base.EndOfText(); ++i) base.GetLine(40);
  }
  for (base.FindFirstTo("All", "Piet Puk"); base.FoundTo() && ++guard < 200; base.FindNextTo()) {
  }
  (void)(base.CountMessages() + base.GetHighestNumber() + base.GetLastRead(0));
  return texts;
}

// Board 7's messages of the golden base by header record: 1 at 0, 3 at 2, 5 at 4.
TEST(HudsonTruncation, EveryCutOfEveryFileOpensWithWhatIsBeforeItAndWritesNothing) {
  // Some 3,000 small bases: in memory where there is room.
  std::unique_ptr<testsupport::ScopedEnv> inMemory;
  // TMPDIR has to be set before the first TempDir below is made. The pointer lets the setting
  // outlive this if, and stays null where /dev/shm cannot be written.
  if (::access("/dev/shm", W_OK) == 0) inMemory = std::make_unique<testsupport::ScopedEnv>("TMPDIR", "/dev/shm");
  const GoldenBase g = MakeGoldenBase();
  TempDir pristine;
  g.WriteTo(pristine);
  std::map<int, std::string> whole;
  {
    auto base = NewBase(pristine);
    ASSERT_EQ(base->OpenBase(), 0);
    whole = ReadEverything(*base);
    ASSERT_EQ(whole.size(), 3u);
  }
  const std::map<int, std::size_t> recordOf = {{1, 0}, {3, 2}, {5, 4}};
  struct File {
    std::string name;
    const std::string* bytes;
    std::size_t record;  // 0: not a record file of the index
  };
  const std::vector<File> files = {{"MSGINFO.BBS", &g.info, 0},
                                   {"MSGIDX.BBS", &g.index, 3},
                                   {"MSGTOIDX.BBS", &g.toIndex, 36},
                                   {"MSGHDR.BBS", &g.header, 187},
                                   {"MSGTXT.BBS", &g.text, 0}};
  for (const File& f : files) {
    for (std::size_t cut = 0; cut < f.bytes->size(); ++cut) {
      // A new directory each time: emptying and rewriting the same files makes
      // the file system flush them, which is slow.
      TempDir dir;
      g.WriteTo(dir);
      testsupport::WriteFileBytes(dir / f.name, f.bytes->substr(0, cut));
      const auto before = Snapshot(dir);
      auto base = NewBase(dir);
      // A short file is no reason to refuse the base: even MSGINFO.BBS cut to nothing must open
      // with 0, unlike a read that fails, which gives 1.
      ASSERT_EQ(base->OpenBase(), 0) << f.name << " cut at " << cut;
      const std::map<int, std::string> read = ReadEverything(*base);
      for (const auto& [number, text] : whole) {
        // A message must survive when its whole record lies before the cut. With MSGIDX.BBS cut at
        // 7, message 1 needs (0 + 1) * 3 = 3 bytes and is required, message 3 needs (2 + 1) * 3 =
        // 9 and is not. A record size of 0 makes all three required, so a cut MSGINFO.BBS may hide
        // none.
        const bool earlier = f.record == 0 || (recordOf.at(number) + 1) * f.record <= cut;
        if (f.name == "MSGTXT.BBS") {
          // Each text is what is left of it: whole blocks from its first on.
          if (read.count(number) != 0) {
            // What was read sets the length to compare, so a shorter text passes if it is a true
            // beginning; a longer one fails.
            EXPECT_EQ(text.substr(0, read.at(number).size()), read.at(number));
          }
        } else if (earlier) {
          ASSERT_EQ(read.count(number), 1u) << f.name << " cut at " << cut << ": message " << number;
          EXPECT_EQ(read.at(number), text) << f.name << " cut at " << cut;
        }
      }
      // Closed first, so that anything written on closing shows in the snapshot too.
      base.reset();
      ASSERT_EQ(Snapshot(dir), before) << f.name << " cut at " << cut << ": reading wrote";
    }
  }
}

TEST(HudsonCorruption, HeadersPointingAnywhereAreReadSafely) {
  struct Case {
    const char* name;
    std::size_t offset;  // in header record 0
    std::uint16_t value;
  };
  // Where 0xFFFF is put on a length byte, that byte becomes 255 and the first character behind it
  // is overwritten as well.
  const std::vector<Case> cases = {
      {"first block far past MSGTXT", 8, 0xFFFF},   {"block count 65535", 10, 0xFFFF},
      {"first block at the last block", 8, 5},       {"board 0", 26, 0},
      {"name length 255", 42, 0xFFFF},               {"subject length 255", 114, 0xFFFF},
      {"date length 255", 33, 0xFFFF},               {"time length 255", 27, 0xFFFF},
  };
  for (const Case& c : cases) {
    TempDir dir;
    GoldenBase g = MakeGoldenBase();
    // The board is a single byte. A 16-bit write at 26 would also clear the time's length byte at
    // 27, and the case would damage two fields.
    if (c.offset == 26) {
      g.header[26] = 0;
    } else {
      Put16(g.header, c.offset, c.value);
    }
    g.WriteTo(dir);
    const auto before = Snapshot(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0) << c.name;
    base->SeekFirst(1);
    base->ReadHeader();
    // The bounds are the room each field has in the record, whatever its length byte claims. The
    // text can be no longer than the six blocks in the file, 6 * 255 = 1530 bytes.
    EXPECT_LE(base->GetToName().size(), 35u) << c.name;
    EXPECT_LE(base->GetSubject().size(), 72u) << c.name;
    EXPECT_LE(base->GetDateText().size(), 8u) << c.name;
    EXPECT_LE(base->GetTimeText().size(), 5u) << c.name;
    EXPECT_LE(WholeText(*base).size(), 6u * 255) << c.name;
    ReadEverything(*base);
    base.reset();
    EXPECT_EQ(Snapshot(dir), before) << c.name;
  }
}

// Fails the `n`th call of `call` (counted from 1) with EIO while it lives;
// counts the calls either way.
class FailNth {
 public:
  // Only calls of the chosen kind are counted, and a hook result of 0 lets the call through. The
  // count starts at 1, so n = 0 matches no call and makes a plain counter. The hook holds this, so
  // the object must not move while the hook is set.
  FailNth(Call call, int n) {
    previous_ = platform::sys::SetFaultHook([this, call, n](Call c) {
      if (c != call) return 0;
      return ++count_ == n ? EIO : 0;
    });
  }
  ~FailNth() { platform::sys::SetFaultHook(previous_); }
  int Count() const { return count_; }

 private:
  int count_ = 0;
  platform::sys::FaultHook previous_;
};

// Unsent echomail is used because storing it also touches the export list ECHOMAIL.BBS, which
// gives the fault test one more file to undo.
void ComposeEcho(MessageBase& base, const std::string& subject) {
  base.SetMailKind(msgbase::kMailEcho);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetToName("All");
  base.SetFromName("Jan");
  base.SetSubject(subject);
  base.PutLine("text of " + subject);
}

TEST(HudsonFaults, AFailingWriteWhileStoringLeavesTheBaseAsItWas) {
  // Without a list before, storing has to create ECHOMAIL.BBS, and undoing a failed write must
  // take the new file away again for the snapshots to match.
  for (const bool listExists : {true, false}) {
    int writes = 0;
    {
      TempDir dir;
      MakeGoldenBase().WriteTo(dir);
      if (listExists) testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0));
      auto base = NewBase(dir);
      ASSERT_EQ(base->OpenBase(), 0);
      ComposeEcho(*base, "counted");
      FailNth counter(Call::Write, 0);
      ASSERT_EQ(base->WriteMessage(), 0);
      writes = counter.Count();
    }
    ASSERT_GE(writes, 6) << "text, header, name index, index, export list, info";
    for (int n = 1; n <= writes; ++n) {
      TempDir dir;
      MakeGoldenBase().WriteTo(dir);
      if (listExists) testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0));
      const auto before = Snapshot(dir);
      auto base = NewBase(dir);
      ASSERT_EQ(base->OpenBase(), 0);
      ComposeEcho(*base, "failing");
      {
        FailNth fail(Call::Write, n);
        EXPECT_NE(base->WriteMessage(), 0) << "write " << n;
      }
      EXPECT_EQ(Snapshot(dir), before) << "write " << n << (listExists ? "" : " (no export list before)");
      // Readable and writable as before.
      ComposeEcho(*base, "after");
      ASSERT_EQ(base->WriteMessage(), 0) << "write " << n;
      // The highest number was 5, so the failed attempt used up no number.
      EXPECT_EQ(base->GetMessageNumber(), 6);
      auto again = NewBase(dir);
      ASSERT_EQ(again->OpenBase(), 0) << "write " << n;
      EXPECT_EQ(ReadEverything(*again).at(6), "text of after\r");
    }
  }
}

TEST(HudsonFaults, AFailingWriteWhileDeletingLeavesTheBaseAsItWas) {
  const auto prepare = [](const TempDir& dir) {
    MakeGoldenBase().WriteTo(dir);
    // Message 3 is header record 2 and stands in both lists, so deleting it has both to rewrite.
    testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0) + Word(2));
    testsupport::WriteFileBytes(dir / "NETMAIL.BBS", Word(1) + Word(2));
  };
  int writes = 0;
  {
    TempDir dir;
    prepare(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    base->SeekFirst(3);
    FailNth counter(Call::Write, 0);
    ASSERT_EQ(base->DeleteMessage(), 0);
    writes = counter.Count();
  }
  ASSERT_GE(writes, 6);
  for (int n = 1; n <= writes; ++n) {
    TempDir dir;
    prepare(dir);
    const auto before = Snapshot(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    base->SeekFirst(3);
    {
      FailNth fail(Call::Write, n);
      EXPECT_NE(base->DeleteMessage(), 0) << "write " << n;
    }
    EXPECT_EQ(Snapshot(dir), before) << "write " << n;
    // No new seek: the failed deletion must leave message 3 current, so that the same object can
    // simply try again.
    EXPECT_EQ(base->DeleteMessage(), 0) << "write " << n;
    EXPECT_EQ(Get16(testsupport::ReadFileBytes(dir / "MSGINFO.BBS"), 4), 3) << "total down by one";
  }
}

TEST(HudsonFaults, FailingReadsGiveAStatusAndNeverAWrite) {
  // The base is opened before the fault is set, so the failing reads fall in seeking and reading.
  // The results of those calls are not checked here, only that the files stay the same.
  for (int n = 1; n <= 8; ++n) {
    TempDir dir;
    MakeGoldenBase().WriteTo(dir);
    const auto before = Snapshot(dir);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    {
      FailNth fail(Call::Read, n);
      ReadEverything(*base);
      base->SeekFirst(1);
      base->ReadHeader();
      base->StartText();
    }
    base.reset();
    EXPECT_EQ(Snapshot(dir), before) << "read " << n;
  }
  // Opening with an unreadable info record.
  TempDir dir;
  MakeGoldenBase().WriteTo(dir);
  auto base = NewBase(dir);
  // Set after NewBase, so the first read counted is one that OpenBase makes.
  FailNth fail(Call::Read, 1);
  EXPECT_EQ(base->OpenBase(), 1);
}

}  // namespace
}  // namespace hudsontest
