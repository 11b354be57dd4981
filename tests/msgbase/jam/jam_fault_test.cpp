// A write that fails halfway (disk full, I/O error) leaves the base as it was:
// every file byte for byte, still readable, and the failure is answered.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/syscalls.h"
#include "tests/msgbase/jam/jam_bytes.h"

namespace jamtest {
namespace {

// Makes the Nth write(2) from now fail with EIO; counts the writes seen.
class FailNthWrite {
 public:
  explicit FailNthWrite(int n) : n_(n) {
    previous_ = platform::sys::SetFaultHook([this](platform::sys::Call call) {
      if (call != platform::sys::Call::Write) return 0;
      return ++seen_ == n_ ? EIO : 0;
    });
  }
  ~FailNthWrite() { platform::sys::SetFaultHook(previous_); }
  bool Fired() const { return seen_ >= n_; }

 private:
  int n_;
  int seen_ = 0;
  platform::sys::FaultHook previous_;
};

// A base with two messages, the second one current.
void MakeBase(const BaseFiles& files) {
  auto base = files.New();
  ASSERT_EQ(base->CreateBase(0, 0), 0);
  ASSERT_EQ(base->OpenBase(), 0);
  for (const char* subject : {"first", "second"}) {
    base->StartNewMessage();
    base->SetToName("All");
    base->SetSubject(subject);
    base->PutKludgeLine("\x01MSGID: 2:280/1 1");
    base->PutLine(subject);
    ASSERT_EQ(base->WriteMessage(), 0);
  }
}

void ExpectReadable(const BaseFiles& files, int messages) {
  auto base = files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  int seen = 0;
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    EXPECT_EQ(base->LastStatus(), 0);
    ++seen;
  }
  EXPECT_EQ(seen, messages);
  EXPECT_EQ(base->CountMessages(), static_cast<std::uint32_t>(messages));
}

TEST(JamFaults, AFailedStoreLeavesTheBaseAsItWas) {
  const std::string text = std::string(9000, 'x') + "\r";  // long enough to be spooled
  for (int n = 1; n < 40; ++n) {
    SCOPED_TRACE("write " + std::to_string(n) + " fails");
    BaseFiles files;
    MakeBase(files);
    const auto before = files.Snapshot();
    auto base = files.New();
    ASSERT_EQ(base->OpenBase(), 0);
    msgbase::Status status = 0;
    bool fired = false;
    {
      FailNthWrite fault(n);
      base->StartNewMessage();
      base->SetToName("All");
      base->SetSubject("third");
      base->PutText(text);
      status = base->WriteMessage();
      fired = fault.Fired();
    }
    if (!fired) break;  // past the last write of a store
    if (status == 0) {
      // Only the spool failed: the text was kept in memory and stored whole.
      base->SeekFirst(3);
      base->ReadHeader();
      base->StartText();
      std::string back;
      while (!base->EndOfText()) back += base->GetChar();
      EXPECT_EQ(back, text);
      continue;
    }
    EXPECT_EQ(files.Snapshot(), before);
    ExpectReadable(files, 2);
    // And the next try succeeds.
    base->StartNewMessage();
    base->PutLine("again");
    EXPECT_EQ(base->WriteMessage(), 0);
    ExpectReadable(files, 3);
  }
}

TEST(JamFaults, AFailedDeleteOrRewriteLeavesTheBaseAsItWas) {
  for (int n = 1; n < 10; ++n) {
    SCOPED_TRACE("write " + std::to_string(n) + " fails");
    BaseFiles files;
    MakeBase(files);
    const auto before = files.Snapshot();
    auto base = files.New();
    ASSERT_EQ(base->OpenBase(), 0);
    base->SeekFirst(2);
    base->ReadHeader();
    bool fired = false;
    msgbase::Status status = 0;
    {
      FailNthWrite fault(n);
      status = base->DeleteMessage();
      fired = fault.Fired();
    }
    if (!fired) break;
    EXPECT_NE(status, 0);
    EXPECT_EQ(files.Snapshot(), before);
    ExpectReadable(files, 2);
  }
  for (int n = 1; n < 10; ++n) {
    SCOPED_TRACE("rewrite: write " + std::to_string(n) + " fails");
    BaseFiles files;
    MakeBase(files);
    const auto before = files.Snapshot();
    auto base = files.New();
    ASSERT_EQ(base->OpenBase(), 0);
    base->SeekFirst(2);
    base->ReadHeader();
    base->SetReceived(true);
    bool fired = false;
    {
      FailNthWrite fault(n);
      base->RewriteHeader();
      fired = fault.Fired();
    }
    if (!fired) break;
    EXPECT_NE(base->LastStatus(), 0);
    if (n == 1) {
      EXPECT_EQ(files.Snapshot(), before);  // the header itself was not written
    }
    ExpectReadable(files, 2);
  }
}

}  // namespace
}  // namespace jamtest

namespace jamtest {
namespace {

// Listing every header of a large area reads the files in blocks, not per
// message: counted in read(2) calls, not timed.
TEST(JamReads, ListingAnAreaReadsTheFilesInBlocks) {
  BaseFiles files;
  auto writer = files.New();
  ASSERT_EQ(writer->CreateBase(0, 0), 0);
  ASSERT_EQ(writer->OpenBase(), 0);
  constexpr int kMessages = 3000;
  for (int i = 0; i < kMessages; ++i) {
    writer->StartNewMessage();
    writer->SetFromName("Jan Smit");
    writer->SetToName("All");
    writer->SetSubject("message " + std::to_string(i));
    writer->PutKludgeLine("\x01MSGID: 2:280/1.7 " + std::to_string(i));
    writer->PutLine("text");
    ASSERT_EQ(writer->WriteMessage(), 0);
  }
  writer.reset();
  auto base = files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  int reads = 0;
  const auto previous = platform::sys::SetFaultHook([&](platform::sys::Call call) {
    if (call == platform::sys::Call::Read) ++reads;
    return 0;
  });
  int listed = 0;
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    if (base->GetSubject() == "message " + std::to_string(listed)) ++listed;
  }
  platform::sys::SetFaultHook(previous);
  EXPECT_EQ(listed, kMessages);
  // About 540 KiB of headers in 64 KiB blocks; a read per message would be 3000.
  EXPECT_LT(reads, 40);
}

}  // namespace
}  // namespace jamtest
