// A Squish writer stopped at each system call of a change: the files are left
// exactly as the stopped process left them (a child process ends itself at its
// N-th call of the file layer, no further call runs), and then the base opens,
// every message it had reads back byte for byte, the next store succeeds and
// reads back, and afterwards the base is sound in every byte (both chains, the
// index, the counts).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/base_check.h"
#include "msgbase/squish/squish_base.h"
#include "platform/syscalls.h"
#include "tests/msgbase/squish/squish_test_support.h"

namespace {

using msgbase::MessageBase;
using msgbase::Status;

constexpr int kStopped = 77;

std::unique_ptr<MessageBase> Open(const std::string& path) {
  std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
  base->SetBasePath(path);
  EXPECT_EQ(base->OpenBase(), 0) << path;
  return base;
}

std::string Body(const std::string& subject, std::size_t length) {
  std::string text = "Text of " + subject + "\r";
  while (text.size() < length) text += "line " + std::to_string(text.size()) + " of " + subject + "\r";
  return text;
}

Status Store(MessageBase& base, const std::string& subject, const std::string& text) {
  return squishtest::StoreText(base, subject, text);
}

// Subject to text of every message that reads whole; numbers in order.
struct Listing {
  std::map<std::string, std::string> texts;
  std::vector<msgbase::MessageNumber> numbers;
  std::vector<std::string> unreadable;
};

Listing ReadAll(MessageBase& base) {
  Listing listing;
  for (base.SeekFirst(1); base.SeekFound() && listing.numbers.size() < 1000; base.SeekNext()) {
    listing.numbers.push_back(base.GetMessageNumber());
    base.ReadHeader();
    const std::string subject = base.GetSubject();
    if (base.LastStatus() != 0) {
      listing.unreadable.push_back(std::to_string(base.GetMessageNumber()));
      continue;
    }
    base.StartText();
    std::string text;
    while (!base.EndOfText()) {
      const char c = base.GetChar();
      if (!base.EndOfText()) text += c;
    }
    if (base.LastStatus() != 0) listing.unreadable.push_back(subject);
    listing.texts[subject] = text;
  }
  return listing;
}

struct Setup {
  std::uint16_t maxMessages = 0;
  // Messages stored in order (subject, text length), then the subjects deleted.
  std::vector<std::pair<std::string, std::size_t>> stored;
  std::vector<std::string> deleted;
};

void Build(const std::string& path, const Setup& setup) {
  std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
  base->SetBasePath(path);
  ASSERT_EQ(base->CreateBase(setup.maxMessages, 0), 0);
  ASSERT_EQ(base->OpenBase(), 0);
  for (const auto& [subject, length] : setup.stored) ASSERT_EQ(Store(*base, subject, Body(subject, length)), 0);
  for (const std::string& subject : setup.deleted) {
    bool found = false;
    for (base->SeekFirst(1); base->SeekFound() && !found; base->SeekNext()) {
      base->ReadHeader();
      if (base->GetSubject() == subject) found = true;
    }
    ASSERT_TRUE(found) << subject;
    base->SeekPrior();
    ASSERT_EQ(base->DeleteMessage(), 0) << subject;
  }
  ASSERT_EQ(base->CloseBase(), 0);
}

// Positions the base on the message with `subject`.
bool SeekSubject(MessageBase& base, const std::string& subject) {
  for (base.SeekFirst(1); base.SeekFound(); base.SeekNext()) {
    base.ReadHeader();
    if (base.GetSubject() == subject) return true;
  }
  return false;
}

struct Operation {
  const char* name;
  Setup setup;
  std::function<void(MessageBase&)> run;
  // The messages the change is about: each may be there or not.
  std::vector<std::string> changed;
};

std::vector<Operation> Operations() {
  const Setup three{0, {{"one", 200}, {"two", 900}, {"three", 300}}, {}};
  // Free frames of 500, 300 and 900 bytes of text, in that order in the free
  // chain: a message of 200 bytes goes into the middle one.
  const Setup withFree{0,
                       {{"one", 200}, {"gone500", 500}, {"two", 100}, {"gone300", 300}, {"gone900", 900},
                        {"three", 150}},
                       {"gone500", "gone300", "gone900"}};
  auto store = [](const std::string& subject, std::size_t length) {
    return [=](MessageBase& b) { (void)Store(b, subject, Body(subject, length)); };
  };
  auto remove = [](const std::string& subject) {
    return [=](MessageBase& b) {
      if (SeekSubject(b, subject)) (void)b.DeleteMessage();
    };
  };
  return {
      {"store at the end", three, store("new", 400), {"new"}},
      {"store into the first message", Setup{0, {}, {}}, store("new", 400), {"new"}},
      {"store into the middle free frame", withFree, store("new", 200), {"new"}},
      {"store into the first free frame", withFree, store("new", 400), {"new"}},
      {"store into the last free frame", withFree, store("new", 700), {"new"}},
      {"store and purge the oldest", Setup{3, three.stored, {}}, store("new", 400), {"new", "one"}},
      {"delete the first", three, remove("one"), {"one"}},
      {"delete the middle", three, remove("two"), {"two"}},
      {"delete the last", three, remove("three"), {"three"}},
      {"delete the only one", Setup{0, {{"one", 100}}, {}}, remove("one"), {"one"}},
      {"delete with free frames", withFree, remove("two"), {"two"}},
      {"rewrite a header",
       three,
       [](MessageBase& b) {
         if (!SeekSubject(b, "two")) return;
         b.SetReceived(true);
         b.RewriteHeader();
       },
       {}},
  };
}

// Runs `run` in a child that stops itself at its n-th call of the file layer.
// True when the child got to the end without being stopped.
bool RunStoppedAt(const std::string& path, int n, const std::function<void(MessageBase&)>& run) {
  const pid_t child = fork();
  if (child == 0) {
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(path);
    if (base->OpenBase() != 0) _exit(2);
    int calls = 0;
    platform::sys::SetFaultHook([&calls, n](platform::sys::Call) {
      if (++calls == n) _exit(kStopped);
      return 0;
    });
    run(*base);
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2);
  return WEXITSTATUS(status) == 0;
}

TEST(SquishCrash, AWriterStoppedAtAnyCallCostsAtMostTheMessageItWasWriting) {
  int stops = 0;
  for (const Operation& op : Operations()) {
    bool finished = false;
    for (int n = 1; n < 400 && !finished; ++n) {
      SCOPED_TRACE(std::string(op.name) + ", stopped at call " + std::to_string(n));
      testsupport::TempDir dir;
      const std::string path = dir / "AREA";
      Build(path, op.setup);
      Listing before;
      {
        auto base = Open(path);
        before = ReadAll(*base);
      }
      finished = RunStoppedAt(path, n, op.run);
      if (!finished) ++stops;

      auto base = Open(path);
      const Listing after = ReadAll(*base);
      EXPECT_TRUE(after.unreadable.empty()) << ::testing::PrintToString(after.unreadable);
      for (const auto& [subject, text] : before.texts) {
        if (std::count(op.changed.begin(), op.changed.end(), subject) != 0) continue;
        const auto it = after.texts.find(subject);
        ASSERT_NE(it, after.texts.end()) << subject << " is gone";
        EXPECT_TRUE(it->second == text) << subject << " reads differently";
      }
      for (const auto& [subject, text] : after.texts) {
        if (std::count(op.changed.begin(), op.changed.end(), subject) == 0) {
          EXPECT_TRUE(before.texts.count(subject)) << subject << " came from nowhere";
        }
      }
      for (const msgbase::MessageNumber number : after.numbers) EXPECT_GE(number, 1);
      // The next store goes through and reads back.
      ASSERT_EQ(Store(*base, "after", Body("after", 250)), 0);
      const msgbase::MessageNumber stored = base->GetMessageNumber();
      ASSERT_EQ(base->CloseBase(), 0);
      auto again = Open(path);
      const Listing last = ReadAll(*again);
      ASSERT_TRUE(last.texts.count("after"));
      EXPECT_TRUE(last.texts.at("after") == Body("after", 250));
      EXPECT_EQ(last.numbers.back(), stored);
      // One more message, unless the area's maximum purges the oldest.
      const std::size_t most = op.setup.maxMessages == 0 ? 1000 : op.setup.maxMessages;
      EXPECT_EQ(last.texts.size(), std::min(after.texts.size() + 1, most));
      ASSERT_EQ(again->CloseBase(), 0);
      // Sound in every byte, by the tests' own reading and by the base's check.
      const std::vector<std::string> problems = squishtest::CheckBase(squishtest::ReadBase(path));
      EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
      msgbase::CheckReport report;
      ASSERT_EQ(again->CheckBase(report), 0);
      EXPECT_TRUE(report.damage.empty()) << (report.damage.empty() ? "" : msgbase::FindingText(report.damage[0]));
    }
    EXPECT_TRUE(finished) << op.name << " never got to its end";
  }
  // Each operation makes several writes: far more stops than operations.
  EXPECT_GT(stops, 100);
  RecordProperty("stops", stops);
}

}  // namespace
