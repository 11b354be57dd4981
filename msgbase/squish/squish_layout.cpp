#include "msgbase/squish/squish_layout.h"

#include <algorithm>

#include "msgbase/common/byte_order.h"

namespace msgbase::squish {

std::size_t BaseHeaderLength(const std::uint8_t* firstTwo) {
  std::size_t length = GetU16(firstTwo);
  if (length == 0) length = base_header::kSize;
  if (length < base_header::kMinimumLength || length > base_header::kMaximumLength) return 0;
  return length;
}

bool DecodeBaseHeader(const std::vector<std::uint8_t>& raw, BaseHeader& header) {
  namespace bh = base_header;
  if (raw.size() < bh::kMinimumLength) return false;
  const std::uint8_t* p = raw.data();
  header.raw = raw;
  header.length = static_cast<std::uint16_t>(raw.size());
  header.numMsg = GetU32(p + bh::kNumMsg);
  header.highMsg = GetU32(p + bh::kHighMsg);
  header.skipMsg = GetU32(p + bh::kSkipMsg);
  header.uid = GetU32(p + bh::kUid);
  header.beginFrame = GetU32(p + bh::kBeginFrame);
  header.lastFrame = GetU32(p + bh::kLastFrame);
  header.freeFrame = GetU32(p + bh::kFreeFrame);
  header.lastFreeFrame = GetU32(p + bh::kLastFreeFrame);
  header.endFrame = GetU32(p + bh::kEndFrame);
  header.maxMsg = GetU32(p + bh::kMaxMsg);
  std::uint16_t frameSize = GetU16(p + bh::kFrameHeaderSize);
  if (frameSize == 0) frameSize = frame_header::kSize;
  if (frameSize < frame_header::kSize || frameSize > frame_header::kMaximumSize) return false;
  header.frameHeaderSize = frameSize;
  return true;
}

std::vector<std::uint8_t> EncodeBaseHeader(const BaseHeader& header) {
  namespace bh = base_header;
  std::vector<std::uint8_t> raw = header.raw;
  raw.resize(std::max<std::size_t>(raw.size(), bh::kMinimumLength), 0);
  std::uint8_t* p = raw.data();
  PutU32(p + bh::kNumMsg, header.numMsg);
  PutU32(p + bh::kHighMsg, header.highMsg);
  PutU32(p + bh::kSkipMsg, header.skipMsg);
  PutU32(p + bh::kUid, header.uid);
  PutU32(p + bh::kBeginFrame, header.beginFrame);
  PutU32(p + bh::kLastFrame, header.lastFrame);
  PutU32(p + bh::kFreeFrame, header.freeFrame);
  PutU32(p + bh::kLastFreeFrame, header.lastFreeFrame);
  PutU32(p + bh::kEndFrame, header.endFrame);
  PutU32(p + bh::kMaxMsg, header.maxMsg);
  return raw;
}

std::vector<std::uint8_t> NewBaseHeader(const std::string& baseName, std::uint32_t maxMsg,
                                        std::uint16_t keepDays) {
  namespace bh = base_header;
  std::vector<std::uint8_t> raw(bh::kSize, 0);
  std::uint8_t* p = raw.data();
  PutU16(p + bh::kLength, static_cast<std::uint16_t>(bh::kSize));
  PutU32(p + bh::kUid, 1);
  PutZeroText(p + bh::kBaseName, bh::kBaseNameKept, baseName);
  PutU32(p + bh::kEndFrame, static_cast<std::uint32_t>(bh::kSize));
  PutU32(p + bh::kMaxMsg, maxMsg);
  PutU16(p + bh::kKeepDays, keepDays);
  PutU16(p + bh::kFrameHeaderSize, static_cast<std::uint16_t>(frame_header::kSize));
  return raw;
}

FrameHeader DecodeFrameHeader(const std::uint8_t* p) {
  namespace fh = frame_header;
  FrameHeader f;
  f.id = GetU32(p + fh::kId);
  f.next = GetU32(p + fh::kNext);
  f.prev = GetU32(p + fh::kPrev);
  f.frameLength = GetU32(p + fh::kFrameLength);
  f.msgLength = GetU32(p + fh::kMsgLength);
  f.ctrlLength = GetU32(p + fh::kCtrlLength);
  f.type = GetU16(p + fh::kType);
  return f;
}

std::array<std::uint8_t, frame_header::kSize> EncodeFrameHeader(const FrameHeader& frame) {
  namespace fh = frame_header;
  std::array<std::uint8_t, fh::kSize> bytes{};
  std::uint8_t* p = bytes.data();
  PutU32(p + fh::kId, frame.id);
  PutU32(p + fh::kNext, frame.next);
  PutU32(p + fh::kPrev, frame.prev);
  PutU32(p + fh::kFrameLength, frame.frameLength);
  PutU32(p + fh::kMsgLength, frame.msgLength);
  PutU32(p + fh::kCtrlLength, frame.ctrlLength);
  PutU16(p + fh::kType, frame.type);
  return bytes;
}

MessageAddress GetAddress(const std::uint8_t* p) {
  return MessageAddress{GetU16(p), GetU16(p + 2), GetU16(p + 4), GetU16(p + 6)};
}

void PutAddress(std::uint8_t* p, const MessageAddress& address) {
  PutU16(p, address.zone);
  PutU16(p + 2, address.net);
  PutU16(p + 4, address.node);
  PutU16(p + 6, address.point);
}

IndexEntry DecodeIndexEntry(const std::uint8_t* p) {
  return IndexEntry{GetU32(p + index_entry::kOffset), GetU32(p + index_entry::kUmsgid),
                    GetU32(p + index_entry::kHash)};
}

void EncodeIndexEntry(const IndexEntry& entry, std::uint8_t* p) {
  PutU32(p + index_entry::kOffset, entry.offset);
  PutU32(p + index_entry::kUmsgid, entry.umsgid);
  PutU32(p + index_entry::kHash, entry.hash);
}

std::uint32_t SquishHash(std::string_view name) {
  std::uint32_t hash = 0;
  for (const char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    hash = (hash << 4) + c;
    // Squish folds the top nibble back in with OR (not the XOR of the ELF hash
    // it resembles); every Squish program computes it this way.
    const std::uint32_t top = hash & 0xF0000000u;
    if (top != 0) hash |= (top >> 24) | top;
  }
  return hash & 0x7FFFFFFFu;
}

}  // namespace msgbase::squish
