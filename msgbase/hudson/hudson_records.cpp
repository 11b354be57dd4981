#include "msgbase/hudson/hudson_records.h"

#include <algorithm>

namespace msgbase::hudson {

InfoRecord DecodeInfo(const std::uint8_t* bytes) {
  InfoRecord record;
  record.lowest = GetU16(bytes + info::kLowest);
  record.highest = GetU16(bytes + info::kHighest);
  record.total = GetU16(bytes + info::kTotal);
  for (std::size_t b = 0; b < kBoardCount; ++b) record.boards[b] = GetU16(bytes + info::kBoardCounts + 2 * b);
  return record;
}

std::array<std::uint8_t, info::kSize> EncodeInfo(const InfoRecord& record) {
  std::array<std::uint8_t, info::kSize> bytes{};
  PutU16(bytes.data() + info::kLowest, record.lowest);
  PutU16(bytes.data() + info::kHighest, record.highest);
  PutU16(bytes.data() + info::kTotal, record.total);
  for (std::size_t b = 0; b < kBoardCount; ++b) PutU16(bytes.data() + info::kBoardCounts + 2 * b, record.boards[b]);
  return bytes;
}

ToIndexRecord ToIndexText(const std::string& text) {
  ToIndexRecord record{};
  PutLengthText(record.data(), toidx::kNameLength, text);
  return record;
}

std::vector<std::uint8_t> EncodeTextBlocks(const std::string& text) {
  const std::size_t count = TextBlockCount(text.size());
  std::vector<std::uint8_t> blocks(count * txt::kSize, 0);
  for (std::size_t b = 0; b < count; ++b) {
    const std::size_t from = b * txt::kCharsPerBlock;
    const std::size_t length = std::min(txt::kCharsPerBlock, text.size() - std::min(from, text.size()));
    std::uint8_t* block = blocks.data() + b * txt::kSize;
    block[txt::kLength] = static_cast<std::uint8_t>(length);
    std::copy_n(text.data() + from, length, block + txt::kChars);
  }
  return blocks;
}

}  // namespace msgbase::hudson
