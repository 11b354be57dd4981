// Case, padding, stripping, words, backslashes and NUL-terminated arrays.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "util/wrmrdll.h"

namespace {

using std::string;

// The characters @ and [ stand directly before A and after Z, so they catch a range that is one
// too wide. Letters above 127 stay as they are, whatever the locale.
TEST(Locase, LowersOnlyAsciiCapitals) {
  struct Case {
    char in;
    char out;
  };
  const Case cases[] = {{'A', 'a'}, {'Z', 'z'}, {'M', 'm'}, {'a', 'a'}, {'@', '@'},
                        {'[', '['}, {'1', '1'}, {'\xC4', '\xC4'} /* ANSI capital A umlaut */};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.in));
    EXPECT_EQ(wrmrdll::LOCASE(c.in), c.out);
  }
}

TEST(UpperLower, ChangeAsciiLettersAndLeaveEightBitCharacters) {
  EXPECT_EQ(wrmrdll::UPPER("abc xyz 123 @[`{"), "ABC XYZ 123 @[`{");
  // The literal is split because a hexadecimal escape takes all the hex digits that follow, and b
  // is one of them.
  EXPECT_EQ(wrmrdll::UPPER("\xE4" "b"), "\xE4" "B");
  EXPECT_EQ(wrmrdll::LOWER("HeLLo WORLD \xC4"), "hello world \xC4");
  EXPECT_EQ(wrmrdll::UPPER(""), "");
  EXPECT_EQ(wrmrdll::LOWER(""), "");
}

// A letter becomes a capital when the character before it is not a letter, or when it stands
// first; the other letters are lowered. Apostrophes, hyphens and digits therefore start a new
// word, and "mcDONALD" loses its inner capitals.
TEST(Proper, CapitalisesEachWord) {
  struct Case {
    const char* name;
    string in;
    string out;
  };
  const Case cases[] = {
      {"mixed case", "hELLO wORLD", "Hello World"},
      {"apostrophe starts a word", "o'neil", "O'Neil"},
      {"hyphen starts a word", "mcDONALD-smith", "Mcdonald-Smith"},
      {"digits start a word", "123abc", "123Abc"},
      {"all capitals", "ALL CAPS", "All Caps"},
      {"runs of spaces kept", "jan van  der berg", "Jan Van  Der Berg"},
      {"one letter", "a", "A"},
      {"empty", "", ""},
      // The edges of the letter ranges: @ [ ` { are not letters.
      {"character 64", "@a", "@A"},
      {"character 91", "[a", "[A"},
      {"character 96", "`a", "`A"},
      {"character 123", "{a", "{A"},
      // 8-bit characters are not letters either: they end the word.
      {"8-bit character ends a word", "m\xFCller", "M\xFCLler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::PROPER(c.in), c.out);
  }
}

// The result has exactly n characters. A text that is too long keeps its first n characters in
// both routines, so PADLEFT turns "12345" into "123" and not "345".
TEST(Pad, RightAndLeft) {
  struct Case {
    const char* name;
    bool left;
    string s;
    char ch;
    std::uint16_t n;
    string out;
  };
  const Case cases[] = {
      {"right extends", false, "ab", '.', 4, "ab.."},
      {"right cuts", false, "abcdef", '.', 3, "abc"},
      {"right exact", false, "ab", '.', 2, "ab"},
      {"right empty text", false, "", '*', 2, "**"},
      {"right to zero", false, "ab", '.', 0, ""},
      {"left cuts to the first characters", true, "12345", '0', 3, "123"},
      {"left pads", true, "7", '0', 3, "007"},
      {"left exact", true, "abc", ' ', 3, "abc"},
      {"left to zero", true, "abc", ' ', 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.left ? wrmrdll::PADLEFT(c.s, c.ch, c.n) : wrmrdll::PADRIGHT(c.s, c.ch, c.n), c.out);
  }
}

TEST(Pad, ResultsBeyond255AreCut) {
  EXPECT_EQ(wrmrdll::PADRIGHT("ab", '.', 300), "ab" + string(253, '.'));
  // The padding stands first, so a left pad beyond 255 keeps only padding.
  EXPECT_EQ(wrmrdll::PADLEFT("ab", '0', 300), string(255, '0'));
  // 256 - 2 = 254 zeros and "ab" make 256 characters, and the cut to 255 takes the b.
  EXPECT_EQ(wrmrdll::PADLEFT("ab", '0', 256), string(254, '0') + "a");
  EXPECT_EQ(wrmrdll::PADRIGHT(string(400, 'x'), '.', 65535), string(255, 'x'));
}

// Only the given character is removed and only at the ends. A text made up of nothing else becomes
// empty, so the search must stop at the end of the text.
TEST(Strip, LeadTrailBoth) {
  enum Which { kLead, kTrail, kBoth };
  struct Case {
    const char* name;
    Which which;
    string s;
    char ch;
    string out;
  };
  const Case cases[] = {
      {"both spaces", kBoth, "  x  ", ' ', "x"},
      {"only the strip character", kBoth, "    ", ' ', ""},
      {"only the strip character, lead", kLead, "----", '-', ""},
      {"only the strip character, trail", kTrail, "----", '-', ""},
      {"lead keeps inner and trailing", kLead, "--a-b--", '-', "a-b--"},
      {"trail keeps inner and leading", kTrail, "--a-b--", '-', "--a-b"},
      {"both keeps inner", kBoth, "--a-b--", '-', "a-b"},
      {"empty", kBoth, "", ' ', ""},
      {"nothing to strip", kBoth, "abc", ' ', "abc"},
      {"a tab is not a space", kLead, " \tx ", ' ', "\tx "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const string out = c.which == kLead    ? wrmrdll::STRIPLEAD(c.s, c.ch)
                       : c.which == kTrail ? wrmrdll::STRIPTRAIL(c.s, c.ch)
                                           : wrmrdll::STRIPBOTH(c.s, c.ch);
    EXPECT_EQ(out, c.out);
  }
}

// If the text is longer than n, the search starts at position n and goes back to a space. For
// width 14 it starts at the w of "brown" and stops at position 10. The space stays at the end of
// the line, so the length of the result tells how many characters have been used up.
TEST(Wwrap, CutsTheFirstLine) {
  const string fox = "the quick brown fox";  // spaces at positions 4, 10 and 16
  struct Case {
    const char* name;
    string s;
    std::uint8_t n;
    string out;
  };
  // With width 25 the search ends at position 25 - 20 = 5, which leaves five characters. With
  // width 24 it ends at 4, one place after the space at 3, so that space is not found.
  const Case cases[] = {
      {"fits", "short", 10, "short"},
      {"exactly the width", "exactly10!", 10, "exactly10!"},
      {"space at the width stays on the line", fox, 10, "the quick "},
      {"back to the last space", fox, 14, "the quick "},
      {"a later space", fox, 18, "the quick brown "},
      // The search looks back no further than n - 20, and cuts there.
      {"no space within reach", string(30, 'x'), 25, string(5, 'x')},
      {"space just out of reach", "aa " + string(41, 'b'), 24, "aa b"},
      // With a narrow width it runs down to the first character.
      {"narrow width without a space", "abcdefghij", 5, "a"},
      {"width one", "abc def", 1, "a"},
      {"width zero", "abc", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::WWRAP(c.s, c.n), c.out);
  }
}

// Spaces, tabs and semicolons separate words, but a semicolon directly before a word is returned
// as part of it: "abc;def" gives ";def", while "abc; def" gives "def". Words count from 1, and a
// number beyond the count gives an empty text, so a caller can loop up to WORDCOUNT.
TEST(Words, CountAndExtract) {
  struct Case {
    const char* name;
    string s;
    std::uint16_t count;
    std::uint16_t n;
    string word;
  };
  const Case cases[] = {
      {"semicolon and spaces, word 1", "  a;b  c ", 3, 1, "a"},
      {"semicolon and spaces, word 2", "  a;b  c ", 3, 2, ";b"},
      {"semicolon and spaces, word 3", "  a;b  c ", 3, 3, "c"},
      {"fewer words", "  a;b  c ", 3, 4, ""},
      {"word 0 does not exist", "abc", 1, 0, ""},
      {"semicolon joined", "abc;def", 2, 2, ";def"},
      {"semicolon after a space", "abc ;def", 2, 2, ";def"},
      {"space only", "abc def", 2, 2, "def"},
      {"space after the semicolon", "abc; def", 2, 2, "def"},
      {"tab", "abc\tdef", 2, 2, "def"},
      {"comma is no delimiter", "a,b", 1, 1, "a,b"},
      {"leading semicolon", ";lead", 1, 1, ";lead"},
      {"only delimiters", " ;\t; ", 0, 1, ""},
      {"empty", "", 0, 1, ""},
      {"list row", "12\tNetmail area", 3, 1, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::WORDCOUNT(c.s), c.count);
    EXPECT_EQ(wrmrdll::EXTRACTWORD(c.s, c.n), c.word);
  }
}

// An empty path stays empty, because a backslash alone would name the root directory.
TEST(Backslash, AddedOnceToANonEmptyText) {
  struct Case {
    string in;
    string out;
  };
  const Case cases[] = {
      {"C:\\WRMR", "C:\\WRMR\\"}, {"C:\\", "C:\\"}, {"", ""}, {"mail", "mail\\"}, {"\\", "\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // ADDBACKSLASH changes its argument, so it gets a copy; WITHBACKSLASH returns a new text and
    // leaves the original as it was.
    string inPlace = c.in;
    wrmrdll::ADDBACKSLASH(inPlace);
    EXPECT_EQ(inPlace, c.out);
    EXPECT_EQ(wrmrdll::WITHBACKSLASH(c.in), c.out);
  }
}

TEST(Backslash, NoRoomBeyond255) {
  string full(255, 'd');
  wrmrdll::ADDBACKSLASH(full);
  EXPECT_EQ(full, string(255, 'd'));
  // 254 characters are the longest text that still has room for the backslash.
  EXPECT_EQ(wrmrdll::WITHBACKSLASH(string(254, 'd')), string(254, 'd') + "\\");
  EXPECT_EQ(wrmrdll::WITHBACKSLASH(string(255, 'd')), string(255, 'd'));
}

// An empty text passes because it holds no character that is not a digit. The test is stricter
// than STR2LONG, which accepts a sign and outer spaces, and it does not look at the size of the
// number.
TEST(IsNumeric, OnlyDigits) {
  EXPECT_TRUE(wrmrdll::ISNUMERIC(""));
  EXPECT_TRUE(wrmrdll::ISNUMERIC("0123456789"));
  EXPECT_FALSE(wrmrdll::ISNUMERIC("12a"));
  EXPECT_FALSE(wrmrdll::ISNUMERIC(" 1"));
  EXPECT_FALSE(wrmrdll::ISNUMERIC("-1"));
  EXPECT_FALSE(wrmrdll::ISNUMERIC("1.5"));
}

// Reading ends at the first NUL or after n bytes, whichever comes first, so n must not be larger
// than the array when no NUL is certain. A null pointer gives an empty text.
TEST(Az2Str, StopsAtNulOrAtN) {
  EXPECT_EQ(wrmrdll::AZ2STR("hello\0world", 11), "hello");
  EXPECT_EQ(wrmrdll::AZ2STR("hello", 3), "hel");
  EXPECT_EQ(wrmrdll::AZ2STR("hello", 0), "");
  EXPECT_EQ(wrmrdll::AZ2STR(nullptr, 5), "");
  // A full array without a NUL: nothing past n is read.
  const std::array<char, 4> full = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(wrmrdll::AZ2STR(full.data(), 4), "abcd");
}

// The NUL is counted in n, so at most n - 1 characters are copied: "abcd" with n = 4 arrives as
// "abc". With n = 1 only the NUL is written, and with n = 0 there is no room even for that.
TEST(Str2Az, WritesAtMostNBytes) {
  struct Case {
    const char* name;
    string s;
    std::uint8_t n;
    string written;  // the bytes expected at the start of the destination
  };
  // A short text is not filled up to n as strncpy would do: "hi" with n = 5 writes three bytes,
  // and the fourth and fifth keep their marker.
  const Case cases[] = {
      {"longer than n", "hello", 3, string("he\0", 3)},
      {"shorter than n", "hi", 5, string("hi\0", 3)},
      {"as long as n", "abcd", 4, string("abc\0", 4)},
      {"empty text", "", 1, string("\0", 1)},
      {"n zero writes nothing", "x", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<char, 8> destination{};
    destination.fill('#');
    wrmrdll::STR2AZ(c.s, c.n, destination.data());
    // The comparison goes by length, so the NUL itself is checked too.
    EXPECT_EQ(string(destination.data(), c.written.size()), c.written);
    // Nothing beyond what was written is touched.
    for (std::size_t i = c.written.size(); i < destination.size(); ++i) EXPECT_EQ(destination[i], '#') << i;
  }
  wrmrdll::STR2AZ("ignored", 5, nullptr);  // a null destination is left alone
}

}  // namespace
