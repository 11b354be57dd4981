/*
 * Turns the info record, to-name records and message text into the byte images stored on disk, and
 * the info record back again. Nothing here touches a file: callers read or write the bytes, at the
 * offsets named in the header.
 */
#include "msgbase/hudson/hudson_records.h"

#include <algorithm>

namespace msgbase::hudson {

std::optional<InfoRecord> DecodeInfo(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  InfoRecord record;
  record.lowest = in.U16(info::kLowest);
  record.highest = in.U16(info::kHighest);
  record.total = in.U16(info::kTotal);
  // Board 1 sits at offset 6 and board 200 at 404, the last word of the record.
  for (std::size_t b = 0; b < kBoardCount; ++b) record.boards[b] = in.U16(info::kBoardCounts + 2 * b);
  // One check after the last field covers them all: 405 bytes give nothing, while bytes beyond 406
  // are ignored.
  if (in.Short()) return std::nullopt;
  return record;
}

std::array<std::uint8_t, info::kSize> EncodeInfo(const InfoRecord& record) {
  std::array<std::uint8_t, info::kSize> bytes{};
  ByteWriter out(bytes);
  out.U16(info::kLowest, record.lowest);
  out.U16(info::kHighest, record.highest);
  out.U16(info::kTotal, record.total);
  for (std::size_t b = 0; b < kBoardCount; ++b) out.U16(info::kBoardCounts + 2 * b, record.boards[b]);
  return bytes;
}

ToIndexRecord ToIndexText(const std::string& text) {
  ToIndexRecord record{};
  ByteWriter(record).LengthText(0, toidx::kNameLength, text);
  return record;
}

// 300 characters make two blocks of 512 bytes in total, with lengths 255 and 45. The count is not
// limited here, so it can exceed the header's 16-bit block count.
std::vector<std::uint8_t> EncodeTextBlocks(const std::string& text) {
  const std::size_t count = TextBlockCount(text.size());
  std::vector<std::uint8_t> blocks(count * txt::kSize, 0);
  ByteWriter out(blocks);
  const std::span<const std::uint8_t> chars = AsBytes(text);
  for (std::size_t b = 0; b < count; ++b) {
    const std::size_t from = std::min(b * txt::kCharsPerBlock, chars.size());
    const std::size_t length = std::min(txt::kCharsPerBlock, chars.size() - from);
    out.U8(b * txt::kSize + txt::kLength, static_cast<std::uint8_t>(length));
    out.Bytes(b * txt::kSize + txt::kChars, chars.subspan(from, length));
  }
  return blocks;
}

}  // namespace msgbase::hudson
