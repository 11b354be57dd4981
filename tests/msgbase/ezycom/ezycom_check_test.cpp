// Damaged Ezycom areas: the header file, the text file and the shared fast
// index (MSGFAST.BBS) cut at record boundaries and inside records, numbers,
// CRCs and text places overwritten. For each variant: the area opens, every
// message that is still whole reads back byte for byte, a store never answers
// success for a message that does not read back, the check names the damaged
// file, the repair keeps every message that reads (and another area's fast
// records as they were), after which the check is clean and a store reads back.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "msgbase/base_check.h"
#include "platform/file.h"
#include "platform/region_lock.h"
#include "platform/wait.h"
#include "tests/msgbase/ezycom/ezycom_fixture.h"
#include "tests/msgbase/stored_message.h"

namespace ezycom_test {
namespace {

using storedtest::ReadBack;
using storedtest::Stored;
using storedtest::StoreOne;

const char* const kHeaders = "AREA1/MSGH005.BBS";
const char* const kTexts = "AREA1/MSGT005.BBS";
const char* const kFast = "MSGFAST.BBS";
// Size of one record in the header file. Message n starts at (n - 1) * 186, so message 3 starts at
// byte 372.
constexpr std::size_t kRecord = 186;

// Gives a base object that is set to the area but neither created nor open. The substr(1) drops
// the first character of the area id, because SetBasePath takes the id without the format letter.
std::unique_ptr<msgbase::MessageBase> NewArea(const EzycomDir& dir, int area) {
  auto base = msgbase::CreateMessageBase('E');
  base->SetBasePath(dir.AreaId(area).substr(1));
  return base;
}

// The undamaged state that the variants start from. messages[n - 1] is message n, and textEnd[n -
// 1] is the offset in the text file just behind that message's text.
struct Golden {
  std::map<std::string, std::string> files;  // the three files above
  std::string fastOfArea6;                   // the other area's record
  std::vector<Stored> messages;
  std::vector<std::uint32_t> textEnd;
};

// Writes the value low byte first: 0x12345678 becomes 78 56 34 12. The at() calls throw if the
// place lies outside the string, so a wrong offset cannot pass unnoticed.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Built on the first call and shared from then on. Variants() needs it while gtest collects the
// parameters, before a test body runs, so it cannot be set up in a fixture.
const Golden& TheGolden() {
  static const Golden golden = [] {
    Golden g;
    EzycomDir dir;
    // Area 6 stores first so that its record takes bytes 0 to 7 of the shared fast index. Area 5's
    // three records follow at 8, 16 and 24, and the offsets in Variants() count on this order.
    auto other = NewArea(dir, 6);
    EXPECT_EQ(other->CreateBase(0, 0), 0);
    EXPECT_EQ(other->OpenBase(), 0);
    EXPECT_TRUE(StoreOne(*other, "elsewhere").has_value());
    EXPECT_EQ(other->CloseBase(), 0);
    auto base = NewArea(dir, 5);
    EXPECT_EQ(base->CreateBase(0, 0), 0);
    EXPECT_EQ(base->OpenBase(), 0);
    EXPECT_TRUE(StoreOne(*base, "one").has_value());
    EXPECT_TRUE(StoreOne(*base, "two", 3000).has_value());
    EXPECT_TRUE(StoreOne(*base, "three").has_value());
    for (int n = 1; n <= 3; ++n) {
      const auto m = ReadBack(*base, n);
      EXPECT_TRUE(m.has_value());
      if (m) g.messages.push_back(*m);
    }
    EXPECT_EQ(base->CloseBase(), 0);
    // Read after both bases are closed, so the bytes include whatever closing them writes.
    for (const char* name : {kHeaders, kTexts, kFast}) g.files[name] = dir.Read(name);
    const std::string& h = g.files[kHeaders];
    EXPECT_EQ(h.size(), 3 * kRecord);
    // The header record holds the text's start at offset 4 and its length at offset 8; the sum is
    // where the text ends.
    for (int i = 0; i < 3; ++i) g.textEnd.push_back(ReadU32(h, i * kRecord + 4) + ReadU32(h, i * kRecord + 8));
    g.fastOfArea6 = g.files[kFast].substr(0, 8);
    EXPECT_EQ(ReadU16(g.fastOfArea6, 4), 6);
    return g;
  }();
  return golden;
}

using Damage = std::function<void(std::map<std::string, std::string>&)>;

// One row of the damage table. readsBefore holds the message numbers that must read from the
// damaged files, kept those that must read after the repair.
struct Variant {
  std::string name;
  Damage damage;
  std::set<int> readsBefore;
  std::string named;  // a part of the file name the check names; empty: nothing
  std::set<int> kept;
};

void PrintTo(const Variant& v, std::ostream* out) { *out << v.name; }

std::set<int> Upto(int n) {
  std::set<int> s;
  for (int i = 1; i <= n; ++i) s.insert(i);
  return s;
}

// Captures its arguments by value, since the returned function runs long after this call. resize()
// would pad with NUL bytes if the size were larger than the file, so callers must pass a smaller
// one.
Damage CutTo(const std::string& file, std::size_t size) {
  return [file, size](std::map<std::string, std::string>& f) { f[file].resize(size); };
}

std::vector<Variant> Variants() {
  const Golden& g = TheGolden();
  std::vector<Variant> v;
  // The header file at and inside each record: the records before stay, the
  // fast index then names messages past the file.
  for (int k = 0; k < 3; ++k) {
    // With k = 0 the header file is empty and no message is expected. With k = 2 it has 372 bytes,
    // and the fast record of message 3 has no header record left.
    v.push_back({"headers cut to " + std::to_string(k) + " records", CutTo(kHeaders, k * kRecord), Upto(k), "MSGFAST",
                 Upto(k)});
    // The file length is then no multiple of 186, so the header file itself is at fault: k = 1 and
    // into = 100 leave 286 bytes, one whole record and a piece.
    for (std::size_t into : {std::size_t{1}, std::size_t{100}, kRecord - 1}) {
      v.push_back({"headers cut " + std::to_string(into) + " bytes into record " + std::to_string(k + 1),
                   CutTo(kHeaders, k * kRecord + into), Upto(k), "MSGH", Upto(k)});
    }
  }
  // The text file at and inside each text.
  for (int k = 0; k < 3; ++k) {
    v.push_back({"texts cut inside text " + std::to_string(k + 1), CutTo(kTexts, g.textEnd[k] - 2), Upto(k), "MSGT",
                 Upto(k)});
    // Cutting after text 3 would leave the file as it was, so that case is left out.
    if (k < 2) {
      v.push_back({"texts cut after text " + std::to_string(k + 1), CutTo(kTexts, g.textEnd[k]), Upto(k + 1), "MSGT",
                   Upto(k + 1)});
    }
  }
  // The fast index.
  const std::set<int> all = Upto(3);
  v.push_back({"fast index cut to the other area's record", CutTo(kFast, 8), all, "MSGFAST", all});
  // 21 bytes remain: area 6's record, the record of message 1 and five bytes of the next. The
  // headers and texts are untouched, so all three messages must still read.
  v.push_back({"fast index cut inside a record", CutTo(kFast, 8 + 8 + 5), all, "MSGFAST", all});
  // The name is erased from the map, so WriteAll never creates the file in the fresh directory.
  v.push_back({"fast index gone", [](auto& f) { f.erase(kFast); }, all, "MSGFAST", all});
  // Byte 22 is the low byte of the message number in area 5's second fast record; the number sits
  // at offset 6 of the 8-byte record.
  v.push_back({"fast index names message 99",
               [](auto& f) { f[kFast][8 + 8 + 6] = 99; }, all, "MSGFAST", all});
  v.push_back({"fast index names message 0", [](auto& f) { f[kFast][8 + 8 + 6] = 0; }, all, "MSGFAST", all});
  v.push_back({"fast index CRC overwritten", [](auto& f) { Put32(f[kFast], 8 + 8, 0x12345678); }, all, "MSGFAST",
               all});
  // Header fields.
  auto field = [&v](const std::string& name, int message, std::size_t at, std::uint32_t value, std::set<int> reads,
                    const std::string& named) {
    // The same set serves before and after the repair: a message whose text cannot be read is not
    // expected to be kept. For message 2 and at = 4 the value lands at byte 190.
    v.push_back({name,
                 [message, at, value](auto& f) { Put32(f[kHeaders], (message - 1) * kRecord + at, value); }, reads,
                 named, reads});
  };
  field("text start of 2 past the file", 2, 4, 0x7FFF0000u, {1, 3}, "MSGT");
  field("text length of 2 past the file", 2, 8, 0x00100000u, {1, 3}, "MSGT");
  // Any text start of 16 or more takes start plus length past 0x7FFFFFFF, so a bounds test that
  // adds the two as signed 32-bit numbers would overflow.
  field("text length of 2 past any message", 2, 8, 0x7FFFFFF0u, {1, 3}, "MSGT");
  // Not damage: a received message's fast record stays until Ezycom clears it.
  v.push_back({"message 2 received, its fast record kept",
               [](auto& f) { f[kHeaders][kRecord + 30] = static_cast<char>(f[kHeaders][kRecord + 30] | 0x10); }, all,
               "", all});
  return v;
}

class EzycomDamage : public ::testing::TestWithParam<Variant> {};

void WriteAll(const EzycomDir& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) dir.Write(name, bytes);
}

std::string Text(const std::vector<msgbase::BaseFinding>& findings) {
  std::string text;
  for (const auto& f : findings) text += msgbase::FindingText(f) + "\n";
  return text;
}

// Uses two directories with the same damage. The store in the first changes the files, so the
// check and the repair get a fresh copy.
TEST_P(EzycomDamage, OpensReadsChecksAndRepairs) {
  const Variant& variant = GetParam();
  const Golden& g = TheGolden();
  std::map<std::string, std::string> damaged = g.files;
  variant.damage(damaged);
  {
    EzycomDir dir;
    WriteAll(dir, damaged);
    auto base = NewArea(dir, 5);
    ASSERT_EQ(base->OpenBase(), 0);
    for (int n : variant.readsBefore) {
      EXPECT_EQ(ReadBack(*base, n), std::optional(g.messages[n - 1])) << n;
    }
    // A refused store is accepted here; once a store reports success, though, its message must
    // read back under the number it gave.
    if (const auto stored = StoreOne(*base, "after damage")) {
      const auto back = ReadBack(*base, stored->number);
      ASSERT_TRUE(back.has_value()) << "a store answered success for message " << stored->number;
      EXPECT_EQ(back->subject, "Subject after damage");
    }
    EXPECT_EQ(base->CloseBase(), 0);
  }

  EzycomDir dir;
  WriteAll(dir, damaged);
  auto base = NewArea(dir, 5);
  msgbase::CheckReport check;
  // The check and the repair run on a base that has not been opened; OpenBase comes only after
  // both.
  ASSERT_EQ(base->CheckBase(check), 0);
  if (variant.named.empty()) {
    EXPECT_TRUE(check.damage.empty()) << Text(check.damage);
  } else {
    bool named = false;
    for (const auto& f : check.damage) named = named || f.file.find(variant.named) != std::string::npos;
    EXPECT_TRUE(named) << "the check says:\n" << Text(check.damage);
  }
  msgbase::RepairReport repair;
  ASSERT_EQ(base->RepairBase(repair), 0);
  EXPECT_EQ(repair.kept, variant.kept.size()) << Text(repair.lost);
  msgbase::CheckReport after;
  ASSERT_EQ(base->CheckBase(after), 0);
  EXPECT_TRUE(after.damage.empty()) << "after the repair the check says:\n" << Text(after.damage);
  // Compared only where the damage left area 6's record whole; with the index gone there is
  // nothing to preserve.
  if (damaged.count(kFast) != 0 && damaged[kFast].substr(0, 8) == g.fastOfArea6) {
    EXPECT_EQ(dir.Read(kFast).substr(0, 8), g.fastOfArea6) << "another area's fast record";
  }

  ASSERT_EQ(base->OpenBase(), 0);
  // Kept messages are looked up under their old numbers, so a repair that renumbers fails: with
  // message 2 lost, message 3 must still be number 3.
  for (int n : variant.kept) {
    EXPECT_EQ(ReadBack(*base, n), std::optional(g.messages[n - 1])) << n;
  }
  // Passes the number of kept messages plus the new one: 3 when messages 1 and 3 were kept.
  storedtest::ExpectAStoreReadsBack(*base, static_cast<std::uint32_t>(variant.kept.size() + 1));
  EXPECT_EQ(base->CloseBase(), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, EzycomDamage, ::testing::ValuesIn(Variants()),
                         storedtest::VariantName<Variant>);

TEST(EzycomCheck, ASoundAreaIsCleanItsFilesListedAndARepairChangesNothing) {
  EzycomDir dir;
  WriteAll(dir, TheGolden().files);
  auto base = NewArea(dir, 5);
  msgbase::CheckReport check;
  ASSERT_EQ(base->CheckBase(check), 0);
  EXPECT_TRUE(check.damage.empty()) << Text(check.damage);
  // Area 6's record is in the shared index too but must not be counted. Its header and text files
  // are not written here, and that must not show up as damage to area 5.
  EXPECT_EQ(check.messages, 3u);
  EXPECT_EQ(base->BaseFiles(), (std::vector<std::string>{dir / kHeaders, dir / kTexts, dir / kFast}));
  msgbase::RepairReport repair;
  ASSERT_EQ(base->RepairBase(repair), 0);
  EXPECT_TRUE(repair.rebuilt.empty());
  EXPECT_TRUE(repair.lost.empty());
  EXPECT_EQ(repair.kept, 3u);
  for (const auto& [name, bytes] : TheGolden().files) {
    EXPECT_TRUE(SameBytes(dir.Read(name), bytes)) << name;
  }
}

TEST(EzycomCheck, TheRepairWaitsForTheWriterLock) {
  EzycomDir dir;
  WriteAll(dir, TheGolden().files);
  std::map<std::string, std::string> damaged = TheGolden().files;
  // Leaves area 6's record alone, so the repair has area 5's three records to rebuild.
  damaged[kFast].resize(8);
  WriteAll(dir, damaged);
  // Another writer of ours holds the area's lock while the repair starts.
  platform::File writer;
  ASSERT_EQ(writer.Open(dir / kHeaders, platform::OpenMode::ReadWrite), 0);
  ASSERT_EQ(platform::LockRegion(writer, 0x7FFFFFFF, 1), 0);
  int waits = 0;
  platform::SetWaitHook([&](unsigned) {
    // The first wait passes with the lock still held, so the repair has to try again. The second
    // finds the index still unwritten and then releases the lock, which lets the repair go on.
    if (++waits == 2) {
      EXPECT_TRUE(SameBytes(dir.Read(kFast), damaged[kFast])) << "written before the lock was its own";
      EXPECT_EQ(platform::UnlockRegion(writer, 0x7FFFFFFF, 1), 0);
    }
  });
  auto base = NewArea(dir, 5);
  msgbase::RepairReport repair;
  EXPECT_EQ(base->RepairBase(repair), 0);
  // The hook refers to locals of this test, so it must be removed before they go out of scope.
  platform::SetWaitHook(nullptr);
  EXPECT_EQ(waits, 2);
  // The rebuilt index must match the original in bytes, CRCs and record order, with area 6's
  // record still first.
  EXPECT_TRUE(SameBytes(dir.Read(kFast), TheGolden().files.at(kFast)));
}

}  // namespace
}  // namespace ezycom_test
