// CLEANCHAR: 7-bit look-alikes for the code page 437 characters.
#include <gtest/gtest.h>

#include "util/wrmrdll.h"

namespace {

// Lets the tests count codes from 0 to 255. Where char is signed, 225 becomes -31, which is still
// the same byte.
char Clean(int code) { return wrmrdll::CLEANCHAR(static_cast<char>(code)); }

// The range includes 127, which is not printable but must pass through unchanged as well.
TEST(CleanChar, PlainAsciiIsUnchanged) {
  for (int code = 32; code <= 127; ++code) EXPECT_EQ(Clean(code), static_cast<char>(code)) << code;
}

TEST(CleanChar, EveryOtherCharacterBecomesPrintableAscii) {
  for (int code = 0; code <= 255; ++code) {
    // Skips the codes the test above covers, so the two tests together reach all 256.
    if (code >= 32 && code <= 127) continue;
    // Going through unsigned char gives the byte its own value: a result of 200 fails the upper
    // bound as 200, not as a negative number.
    const int result = static_cast<unsigned char>(Clean(code));
    EXPECT_GE(result, 32) << code;
    EXPECT_LE(result, 126) << code;
  }
}

// Fixes exact results where the test above only asks for a range. The codes are those of code page
// 437, where 225 is the sharp s and has to become B. Every corner, tee and cross in the table
// becomes a plus, whether its lines are single, double or mixed.
TEST(CleanChar, LookAlikes) {
  struct Case {
    const char* glyph;
    int code;
    char out;
  };
  const Case cases[] = {
      // Control-code glyphs.
      {"NUL", 0, ' '}, {"white circle", 9, 'X'}, {"right pointer", 16, '>'}, {"left pointer", 17, '<'},
      {"up arrow", 24, '^'}, {"down arrow", 25, 'v'}, {"pilcrow", 20, 'P'}, {"section sign", 21, 'S'},
      // Accented letters keep their base letter and its case.
      {"C cedilla", 128, 'C'}, {"u umlaut", 129, 'u'}, {"e acute", 130, 'e'}, {"a circumflex", 131, 'a'},
      {"a umlaut", 132, 'a'}, {"a grave", 133, 'a'}, {"a ring", 134, 'a'}, {"c cedilla", 135, 'c'},
      {"A umlaut", 142, 'A'}, {"E acute", 144, 'E'}, {"o umlaut", 148, 'o'}, {"O umlaut", 153, 'O'},
      {"U umlaut", 154, 'U'}, {"a acute", 160, 'a'}, {"n tilde", 164, 'n'}, {"N tilde", 165, 'N'},
      {"y umlaut", 152, 'y'}, {"sharp s", 225, 'B'},
      // Single-line box drawing.
      {"vertical", 179, '|'}, {"horizontal", 196, '-'}, {"top left", 218, '+'}, {"top right", 191, '+'},
      {"bottom left", 192, '+'}, {"bottom right", 217, '+'}, {"cross", 197, '+'}, {"left tee", 195, '+'},
      {"right tee", 180, '+'}, {"up tee", 193, '+'}, {"down tee", 194, '+'},
      // Double-line box drawing.
      {"double horizontal", 205, '='}, {"double vertical", 186, '|'}, {"double top left", 201, '+'},
      {"double top right", 187, '+'}, {"double bottom left", 200, '+'}, {"double bottom right", 188, '+'},
      {"double cross", 206, '+'}, {"mixed tee", 198, '+'},
      // Shading and blocks.
      {"light shade", 176, '#'}, {"medium shade", 177, '#'}, {"dark shade", 178, '#'},
      {"full block", 219, '#'}, {"lower half", 220, '#'}, {"upper half", 223, '#'},
      // Signs.
      {"pound", 156, 'L'}, {"inverted question", 168, '?'}, {"left guillemet", 174, '<'},
      {"right guillemet", 175, '>'}, {"plus-minus", 241, '+'}, {"degree", 248, 'o'},
      {"superscript two", 253, '2'}, {"no-break space", 255, ' '},
  };
  for (const Case& c : cases) {
    // Names the glyph in a failure message. EXPECT lets the loop go on, so one run lists every
    // wrong entry.
    SCOPED_TRACE(c.glyph);
    EXPECT_EQ(Clean(c.code), c.out) << c.code;
  }
}

}  // namespace
