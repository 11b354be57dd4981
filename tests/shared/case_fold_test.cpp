// The case fold and the word characters on the letters FidoNet texts are
// written in. (case_fold_qt_test.cpp holds them against Qt's for every
// character.)
#include <gtest/gtest.h>

#include <string>

#include "shared/case_fold.h"
#include "shared/charset.h"

namespace charset {
namespace {

// The characters of UTF-8 `text`.
std::u32string Characters(const std::string& text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) out += ReadUtf8Character(text, at);
  return out;
}

std::u32string Folded(const std::string& text) {
  std::u32string out;
  for (const char32_t c : Characters(text)) out += FoldCase(c);
  return out;
}

TEST(CaseFold, UpperAndLowerCaseFoldAlike) {
  const struct {
    const char* script;
    const char* upper;
    const char* lower;
  } kCases[] = {
      {"ASCII", "WREN TALK 2024", "wren talk 2024"},
      {"Latin-1", "CHOCHÍN JARDÍN ÀÉÎÕÜ ÇÑØÞ", "chochín jardín àéîõü çñøþ"},
      {"Latin Extended-A", "ŁÓDŹ ČEŠTINA ŐŰ ĞŞ", "łódź čeština őű ğş"},
      {"Latin Extended-B and Additional", "ƏǄȘȚ ẞ ỲẠ", "əǆșț ß ỳạ"},
      {"Cyrillic", "ПРИВЕТ ЁЖИК ЇЄІЎ ЂЉЊЋЏ", "привет ёжик їєіў ђљњћџ"},
      {"Greek", "ΣΟΦΟΣ ΆΈΉΊΌΎΏ", "σοφος άέήίόύώ"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Folded(c.upper), Folded(c.lower));
  }
}

TEST(CaseFold, SpecialFolds) {
  const struct {
    char32_t from;
    char32_t to;
  } kCases[] = {
      {U'ς', U'σ'},  // final sigma
      {U'µ', U'μ'},  // the micro sign of Latin-1 is Greek mu
      {U'ſ', U's'},  // long s
      {U'ẞ', U'ß'},  // capital sharp s (ß itself has no one-letter fold)
      {U'ß', U'ß'},
      {U'İ', U'İ'},  // dotted capital I folds to two characters only: it stays
      {U'K', U'k'},  // the Kelvin sign
      {U'Ω', U'ω'},  // the ohm sign
      {U'ϐ', U'β'},
      {U'1', U'1'},
      {U'─', U'─'},  // box drawing has no case
      {0xFFFD, 0xFFFD},
  };
  for (const auto& c : kCases) EXPECT_EQ(FoldCase(c.from), c.to) << std::hex << static_cast<unsigned>(c.from);
}

TEST(WordCharacters, LettersDigitsAndMarksMakeWords) {
  for (const char32_t c : Characters("azAZ09éÿĀžƏșЖжЁёΣωάẞỳ")) {
    EXPECT_TRUE(IsWordCharacter(c)) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_TRUE(IsWordCharacter(0x0301)) << "a combining accent belongs to its letter";
  for (const char32_t c : Characters(" .,;:!?'\"-()[]<>/\\«»¡¿·×÷§°±—–…€№─│┌■░")) {
    EXPECT_FALSE(IsWordCharacter(c)) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_FALSE(IsWordCharacter(0xFFFD));
  EXPECT_FALSE(IsWordCharacter(0x00A0)) << "no-break space";
  EXPECT_FALSE(IsWordCharacter(U'\x01'));
}

// Every byte of the sets FidoNet texts come in: a letter of the set folds to a
// letter, and the fold of each byte's character is again a character of that
// script (no byte folds to a blank or a symbol).
TEST(WordCharacters, TheFoldKeepsLettersLetters) {
  for (const char* set : {"CP437", "CP850", "CP866", "KOI8-R", "ISO-8859-1", "CP1251", "CP1252", "CP737"}) {
    SCOPED_TRACE(set);
    const auto characters = ByteCharacters(set);
    ASSERT_TRUE(characters.has_value());
    for (const char32_t c : *characters) EXPECT_EQ(IsWordCharacter(FoldCase(c)), IsWordCharacter(c));
  }
}

}  // namespace
}  // namespace charset
