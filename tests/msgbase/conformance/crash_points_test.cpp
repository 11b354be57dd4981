// A crash at any moment costs at most the message being written, in every format.
//
// A store, a delete and a header rewrite run in a forked child that dies (_exit,
// nothing flushed, no further system call) at its N-th file system call, for
// every N until the operation finishes within N calls. After each death the
// parent opens the base as the next program would and requires: it opens, every
// message that was there before reads back byte for byte (the one deleted may be
// there or gone; the one rewritten has its old or its new header), a message
// being stored is either absent or whole, and the next store succeeds and reads
// back. Two writers storing into one base at once are the second half.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "msgbase/base_check.h"
#include "msgbase/open_area.h"
#include "platform/syscalls.h"
#include "tests/msgbase/conformance/format_traits.h"
#include "tests/support/test_support.h"

namespace conformance {
namespace {

using msgbase::MessageBase;
using msgbase::MessageNumber;

// Exit codes of a child.
constexpr int kFinished = 0;   // the operation ran to its end
constexpr int kStopped = 77;   // killed at the chosen call
constexpr int kFailed = 78;    // the operation answered a failure without being killed

// Everything a reader sees of one message, as one string to compare.
std::string Shown(MessageBase& base) {
  base.ReadHeader();
  msgbase::MessageAddress orig, dest;
  base.GetOrigAddress(orig);
  base.GetDestAddress(dest);
  std::string shown = base.GetFromName() + "|" + base.GetToName() + "|" + base.GetSubject() + "|" +
                      base.GetDateText() + " " + base.GetTimeText() + "|" + msgbase::AddressToText(orig) + ">" + msgbase::AddressToText(dest) +
                      "|" + (base.IsPrivate() ? "P" : "-") + (base.IsReceived() ? "R" : "-") + "|";
  base.StartText();
  for (std::size_t i = 0; !base.EndOfText() && i < (1u << 20); ++i) shown += base.GetChar();
  return shown + "|status " + std::to_string(base.LastStatus());
}

// Every message of the base, by number.
std::map<MessageNumber, std::string> ShowAll(MessageBase& base) {
  std::map<MessageNumber, std::string> all;
  for (base.SeekFirst(1); base.SeekFound() && all.size() < 5000; base.SeekNext()) {
    const MessageNumber number = base.GetMessageNumber();
    const std::uint32_t position = base.GetPosition();
    all[number] = Shown(base);
    base.SetPosition(position);
  }
  return all;
}

// A text long enough to span several of any format's blocks, different per message.
std::string Body(const std::string& tag) {
  std::string text;
  for (int line = 0; line < 12; ++line) {
    text += tag + " line " + std::to_string(line) + ": the fog lies over the moor and the wren sings.\r";
  }
  return text;
}

msgbase::Status StoreOne(MessageBase& base, const std::string& tag) {
  base.SetMailKind(msgbase::kMailEcho);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetFromName("Writer " + tag);
  base.SetToName("All");
  base.SetSubject("Subject " + tag);
  base.SetDateText("12-16-26");
  base.SetTimeText("23:30");
  base.SetOrigAddress({2, 280, 1, 7});
  base.SetDestAddress({2, 280, 2, 0});
  base.SetLocal(true);
  base.PutKludgeLine("\x01MSGID: 2:280/1.7 " + tag);
  base.PutText(Body(tag));
  return base.WriteMessage();
}

std::string CopyOf(const std::string& from, const std::string& to) {
  std::error_code ignored;
  std::filesystem::remove_all(to, ignored);
  std::filesystem::create_directories(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  return to;
}

enum class Operation { Store, Delete, Rewrite };

const char* NameOf(Operation op) {
  switch (op) {
    case Operation::Store: return "store";
    case Operation::Delete: return "delete";
    case Operation::Rewrite: return "rewrite";
  }
  return "?";
}

struct CrashCase {
  FormatTraits traits;
  Operation op;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.traits.name << " " << NameOf(c.op); }

class CrashPoints : public ::testing::TestWithParam<CrashCase> {
 protected:
  std::string IdOf(const std::string& dir) const {
    return std::string(1, GetParam().traits.letter) + GetParam().traits.location(dir);
  }

  // The base every run starts from: three messages, the second the target of
  // delete and rewrite.
  void MakePristine() {
    const std::string id = IdOf(pristine_);
    std::unique_ptr<MessageBase> base = msgbase::CreateMessageBase(id[0]);
    ASSERT_NE(base, nullptr);
    base->SetBasePath(id.substr(1));
    ASSERT_EQ(base->CreateBase(1000, 0), 0);
    ASSERT_TRUE(msgbase::OpenArea(id, base)) << id;
    for (const char* tag : {"one", "two", "three"}) {
      ASSERT_EQ(StoreOne(*base, tag), 0) << tag;
      numbers_.push_back(base->GetMessageNumber());
    }
    before_ = ShowAll(*base);
    ASSERT_EQ(before_.size(), 3u);
    ASSERT_TRUE(msgbase::CloseArea(base));
  }

  // Runs the operation in a child that dies at its `stopAt`-th system call.
  int RunChild(const std::string& dir, int stopAt) {
    const std::string id = IdOf(dir);
    const Operation op = GetParam().op;
    const MessageNumber target = numbers_[1];
    const pid_t pid = fork();
    if (pid == 0) {
      std::unique_ptr<MessageBase> base;
      if (!msgbase::OpenArea(id, base)) _exit(kFailed);
      if (op != Operation::Store) {
        base->SeekFirst(target);
        if (!base->SeekFound() || base->GetMessageNumber() != target) _exit(kFailed);
        base->ReadHeader();
      }
      int calls = 0;
      (void)platform::sys::SetFaultHook([&calls, stopAt](platform::sys::Call) {
        if (++calls == stopAt) _exit(kStopped);
        return 0;
      });
      bool ok = true;
      switch (op) {
        case Operation::Store: ok = StoreOne(*base, "four") == 0; break;
        case Operation::Delete: ok = base->DeleteMessage() == 0; break;
        case Operation::Rewrite:
          base->SetReceived(true);
          base->RewriteHeader();
          ok = base->LastStatus() == 0;
          break;
      }
      ok = msgbase::CloseArea(base) && ok;
      _exit(ok ? kFinished : kFailed);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // What the next program finds after the child died (or finished).
  void ExpectSurvived(const std::string& dir, bool finished) {
    const std::string id = IdOf(dir);
    std::unique_ptr<MessageBase> base;
    std::string why;
    ASSERT_TRUE(msgbase::OpenArea(id, base, &why)) << "the base does not open: " << why;
    const std::map<MessageNumber, std::string> after = ShowAll(*base);
    const MessageNumber target = numbers_[1];
    for (const auto& [number, shown] : before_) {
      const auto found = after.find(number);
      if (number == target && GetParam().op == Operation::Delete) {
        if (finished) {
          EXPECT_EQ(found, after.end()) << "the deleted message is still there";
        }
        if (found != after.end()) {
          EXPECT_EQ(found->second, shown) << "message " << number;
        }
        continue;
      }
      ASSERT_NE(found, after.end()) << "message " << number << " is lost";
      if (number == target && GetParam().op == Operation::Rewrite) {
        std::string rewritten = shown;
        const std::size_t flags = rewritten.find("|P-|") != std::string::npos ? rewritten.find("|P-|")
                                                                                : rewritten.find("|--|");
        ASSERT_NE(flags, std::string::npos);
        rewritten[flags + 2] = 'R';
        EXPECT_TRUE(found->second == shown || found->second == rewritten) << "message " << number << ": "
                                                                          << found->second;
        if (finished) {
          EXPECT_EQ(found->second, rewritten);
        }
        continue;
      }
      EXPECT_EQ(found->second, shown) << "message " << number;
    }
    // A message being stored is there whole or not at all.
    for (const auto& [number, shown] : after) {
      if (before_.count(number) != 0) continue;
      EXPECT_NE(shown.find("Subject four"), std::string::npos) << "message " << number << " came from nowhere";
      EXPECT_NE(shown.find(Body("four")), std::string::npos) << "message " << number << " is half stored";
      EXPECT_NE(shown.find("|status 0"), std::string::npos) << "message " << number;
    }
    if (finished && GetParam().op == Operation::Store) {
      EXPECT_EQ(after.size(), before_.size() + 1) << "the stored message is not there";
    }
    // The next store works and reads back.
    ASSERT_EQ(StoreOne(*base, "five"), 0) << "the next store fails";
    const MessageNumber next = base->GetMessageNumber();
    ASSERT_TRUE(msgbase::CloseArea(base));
    ASSERT_TRUE(msgbase::OpenArea(id, base, &why)) << why;
    base->SeekFirst(next);
    ASSERT_TRUE(base->SeekFound() && base->GetMessageNumber() == next) << "the next message is not found";
    const std::string shown = Shown(*base);
    EXPECT_NE(shown.find("Subject five"), std::string::npos);
    EXPECT_NE(shown.find(Body("five")), std::string::npos) << shown;
    ASSERT_TRUE(msgbase::CloseArea(base));
  }

  testsupport::TempDir scratch_;
  std::string pristine_ = scratch_.Path() + "pristine/";
  std::vector<MessageNumber> numbers_;
  std::map<MessageNumber, std::string> before_;
};

TEST_P(CrashPoints, EveryKillPointCostsAtMostTheMessageBeingWritten) {
  std::filesystem::create_directories(pristine_);
  MakePristine();
  if (HasFatalFailure()) return;
  int stopAt = 1;
  for (; stopAt < 2000; ++stopAt) {
    SCOPED_TRACE(std::string(NameOf(GetParam().op)) + " killed at system call " + std::to_string(stopAt));
    const std::string dir = CopyOf(pristine_, scratch_.Path() + "run/");
    const int code = RunChild(dir, stopAt);
    ASSERT_TRUE(code == kStopped || code == kFinished) << "the child ended with " << code;
    ExpectSurvived(dir, code == kFinished);
    if (HasFailure() || code == kFinished) break;  // the first kill point that loses is enough to see
  }
  EXPECT_GT(stopAt, 1) << "the operation made no system call at all";
  RecordProperty("kill_points", stopAt - 1);
}

std::vector<CrashCase> AllCases() {
  std::vector<CrashCase> cases;
  for (const FormatTraits& t : AllFormatTraits()) {
    for (const Operation op : {Operation::Store, Operation::Delete, Operation::Rewrite}) cases.push_back({t, op});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, CrashPoints, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                           return info.param.traits.name + "_" + NameOf(info.param.op);
                         });

// --- Two writers at once ------------------------------------------------------

constexpr int kStoresPerWriter = 200;

class TwoWriters : public ::testing::TestWithParam<FormatTraits> {};

// One writer opens the base once and stores all its messages through that
// open (a reader's session); the other opens and closes it for every message
// (a tosser or `wrmrmsg post` in a loop). Each checks its own stores.
[[noreturn]] void Writer(const std::string& id, char who, bool openOnce) {
  std::unique_ptr<MessageBase> base;
  for (int i = 0; i < kStoresPerWriter; ++i) {
    if (!base && !msgbase::OpenArea(id, base)) _exit(10);
    if (StoreOne(*base, std::string(1, who) + std::to_string(i)) != 0) _exit(11);
    if (!openOnce && !msgbase::CloseArea(base)) _exit(12);
  }
  if (base && !msgbase::CloseArea(base)) _exit(12);
  _exit(0);
}

TEST_P(TwoWriters, EveryMessageOnceAndWhole) {
  testsupport::TempDir dir;
  const std::string id = std::string(1, GetParam().letter) + GetParam().location(dir.Path());
  {
    std::unique_ptr<MessageBase> base = msgbase::CreateMessageBase(id[0]);
    base->SetBasePath(id.substr(1));
    ASSERT_EQ(base->CreateBase(0, 0), 0);
  }
  const pid_t a = fork();
  if (a == 0) Writer(id, 'a', true);
  const pid_t b = fork();
  if (b == 0) Writer(id, 'b', false);

  // Bounded in time: a writer that hangs on the other's lock fails the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  std::map<pid_t, int> codes;
  while (codes.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      codes[done] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  for (const pid_t pid : {a, b}) {
    if (codes.count(pid) == 0) {
      kill(pid, SIGKILL);
      (void)waitpid(pid, nullptr, 0);
      ADD_FAILURE() << "a writer did not finish in three minutes";
    } else {
      EXPECT_EQ(codes[pid], 0) << "writer " << (pid == a ? 'a' : 'b');
    }
  }

  std::unique_ptr<MessageBase> base;
  std::string why;
  ASSERT_TRUE(msgbase::OpenArea(id, base, &why)) << why;
  std::map<std::string, int> seen;
  for (const auto& [number, shown] : ShowAll(*base)) {
    const std::size_t at = shown.find("|Subject ");
    ASSERT_NE(at, std::string::npos) << shown;
    const std::string tag = shown.substr(at + 9, shown.find('|', at + 1) - at - 9);
    ++seen[tag];
    EXPECT_NE(shown.find(Body(tag)), std::string::npos) << "message " << number << " has another's text";
    EXPECT_NE(shown.find("|status 0"), std::string::npos) << "message " << number;
  }
  int missing = 0, doubled = 0;
  for (const char who : {'a', 'b'}) {
    for (int i = 0; i < kStoresPerWriter; ++i) {
      const int count = seen[std::string(1, who) + std::to_string(i)];
      missing += count == 0 ? 1 : 0;
      doubled += count > 1 ? 1 : 0;
    }
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(doubled, 0);
  EXPECT_EQ(base->CountMessages(), 2u * kStoresPerWriter);
  ASSERT_TRUE(msgbase::CloseArea(base));

  // The format's own look at its files: counts and indexes agree.
  msgbase::CheckReport report;
  ASSERT_EQ(msgbase::CheckArea(id, report, why), 0) << why;
  for (const msgbase::BaseFinding& finding : report.damage) ADD_FAILURE() << msgbase::FindingText(finding);
  EXPECT_EQ(report.messages, 2u * kStoresPerWriter);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, TwoWriters, ::testing::ValuesIn(AllFormatTraits()),
                         [](const ::testing::TestParamInfo<FormatTraits>& info) { return info.param.name; });

}  // namespace
}  // namespace conformance
