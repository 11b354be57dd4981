// Reading through caches: lines cut from the text held in memory, and the
// index, header runs and text window that a walk keeps between its steps. What
// another program writes meanwhile must still be seen: at once when a walk
// starts or runs past the end, within the recheck interval while it steps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>

#include "tests/msgbase/hudson/hudson_fixture.h"

namespace hudsontest {
namespace {

using testsupport::TempDir;

// Gives the file a modification time of its own, an hour back: a rewrite in
// place is then told from the old contents whatever the file clock's tick.
void MarkRewritten(const TempDir& dir, const char* name) {
  const std::filesystem::path path = dir / name;
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
}

// A board-7 base of one message whose text is the given blocks.
void WriteOneMessage(const TempDir& dir, const std::vector<std::string>& blocks) {
  Header h;
  h.number = 1, h.firstBlock = 0, h.blockCount = static_cast<std::uint16_t>(blocks.size());
  std::string text;
  for (const std::string& block : blocks) text += block;
  testsupport::WriteFileBytes(dir / "MSGINFO.BBS", InfoBytes(1, 1, 1, {{7, 1}}));
  testsupport::WriteFileBytes(dir / "MSGIDX.BBS", IndexBytes(1, 7));
  testsupport::WriteFileBytes(dir / "MSGTOIDX.BBS", ToIndexBytes("All"));
  testsupport::WriteFileBytes(dir / "MSGHDR.BBS", HeaderBytes(h));
  testsupport::WriteFileBytes(dir / "MSGTXT.BBS", text);
}

using Step = std::tuple<std::string, bool, std::uint32_t, bool>;  // line, wrapped, position, end of text

template <typename ReadLine>
std::vector<Step> ReadAll(msgbase::MessageBase& base, ReadLine readLine) {
  std::vector<Step> steps;
  while (!base.EndOfText() && steps.size() < 400) {
    std::string line = readLine();
    steps.emplace_back(std::move(line), base.LineWasWrapped(), base.GetTextPosition(), base.EndOfText());
  }
  return steps;
}

TEST(HudsonLines, OwnLineReadingMatchesTheCharacterReading) {
  // Block layouts that make the offsets in the text and the (block, character)
  // positions part ways: empty blocks between and behind, NULs inside and at
  // the end, breaks and carriage returns on block edges.
  const std::string full(255, 'x');
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"one block", {BlockBytes("one two three\rfour five six seven\r")}},
      {"a line across two blocks", {BlockBytes(std::string(250, 'a') + " bc"), BlockBytes("de fgh ij\r")}},
      {"a space ends the first block", {BlockBytes(std::string(254, 'a') + " "), BlockBytes("b c\r")}},
      {"a return ends the first block", {BlockBytes(std::string(254, 'a') + "\r"), BlockBytes(" b\r")}},
      {"an empty block between", {BlockBytes("ab cd"), BlockBytes(""), BlockBytes(" ef gh\r")}},
      {"empty blocks behind", {BlockBytes("ab cd ef\r"), BlockBytes(""), BlockBytes("")}},
      {"ends in NULs across blocks", {BlockBytes("ab cd"), BlockBytes(std::string("\0\0", 2))}},
      {"NULs and line feeds inside", {BlockBytes(std::string("a\0b\nc d\r\ne f", 12))}},
      {"full blocks", {BlockBytes(full), BlockBytes(full), BlockBytes("tail end")}},
      {"no end of line", {BlockBytes("abc def ghi")}},
      {"only empty blocks", {BlockBytes(""), BlockBytes("")}},
  };
  for (const auto& [name, blocks] : cases) {
    TempDir dir;
    WriteOneMessage(dir, blocks);
    auto base = NewBase(dir);
    ASSERT_EQ(base->OpenBase(), 0) << name;
    base->SeekFirst(1);
    base->ReadHeader();
    for (const std::uint16_t width : {1, 2, 3, 5, 8, 12, 79}) {
      base->StartText();
      const std::vector<Step> own = ReadAll(*base, [&] { return base->GetLine(width); });
      base->StartText();
      const std::vector<Step> generic = ReadAll(*base, [&] { return base->MessageBase::GetLine(width); });
      EXPECT_EQ(own, generic) << name << ", width " << width;
    }
    // From every position the character reading passes, and from positions a
    // caller may set that lie outside the blocks.
    std::vector<std::uint32_t> positions = {0, 0x00010000, 0x0001FFFF, 0x00020000, 0x0002012C, 0x00630001};
    base->StartText();
    while (!base->EndOfText() && positions.size() < 2000) {
      (void)base->GetChar();
      positions.push_back(base->GetTextPosition());
    }
    for (const std::uint32_t position : positions) {
      base->StartText();
      base->SetTextPosition(position);
      const std::vector<Step> own = ReadAll(*base, [&] { return base->GetLine(8); });
      base->StartText();
      base->SetTextPosition(position);
      const std::vector<Step> generic = ReadAll(*base, [&] { return base->MessageBase::GetLine(8); });
      EXPECT_EQ(own, generic) << name << ", from position " << std::hex << position;
    }
    EXPECT_EQ(base->CloseBase(), 0);
  }
}

class HudsonCaches : public ::testing::Test {
 protected:
  void SetUp() override {
    golden_ = MakeGoldenBase();
    golden_.WriteTo(dir_);
    base_ = NewBase(dir_);
    ASSERT_EQ(base_->OpenBase(), 0);
  }
  void TearDown() override { EXPECT_EQ(base_->CloseBase(), 0); }

  // Another program changes the subject of header record `record` in place.
  void RewriteSubject(std::size_t record, const std::string& subject) {
    std::string headers = testsupport::ReadFileBytes(dir_ / "MSGHDR.BBS");
    const std::size_t at = record * 187 + 114;
    headers.replace(at, 73, std::string(73, '\0'));
    PutPascal(headers, at, subject);
    testsupport::WriteFileBytes(dir_ / "MSGHDR.BBS", headers);
    MarkRewritten(dir_, "MSGHDR.BBS");
  }

  std::vector<msgbase::MessageNumber> Walk(msgbase::MessageBase& base) {
    std::vector<msgbase::MessageNumber> numbers;
    for (base.SeekFirst(1); base.SeekFound() && numbers.size() < 100; base.SeekNext()) {
      numbers.push_back(base.GetMessageNumber());
    }
    return numbers;
  }

  TempDir dir_;
  GoldenBase golden_;
  std::unique_ptr<msgbase::MessageBase> base_;
};

TEST_F(HudsonCaches, AHeaderRewrittenInPlaceIsSeenWhenTheNextWalkStarts) {
  base_->SeekFirst(1);
  base_->ReadHeader();
  ASSERT_EQ(base_->GetSubject(), "First");
  RewriteSubject(0, "Changed");
  base_->SeekFirst(1);
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "Changed");
}

TEST_F(HudsonCaches, AWalkSeesAChangeOnceTheRecheckIntervalHasPassed) {
  base_->SeekFirst(1);
  base_->ReadHeader();  // the run read holds every header of the base
  ASSERT_EQ(base_->GetSubject(), "First");
  RewriteSubject(2, "Changed meanwhile");
  std::this_thread::sleep_for(std::chrono::milliseconds(350));  // past the recheck interval
  base_->SeekNext();
  ASSERT_EQ(base_->GetMessageNumber(), 3);
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "Changed meanwhile");
  // Reading the same header again later, without a seek between.
  RewriteSubject(2, "Changed again");
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "Changed again");
}

TEST_F(HudsonCaches, TheTextOfAMessageAppendedAfterTheWalkReadItsTextsIsRead) {
  std::size_t texts = 0;
  for (base_->SeekFirst(1); base_->SeekFound(); base_->SeekNext()) {
    base_->ReadHeader();
    texts += WholeText(*base_).empty() ? 0 : 1;
  }
  ASSERT_EQ(texts, 3u);
  Header h;
  h.number = 6, h.firstBlock = 6, h.blockCount = 2, h.subject = "Late";
  testsupport::WriteFileBytes(dir_ / "MSGTXT.BBS", golden_.text + BlockBytes("late ") + BlockBytes("text\r"));
  testsupport::WriteFileBytes(dir_ / "MSGHDR.BBS", golden_.header + HeaderBytes(h));
  testsupport::WriteFileBytes(dir_ / "MSGTOIDX.BBS", golden_.toIndex + ToIndexBytes("All"));
  testsupport::WriteFileBytes(dir_ / "MSGIDX.BBS", golden_.index + IndexBytes(6, 7));
  testsupport::WriteFileBytes(dir_ / "MSGINFO.BBS", InfoBytes(1, 6, 5, {{7, 4}, {3, 1}}));
  base_->SeekNext();  // past the end: looks at the files again
  ASSERT_TRUE(base_->SeekFound());
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "Late");
  EXPECT_EQ(WholeText(*base_), "late text\r");
  EXPECT_EQ(base_->LastStatus(), 0);
}

TEST_F(HudsonCaches, StoresKeepingTheIndexFollowAnotherWritersDeletion) {
  auto other = NewBase(dir_);
  ASSERT_EQ(other->OpenBase(), 0);
  const auto store = [&](const std::string& subject) {
    base_->SetMailKind(msgbase::kMailLocal);
    base_->StartNewMessage();
    base_->SetSubject(subject);
    base_->PutLine(subject);
    return base_->WriteMessage();
  };
  ASSERT_EQ(store("sixth"), 0);
  EXPECT_EQ(base_->CountMessages(), 4u);
  other->SeekFirst(3);
  ASSERT_EQ(other->GetMessageNumber(), 3);
  ASSERT_EQ(other->DeleteMessage(), 0);
  ASSERT_EQ(store("seventh"), 0);
  EXPECT_EQ(base_->GetMessageNumber(), 7);
  EXPECT_EQ(base_->CountMessages(), 4u);
  EXPECT_EQ(base_->GetHighestNumber(), 7);
  EXPECT_EQ(Walk(*base_), (std::vector<msgbase::MessageNumber>{1, 5, 6, 7}));
  EXPECT_EQ(Walk(*other), (std::vector<msgbase::MessageNumber>{1, 5, 6, 7}));
  const std::string info = testsupport::ReadFileBytes(dir_ / "MSGINFO.BBS");
  EXPECT_EQ(Get16(info, 2), 7);                // highest
  EXPECT_EQ(Get16(info, 4), 5);                // total: four on board 7, one on board 3
  EXPECT_EQ(Get16(info, 6 + 2 * (7 - 1)), 4);  // board 7
  base_->SeekFirst(7);
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "seventh");
  EXPECT_EQ(WholeText(*base_), "seventh\r");
  EXPECT_EQ(other->CloseBase(), 0);
}

}  // namespace
}  // namespace hudsontest
