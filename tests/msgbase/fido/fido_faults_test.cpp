// Damaged files and failing system calls: a clean status, no crash, nothing
// stored lost, nothing written where we only read.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/syscalls.h"
#include "tests/msgbase/fido/fido_test_support.h"

namespace {

using fidotest::AllText;
using fidotest::Header;
using fidotest::Names;
using fidotest::OpenFido;
using fidotest::Snapshot;
using platform::sys::Call;
using testsupport::WriteFileBytes;

// Fails the `nth` call (counting from 1) of kind `call` made while it lives.
class FailNth {
 public:
  // The hook counts calls of the chosen kind and returns an error for the nth alone, so later
  // calls go through again; returning 0 lets a call proceed. The lambda holds this, which is why
  // the object must not be copied or outlive its scope.
  FailNth(Call call, int nth, int error = EIO) {
    previous_ = platform::sys::SetFaultHook([=, this](Call c) {
      if (c != call) return 0;
      ++seen_;
      return seen_ == nth ? error : 0;
    });
  }
  ~FailNth() { platform::sys::SetFaultHook(previous_); }
  FailNth(const FailNth&) = delete;
  FailNth& operator=(const FailNth&) = delete;
  // Lets a test tell a run where the nth call was reached from one that made fewer calls, where
  // nothing was made to fail.
  int Seen() const { return seen_; }

 private:
  platform::sys::FaultHook previous_;
  int seen_ = 0;
};

// A golden message: header, kludges, two lines, the closing NUL.
std::string GoldenMessage() {
  Header h;
  h.attribute = 0x0101;
  // The closing NUL is added as a counted string, since a NUL inside the plain literal would end
  // the concatenation there.
  return h.Bytes() + "\x01INTL 1:105/42 2:280/1\r\x01TOPT 7\rHello\rBye\r" + std::string(1, '\0');
}

TEST(FidoTruncation, EveryCutOfAMessageReadsCleanlyAndStaysAsItWas) {
  const std::string full = GoldenMessage();
  // Skips the 190-byte header and drops the closing NUL: size - 190 - 1 characters remain.
  const std::string fullText = full.substr(190, full.size() - 191);
  // Both ends are included: length 0 is an empty file and the last round is the uncut message.
  for (std::size_t length = 0; length <= full.size(); ++length) {
    testsupport::TempDir dir;
    WriteFileBytes(dir / "2.msg", full.substr(0, length));
    const auto before = Snapshot(dir.Path());
    {
      auto base = OpenFido(dir.Path());
      base->SeekFirst(1);
      // The scan goes by the file name, so even a zero-byte file is found; the damage shows when
      // the header is read.
      ASSERT_TRUE(base->SeekFound()) << length;
      base->ReadHeader();
      if (length < 190) {
        EXPECT_EQ(base->LastStatus(), 1000) << length;
        EXPECT_EQ(base->GetToName(), "") << length;
        EXPECT_FALSE(base->IsLocal()) << length;
        EXPECT_EQ(AllText(*base), "") << length;
      } else {
        EXPECT_EQ(base->LastStatus(), 0) << length;
        EXPECT_EQ(base->GetToName(), "Piet Puk") << length;
        EXPECT_TRUE(base->IsLocal()) << length;
        // A cut at 193 leaves three text bytes. At full length, length - 190 also counts the
        // closing NUL, which is not text, so the minimum holds it to the text.
        EXPECT_EQ(AllText(*base), fullText.substr(0, std::min(fullText.size(), length - 190))) << length;
      }
      (void)base->GetLastRead(0);
    }
    // Compared after the base is destroyed, so a write on closing would show, as would a LastRead
    // file created by merely asking for a last-read number.
    EXPECT_EQ(Snapshot(dir.Path()), before) << length;
  }
}

TEST(FidoTruncation, EveryCutOfTheLastReadFile) {
  // Four 16-bit words, low byte first, holding 1 to 4 for users 0 to 3. The explicit size is
  // needed because the literal contains NULs.
  const std::string full("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
  for (std::size_t length = 0; length <= full.size(); ++length) {
    testsupport::TempDir dir;
    WriteFileBytes(dir / "LastRead", full.substr(0, length));
    auto base = OpenFido(dir.Path());
    for (std::uint32_t user = 0; user < 5; ++user) {
      // A user's word ends at byte 2 * user + 2 and counts only when whole. With 5 bytes, users 0
      // and 1 read 1 and 2, while user 2 would need 6 bytes and gets 0. User 4 lies past even the
      // full file.
      const msgbase::MessageNumber expected = 2 * user + 2 <= length ? static_cast<int>(user + 1) : 0;
      EXPECT_EQ(base->GetLastRead(user), expected) << length << " user " << user;
    }
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "LastRead"), full.substr(0, length));
  }
}

// Stores one message while the nth call of a kind fails: either it is stored
// whole, or the call reports an error and the directory is as before.
TEST(FidoFaults, AFailingCallWhileStoringLosesNothingAndStoresNothingHalf) {
  struct Case {
    Call call;
    const char* name;
  };
  const std::vector<Case> cases = {
      {Call::Write, "write"}, {Call::Fsync, "fsync"},   {Call::Rename, "rename"},
      {Call::Close, "close"}, {Call::Mkstemp, "mkstemp"}, {Call::Seek, "seek"},
  };
  const std::string body(9000, 'x');  // more than one window: several writes
  for (const Case& c : cases) {
    for (int nth = 1; nth <= 4; ++nth) {
      testsupport::TempDir dir;
      WriteFileBytes(dir / "2.msg", GoldenMessage());
      const auto before = Snapshot(dir.Path());
      msgbase::Status status = 0;
      int seen = 0;
      {
        auto base = OpenFido(dir.Path());
        (void)base->CountMessages();
        // Armed after the base is open and the messages are counted, so the counted calls are
        // those of storing, not of opening or listing.
        FailNth fail(c.call, nth);
        base->StartNewMessage();
        base->SetSubject("new");
        base->PutLine(body);
        status = base->WriteMessage();
        seen = fail.Seen();
      }
      const std::string what = std::string(c.name) + " #" + std::to_string(nth);
      // Fewer than nth calls were made, so the fault never struck and an error here would have
      // another cause.
      if (seen < nth) {
        EXPECT_EQ(status, 0) << what << ": nothing failed";
      }
      // A success is checked in full even when a call did fail: a tolerated failure must still
      // leave the whole message under the next number, 3.
      if (status == 0) {
        ASSERT_EQ(Names(dir.Path()), (std::vector<std::string>{"2.msg", "3.msg"})) << what;
        auto base = OpenFido(dir.Path());
        base->SeekFirst(3);
        base->ReadHeader();
        EXPECT_EQ(base->GetSubject(), "new") << what;
        // PutLine ends the line with a carriage return, so the text read back is one byte longer
        // than the body.
        EXPECT_EQ(AllText(*base), body + "\r") << what;
      } else {
        // Also catches a temporary file left in the directory after the failed store.
        EXPECT_EQ(Snapshot(dir.Path()), before) << what;
      }
    }
  }
}

TEST(FidoFaults, AFailingReadGivesAStatusAndWritesNothing) {
  testsupport::TempDir dir;
  WriteFileBytes(dir / "2.msg", GoldenMessage());
  const auto before = Snapshot(dir.Path());
  {
    auto base = OpenFido(dir.Path());
    base->SeekFirst(2);
    {
      // The fault lives for this one read, so the getters below show what a failed read leaves
      // behind, and the retry meets no fault.
      FailNth fail(Call::Read, 1);
      base->ReadHeader();
    }
    EXPECT_NE(base->LastStatus(), 0);
    EXPECT_EQ(base->GetToName(), "");
    EXPECT_EQ(AllText(*base), "");
    base->ReadHeader();  // and the next try reads it
    EXPECT_EQ(base->LastStatus(), 0);
    EXPECT_EQ(base->GetToName(), "Piet Puk");
  }
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST(FidoFaults, AFailingHeaderRewriteIsReportedAndLeavesTheMessageAsItWas) {
  testsupport::TempDir dir;
  WriteFileBytes(dir / "2.msg", GoldenMessage());
  const auto before = Snapshot(dir.Path());
  auto base = OpenFido(dir.Path());
  base->SeekFirst(2);
  base->ReadHeader();
  base->SetReceived(true);
  {
    // The inner scope ends the fault before the second rewrite, which has to succeed with the same
    // pending change.
    FailNth fail(Call::Write, 1, ENOSPC);
    base->RewriteHeader();
  }
  EXPECT_EQ(base->LastStatus(), platform::kDosDiskFull);
  EXPECT_EQ(Snapshot(dir.Path()), before);
  // The change is still there to write once the disk has room.
  base->RewriteHeader();
  EXPECT_EQ(base->LastStatus(), 0);
  // The word at offset 186 was 0x0101; the received bit 0x0004 makes it 0x0105, with the other
  // bits kept.
  EXPECT_EQ(fidotest::WordAt(testsupport::ReadFileBytes(dir / "2.msg"), 186), 0x0105);
}

TEST(FidoFaults, AnUnreadableDirectoryFindsNothingAndRecovers) {
  testsupport::TempDir dir;
  WriteFileBytes(dir / "2.msg", GoldenMessage());
  auto base = OpenFido(dir.Path());
  {
    // The directory is listed at the first seek here, not at opening, so the fault can be set
    // after OpenFido. A failed listing must not be kept as an empty one, or the second seek would
    // find nothing.
    FailNth fail(Call::OpenDir, 1, EACCES);
    base->SeekFirst(1);
    EXPECT_FALSE(base->SeekFound());
    EXPECT_EQ(base->LastStatus(), platform::kDosAccessDenied);
  }
  base->SeekFirst(1);
  EXPECT_EQ(base->GetMessageNumber(), 2);
}

}  // namespace
