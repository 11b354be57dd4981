// The Squish records decoded from bytes cut short: never read past the bytes
// that are there, and answered as unusable.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "msgbase/squish/squish_layout.h"
#include "tests/msgbase/squish/squish_test_support.h"

namespace {

namespace sq = msgbase::squish;

// The first `length` bytes, in a buffer of exactly that size.
std::vector<std::uint8_t> Cut(const std::string& bytes, std::size_t length) {
  // A buffer with no spare bytes puts a read past the cut outside the vector's elements; length
  // may be at most bytes.size(), and 0 gives an empty vector.
  return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Each record must first decode whole, so that a later refusal can only come from the cut and not
// from bad sample bytes.
TEST(SquishLayout, EveryRecordCutShortIsUnusable) {
  squishtest::Frame frame;
  frame.id = squishtest::kFrameId;
  frame.next = 1000;
  frame.frameLength = 300;
  std::string entry(12, '\0');
  squishtest::Put32(entry, 0, 256);
  squishtest::Put32(entry, 4, 7);
  squishtest::Put32(entry, 8, 0x1234);
  struct Case {
    const char* name;
    std::string bytes;
    // True only when the decoder accepts the bytes and, for all but the base header, gives back
    // the values put in.
    std::function<bool(std::span<const std::uint8_t>)> usable;
  };
  const std::vector<Case> cases = {
      {"frame header", squishtest::FrameBytes(frame),
       [](auto bytes) {
         // The fields compared end at byte 16 of 28, yet a cut at 27 must still be refused.
         const auto f = sq::DecodeFrameHeader(bytes);
         return f && f->id == sq::kFrameId && f->next == 1000 && f->frameLength == 300;
       }},
      {"index entry", entry,
       [](auto bytes) { return sq::DecodeIndexEntry(bytes) == sq::IndexEntry{256, 7, 0x1234}; }},
      {"length of the base header", squishtest::HeaderBytes({}).substr(0, 2),
       [](auto bytes) { return sq::BaseHeaderLength(bytes) == 256; }},
      {"base header", squishtest::HeaderBytes({}).substr(0, sq::base_header::kMinimumLength),
       [](auto bytes) {
         // This decoder is handed a vector, so the span is copied at its cut length.
         sq::BaseHeader header;
         return sq::DecodeBaseHeader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), header);
       }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.usable(Cut(c.bytes, c.bytes.size()))) << c.name << " whole";
    // Stops one short of the full size: the 12-byte index entry is cut at 0 to 11.
    for (std::size_t length = 0; length < c.bytes.size(); ++length) {
      EXPECT_FALSE(c.usable(Cut(c.bytes, length))) << c.name << " cut at " << length;
    }
  }
}

}  // namespace
