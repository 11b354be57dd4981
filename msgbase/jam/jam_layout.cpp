/*
 * Converts JAM records between file bytes and structs, and computes the CRC that stands for names
 * and message ids. Decoders read through a ByteReader and test Short() or Has(), giving nothing
 * for a record cut off by the end of the bytes. A wrong signature is no decoding failure: it lands
 * in signatureOk, and the caller has to look at it. Encoders fill a fixed-size array through a
 * ByteWriter at the same named offsets, so a decoder and its encoder must change together.
 */
#include "msgbase/jam/jam_layout.h"

#include <algorithm>
#include <cstring>

#include "msgbase/common/byte_order.h"

namespace msgbase::jam_detail {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Eight shifts run the index through the polynomial, low bit first. Entry 128 shows it: seven
    // plain shifts bring it down to 1, and the eighth drops that set bit and leaves 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();
// Stops the build when a changed polynomial or shift direction gives other entries; CRCs already
// stored in bases would no longer match.
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[2] == 0xEE0E612Cu);

bool HasSignature(ByteReader& in, std::size_t at) {
  const std::span<const std::uint8_t> bytes = in.Bytes(at, kJamSignature.size());
  // The size is compared first because this form of std::equal takes no end for its second range
  // and would run past a shorter span.
  return bytes.size() == kJamSignature.size() && std::equal(kJamSignature.begin(), kJamSignature.end(), bytes.begin());
}

}  // namespace

std::uint32_t JamCrc(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : text) {
    auto c = static_cast<std::uint8_t>(ch);
    // Only ASCII capitals are folded; bytes from 0x80 up are hashed as they are, whatever the
    // character set.
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
    crc = kCrcTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

std::optional<BaseHeader> DecodeBaseHeader(std::span<const std::uint8_t> bytes, std::size_t at) {
  using namespace base_field;
  ByteReader in(bytes);
  const std::span<const std::uint8_t> raw = in.Bytes(at, kBaseHeaderSize);
  // Tested before the copy, so a header is returned only with raw filled from a whole record.
  if (in.Short()) return std::nullopt;
  BaseHeader h;
  std::copy(raw.begin(), raw.end(), h.raw.begin());
  h.signatureOk = HasSignature(in, at + kSignature);
  h.dateCreated = in.U32(at + kDateCreated);
  h.modCounter = in.U32(at + kModCounter);
  h.activeMsgs = in.U32(at + kActiveMsgs);
  h.passwordCrc = in.U32(at + kPasswordCrc);
  h.baseMsgNum = in.U32(at + kBaseMsgNum);
  if (in.Short()) return std::nullopt;
  return h;
}

std::array<std::uint8_t, kBaseHeaderSize> EncodeBaseHeader(const BaseHeader& h) {
  using namespace base_field;
  std::array<std::uint8_t, kBaseHeaderSize> out = h.raw;
  ByteWriter put(out);
  // Does not depend on signatureOk: a header decoded with a bad signature comes out signed.
  put.Bytes(kSignature, kJamSignature);
  put.U32(kDateCreated, h.dateCreated);
  put.U32(kModCounter, h.modCounter);
  put.U32(kActiveMsgs, h.activeMsgs);
  put.U32(kPasswordCrc, h.passwordCrc);
  put.U32(kBaseMsgNum, h.baseMsgNum);
  return out;
}

BaseHeader NewBaseHeader(std::uint32_t dateCreated) {
  BaseHeader h;
  h.signatureOk = true;
  h.dateCreated = dateCreated;
  h.passwordCrc = kNoCrc;
  h.baseMsgNum = 1;
  // Comes last because it packs the fields set above into raw, which is zeros until then; the
  // reserved area stays zero.
  h.raw = EncodeBaseHeader(h);
  return h;
}

std::optional<FixedHeader> DecodeFixedHeader(std::span<const std::uint8_t> bytes, std::size_t at) {
  using namespace msg_field;
  ByteReader in(bytes);
  if (!in.Has(at, kFixedHeaderSize)) return std::nullopt;
  FixedHeader h;
  h.signatureOk = HasSignature(in, at + kSignature);
  h.revision = in.U16(at + kRevision);
  h.reservedWord = in.U16(at + kReservedWord);
  h.subfieldLen = in.U32(at + kSubfieldLen);
  h.timesRead = in.U32(at + kTimesRead);
  h.msgIdCrc = in.U32(at + kMsgIdCrc);
  h.replyCrc = in.U32(at + kReplyCrc);
  h.replyTo = in.U32(at + kReplyTo);
  h.reply1st = in.U32(at + kReply1st);
  h.replyNext = in.U32(at + kReplyNext);
  h.dateWritten = in.U32(at + kDateWritten);
  h.dateReceived = in.U32(at + kDateReceived);
  h.dateProcessed = in.U32(at + kDateProcessed);
  h.messageNumber = in.U32(at + kMessageNumber);
  h.attribute = in.U32(at + kAttribute);
  h.attribute2 = in.U32(at + kAttribute2);
  h.textOffset = in.U32(at + kTextOffset);
  h.textLength = in.U32(at + kTextLength);
  h.passwordCrc = in.U32(at + kPasswordCrc);
  h.cost = in.U32(at + kCost);
  if (in.Short()) return std::nullopt;
  return h;
}

bool FixedHeaderMarksDeleted(std::span<const std::uint8_t> bytes, std::size_t at) {
  ByteReader in(bytes);
  if (!in.Has(at, kFixedHeaderSize)) return false;
  // False has three meanings: cut short, unsigned or not deleted. An attribute of 0x80000004 gives
  // true, as the top bit is the deleted mark.
  return HasSignature(in, at + msg_field::kSignature) && (in.U32(at + msg_field::kAttribute) & attr::kDeleted) != 0;
}

std::array<std::uint8_t, kFixedHeaderSize> EncodeFixedHeader(const FixedHeader& h) {
  using namespace msg_field;
  // No raw bytes are needed as in the base header: the signature, two 16-bit and seventeen 32-bit
  // fields make 4 + 4 + 68 = 76 bytes, the whole record.
  std::array<std::uint8_t, kFixedHeaderSize> out{};
  ByteWriter put(out);
  put.Bytes(kSignature, kJamSignature);
  put.U16(kRevision, h.revision);
  put.U16(kReservedWord, h.reservedWord);
  put.U32(kSubfieldLen, h.subfieldLen);
  put.U32(kTimesRead, h.timesRead);
  put.U32(kMsgIdCrc, h.msgIdCrc);
  put.U32(kReplyCrc, h.replyCrc);
  put.U32(kReplyTo, h.replyTo);
  put.U32(kReply1st, h.reply1st);
  put.U32(kReplyNext, h.replyNext);
  put.U32(kDateWritten, h.dateWritten);
  put.U32(kDateReceived, h.dateReceived);
  put.U32(kDateProcessed, h.dateProcessed);
  put.U32(kMessageNumber, h.messageNumber);
  put.U32(kAttribute, h.attribute);
  put.U32(kAttribute2, h.attribute2);
  put.U32(kTextOffset, h.textOffset);
  put.U32(kTextLength, h.textLength);
  put.U32(kPasswordCrc, h.passwordCrc);
  put.U32(kCost, h.cost);
  return out;
}

void AppendSubfield(std::string& out, const Subfield& subfield) {
  std::array<std::uint8_t, kSubfieldHeaderSize> head{};
  ByteWriter put(head);
  put.U16(sub_field::kLoId, subfield.id);
  put.U16(sub_field::kHiId, 0);
  // Counts the data without the 8 header bytes; no padding follows. Id 6 with "Hi" gives 06 00 00
  // 00 02 00 00 00 and the two letters, 10 bytes. A reader finds the next subfield by this length.
  put.U32(sub_field::kDatLen, static_cast<std::uint32_t>(subfield.data.size()));
  out.append(reinterpret_cast<const char*>(head.data()), head.size());
  out += subfield.data;
}

std::optional<IndexRecord> DecodeIndexRecord(std::span<const std::uint8_t> bytes, std::size_t at) {
  ByteReader in(bytes);
  // The offset is in bytes, not a record number: the record with index 3 starts at 24.
  const IndexRecord record{in.U32(at + idx_field::kToCrc), in.U32(at + idx_field::kHdrOffset)};
  if (in.Short()) return std::nullopt;
  return record;
}

std::array<std::uint8_t, kIndexRecordSize> EncodeIndexRecord(const IndexRecord& record) {
  std::array<std::uint8_t, kIndexRecordSize> out{};
  ByteWriter put(out);
  put.U32(idx_field::kToCrc, record.toCrc);
  put.U32(idx_field::kHdrOffset, record.hdrOffset);
  return out;
}

std::optional<LastReadRecord> DecodeLastReadRecord(std::span<const std::uint8_t> bytes, std::size_t at) {
  using namespace lr_field;
  ByteReader in(bytes);
  // Values are matched to members by position, and the four share one type, so reordering
  // LastReadRecord would swap them without a compile error.
  const LastReadRecord record{in.U32(at + kUserCrc), in.U32(at + kUserId), in.U32(at + kLastRead),
                              in.U32(at + kHighRead)};
  if (in.Short()) return std::nullopt;
  return record;
}

std::array<std::uint8_t, kLastReadRecordSize> EncodeLastReadRecord(const LastReadRecord& record) {
  using namespace lr_field;
  std::array<std::uint8_t, kLastReadRecordSize> out{};
  ByteWriter put(out);
  put.U32(kUserCrc, record.userCrc);
  put.U32(kUserId, record.userId);
  put.U32(kLastRead, record.lastRead);
  put.U32(kHighRead, record.highRead);
  return out;
}

}  // namespace msgbase::jam_detail
