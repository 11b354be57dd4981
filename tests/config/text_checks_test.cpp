// The setup dialogs' character rules: the control-character check of the first
// 55 characters and the cut to an edit's limit, both counting characters.
#include <gtest/gtest.h>

#include "config/core/text_checks.h"
#include "shared/charset.h"

namespace {

using charset::Utf8Prefix;
using config::FirstControlCharacter;

// Positions count from 0, so index 54 is the 55th and last character looked at; a control code at
// index 55 or later must pass.
TEST(FirstControlCharacter, FindsCodesBelow32InTheFirst55Characters) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::size_t> expected;
  };
  // Four Cyrillic letters plus 50 'a' put the tab at character 54 but byte 58, so a check that
  // counted bytes would miss it.
  const std::string cyrillic = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";  // four characters, eight bytes
  const Case cases[] = {
      {"plain", "Point User", std::nullopt},
      {"empty", "", std::nullopt},
      {"tab first", "\tPoint", 0},
      {"tab inside", "Point\tUser", 5},
      {"last checked", std::string(54, 'a') + "\x1f", 54},
      {"first unchecked", std::string(55, 'a') + "\t", std::nullopt},
      {"tab at 60", std::string(59, 'a') + "\t" + "b", std::nullopt},
      {"space is fine", " ", std::nullopt},
      {"high bytes pass", "\xE9t\xE9", std::nullopt},
      {"counted in characters", cyrillic + std::string(50, 'a') + "\t", 54},
      {"after 51 characters but beyond byte 55", cyrillic + std::string(47, 'a') + "\x01", 51},
  };
  // std::nullopt means no control code was found. A byte such as 0xE9 must pass too, though it is
  // negative where char is signed.
  for (const Case& c : cases) EXPECT_EQ(FirstControlCharacter(c.text), c.expected) << c.name;
}

TEST(Utf8Prefix, CutsCharactersNotBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string expected;
  };
  // A limit of 2 keeps four bytes of two-byte characters. A lone lead byte at the end is dropped
  // even when the limit is not reached, since it is no whole character.
  const Case cases[] = {
      {"short stays", "Point", 40, "Point"},
      {"ascii", std::string(60, 'n'), 40, std::string(40, 'n')},
      {"two-byte characters", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
      {"a read buffer cut a character", "ab\xD0", 40, "ab"},
      {"not UTF-8: one byte each", "\xE9\xE9\xE9", 2, "\xE9\xE9"},
      {"limit 0", "abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Prefix(c.text, c.limit), c.expected) << c.name;
}

}  // namespace
