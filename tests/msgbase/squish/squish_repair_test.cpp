// Damaged Squish bases, checked and repaired. A base of six messages and two
// free frames, written through the message base, is cut and overwritten in
// each place where damage hurts: the data file cut at frame boundaries and
// inside frames, the header's counts and ends, frame links, the index cut and
// its numbers and offsets. For each variant:
//   - the base opens where a consistent prefix is left, and every message whose
//     frame is whole reads back byte for byte;
//   - a store either succeeds and its message reads back, or is refused;
//   - every message number handed out is a number (1 .. 2^31-1);
//   - the check names the damaged file;
//   - the repair keeps every message that read before it; afterwards the check
//     finds nothing, the bytes are sound by the tests' own reading, and a
//     store reads back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/base_check.h"
#include "msgbase/squish/squish_base.h"
#include "tests/msgbase/squish/squish_test_support.h"

namespace {

using msgbase::MessageBase;
using msgbase::Status;
using squishtest::Files;
using squishtest::Get32;
using squishtest::Put32;

std::string Body(int i) {
  std::string text = "Message " + std::to_string(i) + "\r";
  for (int line = 0; line < 3 + i * 4; ++line) text += "line " + std::to_string(line) + " of message " + std::to_string(i) + "\r";
  return text;
}

Status Store(MessageBase& base, const std::string& subject, const std::string& text) {
  return squishtest::StoreText(base, subject, text);
}

struct Golden {
  Files files;
  std::map<std::string, std::string> texts;      // subject -> text of each message
  std::map<std::string, std::uint32_t> frameOf;  // subject -> frame offset
  std::map<std::string, std::uint32_t> endOf;    // subject -> end of its frame
  std::vector<std::uint32_t> frames;             // message frames in chain order
};

// Eight messages stored, the 2nd and 5th deleted: six messages, two free frames.
Golden MakeGolden() {
  Golden g;
  testsupport::TempDir dir;
  const std::string path = dir / "AREA";
  {
    std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(path);
    EXPECT_EQ(base->CreateBase(0, 0), 0);
    EXPECT_EQ(base->OpenBase(), 0);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(Store(*base, "msg " + std::to_string(i), Body(i)), 0);
    for (const msgbase::MessageNumber number : {2, 5}) {
      base->SeekFirst(number);
      EXPECT_EQ(base->DeleteMessage(), 0);
    }
    EXPECT_EQ(base->CloseBase(), 0);
  }
  g.files = squishtest::ReadBase(path);
  for (std::size_t at = 0; at + 12 <= g.files.sqi.size(); at += 12) {
    const std::uint32_t frame = Get32(g.files.sqi, at);
    const std::string subject = squishtest::TextAt(g.files.sqd, frame + 28 + 76, 72);
    g.frames.push_back(frame);
    g.frameOf[subject] = frame;
    g.endOf[subject] = frame + 28 + Get32(g.files.sqd, frame + 12);
    const int i = std::stoi(subject.substr(4));
    g.texts[subject] = Body(i);
  }
  return g;
}

struct Listing {
  std::map<std::string, std::string> texts;
  std::vector<msgbase::MessageNumber> numbers;
};

Listing ReadAll(MessageBase& base) {
  Listing listing;
  for (base.SeekFirst(1); base.SeekFound() && listing.numbers.size() < 100; base.SeekNext()) {
    listing.numbers.push_back(base.GetMessageNumber());
    base.ReadHeader();
    if (base.LastStatus() != 0) continue;
    const std::string subject = base.GetSubject();
    base.StartText();
    std::string text;
    for (char c = base.GetChar(); !base.EndOfText(); c = base.GetChar()) text += c;
    if (base.LastStatus() == 0) listing.texts[subject] = text;
  }
  return listing;
}

std::unique_ptr<MessageBase> Base(const std::string& path) {
  std::unique_ptr<MessageBase> base = msgbase::CreateSquishBase();
  base->SetBasePath(path);
  return base;
}

struct Variant {
  std::string name;
  std::function<void(Files&)> damage;
  const char* file;  // "SQD" or "SQI": where the check must place damage
  // Subjects whose frames are left whole (the rest may be lost).
  std::vector<std::string> whole;
};

std::vector<Variant> Variants(const Golden& g) {
  std::vector<Variant> variants;
  std::vector<std::string> all;
  for (const auto& [subject, text] : g.texts) all.push_back(subject);
  auto wholeBefore = [&](std::uint64_t cut) {
    std::vector<std::string> whole;
    for (const auto& [subject, end] : g.endOf) {
      if (end <= cut) whole.push_back(subject);
    }
    return whole;
  };
  // The data file cut at each frame's start and inside each frame.
  std::vector<std::uint32_t> starts;
  for (std::uint32_t at = 256; at + 28 <= g.files.sqd.size();) {
    starts.push_back(at);
    at += 28 + Get32(g.files.sqd, at + 12);
  }
  for (const std::uint32_t at : starts) {
    for (const std::uint32_t cut : {at, at + 10, at + 28 + 100}) {
      if (cut >= g.files.sqd.size()) continue;
      variants.push_back({"SQD cut at " + std::to_string(cut), [cut](Files& f) { f.sqd.resize(cut); }, "SQD",
                          wholeBefore(cut)});
    }
  }
  const std::uint32_t third = g.frames[2];
  const std::uint32_t fourth = g.frames[3];
  auto sqd32 = [](std::size_t at, std::uint32_t v) { return [=](Files& f) { Put32(f.sqd, at, v); }; };
  auto sqi32 = [](std::size_t at, std::uint32_t v) { return [=](Files& f) { Put32(f.sqi, at, v); }; };
  variants.push_back({"header counts more messages", sqd32(4, 9), "SQD", all});
  variants.push_back({"header counts fewer messages", sqd32(4, 3), "SQD", all});
  variants.push_back({"header counts and highest message zero",
                      [](Files& f) { Put32(f.sqd, 4, 0); Put32(f.sqd, 8, 0); }, "SQD", all});
  variants.push_back({"header's next number is garbage", sqd32(20, 0xC3FFFF0Bu), "SQD", all});
  variants.push_back({"header's first frame names the third", sqd32(104, third), "SQD", all});
  variants.push_back({"header's last frame names the third", sqd32(108, third), "SQD", all});
  variants.push_back({"header's first free frame names a message", sqd32(112, third), "SQD", all});
  variants.push_back({"header's end of file beyond the file", sqd32(120, 0x7FFFFFF0u), "SQD", all});
  variants.push_back({"header's end of file inside the last frame", sqd32(120, g.frames.back() + 40), "SQD", all});
  variants.push_back({"third frame's next skips the fourth", sqd32(third + 4, g.frames[4]), "SQD", all});
  variants.push_back({"third frame's next points into the header", sqd32(third + 4, 17), "SQD", all});
  variants.push_back({"fourth frame's back pointer zero", sqd32(fourth + 8, 0), "SQD", all});
  variants.push_back({"third frame's next loops to the first", sqd32(third + 4, g.frames[0]), "SQD", all});
  variants.push_back({"a free frame's next loops", sqd32(Get32(g.files.sqd, 112) + 4, Get32(g.files.sqd, 112)), "SQD",
                      all});
  {
    std::vector<std::string> rest;
    for (const auto& [subject, frame] : g.frameOf) {
      if (frame != fourth) rest.push_back(subject);
    }
    variants.push_back({"fourth frame's identifier overwritten", sqd32(fourth, 0x12345678), "SQD", rest});
  }
  for (std::size_t cut = 0; cut < g.files.sqi.size(); cut += 12) {
    for (const std::size_t at : {cut, cut + 5}) {
      variants.push_back({"SQI cut at " + std::to_string(at), [at](Files& f) { f.sqi.resize(at); }, "SQI", all});
    }
  }
  variants.push_back({"index number garbage", sqi32(2 * 12 + 4, 0xC3FFFF0Bu), "SQI", all});
  variants.push_back({"index number zero", sqi32(3 * 12 + 4, 0), "SQI", all});
  variants.push_back({"index number far above the rest", sqi32(2 * 12 + 4, 0x7FFFFFFFu), "SQI", all});
  variants.push_back({"index number repeats the one before", sqi32(3 * 12 + 4, Get32(g.files.sqi, 2 * 12 + 4)), "SQI",
                      all});
  variants.push_back({"last index number garbage", sqi32(g.files.sqi.size() - 8, 0xFFFFFFF0u), "SQI", all});
  variants.push_back({"index offset past the data file", sqi32(2 * 12, 0x7FFFFFF0u), "SQI", all});
  variants.push_back({"index offset names another message", sqi32(2 * 12, fourth), "SQI", all});
  variants.push_back({"index offset inside a frame", sqi32(2 * 12, third + 30), "SQI", all});
  return variants;
}

TEST(SquishRepair, EveryDamagedVariantIsNamedRepairedAndKeepsEveryReadableMessage) {
  const Golden g = MakeGolden();
  ASSERT_EQ(g.texts.size(), 6u);
  const std::vector<Variant> variants = Variants(g);
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    testsupport::TempDir dir;
    const std::string path = dir / "AREA";
    Files damaged = g.files;
    v.damage(damaged);
    ASSERT_NE(damaged.sqd + damaged.sqi, g.files.sqd + g.files.sqi);

    // Open and read: every whole message reads back byte for byte, every
    // number is a number.
    squishtest::WriteBase(path, damaged);
    {
      auto base = Base(path);
      const Status opened = base->OpenBase();
      EXPECT_EQ(opened, 0);
      if (opened == 0) {
        const Listing listing = ReadAll(*base);
        for (const msgbase::MessageNumber number : listing.numbers) {
          EXPECT_GE(number, 1);
        }
        EXPECT_GE(base->GetHighestNumber(), 0);
        // Through the index or the chain, each whole message that either of
        // them still reaches reads as it was written.
        for (const auto& [subject, text] : listing.texts) {
          ASSERT_TRUE(g.texts.count(subject)) << subject;
          EXPECT_TRUE(g.texts.at(subject) == text) << subject;
        }
        // A store never reports a message that does not read back.
        if (Store(*base, "probe", "probe text\r") == 0) {
          const msgbase::MessageNumber number = base->GetMessageNumber();
          auto again = Base(path);
          ASSERT_EQ(again->OpenBase(), 0);
          again->SeekFirst(number);
          ASSERT_TRUE(again->SeekFound());
          EXPECT_EQ(again->GetMessageNumber(), number);
          again->ReadHeader();
          EXPECT_EQ(again->GetSubject(), "probe");
          EXPECT_GE(number, 1);
        } else {
          EXPECT_EQ(base->LastStatus(), msgbase::squish::kNeedsRepair);
        }
      }
    }

    // The check, on the damaged files as they were.
    squishtest::WriteBase(path, damaged);
    msgbase::CheckReport check;
    ASSERT_EQ(Base(path)->CheckBase(check), 0);
    ASSERT_FALSE(check.damage.empty());
    const std::string file = path + "." + v.file;
    bool named = false;
    for (const msgbase::BaseFinding& finding : check.damage) named = named || finding.file == file;
    EXPECT_TRUE(named) << msgbase::FindingText(check.damage.front());

    // The repair keeps every whole message.
    msgbase::RepairReport repair;
    ASSERT_EQ(Base(path)->RepairBase(repair), 0);
    EXPECT_FALSE(repair.rebuilt.empty());
    EXPECT_GE(repair.kept, v.whole.size());
    auto base = Base(path);
    ASSERT_EQ(base->OpenBase(), 0);
    const Listing after = ReadAll(*base);
    for (const std::string& subject : v.whole) {
      ASSERT_TRUE(after.texts.count(subject)) << subject << " was not kept";
      EXPECT_TRUE(after.texts.at(subject) == g.texts.at(subject)) << subject;
    }
    EXPECT_EQ(after.texts.size(), repair.kept);
    for (const msgbase::MessageNumber number : after.numbers) EXPECT_GE(number, 1);
    ASSERT_EQ(base->CloseBase(), 0);
    msgbase::CheckReport clean;
    ASSERT_EQ(Base(path)->CheckBase(clean), 0);
    EXPECT_TRUE(clean.damage.empty()) << msgbase::FindingText(clean.damage.front());
    const std::vector<std::string> problems = squishtest::CheckBase(squishtest::ReadBase(path));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // And a store goes in and reads back.
    ASSERT_EQ(base->OpenBase(), 0);
    ASSERT_EQ(Store(*base, "after repair", "after\r"), 0);
    const msgbase::MessageNumber number = base->GetMessageNumber();
    ASSERT_EQ(base->CloseBase(), 0);
    ASSERT_EQ(base->OpenBase(), 0);
    base->SeekFirst(number);
    base->ReadHeader();
    EXPECT_EQ(base->GetSubject(), "after repair");
    EXPECT_EQ(base->LastStatus(), 0);
  }
  RecordProperty("variants", static_cast<int>(variants.size()));
}

TEST(SquishRepair, ACleanBaseChecksCleanAndItsRepairChangesNothing) {
  const Golden g = MakeGolden();
  testsupport::TempDir dir;
  const std::string path = dir / "AREA";
  squishtest::WriteBase(path, g.files);
  msgbase::CheckReport check;
  ASSERT_EQ(Base(path)->CheckBase(check), 0);
  EXPECT_TRUE(check.damage.empty()) << msgbase::FindingText(check.damage.front());
  EXPECT_EQ(check.messages, 6u);
  msgbase::RepairReport repair;
  ASSERT_EQ(Base(path)->RepairBase(repair), 0);
  EXPECT_TRUE(repair.rebuilt.empty()) << repair.rebuilt.front();
  EXPECT_TRUE(repair.lost.empty());
  EXPECT_EQ(repair.kept, 6u);
  const Files after = squishtest::ReadBase(path);
  EXPECT_TRUE(after.sqd == g.files.sqd);
  EXPECT_TRUE(after.sqi == g.files.sqi);
  const std::vector<std::string> files = Base(path)->BaseFiles();
  EXPECT_EQ(files, (std::vector<std::string>{path + ".SQD", path + ".SQI", path + ".SQL"}));
}

// One damaged number in the index hid the rest of the base and a store then
// answered success for a message nobody could list: the messages are listed
// through the frames with their numbers, the store is refused with the word to
// repair, and the repair gives the damaged entry its number back from its place.
// A data file shorter than its own base header does not open; the repair
// writes the header whole, and the base then checks clean and takes a store.
TEST(SquishRepair, ADataFileShorterThanItsHeaderGetsTheHeaderWhole) {
  testsupport::TempDir dir;
  const std::string path = dir / "AREA";
  ASSERT_EQ(Base(path)->CreateBase(0, 0), 0);
  // An empty base's header without its last byte: the header made anew is
  // byte for byte what the padded bytes hold, and must be written all the same.
  Files damaged = squishtest::ReadBase(path);
  ASSERT_EQ(damaged.sqd.size(), 256u);
  damaged.sqd.resize(255);
  squishtest::WriteBase(path, damaged);
  msgbase::CheckReport check;
  ASSERT_EQ(Base(path)->CheckBase(check), 0);
  ASSERT_FALSE(check.damage.empty());
  EXPECT_NE(check.damage.front().file.find("AREA.SQD"), std::string::npos);
  msgbase::RepairReport repair;
  ASSERT_EQ(Base(path)->RepairBase(repair), 0);
  EXPECT_GE(squishtest::ReadBase(path).sqd.size(), 256u);
  msgbase::CheckReport after;
  ASSERT_EQ(Base(path)->CheckBase(after), 0);
  EXPECT_TRUE(after.damage.empty()) << msgbase::FindingText(after.damage.front());
  auto base = Base(path);
  ASSERT_EQ(base->OpenBase(), 0);
  ASSERT_EQ(Store(*base, "after the repair", Body(1)), 0);
  EXPECT_EQ(ReadAll(*base).texts.at("after the repair"), Body(1));
  ASSERT_EQ(base->CloseBase(), 0);
}

TEST(SquishRepair, ADamagedIndexNumberHidesNothingAndAStoreAsksForARepair) {
  const Golden g = MakeGolden();
  const std::vector<msgbase::MessageNumber> numbers = {1, 3, 4, 6, 7, 8};
  struct Case {
    const char* name;
    std::size_t entry;
    std::uint32_t number;
  };
  const Case cases[] = {
      {"the last entry not a number (an old store numbered -1006632948)", 5, 0xC3FFFF0Bu},
      {"a middle entry a number far above the rest", 2, 0x7FFFFFFFu},
      {"a middle entry the next entry's number", 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string path = dir / "AREA";
    Files damaged = g.files;
    Put32(damaged.sqi, c.entry * 12 + 4, c.number);
    squishtest::WriteBase(path, damaged);
    auto base = Base(path);
    ASSERT_EQ(base->OpenBase(), 0);
    const Listing listing = ReadAll(*base);
    EXPECT_EQ(listing.numbers, numbers);
    EXPECT_EQ(listing.texts.size(), 6u);
    EXPECT_EQ(base->GetHighestNumber(), 8);
    EXPECT_EQ(Store(*base, "new", "new\r"), msgbase::squish::kNeedsRepair);
    EXPECT_NE(base->StatusText(msgbase::squish::kNeedsRepair).find("wrmrmsg repair"), std::string::npos);
    ASSERT_EQ(base->CloseBase(), 0);
    EXPECT_TRUE(squishtest::ReadBase(path).sqd == damaged.sqd);

    msgbase::RepairReport repair;
    ASSERT_EQ(base->RepairBase(repair), 0);
    EXPECT_EQ(repair.kept, 6u);
    ASSERT_EQ(base->OpenBase(), 0);
    EXPECT_EQ(ReadAll(*base).numbers, numbers);
    ASSERT_EQ(Store(*base, "new", "new\r"), 0);
    EXPECT_EQ(base->GetMessageNumber(), 9);
    ASSERT_EQ(base->CloseBase(), 0);
  }
}

}  // namespace
