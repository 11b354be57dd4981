// Quoting an answered message and wrapping a text before it is saved.
#include "reader/core/quoting.h"

#include <gtest/gtest.h>

#include "shared/charset.h"

namespace {

using reader::QuoteStyle;

// One initial per word, in the case the name has it, so "Peter de Boer" gives "PdB". Extra blanks
// add no initial, and the fifth word and later ones are dropped. With no initial to show, the
// blank before the prefix goes too, leaving the plain "> ".
TEST(QuotingTest, PrefixFromTheAuthorsName) {
  const struct {
    const char* name;
    QuoteStyle style;
    const char* prefix;
  } cases[] = {
      {"Marc Vermeer", QuoteStyle::Initials, " MV> "},
      {"Peter de Boer", QuoteStyle::Initials, " PdB> "},
      {"  Ivan   Petrov ", QuoteStyle::Initials, " IP> "},
      {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xd0\x9f\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe\xd0\xb2", QuoteStyle::Initials,
       " \xd0\x98\xd0\x9f> "},  // Cyrillic initials whole, not half a character
      {"A B C D E F", QuoteStyle::Initials, " ABCD> "},
      {"", QuoteStyle::Initials, "> "},
      {"Marc Vermeer", QuoteStyle::Plain, "> "},
  };
  for (const auto& c : cases) EXPECT_EQ(reader::QuotePrefix(c.name, c.style), c.prefix) << c.name;
}

// Up to four letters may stand before the ">", with or without a leading blank, so "Hello>" with
// its five is ordinary text. Three dashes count as control only when they stand alone or a blank
// follows; a ruler of ten does not.
TEST(QuotingTest, RecognisesQuoteAndControlLines) {
  const struct {
    const char* line;
    bool quote;
    bool control;
  } cases[] = {
      {" MV> Hello", true, false},  {"PdB> Hello", true, false},  {">> twice", true, false},
      {"> plain", true, false},     {" ABCD> four", true, false}, {"Hello> five letters", false, false},
      {"a <b> c", false, false},    {"Hello all,", false, false}, {"---", false, true},
      {"--- Wrenmoor 1.0", false, true}, {"----------", false, false}, {" * Origin: Nest (2:280/1)", false, true},
      {"SEEN-BY: 280/1 464", false, true}, {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reader::IsQuoteLine(c.line), c.quote) << c.line;
    EXPECT_EQ(reader::IsControlLine(c.line), c.control) << c.line;
  }
}

TEST(QuotingTest, QuoteLeavesOutControlLinesAndKeepsQuotesWhole) {
  const std::vector<std::string> lines = {"\x01MSGID: 2:280/1 1a2b3c4d", "Hello all,", "", " PdB> Boxes up?",
                                          "Yes.", "", "--- Test 1", " * Origin: Somewhere (2:280/1)",
                                          "SEEN-BY: 280/1 464", "\x01PATH: 280/1"};
  // An empty line stays bare here, and " PdB> " keeps its own prefix without getting " MV> " in
  // front. The empty line before "--- Test 1" goes with the control lines at the end.
  EXPECT_EQ(reader::QuoteLines(lines, " MV> ", QuoteStyle::Initials, false),
            " MV> Hello all,\n\n PdB> Boxes up?\n MV> Yes.\n");
  // The plain style prefixes empty lines and earlier quotes as well, hence "> " followed by " PdB>
  // ".
  EXPECT_EQ(reader::QuoteLines(lines, "> ", QuoteStyle::Plain, false),
            "> Hello all,\n> \n>  PdB> Boxes up?\n> Yes.\n");
  // With hidden info everything is there, the kludges with "@".
  EXPECT_EQ(reader::QuoteLines(lines, "> ", QuoteStyle::Plain, true),
            "> @MSGID: 2:280/1 1a2b3c4d\n> Hello all,\n> \n>  PdB> Boxes up?\n> Yes.\n> \n> --- Test 1\n"
            ">  * Origin: Somewhere (2:280/1)\n> SEEN-BY: 280/1 464\n> @PATH: 280/1\n");
}

TEST(QuotingTest, WrapBreaksLongLinesAtBlanksAndCarriesTheQuotePrefix) {
  const std::string word10 = "abcdefghi ";  // ten characters with its blank
  std::string long85;
  for (int i = 0; i < 8; ++i) long85 += word10;
  // The last blank is at index 79, so the first line takes exactly 79 characters, the blank is
  // dropped and "wxyz" starts the next. Behind " MV> " (5 characters) that break would need 84, so
  // the line ends at the blank before it, after 5 + 69 = 74.
  long85 += "wxyz";  // 84 characters
  const struct {
    std::string text;
    std::string wrapped;
  } cases[] = {
      {"short\nlines stay", "short\nlines stay"},
      {long85, long85.substr(0, 79) + "\n" + long85.substr(80)},
      {" MV> " + long85, " MV> " + long85.substr(0, 69) + "\n MV> " + long85.substr(70)},
      {std::string(100, 'x'), std::string(100, 'x')},  // one word longer than a line stands alone
      {"see " + std::string(90, 'u') + " end", "see\n" + std::string(90, 'u') + "\nend"},
      {"\x01" "PATH: " + long85, "\x01" "PATH: " + long85},
      {long85 + "\n\nnext", long85.substr(0, 79) + "\n" + long85.substr(80) + "\n\nnext"},
  };
  for (const auto& c : cases) {
    const std::string wrapped = reader::WrapLines(c.text, 79);
    EXPECT_EQ(wrapped, c.wrapped) << c.text;
    std::size_t start = 0;
    for (std::size_t end; (end = wrapped.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = wrapped.substr(start, end - start);
      // A line without a blank is a single word that cannot be broken, and a \x01 line is kept
      // whole, so both may exceed the limit.
      if (line.find(' ') != std::string::npos && line[0] != '\x01') {
        EXPECT_LE(line.size(), 79u) << line;
      }
    }
  }
  // Characters, not bytes: 79 Cyrillic letters and one more word fit on two lines.
  std::string cyrillic;
  // Each letter is two bytes in UTF-8: 70 letters make 140 bytes but count as 70 against the limit
  // of 79.
  for (int i = 0; i < 70; ++i) cyrillic += "\xd0\xb6";
  const std::string wrapped = reader::WrapLines(cyrillic + " " + cyrillic, 79);
  EXPECT_EQ(wrapped, cyrillic + "\n" + cyrillic);
  EXPECT_EQ(charset::Utf8Length(wrapped.substr(0, wrapped.find('\n'))), 70u);
}

}  // namespace
