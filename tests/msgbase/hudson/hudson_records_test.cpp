// The Hudson records decoded from bytes cut short: never read past the bytes
// that are there, and answered as nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/hudson/hudson_records.h"

namespace {

namespace hu = msgbase::hudson;

// The first `length` bytes, in a buffer of exactly that size.
std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& bytes, std::size_t length) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

TEST(HudsonRecords, EveryRecordCutShortDecodesToNothing) {
  // MSGINFO.BBS: lowest 1, highest 9, total 5, board 200 holding all five.
  std::vector<std::uint8_t> info(hu::info::kSize, 0);
  info[0] = 1;
  info[2] = 9;
  info[4] = 5;
  info[hu::info::kSize - 2] = 5;
  hu::InfoRecord expected;
  expected.lowest = 1;
  expected.highest = 9;
  expected.total = 5;
  expected.boards[199] = 5;
  EXPECT_EQ(hu::DecodeInfo(info), expected);
  for (std::size_t length = 0; length < info.size(); ++length) {
    EXPECT_FALSE(hu::DecodeInfo(Cut(info, length))) << "info record cut at " << length;
  }

  // Two MSGIDX.BBS records: number 0x0102 on board 7, then a deleted one.
  const std::vector<std::uint8_t> index = {0x02, 0x01, 7, 0xFF, 0xFF, 3};
  const auto first = hu::DecodeIndex(index, 0);
  const auto second = hu::DecodeIndex(index, hu::idx::kSize);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->number, 0x0102);
  EXPECT_EQ(first->board, 7);
  EXPECT_EQ(second->number, hu::kDeletedNumber);
  for (std::size_t length = 0; length < index.size(); ++length) {
    const auto cut = Cut(index, length);
    EXPECT_EQ(hu::DecodeIndex(cut, 0).has_value(), length >= 3) << "index cut at " << length;
    EXPECT_FALSE(hu::DecodeIndex(cut, hu::idx::kSize)) << "index cut at " << length;
  }
}

}  // namespace
