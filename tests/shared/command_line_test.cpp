// The tosser's command line split as a shell splits words, and quoted back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/command_line.h"

namespace {

using Words = std::vector<std::string>;

// A row with `words` set expects success, and its `why` is then not looked at. `Words{}` and
// `std::nullopt` differ: the first is a line accepted with no words in it, the second a refusal.
struct SplitCase {
  const char* name;
  std::string line;
  std::optional<Words> words;  // nothing: refused
  std::string why = {};        // a part of the reason given
};

// Has no separator at its end, so `~/fido` becomes `/home/point/fido` by plain joining; a home
// that does end in one has its own test below.
const std::string kHome = "/home/point";

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAsAShellDoesOrSaysWhyNot) {
  const SplitCase& c = GetParam();
  std::string why;
  const std::optional<Words> words = commandline::SplitWords(c.line, kHome, &why);
  EXPECT_EQ(words, c.words) << c.line;
  // Only a part of the reason is looked for, so its wording may change around that part. A refused
  // row must fill in `why`: an empty string is found in every text and would check nothing.
  if (!c.words) {
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// Quoted and bare pieces with no blank between them build one word: `a'b c'"d e"f` is a, then `b
// c`, then `d e`, then f, giving `ab cd ef`. Within double quotes a backslash is dropped before
// `"`, `\` and `$` but stays before n. Row names become test names, so each must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTest,
    ::testing::Values(
        SplitCase{"Plain", "crashmail SETTINGS crashmail.prefs TOSS SCAN",
                  Words{"crashmail", "SETTINGS", "crashmail.prefs", "TOSS", "SCAN"}},
        SplitCase{"BlanksOfEveryKind", "  hpt\ttoss \r\n scan  ", Words{"hpt", "toss", "scan"}},
        SplitCase{"Empty", "   ", Words{}},
        SplitCase{"SingleQuotesKeepEverything", "crashmail SETTINGS '/my fido/$x \"a\"' TOSS",
                  Words{"crashmail", "SETTINGS", "/my fido/$x \"a\"", "TOSS"}},
        SplitCase{"DoubleQuotesWithEscapes", R"(x "a \"b\" c\\d \n")", Words{"x", R"(a "b" c\d \n)"}},
        SplitCase{"BackslashOutsideQuotes", R"(x /my\ fido/a\;b)", Words{"x", "/my fido/a;b"}},
        SplitCase{"QuotesJoinAWord", R"(x a'b c'"d e"f)", Words{"x", "ab cd ef"}},
        SplitCase{"EmptyQuotesAreAWord", "x '' \"\"", Words{"x", "", ""}},
        SplitCase{"TildeIsHome", "crashmail SETTINGS ~/fido/crashmail.prefs ~ a~b '~/q'",
                  Words{"crashmail", "SETTINGS", "/home/point/fido/crashmail.prefs", "/home/point", "a~b", "~/q"}},
        SplitCase{"TildeOfAnotherUserStays", "x ~other/y", Words{"x", "~other/y"}},
        SplitCase{"WildcardsStandAsTheyAre", "x *.pkt ?", Words{"x", "*.pkt", "?"}},
        SplitCase{"ShellAsTheCommand", "sh -c 'crashmail TOSS && crashmail SCAN'",
                  Words{"sh", "-c", "crashmail TOSS && crashmail SCAN"}},
        SplitCase{"UnclosedSingleQuote", "x 'abc", std::nullopt, "single quote"},
        SplitCase{"UnclosedDoubleQuote", "x \"abc", std::nullopt, "double quote"},
        SplitCase{"TrailingBackslash", "x abc\\", std::nullopt, "backslash"},
        SplitCase{"AndAnd", "crashmail TOSS && crashmail SCAN", std::nullopt, "&"},
        SplitCase{"Pipe", "hpt toss | tee log", std::nullopt, "|"},
        SplitCase{"Semicolon", "hpt toss; hpt scan", std::nullopt, ";"},
        SplitCase{"Redirection", "hpt toss >log", std::nullopt, ">"},
        SplitCase{"Variable", "crashmail SETTINGS $HOME/x", std::nullopt, "$"},
        SplitCase{"VariableInDoubleQuotes", "x \"$HOME\"", std::nullopt, "$"},
        SplitCase{"CommandSubstitution", "x `id`", std::nullopt, "`"},
        SplitCase{"EscapedSpecialsAreCharacters", R"(x \$HOME "\$x" \|)", Words{"x", "$HOME", "$x", "|"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// The home's last separator is dropped before `/a` is added, and also when `~` stands alone. A
// home that is only `/` keeps it, which gives `//a`.
TEST(SplitWords, AHomeWithASeparatorAtItsEndGivesOneSeparator) {
  std::string why;
  EXPECT_EQ(commandline::SplitWords("x ~/a ~", "/home/point/", &why), (Words{"x", "/home/point/a", "/home/point"}));
  EXPECT_EQ(commandline::SplitWords("x ~/a", "/", &why), (Words{"x", "//a"}));
}

TEST(QuoteWord, WhatSplitWordsReadsBack) {
  const Words words = {"crashmail", "SETTINGS", "/home/point/my fido/crashmail.prefs", "it's", "", "$HOME",
                       "~/x", "a;b", "TOSS"};
  const std::string line = commandline::JoinWords(words);
  // A quote cannot stand inside single quotes, so `it's` closes them, adds `\'` and opens them
  // again. The empty word needs its `''` or it would vanish from the line.
  EXPECT_EQ(line, R"(crashmail SETTINGS '/home/point/my fido/crashmail.prefs' 'it'\''s' '' '$HOME' '~/x' 'a;b' TOSS)");
  std::string why;
  // The same home is passed on purpose: an unquoted `~/x` would come back as `/home/point/x` and
  // fail the comparison.
  EXPECT_EQ(commandline::SplitWords(line, kHome, &why), words) << why;
}

}  // namespace
