#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/charset.h"

namespace charset {
namespace {

struct NameCase {
  const char* given;
  const char* iconv;  // "" = not usable
};

TEST(CharsetNames, FidoNetNamesAndAliasesMapToIconvNames) {
  const NameCase cases[] = {
      {"CP437", "CP437"},        {"IBMPC", "CP437"},       {" ibmpc ", "CP437"},      {"CP850", "CP850"},
      {"CP866", "CP866"},        {"CP1251", "CP1251"},     {"CP1252", "CP1252"},      {"LATIN-1", "ISO-8859-1"},
      {"ISO-8859-1", "ISO-8859-1"}, {"latin1", "ISO-8859-1"}, {"KOI8-R", "KOI8-R"},    {"UTF-8", "UTF-8"},
      {"utf8", "UTF-8"},         {"ALT", "CP866"},         {"MAC", "MACINTOSH"},
      // Unknown sets, multi-byte sets and names that could steer iconv are refused.
      {"KLINGON", ""},           {"", ""},                  {"UTF-16", ""},           {"CP437//TRANSLIT", ""},
      {"SHIFT_JIS", ""},
  };
  for (const NameCase& c : cases) EXPECT_EQ(FidoNetCharsetToIconv(c.given), c.iconv) << "'" << c.given << "'";
}

TEST(CharsetNames, TheFirstChrsOrCharsetKludgeDecides) {
  EXPECT_EQ(CharsetFromKludges({"\x01MSGID: 2:280/1 1", "\x01" "CHRS: CP866 2", "\x01" "CHRS: LATIN-1 2"}), "CP866");
  EXPECT_EQ(CharsetFromKludges({"\x01" "CHARSET: LATIN-1"}), "ISO-8859-1");
  EXPECT_EQ(CharsetFromKludges({"\x01" "chrs: ibmpc 2"}), "CP437");
  // Text that merely mentions it is no kludge; a kludge naming an unknown set gives nothing.
  EXPECT_EQ(CharsetFromKludges({"CHRS: CP866 2"}), "");
  EXPECT_EQ(CharsetFromKludges({"\x01" "CHRS: FOO 2", "\x01" "CHRS: CP866 2"}), "");
  EXPECT_EQ(CharsetFromKludges({}), "");
  // One line at a time: nothing for a line that is no such kludge.
  EXPECT_EQ(CharsetOfKludge("\x01" "CHRS: CP866 2"), std::optional<std::string>("CP866"));
  EXPECT_EQ(CharsetOfKludge("\x01" "CHRS: FOO 2"), std::optional<std::string>(""));
  EXPECT_EQ(CharsetOfKludge("\x01MSGID: 2:280/1 1"), std::nullopt);
  EXPECT_EQ(CharsetOfKludge(""), std::nullopt);
}

TEST(CharsetNames, DefaultIsTheConfiguredSetOrCp437) {
  EXPECT_EQ(DefaultCharset("CP850"), "CP850");
  EXPECT_EQ(DefaultCharset("ibmpc"), "CP437");
  EXPECT_EQ(DefaultCharset(""), "CP437");
  EXPECT_EQ(DefaultCharset("nonsense"), "CP437");
  // A set name we cannot use decodes as CP437, never as the locale's set.
  for (const char* unusable : {"", "nonsense", "CP866//IGNORE"}) {
    EXPECT_EQ(DecodeToUtf8("\x81", unusable), "\xC3\xBC") << "'" << unusable << "'";
  }
}

struct DecodeCase {
  const char* charset;
  std::string bytes;
  const char* utf8;
};

TEST(CharsetDecode, EachSetGivesItsCharacters) {
  const DecodeCase cases[] = {
      {"CP437", "\x81\x9B\xE1\xC9", "\xC3\xBC\xC2\xA2\xC3\x9F\xE2\x95\x94"},  // ü ¢ ß ╔
      {"CP850", "\x82\xD0", "\xC3\xA9\xC3\xB0"},                             // é ð
      {"CP866", "\x80\xAF", "\xD0\x90\xD0\xBF"},                             // А п
      {"CP1251", "\xC0\xFF", "\xD0\x90\xD1\x8F"},                            // А я
      {"ISO-8859-1", "caf\xE9", "caf\xC3\xA9"},                              // café
      {"KOI8-R", "\xC1\xE1", "\xD0\xB0\xD0\x90"},                            // а А
      {"UTF-8", "\xE2\x82\xAC", "\xE2\x82\xAC"},                             // €
      {"CP437", "plain", "plain"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(DecodeToUtf8(c.bytes, c.charset), c.utf8) << c.charset;
}

TEST(CharsetDecode, ByteCharactersAreWhatDecodingGives) {
  const auto cp866 = ByteCharacters("CP866");
  ASSERT_TRUE(cp866.has_value());
  EXPECT_EQ((*cp866)[0x8F], U'П');
  EXPECT_EQ((*cp866)[0xE1], U'с');
  EXPECT_EQ((*cp866)['A'], U'A');
  const auto latin1 = ByteCharacters("ISO-8859-1");
  ASSERT_TRUE(latin1.has_value());
  EXPECT_EQ((*latin1)[0xED], U'í');
  EXPECT_EQ(ByteCharacters("UTF-8"), std::nullopt);
  // An unusable name reads as CP437, as DecodeToUtf8 reads it.
  EXPECT_EQ(ByteCharacters("KLINGON"), ByteCharacters("CP437"));
  for (const char* set : {"CP437", "CP866", "ISO-8859-1", "KOI8-R"}) {
    const auto characters = ByteCharacters(set);
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      ASSERT_EQ(Utf8Of((*characters)[b]), DecodeToUtf8(byte, set)) << set << " byte " << b;
    }
  }
}

TEST(CharsetDecode, BrokenBytesBecomeReplacementCharacters) {
  const std::string r = kReplacementCharacter;
  struct Case {
    const char* what;
    const char* charset;
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"cut sequence at the end", "UTF-8", "a\xC3", "a" + r},
      {"stray continuation byte", "UTF-8", "\x80z", r + "z"},
      {"overlong slash", "UTF-8", "\xC0\xAF", r + r},
      {"surrogate", "UTF-8", "\xED\xA0\x80", r + r + r},
      {"past U+10FFFF", "UTF-8", "\xF4\x90\x80\x80", r + r + r + r},
      {"byte CP1252 leaves undefined", "CP1252", "\x81", r},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeToUtf8(c.bytes, c.charset), c.utf8) << c.what;
}

TEST(CharsetDecode, EveryByteOfEverySetDecodesToValidUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (const char* set : {"CP437", "CP850", "CP866", "CP1251", "CP1252", "ISO-8859-1", "KOI8-R", "UTF-8", "bogus"}) {
    const std::string text = DecodeToUtf8(all, set);
    // Valid UTF-8 comes back unchanged through a UTF-8 decode.
    EXPECT_EQ(DecodeToUtf8(text, "UTF-8"), text) << set;
  }
}

TEST(CharsetEncode, RoundTripsAndReportsWhatDoesNotFit) {
  for (const char* set : {"CP437", "CP850", "CP866", "KOI8-R", "ISO-8859-1"}) {
    std::string all;
    for (int b = 32; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = DecodeToUtf8(all, set);
    const EncodeResult back = EncodeFromUtf8(utf8, set);
    ASSERT_TRUE(back.ok) << set;
    EXPECT_EQ(back.bytes, all) << set;
  }

  const EncodeResult cyrillicInLatin = EncodeFromUtf8("ab\xD0\x96" "c", "ISO-8859-1");  // "abЖc"
  EXPECT_FALSE(cyrillicInLatin.ok);
  EXPECT_EQ(cyrillicInLatin.failedOffset, 2u);
  EXPECT_EQ(cyrillicInLatin.failedCharacter, U'\u0416');
  EXPECT_EQ(cyrillicInLatin.bytes, "ab");

  const EncodeResult broken = EncodeFromUtf8("x\xFF", "CP437");
  EXPECT_FALSE(broken.ok);
  EXPECT_EQ(broken.failedOffset, 1u);

  const EncodeResult euro = EncodeFromUtf8("\xE2\x82\xAC", "UTF-8");
  EXPECT_TRUE(euro.ok);
  EXPECT_EQ(euro.bytes, "\xE2\x82\xAC");
}

}  // namespace
}  // namespace charset

// Counting, cutting and decoding walk UTF-8 the same way: a sequence that
// decoding replaces by U+FFFD byte by byte (an overlong form, a surrogate, a
// value past U+10FFFF, a stray continuation byte) counts as one character per
// byte everywhere, and only a sequence cut by the end of the text is left out.
TEST(CharsetUtf8Walk, CountCutAndDecodeAgree) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t characters;
    std::vector<std::size_t> starts;
  };
  const std::vector<Case> cases = {
      {"ASCII and a two-byte letter", "a\xC3\xBC" "b", 3, {0, 1, 3, 4}},
      {"overlong slash", "\xC0\xAF", 2, {0, 1, 2}},
      {"overlong three-byte NUL", "\xE0\x80\x80", 3, {0, 1, 2, 3}},
      {"surrogate D800", "\xED\xA0\x80", 3, {0, 1, 2, 3}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 4, {0, 1, 2, 3, 4}},
      {"stray continuation bytes", "\x80\x80x", 3, {0, 1, 2, 3}},
      {"a four-byte emoji", "\xF0\x9F\x98\x80", 1, {0, 4}},
      {"cut at the end", "x\xE2\x82", 2, {0, 1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charset::Utf8Length(c.text), c.characters) << c.what;
    EXPECT_EQ(charset::Utf8CharacterStarts(c.text), c.starts) << c.what;
    // Decoding as UTF-8 gives one character (a replacement or the real one) per
    // counted character; a cut sequence at the end, one replacement per byte.
    const std::size_t last = c.starts[c.starts.size() - 2];
    const std::size_t cutBytes = charset::Utf8CharacterLength(c.text, last) == 0 ? c.text.size() - last : 0;
    EXPECT_EQ(charset::Utf8Length(charset::DecodeToUtf8(c.text, "UTF-8")), c.characters + (cutBytes > 0 ? cutBytes - 1 : 0))
        << c.what;
  }
  EXPECT_EQ(charset::Utf8CutToBytes("a\xC3\xBC" "b", 2), "a");
  EXPECT_EQ(charset::Utf8CutToBytes("a\xC3\xBC" "b", 3), "a\xC3\xBC");
  EXPECT_EQ(charset::Utf8CutToBytes("x\xE2\x82", 10), "x");
  EXPECT_EQ(charset::Utf8Prefix("\xE0\x80\x80z", 2), "\xE0\x80");
}
