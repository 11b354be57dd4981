// Message text between its stored 8-bit bytes and the Unicode the screen shows.
//
// FidoNet messages name their character set in a kludge line:
//   ^ACHRS: CP866 2        (the set, then its level; FTS-5003)
//   ^ACHARSET: LATIN-1     (the older spelling some programs still write)
// The names are FidoNet's own (IBMPC, LATIN-1, …) or the usual iconv names
// (CP437, KOI8-R, ISO-8859-5, UTF-8 …); FidoNetCharsetToIconv maps them. A
// message without the kludge, or with a set we cannot decode, is read in the
// default set of the settings ([Main] Charset, CP437 when unset).
//
// Decoding never fails: a byte the set does not define, or a broken UTF-8
// sequence, becomes U+FFFD. Encoding back (for the editor) reports the first
// character the set cannot hold instead of dropping it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace charset {

inline constexpr const char* kFallbackCharset = "CP437";
inline constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The iconv name for a FidoNet or iconv charset name (case and surrounding
// spaces ignored): "IBMPC" and "CP437" give "CP437", "LATIN-1" gives
// "ISO-8859-1", "UTF-8" gives "UTF-8". Empty when the name is unknown or names a
// set that is not one byte per character (other than UTF-8).
std::string FidoNetCharsetToIconv(std::string_view name);

// The charset named by the first CHRS or CHARSET kludge among `lines` (each a
// stored line, the kludge with its leading Ctrl-A), as an iconv name; empty
// when there is none or it names no set we can decode.
std::string CharsetFromKludges(const std::vector<std::string>& lines);
// The same for one stored line: nothing when it is no CHRS or CHARSET kludge,
// else the set it names (empty when we cannot decode that set).
std::optional<std::string> CharsetOfKludge(std::string_view line);

// The iconv name of the default set: `configured` ([Main] Charset) when it is
// a set we can decode, else CP437.
std::string DefaultCharset(std::string_view configured);

// The value of the CHRS kludge that names the iconv set `charset` to other
// FidoNet programs, with its level: "CP866 2", "LATIN-1 2", "UTF-8 4".
std::string ChrsKludgeValue(std::string_view charset);

// A text of the area file or of WRMR.ini as UTF-8: typed on this system it is
// valid UTF-8 already and stays as it is; written by a DOS-era program it is in
// `fallbackCharset` and is decoded from it.
std::string TextToUtf8(std::string_view bytes, std::string_view fallbackCharset);

// Characters of UTF-8 text. A byte that starts no well-formed sequence (a value
// another program wrote in an 8-bit set) counts as one character.
// The length in bytes of the character at `at`: 1 to 4, or 0 for a sequence
// cut short by the end of `text`.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);
// The number of characters of `text` (a cut sequence at its end counts as one).
std::size_t Utf8Length(std::string_view text);
// The first `n` characters of `text` (all of it when shorter); a sequence cut
// by the end of a byte buffer is left out rather than shown as garbage.
std::string Utf8Prefix(std::string_view text, std::size_t n);
// The byte offset of every character of `text`, then the size of `text`: one
// entry more than Utf8Length counts.
std::vector<std::size_t> Utf8CharacterStarts(std::string_view text);
// `text` cut to at most `maxBytes` bytes without splitting a character.
std::string Utf8CutToBytes(std::string_view text, std::size_t maxBytes);
// The character `c` in UTF-8.
std::string Utf8Of(char32_t c);
// The character at `at` of UTF-8 text, `at` moved past it. A byte that starts
// no well-formed sequence gives U+FFFD and moves `at` by one.
char32_t ReadUtf8Character(std::string_view text, std::size_t& at);

// `text` with every line end (CR LF, a lone CR, a lone LF) written as `end`:
// message bases end lines in CR, the editor in LF, the editor's buffer in CR LF.
std::string WithLineEnds(std::string_view text, std::string_view end);

// `bytes` in the set `charset` (an iconv name from the functions above) as UTF-8.
// An unusable set name decodes as CP437.
std::string DecodeToUtf8(std::string_view bytes, std::string_view charset);

// The character each of the 256 bytes stands for in the one-byte set `charset`,
// as DecodeToUtf8 reads them (U+FFFD for a byte the set leaves undefined; an
// unusable set name gives CP437's). Nothing for UTF-8, which is not one byte
// per character.
std::optional<std::array<char32_t, 256>> ByteCharacters(std::string_view charset);

struct EncodeResult {
  bool ok = false;
  std::string bytes;              // the text in the set, up to the failure
  std::size_t failedOffset = 0;   // byte offset in the UTF-8 input of the character that did not fit
  char32_t failedCharacter = 0;   // that character (U+FFFD for invalid UTF-8 input)
};

// UTF-8 `text` in the set `charset`. Fails at the first character the set cannot
// hold, or at invalid UTF-8.
EncodeResult EncodeFromUtf8(std::string_view text, std::string_view charset);

}  // namespace charset
