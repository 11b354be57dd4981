// Damaged JAM bases: cut files and overwritten counts, numbers and offsets.
// For each variant: the base opens where a consistent part is left and every
// message of it reads back byte for byte; a store on the damaged base never
// answers success for a message that does not read back; the check names the
// damaged file; the repair keeps every message that still reads, after which
// the check is clean and a store reads back.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "msgbase/base_check.h"
#include "platform/wait.h"
#include "tests/msgbase/jam/jam_bytes.h"
#include "tests/msgbase/stored_message.h"

namespace jamtest {
namespace {

using storedtest::ReadBack;
using storedtest::Stored;
using storedtest::StoreOne;

struct Golden {
  std::vector<std::string> files;  // .jhr .jdt .jdx .jlr
  std::vector<Stored> messages;    // numbers 1..3
  std::vector<std::uint32_t> headerStart, headerEnd, textEnd;
};

void Put(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

const Golden& TheGolden() {
  static const Golden golden = [] {
    Golden g;
    BaseFiles files;
    auto base = files.New();
    EXPECT_EQ(base->CreateBase(0, 0), 0);
    EXPECT_EQ(base->OpenBase(), 0);
    base->StartNewMessage();
    (void)StoreOne(*base, "one");
    base->StartNewMessage();
    base->PutKludgeLine("\x01MSGID: 2:280/1 abcd");
    (void)StoreOne(*base, "two", 5000);  // long enough to be spooled
    (void)StoreOne(*base, "three");
    for (int n = 1; n <= 3; ++n) {
      const auto m = ReadBack(*base, n);
      EXPECT_TRUE(m.has_value());
      if (m) g.messages.push_back(*m);
    }
    EXPECT_EQ(base->CloseBase(), 0);
    g.files = files.Snapshot();
    const std::string& jhr = g.files[0];
    const std::string& jdx = g.files[2];
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t at = U32At(jdx, 8 * i + 4);
      g.headerStart.push_back(at);
      g.headerEnd.push_back(at + 76 + U32At(jhr, at + 8));
      g.textEnd.push_back(U32At(jhr, at + 60) + U32At(jhr, at + 64));
    }
    return g;
  }();
  return golden;
}

struct Variant {
  std::string name;
  std::function<void(std::vector<std::string>&)> damage;  // on .jhr .jdt .jdx .jlr
  std::set<int> readsBefore;  // messages (1-based) that read back on the damaged base
  bool opens = true;
  std::string named;          // the extension the check names; empty: nothing to name
  std::set<int> keptByRepair;
  int firstNumberBefore = 1;  // what the damaged base numbers the first message
};

std::string Ext(int file) { return std::vector<std::string>{".jhr", ".jdt", ".jdx", ".jlr"}.at(file); }

Variant Cut(int file, std::uint32_t size, std::set<int> before, std::set<int> kept, bool opens = true) {
  const std::string what = Ext(file) + " cut to " + std::to_string(size);
  return Variant{what, [file, size](std::vector<std::string>& f) { f[file].resize(size); }, std::move(before), opens,
                 Ext(file), std::move(kept)};
}

std::set<int> Upto(int n) {
  std::set<int> s;
  for (int i = 1; i <= n; ++i) s.insert(i);
  return s;
}

std::vector<Variant> Variants() {
  const Golden& g = TheGolden();
  std::vector<Variant> v;
  const std::set<int> all = Upto(3);
  // .jhr cut inside the base header: nothing is left to number messages by.
  for (std::uint32_t size : {0u, 20u, 500u, 1023u}) v.push_back(Cut(0, size, {}, {}, false));
  v.back().named = ".jhr";
  // .jhr cut at and inside each message header: the headers before stay.
  v.push_back(Cut(0, 1024, {}, {}));
  for (int k = 0; k < 3; ++k) {
    const std::set<int> before = Upto(k);
    v.push_back(Cut(0, g.headerStart[k] + 10, before, before));       // in the fixed part
    v.push_back(Cut(0, g.headerStart[k] + 76 + 5, before, before));   // in the subfields
    if (k < 2) v.push_back(Cut(0, g.headerEnd[k], Upto(k + 1), Upto(k + 1)));  // at its end
  }
  v.back().named = ".jhr";
  // .jdt cut at and inside each text.
  for (int k = 0; k < 3; ++k) {
    v.push_back(Cut(1, g.textEnd[k] - 3, Upto(k), Upto(k)));
    if (k < 2) v.push_back(Cut(1, g.textEnd[k], Upto(k + 1), Upto(k + 1)));
  }
  // .jdx cut at record boundaries and inside a record: the index lists fewer,
  // the headers keep all three for the repair.
  for (std::uint32_t size : {0u, 3u, 8u, 12u, 16u, 23u}) v.push_back(Cut(2, size, Upto(size / 8), all));
  // The base header's fields.
  auto base = [&v, &all](const std::string& name, std::size_t at, std::uint32_t value, bool opens, std::set<int> before,
                          int firstBefore = 1) {
    v.push_back(Variant{name, [at, value](std::vector<std::string>& f) { Put(f[0], at, value); }, std::move(before),
                        opens, ".jhr", all, firstBefore});
  };
  base("signature broken", 0, 0x2D4D414A, false, {});
  base("active count 99", 12, 99, true, all);
  base("active count 0", 12, 0, true, all);
  base("first number 0", 20, 0, false, {});
  base("first number 2^31", 20, 0x80000000u, false, {});
  base("first number 2^32-1", 20, 0xFFFFFFFFu, false, {});
  base("first number 2^31-2 with three records", 20, 0x7FFFFFFEu, false, {});
  base("first number 1000", 20, 1000, true, all, 1000);
  // Index records.
  auto index = [&v](const std::string& name, int record, std::uint32_t offset, std::set<int> before) {
    v.push_back(Variant{name,
                        [record, offset](std::vector<std::string>& f) { Put(f[2], 8 * record + 4, offset); },
                        std::move(before), true, ".jdx", Upto(3)});
  };
  index("index 2 past .jhr", 1, 0x0FFFFFF0u, {1, 3});
  index("index 2 into the base header", 1, 100, {1, 3});
  index("index 2 into header 1", 1, g.headerStart[0] + 10, {1, 3});
  index("index 1 at header 2", 0, g.headerStart[1], {2, 3});
  index("index 3 at header 2", 2, g.headerStart[1], {1, 2});
  // Message header fields.
  auto header = [&v, &g](const std::string& name, int message, std::size_t field, std::uint32_t value,
                         const std::string& named, std::set<int> kept) {
    const std::uint32_t at = g.headerStart[message - 1] + static_cast<std::uint32_t>(field);
    v.push_back(Variant{name, [at, value](std::vector<std::string>& f) { Put(f[0], at, value); }, kept, true, named,
                        kept});
  };
  header("header 2 text offset huge", 2, 60, 0x7FFFFF00u, ".jdt", {1, 3});
  header("header 2 text length huge", 2, 64, 0x00FFFFFFu, ".jdt", {1, 3});
  header("header 2 subfield length huge", 2, 8, 0x00FFFFFFu, ".jhr", {1, 3});
  header("header 2 subfield length short", 2, 8, 6, ".jhr", {1, 3});
  header("header 2 signature broken", 2, 0, 0x2D4D414A, ".jdx", {1, 3});
  // Tails a writer stopped before its end left behind.
  v.push_back(Variant{"index part record appended",
                      [](std::vector<std::string>& f) { f[2] += std::string("\x01\x02\x03", 3); }, all, true, ".jdx",
                      all});
  v.push_back(Variant{"header and text of a fourth message without its index record",
                      [&g](std::vector<std::string>& f) {
                        const std::uint32_t start = g.headerStart[2];
                        std::string copy = f[0].substr(start, g.headerEnd[2] - start);
                        Put(copy, 48, 4);  // its number
                        f[0] += copy;
                      },
                      all, true, ".jhr", Upto(4)});
  v.push_back(Variant{"half a header at the end of .jhr (a store stopped while writing it)",
                      [&g](std::vector<std::string>& f) {
                        f[0] += f[0].substr(g.headerStart[2], 40);
                      },
                      all, true, "", all});
  return v;
}

class JamDamage : public ::testing::TestWithParam<Variant> {};

void WriteAll(const BaseFiles& files, const std::vector<std::string>& bytes) {
  const char* ext[] = {".jhr", ".jdt", ".jdx", ".jlr"};
  for (int i = 0; i < 4; ++i) testsupport::WriteFileBytes(files.Path(ext[i]), bytes[i]);
}

Stored Expected(int message, int firstNumber = 1) {
  Stored m = TheGolden().messages.at(message - 1);
  m.number = firstNumber + message - 1;
  return m;
}

bool Names(const msgbase::CheckReport& report, const std::string& ext) {
  for (const auto& f : report.damage) {
    if (f.file.find(ext) != std::string::npos || f.what.find(ext) != std::string::npos) return true;
  }
  return false;
}

std::string Text(const msgbase::CheckReport& report) {
  std::string text;
  for (const auto& f : report.damage) text += msgbase::FindingText(f) + "\n";
  return text;
}

TEST_P(JamDamage, OpensReadsChecksAndRepairs) {
  const Variant& variant = GetParam();
  std::vector<std::string> damaged = TheGolden().files;
  variant.damage(damaged);

  // The damaged base as a reader and a writer meet it.
  {
    BaseFiles files;
    WriteAll(files, damaged);
    auto base = files.New();
    const msgbase::Status opened = base->OpenBase();
    EXPECT_EQ(opened == 0, variant.opens) << "open answered " << opened;
    if (opened == 0) {
      for (int message : variant.readsBefore) {
        EXPECT_EQ(ReadBack(*base, variant.firstNumberBefore + message - 1),
                  std::optional(Expected(message, variant.firstNumberBefore)))
            << "message " << message;
      }
      const std::optional<Stored> stored = StoreOne(*base, "after damage");
      if (stored) {
        const std::optional<Stored> back = ReadBack(*base, stored->number);
        ASSERT_TRUE(back.has_value()) << "a store answered success for message " << stored->number;
        EXPECT_EQ(back->subject, "Subject after damage");
      }
      EXPECT_EQ(base->CloseBase(), 0);
    }
  }

  BaseFiles files;
  WriteAll(files, damaged);
  auto base = files.New();
  msgbase::CheckReport check;
  ASSERT_EQ(base->CheckBase(check), 0);
  if (variant.named.empty()) {
    EXPECT_TRUE(check.damage.empty()) << Text(check);
  } else {
    EXPECT_TRUE(Names(check, variant.named)) << "the check says:\n" << Text(check);
  }

  msgbase::RepairReport repair;
  ASSERT_EQ(base->RepairBase(repair), 0);
  EXPECT_EQ(repair.kept, variant.keptByRepair.size());
  msgbase::CheckReport after;
  ASSERT_EQ(base->CheckBase(after), 0);
  EXPECT_TRUE(after.damage.empty()) << "after the repair the check says:\n" << Text(after);
  EXPECT_EQ(after.messages, variant.keptByRepair.size());

  ASSERT_EQ(base->OpenBase(), 0);
  for (int message : variant.keptByRepair) {
    if (message <= 3) {
      EXPECT_EQ(ReadBack(*base, message), std::optional(Expected(message))) << "message " << message;
    } else {
      EXPECT_TRUE(ReadBack(*base, message).has_value()) << "message " << message;
    }
  }
  storedtest::ExpectAStoreReadsBack(*base, static_cast<std::uint32_t>(variant.keptByRepair.size() + 1));
  EXPECT_EQ(base->CloseBase(), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, JamDamage, ::testing::ValuesIn(Variants()),
                         storedtest::VariantName<Variant>);

TEST(JamCheck, AnUndamagedBaseIsCleanAndItsFilesAreListed) {
  BaseFiles files;
  WriteAll(files, TheGolden().files);
  auto base = files.New();
  msgbase::CheckReport check;
  ASSERT_EQ(base->CheckBase(check), 0);
  EXPECT_TRUE(check.damage.empty()) << Text(check);
  EXPECT_EQ(check.messages, 3u);
  EXPECT_EQ(base->BaseFiles(), (std::vector<std::string>{files.Path(".jhr"), files.Path(".jdt"), files.Path(".jdx"),
                                                         files.Path(".jlr")}));
  msgbase::RepairReport repair;
  ASSERT_EQ(base->RepairBase(repair), 0);
  EXPECT_TRUE(repair.rebuilt.empty());
  EXPECT_TRUE(repair.lost.empty());
  EXPECT_EQ(repair.kept, 3u);
  EXPECT_EQ(files.Snapshot(), TheGolden().files) << "a repair of a sound base changes nothing";
}

TEST(JamCheck, NamesTheOffendingRecordInWords) {
  std::vector<std::string> damaged = TheGolden().files;
  Put(damaged[2], 12, 0x0FFFFFF0u);
  BaseFiles files;
  WriteAll(files, damaged);
  msgbase::CheckReport check;
  ASSERT_EQ(files.New()->CheckBase(check), 0);
  ASSERT_FALSE(check.damage.empty());
  const msgbase::BaseFinding& f = check.damage.front();
  EXPECT_EQ(f.file, files.Path(".jdx"));
  EXPECT_EQ(f.offset, 8u);
  EXPECT_EQ(f.message, 2);
  EXPECT_NE(f.what.find("268435440"), std::string::npos) << f.what;
  EXPECT_EQ(check.messages, 2u);
}

TEST(JamCheck, CheckAndRepairWaitForTheWritersLock) {
  BaseFiles files;
  WriteAll(files, TheGolden().files);
  auto writer = files.New();
  ASSERT_EQ(writer->OpenBase(), 0);
  ASSERT_TRUE(writer->LockBase());
  // A writer that keeps the lock through every retry: the repair answers that
  // the base is busy and has written nothing.
  int waits = 0;
  platform::SetWaitHook([&](unsigned) { ++waits; });
  auto repairer = files.New();
  msgbase::RepairReport repair;
  const auto before = files.Snapshot();
  EXPECT_NE(repairer->RepairBase(repair), 0);
  EXPECT_GT(waits, 1);
  EXPECT_EQ(files.Snapshot(), before);
  // One that lets go while the check waits: the check runs after it.
  waits = 0;
  platform::SetWaitHook([&](unsigned) {
    if (++waits == 3) {
      EXPECT_TRUE(writer->UnlockBase());
    }
  });
  msgbase::CheckReport check;
  EXPECT_EQ(repairer->CheckBase(check), 0);
  EXPECT_EQ(waits, 3);
  EXPECT_TRUE(check.damage.empty()) << Text(check);
  platform::SetWaitHook(nullptr);
}

}  // namespace
}  // namespace jamtest
