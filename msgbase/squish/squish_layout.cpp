/*
 * Converts the records of a Squish base between their on-disk bytes and plain structs, and adds
 * two index helpers: a test for implausible message numbers and the name hash. Nothing here
 * touches a file or keeps state; callers read and write the bytes. For the base header the order
 * matters: BaseHeaderLength sizes it from its first two bytes, then DecodeBaseHeader takes that
 * many bytes and keeps them, so that EncodeBaseHeader can lay changed fields over them.
 */
#include "msgbase/squish/squish_layout.h"

#include <algorithm>

#include "msgbase/common/byte_order.h"

namespace msgbase::squish {

std::size_t BaseHeaderLength(std::span<const std::uint8_t> firstTwo) {
  ByteReader in(firstTwo);
  std::size_t length = in.U16(base_header::kLength);
  // Tested before the zero default below, so that a missing length field cannot pass for a stored
  // 0 and become 256.
  if (in.Short()) return 0;
  if (length == 0) length = base_header::kSize;
  if (length < base_header::kMinimumLength || length > base_header::kMaximumLength) return 0;
  return length;
}

bool DecodeBaseHeader(const std::vector<std::uint8_t>& raw, BaseHeader& header) {
  namespace bh = base_header;
  ByteReader in(raw);
  if (!in.Has(0, bh::kMinimumLength)) return false;
  // Filled locally and moved out at the end, so the caller's header stays untouched on failure.
  BaseHeader h;
  h.raw = raw;
  // Taken from the bytes given, not from the stored field: a stored 0 arrives here as 256 bytes.
  h.length = static_cast<std::uint16_t>(raw.size());
  h.numMsg = in.U32(bh::kNumMsg);
  h.highMsg = in.U32(bh::kHighMsg);
  h.skipMsg = in.U32(bh::kSkipMsg);
  h.uid = in.U32(bh::kUid);
  h.beginFrame = in.U32(bh::kBeginFrame);
  h.lastFrame = in.U32(bh::kLastFrame);
  h.freeFrame = in.U32(bh::kFreeFrame);
  h.lastFreeFrame = in.U32(bh::kLastFreeFrame);
  h.endFrame = in.U32(bh::kEndFrame);
  h.maxMsg = in.U32(bh::kMaxMsg);
  std::uint16_t frameSize = in.U16(bh::kFrameHeaderSize);
  if (in.Short()) return false;
  if (frameSize == 0) frameSize = frame_header::kSize;
  // After the default, 28 to 1024 pass; 27 and 1025 are refused.
  if (frameSize < frame_header::kSize || frameSize > frame_header::kMaximumSize) return false;
  h.frameHeaderSize = frameSize;
  header = std::move(h);
  return true;
}

// The effective length and frameHeaderSize are not written back, so a 0 stored in the file stays
// 0.
std::vector<std::uint8_t> EncodeBaseHeader(const BaseHeader& header) {
  namespace bh = base_header;
  std::vector<std::uint8_t> raw = header.raw;
  // Only ever grows the buffer: a 256-byte header keeps its size and its reserved tail.
  raw.resize(std::max<std::size_t>(raw.size(), bh::kMinimumLength), 0);
  ByteWriter out(raw);
  out.U32(bh::kNumMsg, header.numMsg);
  out.U32(bh::kHighMsg, header.highMsg);
  out.U32(bh::kSkipMsg, header.skipMsg);
  out.U32(bh::kUid, header.uid);
  out.U32(bh::kBeginFrame, header.beginFrame);
  out.U32(bh::kLastFrame, header.lastFrame);
  out.U32(bh::kFreeFrame, header.freeFrame);
  out.U32(bh::kLastFreeFrame, header.lastFreeFrame);
  out.U32(bh::kEndFrame, header.endFrame);
  out.U32(bh::kMaxMsg, header.maxMsg);
  return raw;
}

std::vector<std::uint8_t> NewBaseHeader(const std::string& baseName, std::uint32_t maxMsg,
                                        std::uint16_t keepDays) {
  namespace bh = base_header;
  std::vector<std::uint8_t> raw(bh::kSize, 0);
  ByteWriter out(raw);
  out.U16(bh::kLength, static_cast<std::uint16_t>(bh::kSize));
  // Numbering starts at 1 because SaneUmsgid refuses 0.
  out.U32(bh::kUid, 1);
  out.ZeroText(bh::kBaseName, bh::kBaseNameKept, baseName);
  // The first frame goes directly behind the header; the chain offsets stay 0, meaning no frames
  // yet.
  out.U32(bh::kEndFrame, static_cast<std::uint32_t>(bh::kSize));
  out.U32(bh::kMaxMsg, maxMsg);
  out.U16(bh::kKeepDays, keepDays);
  out.U16(bh::kFrameHeaderSize, static_cast<std::uint16_t>(frame_header::kSize));
  return raw;
}

// Identifier, type and lengths come back unjudged; a caller such as Inspect must check them before
// relying on the frame.
std::optional<FrameHeader> DecodeFrameHeader(std::span<const std::uint8_t> bytes, std::size_t at) {
  namespace fh = frame_header;
  ByteReader in(bytes);
  if (!in.Has(at, fh::kSize)) return std::nullopt;  // the reserved word too: the record whole
  FrameHeader f;
  f.id = in.U32(at + fh::kId);
  f.next = in.U32(at + fh::kNext);
  f.prev = in.U32(at + fh::kPrev);
  f.frameLength = in.U32(at + fh::kFrameLength);
  f.msgLength = in.U32(at + fh::kMsgLength);
  f.ctrlLength = in.U32(at + fh::kCtrlLength);
  f.type = in.U16(at + fh::kType);
  if (in.Short()) return std::nullopt;
  return f;
}

std::array<std::uint8_t, frame_header::kSize> EncodeFrameHeader(const FrameHeader& frame) {
  namespace fh = frame_header;
  // Zero-filled because the reserved word is never set below.
  std::array<std::uint8_t, fh::kSize> bytes{};
  ByteWriter out(bytes);
  out.U32(fh::kId, frame.id);
  out.U32(fh::kNext, frame.next);
  out.U32(fh::kPrev, frame.prev);
  out.U32(fh::kFrameLength, frame.frameLength);
  out.U32(fh::kMsgLength, frame.msgLength);
  out.U32(fh::kCtrlLength, frame.ctrlLength);
  out.U16(fh::kType, frame.type);
  return bytes;
}

std::optional<IndexEntry> DecodeIndexEntry(std::span<const std::uint8_t> bytes, std::size_t at) {
  ByteReader in(bytes);
  const IndexEntry entry{in.U32(at + index_entry::kOffset), in.U32(at + index_entry::kUmsgid),
                         in.U32(at + index_entry::kHash)};
  if (in.Short()) return std::nullopt;
  return entry;
}

void AppendIndexEntries(std::span<const std::uint8_t> bytes, std::vector<IndexEntry>& out) {
  ByteReader in(bytes);
  // A trailing partial entry is ignored: 30 bytes yield the entries at 0 and 12, and the last 6
  // bytes are dropped.
  for (std::size_t at = 0; at + index_entry::kSize <= bytes.size(); at += index_entry::kSize) {
    out.push_back({in.U32(at + index_entry::kOffset), in.U32(at + index_entry::kUmsgid),
                   in.U32(at + index_entry::kHash)});
  }
}

std::array<std::uint8_t, index_entry::kSize> EncodeIndexEntry(const IndexEntry& entry) {
  std::array<std::uint8_t, index_entry::kSize> bytes{};
  ByteWriter out(bytes);
  out.U32(index_entry::kOffset, entry.offset);
  out.U32(index_entry::kUmsgid, entry.umsgid);
  out.U32(index_entry::kHash, entry.hash);
  return bytes;
}

bool NumberPastItsFollower(const std::vector<IndexEntry>& entries, std::size_t i, std::size_t count,
                           std::uint32_t previous) {
  const std::size_t end = std::min(count, entries.size());
  if (i + 1 >= end) return false;
  const std::uint32_t following = entries[i + 1].umsgid;
  // With previous 10, an entry of 5000 followed by 12 is reported. If the follower were 9, it
  // would not follow previous itself and could not convict this entry.
  return SaneUmsgid(following) && following > previous && entries[i].umsgid >= following;
}

std::uint32_t SquishHash(std::string_view name) {
  std::uint32_t hash = 0;
  for (const char ch : name) {
    // Unsigned, so that bytes above 0x7F add 128 to 255 instead of a negative value.
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    // The shift discards the top nibble left by the round before. "Ab" gives 0x61, then 0x610 +
    // 0x62 = 0x672.
    hash = (hash << 4) + c;
    // Squish folds the top nibble back in with OR (not the XOR of the ELF hash
    // it resembles); every Squish program computes it this way.
    const std::uint32_t top = hash & 0xF0000000u;
    if (top != 0) hash |= (top >> 24) | top;
  }
  // Clears bit 31, which the index uses as the read mark.
  return hash & 0x7FFFFFFFu;
}

}  // namespace msgbase::squish
