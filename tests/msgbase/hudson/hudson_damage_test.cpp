// Crashes and damaged files: a store, a deletion or a header rewrite stopped at
// each of its system calls, and a table of damaged bases (files cut at record
// boundaries and inside records, counts, numbers and boards overwritten). For
// each: the base opens, what lies before the damage reads back byte for byte, a
// store never reports success for a message that does not read back, the check
// names the damaged file, the repair keeps every message that read, and after
// it the check is clean and a store reads back.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "msgbase/base_check.h"
#include "platform/syscalls.h"
#include "tests/msgbase/hudson/hudson_fixture.h"

namespace hudsontest {
namespace {

using msgbase::MessageBase;
using testsupport::TempDir;

// (board, number) -> text of every message of boards 3 and 7 that reads whole.
using Messages = std::map<std::pair<int, int>, std::string>;

Messages ReadableMessages(const TempDir& dir) {
  Messages messages;
  for (const int board : {3, 7}) {
    auto base = NewBase(dir, board);
    if (base->OpenBase() != 0) continue;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      if (base->LastStatus() != 0) continue;
      const std::string text = WholeText(*base);
      if (base->LastStatus() != 0) continue;
      messages[{board, base->GetMessageNumber()}] = text;
    }
  }
  return messages;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Findings(const std::vector<msgbase::BaseFinding>& findings) {
  std::string text;
  for (const auto& f : findings) text += msgbase::FindingText(f) + "\n";
  return text;
}

// Stores a local message on board 7; answers its number, or 0 with the status
// in `status` when the store failed.
int Store(const TempDir& dir, const std::string& text, msgbase::Status& status, int board = 7) {
  auto base = NewBase(dir, board);
  status = base->OpenBase();
  if (status != 0) return 0;
  base->SetMailKind(msgbase::kMailEcho);
  base->StartNewMessage();
  base->SetUnsent(true);
  base->SetToName("All");
  base->SetFromName("Jan");
  base->SetSubject("after");
  base->PutText(text);
  status = base->WriteMessage();
  return status == 0 ? base->GetMessageNumber() : 0;
}

// The text of message `number` on `board` as a new reader finds it.
std::string ReadBack(const TempDir& dir, int number, int board = 7) {
  auto base = NewBase(dir, board);
  if (base->OpenBase() != 0) return "(does not open)";
  base->SeekFirst(number);
  if (!base->SeekFound() || base->GetMessageNumber() != number) return "(not found)";
  base->ReadHeader();
  return WholeText(*base);
}

// A store after the damage or the crash: refused, or read back whole.
void ExpectStoreReadsBackOrIsRefused(const TempDir& dir, const std::string& what, bool mustStore) {
  const auto before = Snapshot(dir);
  msgbase::Status status = 0;
  const std::string text = "stored after " + what + "\r";
  const int number = Store(dir, text, status);
  if (status == 0) {
    EXPECT_EQ(ReadBack(dir, number), text) << what << ": a store reported success";
  } else {
    EXPECT_FALSE(mustStore) << what << ": the store failed with " << status;
    EXPECT_EQ(Snapshot(dir), before) << what << ": a refused store wrote";
  }
}

// ---------------------------------------------------------------------------
// Crash points
// ---------------------------------------------------------------------------

// Runs `change` on a base in a child process that stops dead at its n-th
// system call once the change has begun (n = 0: never). Answers how many calls
// the change made when it ran to its end.
int RunStoppedAt(const TempDir& dir, int n, const std::function<void(MessageBase&)>& prepare,
                 const std::function<void(MessageBase&)>& change) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    auto base = NewBase(dir);
    if (base->OpenBase() != 0) _exit(3);
    prepare(*base);
    int calls = 0;
    platform::sys::SetFaultHook([&](platform::sys::Call) {
      if (++calls == n) _exit(0);  // the files stay as they are: no further call
      return 0;
    });
    change(*base);
    platform::sys::SetFaultHook(nullptr);
    if (::write(pipeFds[1], &calls, sizeof calls) != static_cast<ssize_t>(sizeof calls)) _exit(4);
    _exit(0);
  }
  ::close(pipeFds[1]);
  int calls = 0;
  if (::read(pipeFds[0], &calls, sizeof calls) != static_cast<ssize_t>(sizeof calls)) calls = 0;
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return calls;
}

void PrepareGolden(const TempDir& dir) {
  MakeGoldenBase().WriteTo(dir);
  testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0));
}

struct CrashCase {
  const char* name;
  std::function<void(MessageBase&)> prepare, change;
  std::pair<int, int> changed;  // the message the change concerns: it may read either way
};

TEST(HudsonCrash, EveryStopOfAStoreDeleteOrRewriteLeavesAReadableWritableBase) {
  const std::vector<CrashCase> cases = {
      {"store", [](MessageBase&) {},
       [](MessageBase& base) {
         base.SetMailKind(msgbase::kMailEcho);
         base.StartNewMessage();
         base.SetUnsent(true);
         base.SetToName("All");
         base.PutText(std::string(600, 'w') + "\r");
         (void)base.WriteMessage();  // stopped or not: what the files say is checked
       },
       {7, 6}},
      {"delete", [](MessageBase& base) { base.SeekFirst(3); },
       [](MessageBase& base) { (void)base.DeleteMessage(); }, {7, 3}},
      {"rewrite",
       [](MessageBase& base) {
         base.SeekFirst(1);
         base.ReadHeader();
         base.SetReceived(true);
         base.SetFirstReply(5);
       },
       [](MessageBase& base) { base.RewriteHeader(); }, {7, 1}},
  };
  std::unique_ptr<testsupport::ScopedEnv> inMemory;
  if (::access("/dev/shm", W_OK) == 0) inMemory = std::make_unique<testsupport::ScopedEnv>("TMPDIR", "/dev/shm");
  int stops = 0;
  for (const CrashCase& c : cases) {
    TempDir counting;
    PrepareGolden(counting);
    const Messages before = ReadableMessages(counting);
    ASSERT_EQ(before.size(), 4u);
    const int calls = RunStoppedAt(counting, 0, c.prepare, c.change);
    ASSERT_GT(calls, 5) << c.name;
    for (int n = 1; n <= calls; ++n, ++stops) {
      TempDir dir;
      PrepareGolden(dir);
      RunStoppedAt(dir, n, c.prepare, c.change);
      const std::string what = std::string(c.name) + " stopped at call " + std::to_string(n);
      const Messages after = ReadableMessages(dir);
      for (const auto& [key, text] : before) {
        if (key == c.changed) continue;
        ASSERT_EQ(after.count(key), 1u) << what << ": message " << key.second << " is gone";
        EXPECT_EQ(after.at(key), text) << what;
      }
      // Every export list entry names a header record that is there.
      const std::string echo = testsupport::ReadFileBytes(dir / "ECHOMAIL.BBS");
      const std::size_t headers = testsupport::ReadFileBytes(dir / "MSGHDR.BBS").size() / 187;
      for (std::size_t at = 0; at + 1 < echo.size(); at += 2) EXPECT_LT(Get16(echo, at), headers) << what;
      ExpectStoreReadsBackOrIsRefused(dir, what, true);
    }
  }
  std::printf("[ hudson   ] %d crash points (store, delete, rewrite)\n", stops);
}

// A store that stopped after its index records stays invisible, and the next
// store writes over it: one header, one index record per message, one export
// entry each.
TEST(HudsonCrash, TheNextStoreWritesOverTheTailOfAStoreCutShort) {
  TempDir dir;
  PrepareGolden(dir);
  const std::string indexBefore = testsupport::ReadFileBytes(dir / "MSGIDX.BBS");
  // Text, header, name record, index record and export entry written; the
  // counts not.
  testsupport::WriteFileBytes(dir / "MSGTXT.BBS", testsupport::ReadFileBytes(dir / "MSGTXT.BBS") + BlockBytes("lost\r"));
  Header h;
  h.number = 6, h.firstBlock = 6, h.blockCount = 1, h.subject = "cut short";
  testsupport::WriteFileBytes(dir / "MSGHDR.BBS", MakeGoldenBase().header + HeaderBytes(h));
  testsupport::WriteFileBytes(dir / "MSGTOIDX.BBS", MakeGoldenBase().toIndex + ToIndexBytes("All"));
  testsupport::WriteFileBytes(dir / "MSGIDX.BBS", indexBefore + IndexBytes(6, 7));
  testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0) + Word(5));
  {
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0);
    std::vector<int> seen;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) seen.push_back(base->GetMessageNumber());
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
  }
  msgbase::CheckReport check;
  ASSERT_EQ(NewBase(dir)->CheckBase(check), 0);
  EXPECT_NE(Findings(check.damage).find("a store that did not finish"), std::string::npos) << Findings(check.damage);

  msgbase::Status status = 0;
  const int number = Store(dir, "written over\r", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(number, 6);
  EXPECT_EQ(ReadBack(dir, 6), "written over\r");
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "MSGHDR.BBS").size(), 6u * 187);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "MSGIDX.BBS"), indexBefore + IndexBytes(6, 7));
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "ECHOMAIL.BBS"), Word(0) + Word(5));
  msgbase::CheckReport clean;
  ASSERT_EQ(NewBase(dir)->CheckBase(clean), 0);
  EXPECT_TRUE(clean.damage.empty()) << Findings(clean.damage);
}

// ---------------------------------------------------------------------------
// Damaged bases
// ---------------------------------------------------------------------------

struct Damage {
  std::string name;
  std::function<void(GoldenBase&)> apply;
  std::string file;      // the file the check must name
  std::size_t intact;    // header records before the damage: their messages read back
};

std::vector<Damage> DamageTable() {
  std::vector<Damage> table;
  const GoldenBase g = MakeGoldenBase();
  struct RecordFile {
    std::string name;
    std::size_t size;
    std::string GoldenBase::*bytes;
  };
  const std::vector<RecordFile> files = {{"MSGHDR.BBS", 187, &GoldenBase::header},
                                         {"MSGIDX.BBS", 3, &GoldenBase::index},
                                         {"MSGTOIDX.BBS", 36, &GoldenBase::toIndex}};
  for (const RecordFile& f : files) {
    const std::size_t records = (g.*(f.bytes)).size() / f.size;
    for (std::size_t k = 0; k < records; ++k) {
      for (const std::size_t part : {std::size_t{0}, f.size / 2, f.size - 1}) {
        const std::size_t cut = k * f.size + part;
        table.push_back({f.name + " cut at " + std::to_string(cut),
                         [cut, bytes = f.bytes](GoldenBase& b) { (b.*bytes).resize(cut); }, f.name, k});
      }
    }
    // One record more than the others: for MSGHDR.BBS a store cut short after
    // its header (which the check names beside the index that lacks it).
    Header next;
    next.number = 6, next.firstBlock = 5, next.blockCount = 1;
    const std::string extra = f.size == 187 ? HeaderBytes(next) : (g.*(f.bytes)).substr(0, f.size);
    table.push_back({f.name + " one record longer", [extra, f](GoldenBase& b) { (b.*(f.bytes)) += extra; },
                     f.size == 187 ? "MSGIDX.BBS" : f.name, records});
  }
  for (const std::size_t cut : {0, 2, 5, 200, 405}) {
    table.push_back({"MSGINFO.BBS cut at " + std::to_string(cut), [cut](GoldenBase& b) { b.info.resize(cut); },
                     "MSGINFO.BBS", 5});
  }
  table.push_back({"MSGINFO.BBS one byte longer", [](GoldenBase& b) { b.info += "x"; }, "MSGINFO.BBS", 5});
  // Counts and numbers.
  const auto put16 = [](std::string GoldenBase::*file, std::size_t at, std::uint16_t v) {
    return [=](GoldenBase& b) { Put16(b.*file, at, v); };
  };
  table.push_back({"MSGINFO total 50", put16(&GoldenBase::info, 4, 50), "MSGINFO.BBS", 5});
  table.push_back({"MSGINFO board 7 count 9", put16(&GoldenBase::info, 6 + 2 * 6, 9), "MSGINFO.BBS", 5});
  table.push_back({"MSGINFO board 3 count 0", put16(&GoldenBase::info, 6 + 2 * 2, 0), "MSGINFO.BBS", 5});
  table.push_back({"MSGINFO highest 2", put16(&GoldenBase::info, 2, 2), "MSGINFO.BBS", 2});
  table.push_back({"MSGINFO highest 0", put16(&GoldenBase::info, 2, 0), "MSGINFO.BBS", 0});
  // A lowest number above the first live message hides it from programs that scan from there.
  table.push_back({"MSGINFO lowest 0", put16(&GoldenBase::info, 0, 0), "MSGINFO.BBS", 5});
  table.push_back({"MSGINFO lowest 4", put16(&GoldenBase::info, 0, 4), "MSGINFO.BBS", 5});
  table.push_back({"MSGIDX number of record 0 is 60000", put16(&GoldenBase::index, 0, 60000), "MSGIDX.BBS", 0});
  table.push_back({"MSGIDX number of record 2 is 1", put16(&GoldenBase::index, 6, 1), "MSGIDX.BBS", 2});
  table.push_back({"MSGIDX number of record 4 is 4", put16(&GoldenBase::index, 12, 4), "MSGIDX.BBS", 4});
  table.push_back(
      {"MSGIDX board of record 2 is 9", [](GoldenBase& b) { b.index[8] = 9; }, "MSGIDX.BBS", 2});
  table.push_back(
      {"MSGIDX record 2 marked deleted", put16(&GoldenBase::index, 6, 0xFFFF), "MSGIDX.BBS", 2});
  table.push_back({"MSGHDR number of record 2 is 9", put16(&GoldenBase::header, 2 * 187, 9), "MSGIDX.BBS", 2});
  table.push_back({"MSGHDR first block of record 4 far past MSGTXT", put16(&GoldenBase::header, 4 * 187 + 8, 900),
                   "MSGTXT.BBS", 4});
  table.push_back({"MSGHDR block count of record 0 is 9", put16(&GoldenBase::header, 10, 9), "MSGTXT.BBS", 0});
  // Text cut at block boundaries and inside blocks.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{256}, std::size_t{300}, std::size_t{3 * 256},
                                std::size_t{5 * 256 + 10}}) {
    // Records 0..4 need 2, 3, 4, 5 and 6 whole blocks.
    const std::size_t blocks = cut / 256;
    const std::size_t intact = blocks < 2 ? 0 : blocks < 3 ? 1 : blocks < 4 ? 2 : blocks < 6 ? 4 : 5;
    table.push_back({"MSGTXT.BBS cut at " + std::to_string(cut), [cut](GoldenBase& b) { b.text.resize(cut); },
                     "MSGTXT.BBS", intact});
  }
  return table;
}

// Header record -> (board, number) in the golden base.
const std::map<std::size_t, std::pair<int, int>>& GoldenRecords() {
  static const std::map<std::size_t, std::pair<int, int>> records = {{0, {7, 1}}, {1, {3, 2}}, {2, {7, 3}}, {4, {7, 5}}};
  return records;
}

TEST(HudsonDamage, TheGoldenBaseChecksClean) {
  TempDir dir;
  MakeGoldenBase().WriteTo(dir);
  msgbase::CheckReport report;
  ASSERT_EQ(NewBase(dir)->CheckBase(report), 0);
  EXPECT_TRUE(report.damage.empty()) << Findings(report.damage);
  EXPECT_EQ(report.messages, 4u) << "both boards are walked";
}

TEST(HudsonDamage, EachDamageIsReadCheckedRepairedAndWritableAfterwards) {
  std::unique_ptr<testsupport::ScopedEnv> inMemory;
  if (::access("/dev/shm", W_OK) == 0) inMemory = std::make_unique<testsupport::ScopedEnv>("TMPDIR", "/dev/shm");
  TempDir pristine;
  MakeGoldenBase().WriteTo(pristine);
  const Messages golden = ReadableMessages(pristine);
  ASSERT_EQ(golden.size(), 4u);
  const std::vector<Damage> table = DamageTable();
  for (const Damage& d : table) {
    TempDir dir;
    GoldenBase g = MakeGoldenBase();
    d.apply(g);
    g.WriteTo(dir);

    // Opens; what lies before the damage reads back byte for byte; what reads
    // at all is the golden text or, for a cut text, a beginning of it.
    {
      auto base = NewBase(dir);
      ASSERT_EQ(base->OpenBase(), 0) << d.name;
    }
    const Messages readable = ReadableMessages(dir);
    for (const auto& [record, key] : GoldenRecords()) {
      if (record < d.intact) {
        ASSERT_EQ(readable.count(key), 1u) << d.name << ": message " << key.second;
        EXPECT_EQ(readable.at(key), golden.at(key)) << d.name;
      }
    }
    for (const auto& [key, text] : readable) {
      if (golden.count(key) == 0) continue;  // a number the damage made up
      EXPECT_EQ(golden.at(key).substr(0, text.size()), text) << d.name << ": message " << key.second;
    }

    // The check names the file.
    msgbase::CheckReport check;
    ASSERT_EQ(NewBase(dir)->CheckBase(check), 0) << d.name;
    ASSERT_FALSE(check.damage.empty()) << d.name;
    bool named = false;
    for (const auto& f : check.damage) named = named || Lower(f.file).ends_with(Lower("/" + d.file));
    EXPECT_TRUE(named) << d.name << ":\n" << Findings(check.damage);

    // A store on the damaged base reads back or is refused without a write.
    TempDir copy;
    for (const auto& [name, bytes] : Snapshot(dir)) testsupport::WriteFileBytes(copy / name, bytes);
    ExpectStoreReadsBackOrIsRefused(copy, d.name, false);

    // The repair keeps every message that read whole.
    msgbase::RepairReport repair;
    ASSERT_EQ(NewBase(dir)->RepairBase(repair), 0) << d.name;
    const Messages repaired = ReadableMessages(dir);
    // (A message whose number broke the ascending order may carry a new one.)
    for (const auto& message : readable) {
      const bool kept = std::any_of(repaired.begin(), repaired.end(), [&](const auto& r) {
        return r.first.first == message.first.first && r.second == message.second;
      });
      EXPECT_TRUE(kept) << d.name << ": message " << message.first.second << " lost by the repair";
    }
    EXPECT_GE(repair.kept, readable.size()) << d.name;
    msgbase::CheckReport after;
    ASSERT_EQ(NewBase(dir)->CheckBase(after), 0) << d.name;
    EXPECT_TRUE(after.damage.empty()) << d.name << ":\n" << Findings(after.damage);
    ExpectStoreReadsBackOrIsRefused(dir, d.name + ", repaired", true);
  }
  std::printf("[ hudson   ] %zu damaged variants\n", table.size());
}

// A repair drops a header whose text lies past MSGTXT.BBS, renumbers the
// export list entries of the records behind it and says what it lost.
TEST(HudsonDamage, ARepairDropsAHeaderWithoutTextAndMovesTheExportList) {
  TempDir dir;
  GoldenBase g = MakeGoldenBase();
  Put16(g.header, 2 * 187 + 8, 900);  // record 2 (message 3): text far past the end
  g.WriteTo(dir);
  testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(0) + Word(2) + Word(4));
  testsupport::WriteFileBytes(dir / "LastRead.Bbs", std::string(400, '\x01'));
  EXPECT_EQ(NewBase(dir)->BaseFiles().size(), 7u) << "five files, LastRead.Bbs and the export list";

  msgbase::RepairReport repair;
  ASSERT_EQ(NewBase(dir)->RepairBase(repair), 0);
  ASSERT_EQ(repair.lost.size(), 1u);
  EXPECT_EQ(repair.lost[0].message, 3);
  EXPECT_TRUE(repair.lost[0].file.ends_with("/MSGHDR.BBS"));
  EXPECT_EQ(repair.kept, 3u);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "ECHOMAIL.BBS"), Word(0) + Word(3)) << "record 4 is record 3 now";
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "MSGINFO.BBS"), InfoBytes(1, 5, 3, {{7, 2}, {3, 1}}));
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "LastRead.Bbs"), std::string(400, '\x01'));
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "MSGTXT.BBS"), g.text) << "text is never rewritten";
  const Messages after = ReadableMessages(dir);
  EXPECT_EQ(after.count({7, 3}), 0u);
  EXPECT_EQ(after.size(), 3u);
}

// Readers move by ascending numbers: a repair gives a message out of order a
// free number between its neighbours where there is one, else a number above
// all and a place behind the others (its export entry goes with it).
TEST(HudsonDamage, ARepairPutsMessagesOutOfOrderInOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint16_t>> numbers;  // header record -> number
    std::string echoAfter;
    std::vector<int> board7, board3;
  };
  const std::vector<Case> cases = {
      {"a number far above its neighbours", {{2, 9}}, Word(1), {1, 3, 5}, {2}},
      {"a number twice", {{1, 1}}, Word(1), {1, 3, 5}, {2}},
      {"no number free between them", {{0, 2}}, Word(4), {2, 3, 5}, {6}},
      {"number 0", {{0, 0}}, Word(1), {1, 3, 5}, {2}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    GoldenBase g = MakeGoldenBase();
    for (const auto& [record, number] : c.numbers) {
      Put16(g.header, record * 187, number);
      Put16(g.index, record * 3, number);
    }
    g.WriteTo(dir);
    testsupport::WriteFileBytes(dir / "ECHOMAIL.BBS", Word(1));
    msgbase::CheckReport check;
    ASSERT_EQ(NewBase(dir)->CheckBase(check), 0);
    EXPECT_NE(Findings(check.damage).find("MSGHDR.BBS"), std::string::npos) << c.name << Findings(check.damage);
    msgbase::RepairReport repair;
    ASSERT_EQ(NewBase(dir)->RepairBase(repair), 0);
    EXPECT_TRUE(repair.lost.empty()) << c.name << Findings(repair.lost);
    EXPECT_EQ(repair.kept, 4u) << c.name;
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "ECHOMAIL.BBS"), c.echoAfter) << c.name;
    for (const auto& [board, expected] : {std::pair{7, c.board7}, std::pair{3, c.board3}}) {
      auto base = NewBase(dir, board);
      ASSERT_EQ(base->OpenBase(), 0);
      std::vector<int> seen;
      for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) seen.push_back(base->GetMessageNumber());
      EXPECT_EQ(seen, expected) << c.name << ", board " << board;
    }
    msgbase::CheckReport after;
    ASSERT_EQ(NewBase(dir)->CheckBase(after), 0);
    EXPECT_TRUE(after.damage.empty()) << c.name << Findings(after.damage);
  }
}

// A header without text may name any first block: no damage, and a repair
// leaves its block count at 0.
TEST(HudsonDamage, AHeaderWithoutTextIsNoDamage) {
  TempDir dir;
  GoldenBase g = MakeGoldenBase();
  Put16(g.header, 2 * 187 + 8, 1024);
  Put16(g.header, 2 * 187 + 10, 0);
  g.WriteTo(dir);
  msgbase::CheckReport check;
  ASSERT_EQ(NewBase(dir)->CheckBase(check), 0);
  EXPECT_TRUE(check.damage.empty()) << Findings(check.damage);
  msgbase::RepairReport repair;
  ASSERT_EQ(NewBase(dir)->RepairBase(repair), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(dir / "MSGHDR.BBS"), g.header);
  EXPECT_TRUE(repair.rebuilt.empty());
}

// A repair of an object that is open, or of a directory without a base, does
// nothing.
TEST(HudsonDamage, RepairAndCheckNeedAClosedObjectAndABase) {
  TempDir dir;
  MakeGoldenBase().WriteTo(dir);
  const auto before = Snapshot(dir);
  auto base = NewBase(dir);
  ASSERT_EQ(base->OpenBase(), 0);
  msgbase::RepairReport repair;
  EXPECT_EQ(base->RepairBase(repair), 5004);
  msgbase::CheckReport check;
  EXPECT_EQ(base->CheckBase(check), 5004);
  EXPECT_EQ(Snapshot(dir), before);
  TempDir empty;
  EXPECT_NE(NewBase(empty)->RepairBase(repair), 0);
  EXPECT_FALSE(testsupport::PathExists(empty / "MSGINFO.BBS"));
}

}  // namespace
}  // namespace hudsontest
