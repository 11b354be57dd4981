// The seed inputs of the Hudson fuzz target (tests/fuzz/hudson_fuzzer.cpp),
// made of real bases written through the MessageBase interface and packed in
// the target's layout: byte 0 the number of records n, byte 1 the board opened
// (1 + byte % 8), then MSGINFO.BBS (406 bytes), MSGIDX.BBS (3n), MSGTOIDX.BBS
// (36n), MSGHDR.BBS (187n) and MSGTXT.BBS.
//
// Run with WRMR_HUDSON_SEEDS=<dir> to write them (the files in
// tests/fuzz/seeds/hudson/ were written so); without it, the test unpacks each
// seed as the target does and checks that the base reads as it was written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "tests/msgbase/hudson/hudson_fixture.h"

namespace hudsontest {
namespace {

using msgbase::MessageBase;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

void Post(const TempDir& dir, int board, std::uint8_t kind, const std::string& to, const std::string& text,
          const std::function<void(MessageBase&)>& flags = [](MessageBase&) {}) {
  auto base = NewBase(dir, board);
  ASSERT_EQ(base->OpenBase(), 0);
  base->SetMailKind(kind);
  base->StartNewMessage();
  base->SetUnsent(kind != msgbase::kMailLocal);
  base->SetFromName("Jan Smit");
  base->SetToName(to);
  base->SetSubject("Moorland weather");
  base->SetWritten(msgbase::DateTime{1994, 3, 5, 12, 34, 0});
  base->SetOrigAddress({2, 280, 1, 0});
  base->SetDestAddress({2, 280, 2, 0});
  flags(*base);
  base->PutText(text);
  ASSERT_EQ(base->WriteMessage(), 0);
  ASSERT_EQ(base->CloseBase(), 0);
}

// Board 7: a private crash netmail with kludges and a two-block text, a local
// message marked received, a deleted one; board 3: an unsent echomail.
void FourMessages(const TempDir& dir) {
  Post(dir, 7, msgbase::kMailNet, "Sysop",
       "\x01MSGID: 2:280/1 12345678\r\x01PID: Wrenmoor\r" + std::string(300, 'r') + "\rRain again.\r",
       [](MessageBase& b) {
         b.SetPrivate(true);
         b.SetCrash(true);
         b.SetKillSent(true);
       });
  Post(dir, 3, msgbase::kMailEcho, "All", "Fog in the valleys.\r--- Wrenmoor\r * Origin: Moor (2:280/1)\r");
  Post(dir, 7, msgbase::kMailLocal, "Point 7", "Read already.\n\x8D\r");
  Post(dir, 7, msgbase::kMailLocal, "All", "Gone.\r");
  auto base = NewBase(dir, 7);
  ASSERT_EQ(base->OpenBase(), 0);
  base->SeekFirst(3);
  base->ReadHeader();
  base->SetReceived(true);
  base->SetFirstReply(4);
  base->RewriteHeader();
  ASSERT_EQ(base->LastStatus(), 0);
  base->SeekFirst(4);
  ASSERT_EQ(base->DeleteMessage(), 0);
  ASSERT_EQ(base->CloseBase(), 0);
}

std::string Pack(const TempDir& dir, int board) {
  const std::string header = ReadFileBytes(dir / "MSGHDR.BBS");
  std::string seed;
  seed += static_cast<char>(header.size() / 187);
  seed += static_cast<char>(board - 1);
  seed += ReadFileBytes(dir / "MSGINFO.BBS") + ReadFileBytes(dir / "MSGIDX.BBS") +
          ReadFileBytes(dir / "MSGTOIDX.BBS") + header + ReadFileBytes(dir / "MSGTXT.BBS");
  return seed;
}

struct Seed {
  std::string name;
  std::string bytes;
  std::vector<int> board7;  // the numbers a reader sees on board 7
};

std::vector<Seed> MakeSeeds() {
  std::vector<Seed> seeds;
  {
    TempDir dir;
    EXPECT_EQ(NewBase(dir)->OpenBase(), 0);
    seeds.push_back({"empty_base", Pack(dir, 7), {}});
  }
  TempDir four;
  FourMessages(four);
  seeds.push_back({"four_messages", Pack(four, 7), {1, 3}});
  {
    // A store cut short after its index records: the counts of before.
    TempDir dir;
    FourMessages(dir);
    const std::string info = ReadFileBytes(dir / "MSGINFO.BBS");
    Post(dir, 7, msgbase::kMailLocal, "All", "Cut short.\r");
    testsupport::WriteFileBytes(dir / "MSGINFO.BBS", info);
    seeds.push_back({"store_cut_short", Pack(dir, 7), {1, 3}});
  }
  {
    // An index number overwritten: message 1 is 60000 to the index.
    TempDir dir;
    FourMessages(dir);
    std::string index = ReadFileBytes(dir / "MSGIDX.BBS");
    Put16(index, 0, 60000);
    testsupport::WriteFileBytes(dir / "MSGIDX.BBS", index);
    seeds.push_back({"index_number_overwritten", Pack(dir, 7), {60000}});
  }
  return seeds;
}

TEST(HudsonFuzzSeeds, EachSeedUnpacksToTheBaseItWasMadeOf) {
  const std::vector<Seed> seeds = MakeSeeds();
  if (const char* out = std::getenv("WRMR_HUDSON_SEEDS")) {
    for (const Seed& s : seeds) testsupport::WriteFileBytes(std::string(out) + "/" + s.name + ".bin", s.bytes);
  }
  for (const Seed& s : seeds) {
    // Unpacked as the target does.
    const auto n = static_cast<std::size_t>(static_cast<std::uint8_t>(s.bytes[0]) % 16);
    ASSERT_EQ(n, static_cast<std::uint8_t>(s.bytes[0])) << s.name << ": at most 15 records";
    ASSERT_EQ(1 + static_cast<std::uint8_t>(s.bytes[1]) % 8, 7) << s.name;
    TempDir dir;
    std::size_t at = 2;
    for (const auto& [name, length] : std::vector<std::pair<std::string, std::size_t>>{
             {"MSGINFO.BBS", 406}, {"MSGIDX.BBS", 3 * n}, {"MSGTOIDX.BBS", 36 * n}, {"MSGHDR.BBS", 187 * n}}) {
      testsupport::WriteFileBytes(dir / name, s.bytes.substr(at, length));
      at += length;
    }
    testsupport::WriteFileBytes(dir / "MSGTXT.BBS", s.bytes.substr(at));
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0) << s.name;
    std::vector<int> seen;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) seen.push_back(base->GetMessageNumber());
    EXPECT_EQ(seen, s.board7) << s.name;
  }
}

}  // namespace
}  // namespace hudsontest
