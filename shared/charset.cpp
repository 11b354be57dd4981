// Map: FidoNet names; the per-set byte tables (built once with iconv); UTF-8
// reading and writing; decoding and encoding.
#include "shared/charset.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "util/wrmrdll.h"

namespace charset {
namespace {

constexpr std::string_view kUtf8 = "UTF-8";
constexpr char32_t kReplacement = 0xFFFD;

// FidoNet's names of sets (FTS-5003 and what tossers have written for decades)
// that iconv spells differently or not at all. Anything else is tried as an
// iconv name as it stands.
struct Alias {
  std::string_view fidonet;
  std::string_view iconv;
};
constexpr std::array<Alias, 18> kAliases = {{
    {"IBMPC", "CP437"},
    {"PC-8", "CP437"},
    {"IBM437", "CP437"},
    {"ASCII", "CP437"},   // 7-bit in theory; 8-bit bytes under it are almost always CP437
    {"US-ASCII", "CP437"},
    {"LATIN-1", "ISO-8859-1"},
    {"LATIN1", "ISO-8859-1"},
    {"ISO8859-1", "ISO-8859-1"},
    {"LATIN-2", "ISO-8859-2"},
    {"LATIN-5", "ISO-8859-9"},
    {"LATIN-9", "ISO-8859-15"},
    {"ALT", "CP866"},     // the Russian "alternative" DOS set
    {"RUSSIAN", "CP866"},
    {"+7_FIDO", "CP866"},
    {"MAC", "MACINTOSH"},
    {"UTF8", "UTF-8"},
    {"UTF-8", "UTF-8"},
    {"CP65001", "UTF-8"},
}};

// --- UTF-8 -----------------------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One UTF-8 sequence at `at`, checked as the Unicode standard's table of
// well-formed byte sequences does: the lead byte names the length, and the
// second byte's range excludes overlong forms (E0 80-9F, F0 80-8F), surrogates
// (ED A0-BF) and values past U+10FFFF (F4 90-BF, F5-FF). Every walk over UTF-8
// in the programs goes through this one function, so they all agree on what a
// character is.
struct Utf8Sequence {
  enum class Kind { Character, Malformed, Cut } kind = Kind::Malformed;
  std::size_t length = 1;  // bytes of a Character; 1 for a Malformed byte; what is there of a Cut one
  char32_t value = kReplacement;
};

Utf8Sequence ScanUtf8(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {Utf8Sequence::Kind::Character, 1, lead};
  std::size_t length = 0;
  char32_t value = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return {};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= s.size()) return {Utf8Sequence::Kind::Cut, k, kReplacement};
    const unsigned char b = byte(at + k);
    const unsigned char low = k == 1 ? secondLow : 0x80;
    const unsigned char high = k == 1 ? secondHigh : 0xBF;
    if (b < low || b > high) return {};
    value = (value << 6) | (b & 0x3F);
  }
  return {Utf8Sequence::Kind::Character, length, value};
}

// Reads one character at `i` and advances `i`. A malformed sequence (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, a value
// past U+10FFFF) gives U+FFFD and advances by one byte only, so the bytes after
// it are read again as what they are.
char32_t ReadUtf8(std::string_view s, std::size_t& i) {
  const Utf8Sequence sequence = ScanUtf8(s, i);
  if (sequence.kind != Utf8Sequence::Kind::Character) {
    ++i;
    return kReplacement;
  }
  i += sequence.length;
  return sequence.value;
}

// --- One-byte sets -------------------------------------------------------------------------

// What each of the 256 bytes of a one-byte set means, in UTF-8, and the way
// back. Built once per set by asking iconv about every byte alone.
struct ByteTable {
  std::array<std::string, 256> toUtf8;
  std::unordered_map<char32_t, unsigned char> fromUnicode;
};

// Null when iconv does not know the set or it is not one byte per character.
std::unique_ptr<ByteTable> BuildTable(const std::string& name) {
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  // iconv_open's failure value is (iconv_t)-1, a pointer that cannot be spelled
  // without the cast.
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;  // NOLINT(performance-no-int-to-ptr)
  auto table = std::make_unique<ByteTable>();
  bool singleByte = true;
  for (int b = 0; b < 256 && singleByte; ++b) {
    char in = static_cast<char>(b);
    std::array<char, 16> out{};
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (done == static_cast<std::size_t>(-1) && errno == EINVAL) {
      singleByte = false;  // a lead byte waiting for more: a multi-byte set
      break;
    }
    const std::size_t produced = out.size() - outLeft;
    if (done == static_cast<std::size_t>(-1) || produced != 4) {
      table->toUtf8[b] = kReplacementCharacter;  // a byte the set leaves undefined
      continue;
    }
    const char32_t c = static_cast<char32_t>(static_cast<unsigned char>(out[0])) |
                       static_cast<char32_t>(static_cast<unsigned char>(out[1])) << 8 |
                       static_cast<char32_t>(static_cast<unsigned char>(out[2])) << 16 |
                       static_cast<char32_t>(static_cast<unsigned char>(out[3])) << 24;
    AppendUtf8(table->toUtf8[b], c);
    table->fromUnicode.emplace(c, static_cast<unsigned char>(b));  // the first byte for a character wins
  }
  iconv_close(cd);
  if (!singleByte) return nullptr;
  return table;
}

// The table of `name` (an upper-cased iconv name), built on first use; null for
// a set we cannot use. Tables live for the program's life.
const ByteTable* TableFor(const std::string& name) {
  // Only names made of letters, digits, "-", "_", "." and ":" reach iconv: an
  // empty name would mean the locale's set, and "//" suffixes mean more to iconv.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
  });
  if (!plain) return nullptr;
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<ByteTable>> tables;
  const std::lock_guard<std::mutex> lock(mutex);
  const auto found = tables.find(name);
  if (found != tables.end()) return found->second.get();
  auto table = BuildTable(name);
  const ByteTable* result = table.get();
  tables.emplace(name, std::move(table));
  return result;
}

std::string Normalised(std::string_view name) {
  return wrmrdll::UPPER(wrmrdll::STRIPBOTH(wrmrdll::STRIPBOTH(std::string(name), ' '), '\t'));
}

}  // namespace

std::string FidoNetCharsetToIconv(std::string_view name) {
  std::string upper = Normalised(name);
  if (upper.empty()) return {};
  for (const Alias& alias : kAliases) {
    if (upper == alias.fidonet) {
      upper = std::string(alias.iconv);
      break;
    }
  }
  if (upper == kUtf8) return upper;
  if (TableFor(upper) == nullptr) return {};
  return upper;
}

std::optional<std::string> CharsetOfKludge(std::string_view line) {
  if (line.empty() || line[0] != '\x01') return std::nullopt;
  // Both keywords begin with "CH": most kludges (MSGID, PID, PATH …) are passed
  // over without taking the line apart.
  const std::size_t word = line.find_first_not_of(' ', 1);
  if (word == std::string_view::npos || word + 1 >= line.size() || (line[word] | 0x20) != 'c' ||
      (line[word + 1] | 0x20) != 'h') {
    return std::nullopt;
  }
  const std::string text(line.substr(1));
  const std::string keyword = wrmrdll::UPPER(wrmrdll::EXTRACTWORD(text, 1));
  if (keyword != "CHRS:" && keyword != "CHARSET:") return std::nullopt;
  return FidoNetCharsetToIconv(wrmrdll::EXTRACTWORD(text, 2));
}

std::string CharsetFromKludges(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // The first kludge decides, even when it names a set we cannot decode.
    if (std::optional<std::string> set = CharsetOfKludge(line)) return std::move(*set);
  }
  return {};
}

std::string DefaultCharset(std::string_view configured) {
  std::string name = FidoNetCharsetToIconv(configured);
  return name.empty() ? std::string(kFallbackCharset) : name;
}

std::string TextToUtf8(std::string_view bytes, std::string_view fallbackCharset) {
  return EncodeFromUtf8(bytes, kUtf8).ok ? std::string(bytes) : DecodeToUtf8(bytes, fallbackCharset);
}

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  const Utf8Sequence sequence = ScanUtf8(text, at);
  switch (sequence.kind) {
    case Utf8Sequence::Kind::Character: return sequence.length;
    case Utf8Sequence::Kind::Cut: return 0;
    case Utf8Sequence::Kind::Malformed: break;
  }
  return 1;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t length = Utf8CharacterLength(text, i);
    i += length == 0 ? text.size() - i : length;
  }
  return count;
}

std::string Utf8Prefix(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < n; ++count) {
    const std::size_t length = Utf8CharacterLength(text, i);
    if (length == 0) break;  // a character cut by the end of a byte buffer is left out
    i += length;
  }
  return std::string(text.substr(0, i));
}

std::vector<std::size_t> Utf8CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(i);
    const std::size_t length = Utf8CharacterLength(text, i);
    i += length == 0 ? text.size() - i : length;
  }
  starts.push_back(text.size());
  return starts;
}

std::string Utf8CutToBytes(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = Utf8CharacterLength(text, end);
    if (length == 0 || end + length > maxBytes) break;
    end += length;
  }
  return std::string(text.substr(0, end));
}

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

char32_t ReadUtf8Character(std::string_view text, std::size_t& at) { return ReadUtf8(text, at); }

std::string WithLineEnds(std::string_view text, std::string_view end) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += end;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ChrsKludgeValue(std::string_view charset) {
  const std::string set = FidoNetCharsetToIconv(charset);
  if (set == kUtf8) return "UTF-8 4";  // level 4: multi-byte characters
  // The FidoNet spelling where it differs from iconv's.
  if (set == "ISO-8859-1") return "LATIN-1 2";
  if (set == "ISO-8859-2") return "LATIN-2 2";
  if (set == "ISO-8859-15") return "LATIN-9 2";
  return (set.empty() ? std::string(kFallbackCharset) : set) + " 2";
}

std::string DecodeToUtf8(std::string_view bytes, std::string_view charset) {
  std::string out;
  out.reserve(bytes.size());
  const std::string name = Normalised(charset);
  if (name == kUtf8) {
    for (std::size_t i = 0; i < bytes.size();) AppendUtf8(out, ReadUtf8(bytes, i));
    return out;
  }
  const ByteTable* table = TableFor(name);
  if (table == nullptr) table = TableFor(kFallbackCharset);
  if (table == nullptr) {  // no iconv tables installed at all: ASCII, and U+FFFD for the rest
    for (const char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else {
        out += kReplacementCharacter;
      }
    }
    return out;
  }
  for (const char c : bytes) out += table->toUtf8[static_cast<unsigned char>(c)];
  return out;
}

std::optional<std::array<char32_t, 256>> ByteCharacters(std::string_view charset) {
  const std::string name = Normalised(charset);
  if (name == kUtf8) return std::nullopt;
  const ByteTable* table = TableFor(name);
  if (table == nullptr) table = TableFor(kFallbackCharset);
  std::array<char32_t, 256> characters{};
  for (std::size_t b = 0; b < characters.size(); ++b) {
    if (table == nullptr) {  // no iconv tables installed at all: ASCII, and U+FFFD for the rest
      characters[b] = b < 0x80 ? static_cast<char32_t>(b) : kReplacement;
      continue;
    }
    std::size_t at = 0;
    characters[b] = ReadUtf8(table->toUtf8[b], at);
  }
  return characters;
}

EncodeResult EncodeFromUtf8(std::string_view text, std::string_view charset) {
  EncodeResult result;
  const std::string name = Normalised(charset);
  const bool utf8 = name == kUtf8;
  const ByteTable* table = utf8 ? nullptr : TableFor(name);
  if (!utf8 && table == nullptr) table = TableFor(kFallbackCharset);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = ReadUtf8(text, i);
    // A U+FFFD read from malformed input is a failure; a real U+FFFD is a character.
    const bool malformed = c == kReplacement && text.substr(start, i - start) != kReplacementCharacter;
    if (malformed) {
      result.failedOffset = start;
      result.failedCharacter = kReplacement;
      return result;
    }
    if (utf8) {
      AppendUtf8(result.bytes, c);
      continue;
    }
    if (table == nullptr) {  // no iconv tables installed at all: ASCII only
      if (c < 0x80) {
        result.bytes += static_cast<char>(c);
        continue;
      }
      result.failedOffset = start;
      result.failedCharacter = c;
      return result;
    }
    const auto found = table->fromUnicode.find(c);
    if (found == table->fromUnicode.end()) {
      result.failedOffset = start;
      result.failedCharacter = c;
      return result;
    }
    result.bytes += static_cast<char>(found->second);
  }
  result.ok = true;
  return result;
}

}  // namespace charset
