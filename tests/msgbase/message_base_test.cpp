// The generic line reading, the area id and opening areas by id.
#include <gtest/gtest.h>

#include <random>

#include "msgbase/area_id.h"
#include "msgbase/common/screen_line.h"
#include "msgbase/open_area.h"
#include "tests/msgbase/text_only_base.h"

namespace {

using msgbasetest::TextOnlyBase;

// A text base reading its lines the way the formats that hold their text in
// memory do: through CutScreenLine rather than a GetChar per character.
class CutLinesBase : public TextOnlyBase {
 public:
  CutLinesBase(std::string text, bool eagerEnd) : TextOnlyBase(text, eagerEnd), text_(std::move(text)), eager_(eagerEnd) {}
  void ReadLine(std::string& line, std::uint16_t maxLength) override {
    line.clear();
    if (EndOfText() || maxLength == 0) return;
    std::size_t position = GetTextPosition();
    bool ranOut = false;
    msgbase::CutScreenLine(text_, position, maxLength, lastLineWrapped_, ranOut, line);
    SetTextPosition(static_cast<std::uint32_t>(position));
    if (ranOut && !eager_) (void)GetChar();  // the lazy end: a read that finds nothing
  }

 private:
  std::string text_;
  bool eager_;
};

// The lines as a walk over many texts reads them: into one string whose old
// content (longer than any line here) must never show through.
std::vector<std::pair<std::string, bool>> AllLines(msgbase::MessageBase& base, std::uint16_t width) {
  std::vector<std::pair<std::string, bool>> lines;
  std::string reused(200, '#');
  base.StartText();
  while (!base.EndOfText() && lines.size() < 100) {
    base.ReadLine(reused, width);
    lines.emplace_back(reused, base.LineWasWrapped());
  }
  return lines;
}

TEST(GetLine, WrapsSkipsAndContinues) {
  using Lines = std::vector<std::pair<std::string, bool>>;
  struct Case {
    const char* name;
    std::string text;
    std::uint16_t width;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"lines end at carriage returns", "ab\rcd\r", 10, {{"ab", false}, {"cd", false}}},
      {"LF and NUL skipped", std::string("a\nbc\0d\r", 7), 10, {{"abcd", false}}},
      {"141 is a letter (CP866 \"H\"), kept", "\x8D" "a \x8D\xA0\r", 10, {{"\x8D" "a \x8D\xA0", false}}},
      {"wrapped after the last space, which stays", "one two three\r", 9,
       {{"one two ", true}, {"three", false}}},
      {"continuation drops one leading space", "aaaa  bbbb\r", 5, {{"aaaa ", true}, {"bbbb", false}}},
      {"and only one", "aaaa   bb\r", 5, {{"aaaa ", true}, {" bb", false}}},
      {"exactly the width, then the carriage return alone", "abcde\rf\r", 5,
       {{"abcde", true}, {"", false}, {"f", false}}},
      {"no space: cut at the width, go on with the next character", "abcdefgh\r", 3,
       {{"abc", true}, {"def", true}, {"gh", false}}},
      {"text without a final carriage return", "abc def", 5, {{"abc ", true}, {"def", true}}},
      {"empty text", "", 5, {}},
      {"kludge line as it stands", "\x01MSGID: 2:280/1 1\rHi\r", 79,
       {{"\x01MSGID: 2:280/1 1", false}, {"Hi", false}}},
  };
  for (const Case& c : cases) {
    for (const auto& [eager, cut] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
      TextOnlyBase plain(c.text, eager);
      CutLinesBase inMemory(c.text, eager);
      Lines got = AllLines(cut ? static_cast<msgbase::MessageBase&>(inMemory) : plain, c.width);
      // A lazy end of text gives one empty call at the end.
      if (!eager && !got.empty() && got.back().first.empty() && got.size() == c.expected.size() + 1) {
        got.pop_back();
      }
      EXPECT_EQ(got, c.expected) << c.name << (eager ? " (end with the last character)" : "")
                                 << (cut ? " (cut in memory)" : "");
    }
  }
}

TEST(GetLine, NeverLosesTheLastCharacterBehindAWrap) {
  // "abc d" at width 5: the line is full after "abc d" only when no look-ahead
  // reached the end; the d must come back either way.
  for (bool eager : {false, true}) {
    TextOnlyBase base("abc de", eager);
    base.StartText();
    // Width 4 gives "abc " and then "de". Plain joining restores the text because it has no
    // carriage return and no second space for a continuation to drop.
    std::string all;
    while (!base.EndOfText()) all += base.GetLine(4);
    EXPECT_EQ(all, "abc de");
  }
}

// Texts of spaces, letters, line ends, line feeds and NULs in every mix:
// cutting in memory gives the lines, wrap marks and positions of the generic
// reading, for both kinds of end of text. Half the rounds are mostly letters
// (bytes high and low among them) on wider lines, as real texts are: long runs
// of plain characters, a line end now and then anywhere in them.
TEST(GetLine, CutInMemoryEqualsTheGenericReading) {
  std::mt19937 random(20261218);
  const std::string dense = {'a', 'b', ' ', ' ', '\r', '\n', '\0', '\x8D'};
  const std::string sparse = std::string("abcdefgh ijklmnop\x01\x7F\x80\x8D\xFF\x0C\x0B\x0E ") + '\r' + '\n' + '\0';
  for (int round = 0; round < 6000; ++round) {
    const bool longRuns = round % 2 == 1;
    const std::string& alphabet = longRuns ? sparse : dense;
    std::string text(random() % (longRuns ? 120 : 40), 'a');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const auto width = static_cast<std::uint16_t>(random() % (longRuns ? 40 : 12));
    for (bool eager : {false, true}) {
      TextOnlyBase plain(text, eager);
      CutLinesBase inMemory(text, eager);
      plain.StartText();
      inMemory.StartText();
      std::string reused = "what the line before held";
      for (int line = 0; line < 60 && !(plain.EndOfText() && inMemory.EndOfText()); ++line) {
        ASSERT_EQ(inMemory.EndOfText(), plain.EndOfText()) << testing::PrintToString(text) << " width " << width;
        inMemory.ReadLine(reused, width);
        ASSERT_EQ(reused, plain.GetLine(width)) << testing::PrintToString(text) << " width " << width;
        ASSERT_EQ(inMemory.LineWasWrapped(), plain.LineWasWrapped()) << testing::PrintToString(text);
        ASSERT_EQ(inMemory.GetTextPosition(), plain.GetTextPosition()) << testing::PrintToString(text);
      }
    }
  }
}

// Board numbers are padded with zeros, to three digits for Hudson (5 gives H005) and four for
// Ezycom (12 gives E0012); longer ones stay whole. Ezycom paths keep their case and final
// separator, the other styles' do not. Squish and JAM append the board name.
TEST(AreaId, BuiltFromTheAreaRecord) {
  struct Case {
    std::uint8_t style;
    std::string board;
    std::string path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {areas::kStyleFido, "", "c:\\msg\\net\\", "FC:\\MSG\\NET"},
      {areas::kStyleHudson, "5", "c:\\hudson\\", "H005C:\\HUDSON"},
      {areas::kStyleHudson, "123", "c:\\h", "H123C:\\H"},
      {areas::kStyleHudson, "1234", "c:\\h", "H1234C:\\H"},
      {areas::kStyleHudson, "", "c:\\h\\", "H00C:\\H"},
      {areas::kStyleSquish, "public", "c:\\squish", "SC:\\SQUISH\\PUBLIC"},
      {areas::kStyleEzycom, "12", "C:\\EZY\\", "E0012C:\\EZY\\"},
      {areas::kStyleEzycom, "1234", "c:\\ezy\\", "E1234c:\\ezy\\"},
      {areas::kStyleEzycom, "", "/srv/ezy/", "E000/srv/ezy/"},
      {areas::kStyleJam, "ru.linux", "/home/p/.fido/jam/", "J/HOME/P/.FIDO/JAM/RU.LINUX"},
      {0, "x", "c:\\", ""},
      {6, "x", "c:\\", ""},
  };
  for (const Case& c : cases) {
    areas::AreaRecord record;
    record.MsgbaseStyle = c.style;
    record.BoardName = c.board;
    record.Path = c.path;
    EXPECT_EQ(msgbase::BuildAreaId(record), c.expected) << c.path << " " << c.board;
  }
}

TEST(OpenArea, UnknownLettersAndEmptyIdsOpenNothing) {
  std::unique_ptr<msgbase::MessageBase> base;
  EXPECT_FALSE(msgbase::OpenArea("", base));
  EXPECT_FALSE(msgbase::OpenArea("X/tmp", base));
  // Both refused calls share this pointer, so neither may have left an object in it.
  EXPECT_EQ(base, nullptr);
  // Closing with nothing open answers false.
  EXPECT_FALSE(msgbase::CloseArea(base));
}

}  // namespace
