// The bounded byte readers and writers every record of the formats goes through:
// a record cut at any length reads as a short read, never past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "msgbase/common/byte_order.h"

namespace {

using msgbase::ByteReader;
using msgbase::ByteWriter;

// A small record with one field of each kind, as a format lays them out:
//   0  u16 0x1234
//   2  u32 0xDEADBEEF
//   6  u8  0x7F
//   7  a NUL-terminated text in 8 bytes: "Jan", NUL, 4 bytes of garbage
//  15  string[5]: length 3, "abc", 2 bytes of another writer's private data
constexpr std::size_t kRecordSize = 21;
const std::string kGolden = std::string("\x34\x12\xEF\xBE\xAD\xDE\x7F", 7) + std::string("Jan\0\xAA\xBB\xCC\xDD", 8) +
                            std::string("\x03" "abc\x99\x98", 6);

struct Field {
  const char* name;
  std::size_t end;  // one past its last byte
};
const Field kFields[] = {{"u16", 2}, {"u32", 6}, {"u8", 7}, {"zero text", 15}, {"length text", 21}};

struct Decoded {
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::uint8_t u8 = 0;
  std::string zeroText, lengthText;
  bool isShort = false;
};

Decoded Decode(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  Decoded d;
  d.u16 = in.U16(0);
  d.u32 = in.U32(2);
  d.u8 = in.U8(6);
  d.zeroText = in.ZeroText(7, 8);
  d.lengthText = in.LengthText(15, 5);
  d.isShort = in.Short();
  return d;
}

// The first `length` bytes in a buffer of exactly that size: a read past it is
// a heap overflow that the address sanitizer reports.
std::vector<std::uint8_t> Cut(const std::string& bytes, std::size_t length) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

TEST(ByteReader, TheGoldenRecordReadsWhole) {
  ASSERT_EQ(kGolden.size(), kRecordSize);
  const auto bytes = Cut(kGolden, kRecordSize);
  const Decoded d = Decode(bytes);
  EXPECT_FALSE(d.isShort);
  EXPECT_EQ(d.u16, 0x1234);
  EXPECT_EQ(d.u32, 0xDEADBEEFu);
  EXPECT_EQ(d.u8, 0x7F);
  EXPECT_EQ(d.zeroText, "Jan");
  EXPECT_EQ(d.lengthText, "abc");
}

TEST(ByteReader, EveryCutIsAShortReadThatNeverReadsPastTheEnd) {
  const Decoded whole = Decode(Cut(kGolden, kRecordSize));
  for (std::size_t length = 0; length < kRecordSize; ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    // Exactly sized (for the sanitizer), and followed by marker bytes (for a
    // plain build): neither may show in what is read.
    const Decoded exact = Decode(Cut(kGolden, length));
    std::vector<std::uint8_t> marked(kRecordSize + 8, 0xEE);
    std::copy(kGolden.begin(), kGolden.begin() + static_cast<std::ptrdiff_t>(length), marked.begin());
    const Decoded d = Decode(std::span(marked).first(length));
    for (const Decoded* got : {&exact, &d}) {
      EXPECT_TRUE(got->isShort);
      // A field inside the cut reads as in the whole record; one that is not
      // wholly inside reads as nothing, not as part of it.
      EXPECT_EQ(got->u16, length >= kFields[0].end ? whole.u16 : 0) << kFields[0].name;
      EXPECT_EQ(got->u32, length >= kFields[1].end ? whole.u32 : 0u) << kFields[1].name;
      EXPECT_EQ(got->u8, length >= kFields[2].end ? whole.u8 : 0) << kFields[2].name;
      EXPECT_EQ(got->zeroText, length >= kFields[3].end ? whole.zeroText : "") << kFields[3].name;
      EXPECT_EQ(got->lengthText, length >= kFields[4].end ? whole.lengthText : "") << kFields[4].name;
    }
  }
}

TEST(ByteReader, FieldsAreCheckedWithoutOverflowAndTextsStayInsideTheirFields) {
  const auto bytes = Cut(kGolden, kRecordSize);
  struct Case {
    const char* name;
    std::function<bool(ByteReader&)> read;  // true when what it read is right
  };
  const std::vector<Case> cases = {
      {"offset near the top of size_t", [](ByteReader& in) { return in.U32(SIZE_MAX - 1) == 0; }},
      {"count near the top of size_t", [](ByteReader& in) { return in.Bytes(4, SIZE_MAX - 2).empty(); }},
      {"text field of size_t bytes", [](ByteReader& in) { return in.ZeroText(1, SIZE_MAX).empty(); }},
      {"string[size_t]", [](ByteReader& in) { return in.LengthText(0, SIZE_MAX).empty(); }},
      {"offset exactly at the end", [](ByteReader& in) { return in.U8(kRecordSize) == 0; }},
  };
  for (const Case& c : cases) {
    ByteReader in(bytes);
    EXPECT_TRUE(c.read(in)) << c.name;
    EXPECT_TRUE(in.Short()) << c.name;
  }
  // An empty field at the very end is no short read.
  ByteReader in(bytes);
  EXPECT_TRUE(in.Bytes(kRecordSize, 0).empty());
  EXPECT_FALSE(in.Short());
  // A text without NUL fills its field; a length byte above the field is cut to it.
  std::vector<std::uint8_t> texts = {'A', 'B', 'C', 200, 'x', 'y'};
  ByteReader t(texts);
  EXPECT_EQ(t.ZeroText(0, 3), "ABC");
  EXPECT_EQ(t.LengthText(3, 2), "xy");
  EXPECT_FALSE(t.Short());
}

TEST(ByteWriter, EveryCutWritesOnlyWhatFitsAndSaysSo) {
  const auto write = [](ByteWriter& out) {
    out.U16(0, 0x1234);
    out.U32(2, 0xDEADBEEF);
    out.U8(6, 0x7F);
    out.ZeroText(7, 7, "Jan");
    out.LengthText(15, 5, "abc");
  };
  // The golden record as our writer makes it: zeros behind the texts.
  std::string expected = kGolden;
  for (std::size_t i = 11; i < 15; ++i) expected[i] = 0;
  expected[19] = expected[20] = 0;
  for (std::size_t length = 0; length <= kRecordSize; ++length) {
    SCOPED_TRACE("room for " + std::to_string(length));
    std::vector<std::uint8_t> buffer(kRecordSize + 8, 0);
    ByteWriter out{std::span(buffer).first(length)};
    write(out);
    EXPECT_EQ(out.Short(), length < kRecordSize);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      // A field is written whole or not at all.
      std::size_t fieldEnd = 0;
      for (const Field& f : kFields) {
        if (i < f.end) {
          fieldEnd = f.end;
          break;
        }
      }
      const bool written = fieldEnd != 0 && fieldEnd <= length;
      EXPECT_EQ(buffer[i], written ? static_cast<std::uint8_t>(expected[i]) : 0) << "byte " << i;
    }
  }
}

TEST(ByteWriter, TextsKeepWhatLiesBehindThem) {
  std::vector<std::uint8_t> field = {9, 'o', 'l', 'd', 'X', 'Y', 0x55};
  ByteWriter out(field);
  out.LengthText(0, 5, "ab");  // the private bytes behind the text stay
  EXPECT_EQ(field, (std::vector<std::uint8_t>{2, 'a', 'b', 'd', 'X', 'Y', 0x55}));
  out.ZeroText(1, 3, "longer");  // cut to its field, NUL included
  EXPECT_EQ(field, (std::vector<std::uint8_t>{2, 'l', 'o', 'n', 0, 'Y', 0x55}));
  EXPECT_FALSE(out.Short());
  out.LengthText(0, 300, "x");  // no length byte can say 300
  EXPECT_TRUE(out.Short());
  EXPECT_EQ(field[0], 2);
}

}  // namespace
