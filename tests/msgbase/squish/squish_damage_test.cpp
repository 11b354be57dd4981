// Damaged Squish bases and failing writes: a truncated or corrupted base gives a
// status and is never written; a write that fails half way leaves the base as
// it was, readable, and the next write works.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "msgbase/squish/squish_base.h"
#include "platform/syscalls.h"
#include "tests/msgbase/squish/squish_test_support.h"

namespace {

using msgbase::MessageBase;
using msgbase::Status;
using squishtest::Files;
using squishtest::MakePeer;
using squishtest::Peer;
using squishtest::Put16;
using squishtest::Put32;

std::unique_ptr<MessageBase> OpenAt(const std::string& path, Status& status) {
  std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
  base->SetBasePath(path);
  status = base->OpenBase();
  return base;
}

// Reads every message, header and text; each message either reads whole (the
// subject is the one stored for its number) or answers a status with empty
// getters. Answers the statuses met.
std::vector<Status> ReadEverything(MessageBase& base) {
  std::vector<Status> statuses;
  int guard = 0;
  for (base.SeekFirst(0); base.SeekFound() && ++guard < 100; base.SeekNext()) {
    base.ReadHeader();
    const Status header = base.LastStatus();
    statuses.push_back(header);
    const std::string subject = base.GetSubject();
    if (header == 0) {
      const msgbase::MessageNumber number = base.GetMessageNumber();
      // Read through the frames, a message whose index entry is lost is numbered
      // by its place; its subject is still one of those stored.
      if (number == 5 || number == 7) {
        EXPECT_EQ(subject, number == 5 ? "Hello" : "Re: Hello");
      } else {
        EXPECT_TRUE(subject == "stored" || subject == "Hello" || subject == "Re: Hello") << subject;
      }
    } else {
      EXPECT_EQ(subject, "");
      EXPECT_EQ(base.GetFromName(), "");
      EXPECT_EQ(base.GetDateText(), "");
    }
    base.StartText();
    std::string text;
    while (!base.EndOfText() && text.size() < 100000) text += base.GetLine(msgbase::kScreenLineLength);
    statuses.push_back(base.LastStatus());
  }
  base.FindFirstTo("Jan Smit", "All");
  while (base.FoundTo() && ++guard < 200) base.FindNextTo();
  base.GetLastRead(0);
  base.CountMessages();
  base.GetHighestNumber();
  return statuses;
}

Status StoreOne(MessageBase& base, const std::string& text = "short\r") {
  base.StartNewMessage();
  base.SetToName("Anna Tosser");
  base.SetSubject("stored");
  base.SetDateText("03-01-94");
  base.SetTimeText("12:00");
  base.PutText(text);
  return base.WriteMessage();
}

// --- Truncation ---------------------------------------------------------------------------

TEST(SquishDamage, TruncatedDataOrIndexFileGivesAStatusAndIsNeverWritten) {
  const Peer peer = MakePeer();
  for (const bool cutData : {true, false}) {
    const std::string& whole = cutData ? peer.files.sqd : peer.files.sqi;
    for (std::size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE((cutData ? "SQD cut at " : "SQI cut at ") + std::to_string(length));
      testsupport::TempDir dir;
      Files files = peer.files;
      (cutData ? files.sqd : files.sqi).resize(length);
      squishtest::WriteBase(dir / "ECHO", files);
      Status opened = 0;
      auto base = OpenAt(dir / "ECHO", opened);
      if (opened == 0) {
        ReadEverything(*base);
        // Every change is refused: the base no longer matches its header.
        EXPECT_NE(StoreOne(*base), 0);
        base->SeekFirst(5);
        EXPECT_NE(base->DeleteMessage(), 0);
        base->SeekFirst(7);
        base->ReadHeader();
        base->SetReceived(false);
        base->RewriteHeader();
        if (base->GetMessageNumber() == 7) {
          EXPECT_NE(base->LastStatus(), 0);
        }
      } else if (cutData) {
        EXPECT_EQ(opened, 1001);
      }
      base.reset();
      const Files after = squishtest::ReadBase(dir / "ECHO");
      EXPECT_EQ(after.sqd, files.sqd);
      EXPECT_EQ(after.sqi, files.sqi);
    }
  }
}

TEST(SquishDamage, TruncatedLastReadFileReadsAsNoEntry) {
  const Peer peer = MakePeer();
  for (std::size_t length = 0; length <= 4; ++length) {
    testsupport::TempDir dir;
    Files files = peer.files;
    files.sql.resize(length);
    squishtest::WriteBase(dir / "ECHO", files);
    Status opened = 0;
    auto base = OpenAt(dir / "ECHO", opened);
    ASSERT_EQ(opened, 0);
    EXPECT_EQ(base->GetLastRead(0), length == 4 ? 5 : 0) << length;
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "ECHO.SQL"), files.sql);
  }
}

// --- Corruption -----------------------------------------------------------------------------

TEST(SquishDamage, CorruptedBasesAnswerAStatusAndStayAsTheyWere) {
  const Peer p = MakePeer();
  struct Case {
    const char* name;
    std::function<void(Files&)> damage;
    Status open;          // OpenBase
    Status readFirst;     // ReadHeader of UMSGID 5 (when open)
    Status store;         // WriteMessage of a small message
    Status deleteFirst;   // DeleteMessage of UMSGID 5
  };
  auto sqd32 = [](std::size_t at, std::uint32_t v) { return [=](Files& f) { Put32(f.sqd, at, v); }; };
  const std::uint32_t f1 = p.frame1, f2 = p.frame2, fr = p.freeFrame;
  const std::vector<Case> cases = {
      {"free chain loops onto itself", sqd32(fr + 4, fr), 0, 0, 1005, 1005},
      {"free frame is a message frame", sqd32(fr + 24, 0), 0, 0, 1005, 1005},
      {"free chain ends elsewhere than the header says", sqd32(116, f2), 0, 0, 1005, 1005},
      {"free frame reaches past the end of file", sqd32(fr + 12, 0x10000), 0, 0, 1005, 0},
      {"last message frame has a next", sqd32(f2 + 4, f1), 0, 0, 1005, 0},
      {"neighbour's back pointer is wrong", sqd32(f2 + 8, 0), 0, 0, 0, 1005},
      {"first frame is not the header's first", sqd32(104, f2), 0, 0, 1005, 1005},
      {"frame identifier wrong", sqd32(f1, 0x12345678), 0, 1003, 0, 1005},
      {"indexed frame is a free frame", sqd32(f1 + 24, 1), 0, 1003, 0, 1005},
      {"message longer than its frame", sqd32(f1 + 16, 238 + 200), 0, 1003, 0, 1005},
      {"control information longer than the message", sqd32(f1 + 20, 0xFFFFFFF0u), 0, 1003, 0, 1005},
      {"message reaches past the file", [=](Files& f) { Put32(f.sqd, f2 + 12, 0x7FFFFFFF); Put32(f.sqd, f2 + 16, 0x7FFFFFF0); },
       0, 0, 1005, 0},
      {"index entry past the data file", [](Files& f) { Put32(f.sqi, 12, 0x7FFFFFFF); }, 0, 0, 1005, 1005},
      {"index entry inside the base header", [](Files& f) { Put32(f.sqi, 0, 10); }, 0, 0, 1005, 1005},
      {"header counts more messages than indexed", sqd32(4, 3), 0, 0, 1005, 1005},
      {"end of file beyond the file", [](Files& f) { Put32(f.sqd, 120, static_cast<std::uint32_t>(f.sqd.size() + 100)); },
       0, 0, 1005, 1005},
      {"end of file inside a frame", sqd32(120, f2 + 10), 0, 0, 1005, 1005},
      {"empty base with a first frame", [=](Files& f) { Put32(f.sqd, 4, 0); Put32(f.sqd, 8, 0); f.sqi.clear(); },
       0, 1004, 1005, 1004},
      {"frame header size below 28", [](Files& f) { Put16(f.sqd, 130, 20); }, 1001, 0, 0, 0},
      {"header length too short for its fields", [](Files& f) { Put16(f.sqd, 0, 100); }, 1001, 0, 0, 0},
      {"header length above 356", [](Files& f) { Put16(f.sqd, 0, 400); }, 1001, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int op : {0, 1}) {
      testsupport::TempDir dir;
      Files files = p.files;
      c.damage(files);
      squishtest::WriteBase(dir / "ECHO", files);
      Status opened = 0;
      auto base = OpenAt(dir / "ECHO", opened);
      ASSERT_EQ(opened, c.open);
      if (opened != 0) break;
      ReadEverything(*base);
      base->SeekFirst(5);
      base->ReadHeader();
      EXPECT_EQ(base->LastStatus(), c.readFirst);
      const Status expected = op == 0 ? c.store : c.deleteFirst;
      Status got = 0;
      if (op == 0) {
        got = StoreOne(*base);
      } else {
        base->SeekFirst(5);
        got = base->DeleteMessage();
      }
      EXPECT_EQ(got, expected) << (op == 0 ? "store" : "delete");
      base.reset();
      const Files after = squishtest::ReadBase(dir / "ECHO");
      if (expected != 0) {
        EXPECT_EQ(after.sqd, files.sqd) << (op == 0 ? "store" : "delete");
        EXPECT_EQ(after.sqi, files.sqi) << (op == 0 ? "store" : "delete");
      } else {
        // A change away from the damage is made; the base still reads.
        auto again = OpenAt(dir / "ECHO", opened);
        if (opened == 0) ReadEverything(*again);
      }
    }
  }
}

TEST(SquishDamage, SeeksAndSearchesOverADamagedIndexEnd) {
  // The second entry repeats the first one's UMSGID and points into the base
  // header, with the hash of the name searched for: the index is read through
  // the frames, both messages read, and nothing sends the search or a walk back
  // to the first entry.
  Peer p = MakePeer();
  p.files.sqi.replace(12, 12, squishtest::IndexBytes(10, 5, squishtest::NameHash("Jan Smit")));
  testsupport::TempDir dir;
  squishtest::WriteBase(dir / "ECHO", p.files);
  Status opened = 0;
  auto base = OpenAt(dir / "ECHO", opened);
  ASSERT_EQ(opened, 0);
  std::vector<msgbase::MessageNumber> found;
  for (base->FindFirstTo("Jan Smit", ""); base->FoundTo() && found.size() < 10; base->FindNextTo()) {
    found.push_back(base->GetDisplayNumber());
  }
  EXPECT_EQ(found, (std::vector<msgbase::MessageNumber>{1}));
  std::vector<Status> statuses;
  for (base->SeekFirst(0); base->SeekFound() && statuses.size() < 10; base->SeekNext()) {
    base->ReadHeader();
    statuses.push_back(base->LastStatus());
  }
  EXPECT_EQ(statuses, (std::vector<Status>{0, 0}));
}

// --- Failing writes -----------------------------------------------------------------------------

// Makes the n-th call of one kind fail with EIO; counts the calls of that kind.
class FailNth {
 public:
  FailNth(platform::sys::Call call, int n) {
    previous_ = platform::sys::SetFaultHook([this, call, n](platform::sys::Call c) {
      if (c == call && ++seen_ == n) return EIO;
      return 0;
    });
  }
  ~FailNth() { platform::sys::SetFaultHook(previous_); }
  FailNth(const FailNth&) = delete;
  FailNth& operator=(const FailNth&) = delete;
  int Seen() const { return seen_; }

 private:
  int seen_ = 0;
  platform::sys::FaultHook previous_;
};

TEST(SquishDamage, AFailingReadOrWriteLeavesTheBaseAsItWas) {
  // Each operation answers what it returned and the base's last status: a store
  // whose purge failed has stored its message (0) and keeps the purge's error.
  using Result = std::pair<Status, Status>;
  struct Op {
    const char* name;
    std::uint32_t freeLength;  // of the golden base's free frame
    std::uint32_t maxMsg;      // 0: unlimited
    std::function<Result(MessageBase&)> run;
  };
  const std::vector<Op> ops = {
      {"store at the end", 40, 0, [](MessageBase& b) { const Status s = StoreOne(b); return Result{s, s}; }},
      {"store into the free frame", 400, 0,
       [](MessageBase& b) { const Status s = StoreOne(b); return Result{s, s}; }},
      {"store and purge", 40, 2,
       [](MessageBase& b) {
         const Status s = StoreOne(b);
         return Result{s, b.LastStatus()};
       }},
      {"delete", 40, 0,
       [](MessageBase& b) {
         b.SeekFirst(5);
         const Status s = b.DeleteMessage();
         return Result{s, s};
       }},
      {"rewrite header", 40, 0,
       [](MessageBase& b) {
         b.SeekFirst(5);
         b.ReadHeader();
         b.SetReceived(true);
         b.RewriteHeader();
         return Result{b.LastStatus(), b.LastStatus()};
       }},
  };
  for (const Op& op : ops) {
    for (const platform::sys::Call call : {platform::sys::Call::Write, platform::sys::Call::Read}) {
      bool done = false;
      for (int n = 1; n < 60 && !done; ++n) {
        SCOPED_TRACE(std::string(op.name) + ", failing " + platform::sys::CallName(call) + " " + std::to_string(n));
        testsupport::TempDir dir;
        Peer peer = MakePeer(op.freeLength);
        Put32(peer.files.sqd, 124, op.maxMsg);
        squishtest::WriteBase(dir / "ECHO", peer.files);
        Status opened = 0;
        auto base = OpenAt(dir / "ECHO", opened);
        ASSERT_EQ(opened, 0);
        Result result;
        int seen = 0;
        {
          FailNth fault(call, n);
          result = op.run(*base);
          seen = fault.Seen();
        }
        Files after = squishtest::ReadBase(dir / "ECHO");
        if (seen < n) done = true;  // no call of this kind was left to fail
        if (result == Result{0, 0}) {
          // The failure met a read of its own (a seek's look at the files) and the
          // change went through whole.
          const std::vector<std::string> problems = squishtest::CheckBase(after);
          EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
          if (done) break;
          continue;
        }
        EXPECT_FALSE(done);
        if (result.first == 0) {
          // The message is stored, the purge that failed is undone.
          const std::vector<std::string> problems = squishtest::CheckBase(after);
          EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
          EXPECT_EQ(squishtest::ParseHeader(after.sqd).numMsg, 3u);
        } else {
          // What was there is there again. A store may have left bytes behind the
          // end of file or in the free frame's unused space, and an index entry
          // behind the count: nobody reads them.
          Files before = peer.files;
          const std::size_t body = peer.freeFrame + 28;
          for (Files* f : {&before, &after}) {
            f->sqd.replace(body, op.freeLength, std::string(op.freeLength, '\0'));
          }
          EXPECT_TRUE(after.sqd.substr(0, before.sqd.size()) == before.sqd);
          EXPECT_TRUE(after.sqi.substr(0, before.sqi.size()) == before.sqi);
        }
        base.reset();
        auto again = OpenAt(dir / "ECHO", opened);
        ASSERT_EQ(opened, 0);
        for (const Status read : ReadEverything(*again)) EXPECT_EQ(read, 0);
        EXPECT_EQ(StoreOne(*again), 0);
        const std::vector<std::string> problems = squishtest::CheckBase(squishtest::ReadBase(dir / "ECHO"));
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
      }
      EXPECT_TRUE(done) << op.name;
    }
  }
}

}  // namespace
