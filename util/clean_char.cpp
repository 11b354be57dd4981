// CLEANCHAR: a printable 7-bit look-alike for each code page 437 character that
// is not plain ASCII, so that message text from DOS can be shown, printed or
// quoted where only 7 bits survive. Letters lose their accents, box drawing
// becomes "|", "-", "+" and "=", shading and blocks become "#", symbols the
// ASCII character they look most like.
#include <cstdint>

#include "util/wrmrdll.h"

namespace wrmrdll {
namespace {

// Characters 0-31: the glyphs that code page 437 shows for the control codes.
constexpr char kControlLookAlikes[] =
    " OOv***o"   // NUL ☺ ☻ ♥ ♦ ♣ ♠ •
    "#X#o+dd*"   // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    "><|!PS-|"   // ► ◄ ↕ ‼ ¶ § ▬ ↨
    "^v><L-^v";  // ↑ ↓ → ← ∟ ↔ ▲ ▼

// Characters 128-191: accented letters, currency and punctuation, shading, and
// the first box-drawing characters.
constexpr char kUpperLookAlikes[] =
    "Cueaaaac"   // Ç ü é â ä à å ç
    "eeeiiiAA"   // ê ë è ï î ì Ä Å
    "EaAooouu"   // É æ Æ ô ö ò û ù
    "yOUcLYPf"   // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao"   // á í ó ú ñ Ñ ª º
    "?--%%!<>"   // ¿ ⌐ ¬ ½ ¼ ¡ « »
    "###|++++"   // ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    "++|+++++";  // ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐

// Characters 192-255: the rest of the box drawing, blocks, Greek letters and
// mathematical signs.
constexpr char kHighLookAlikes[] =
    "++++-+++"   // └ ┴ ┬ ├ ─ ┼ ╞ ╟
    "+++++=++"   // ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "++++++++"   // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    "+++#####"   // ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "aBGpSsut"   // α ß Γ π Σ σ µ τ
    "FOOd8oen"   // Φ Θ Ω δ ∞ φ ε ∩
    "=+><||/~"   // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    "o..vn2# ";  // ° ∙ · √ ⁿ ² ■ (no-break space)

static_assert(sizeof kControlLookAlikes - 1 == 32);
static_assert(sizeof kUpperLookAlikes - 1 == 64);
static_assert(sizeof kHighLookAlikes - 1 == 64);

}  // namespace

char CLEANCHAR(char ch) {
  const auto code = static_cast<std::uint8_t>(ch);
  if (code < 32) return kControlLookAlikes[code];
  if (code < 128) return ch;
  if (code < 192) return kUpperLookAlikes[code - 128];
  return kHighLookAlikes[code - 192];
}

}  // namespace wrmrdll
