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
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[2] == 0xEE0E612Cu);

bool HasSignature(const std::uint8_t* bytes) {
  return std::equal(kJamSignature.begin(), kJamSignature.end(), bytes);
}

}  // namespace

std::uint32_t JamCrc(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : text) {
    auto c = static_cast<std::uint8_t>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
    crc = kCrcTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

BaseHeader DecodeBaseHeader(const std::uint8_t* bytes) {
  using namespace base_field;
  BaseHeader h;
  std::memcpy(h.raw.data(), bytes, kBaseHeaderSize);
  h.signatureOk = HasSignature(bytes + kSignature);
  h.dateCreated = GetU32(bytes + kDateCreated);
  h.modCounter = GetU32(bytes + kModCounter);
  h.activeMsgs = GetU32(bytes + kActiveMsgs);
  h.passwordCrc = GetU32(bytes + kPasswordCrc);
  h.baseMsgNum = GetU32(bytes + kBaseMsgNum);
  return h;
}

std::array<std::uint8_t, kBaseHeaderSize> EncodeBaseHeader(const BaseHeader& h) {
  using namespace base_field;
  std::array<std::uint8_t, kBaseHeaderSize> out = h.raw;
  std::copy(kJamSignature.begin(), kJamSignature.end(), out.begin() + kSignature);
  PutU32(out.data() + kDateCreated, h.dateCreated);
  PutU32(out.data() + kModCounter, h.modCounter);
  PutU32(out.data() + kActiveMsgs, h.activeMsgs);
  PutU32(out.data() + kPasswordCrc, h.passwordCrc);
  PutU32(out.data() + kBaseMsgNum, h.baseMsgNum);
  return out;
}

BaseHeader NewBaseHeader(std::uint32_t dateCreated) {
  BaseHeader h;
  h.signatureOk = true;
  h.dateCreated = dateCreated;
  h.passwordCrc = kNoCrc;
  h.baseMsgNum = 1;
  h.raw = EncodeBaseHeader(h);
  return h;
}

FixedHeader DecodeFixedHeader(const std::uint8_t* bytes) {
  using namespace msg_field;
  FixedHeader h;
  h.signatureOk = HasSignature(bytes + kSignature);
  h.revision = GetU16(bytes + kRevision);
  h.reservedWord = GetU16(bytes + kReservedWord);
  h.subfieldLen = GetU32(bytes + kSubfieldLen);
  h.timesRead = GetU32(bytes + kTimesRead);
  h.msgIdCrc = GetU32(bytes + kMsgIdCrc);
  h.replyCrc = GetU32(bytes + kReplyCrc);
  h.replyTo = GetU32(bytes + kReplyTo);
  h.reply1st = GetU32(bytes + kReply1st);
  h.replyNext = GetU32(bytes + kReplyNext);
  h.dateWritten = GetU32(bytes + kDateWritten);
  h.dateReceived = GetU32(bytes + kDateReceived);
  h.dateProcessed = GetU32(bytes + kDateProcessed);
  h.messageNumber = GetU32(bytes + kMessageNumber);
  h.attribute = GetU32(bytes + kAttribute);
  h.attribute2 = GetU32(bytes + kAttribute2);
  h.textOffset = GetU32(bytes + kTextOffset);
  h.textLength = GetU32(bytes + kTextLength);
  h.passwordCrc = GetU32(bytes + kPasswordCrc);
  h.cost = GetU32(bytes + kCost);
  return h;
}

std::array<std::uint8_t, kFixedHeaderSize> EncodeFixedHeader(const FixedHeader& h) {
  using namespace msg_field;
  std::array<std::uint8_t, kFixedHeaderSize> out{};
  std::copy(kJamSignature.begin(), kJamSignature.end(), out.begin() + kSignature);
  PutU16(out.data() + kRevision, h.revision);
  PutU16(out.data() + kReservedWord, h.reservedWord);
  PutU32(out.data() + kSubfieldLen, h.subfieldLen);
  PutU32(out.data() + kTimesRead, h.timesRead);
  PutU32(out.data() + kMsgIdCrc, h.msgIdCrc);
  PutU32(out.data() + kReplyCrc, h.replyCrc);
  PutU32(out.data() + kReplyTo, h.replyTo);
  PutU32(out.data() + kReply1st, h.reply1st);
  PutU32(out.data() + kReplyNext, h.replyNext);
  PutU32(out.data() + kDateWritten, h.dateWritten);
  PutU32(out.data() + kDateReceived, h.dateReceived);
  PutU32(out.data() + kDateProcessed, h.dateProcessed);
  PutU32(out.data() + kMessageNumber, h.messageNumber);
  PutU32(out.data() + kAttribute, h.attribute);
  PutU32(out.data() + kAttribute2, h.attribute2);
  PutU32(out.data() + kTextOffset, h.textOffset);
  PutU32(out.data() + kTextLength, h.textLength);
  PutU32(out.data() + kPasswordCrc, h.passwordCrc);
  PutU32(out.data() + kCost, h.cost);
  return out;
}

void AppendSubfield(std::string& out, const Subfield& subfield) {
  std::uint8_t head[kSubfieldHeaderSize] = {};
  PutU16(head + sub_field::kLoId, subfield.id);
  PutU16(head + sub_field::kHiId, 0);
  PutU32(head + sub_field::kDatLen, static_cast<std::uint32_t>(subfield.data.size()));
  out.append(reinterpret_cast<const char*>(head), sizeof head);
  out += subfield.data;
}

IndexRecord DecodeIndexRecord(const std::uint8_t* bytes) {
  return IndexRecord{GetU32(bytes + idx_field::kToCrc), GetU32(bytes + idx_field::kHdrOffset)};
}

std::array<std::uint8_t, kIndexRecordSize> EncodeIndexRecord(const IndexRecord& record) {
  std::array<std::uint8_t, kIndexRecordSize> out{};
  PutU32(out.data() + idx_field::kToCrc, record.toCrc);
  PutU32(out.data() + idx_field::kHdrOffset, record.hdrOffset);
  return out;
}

LastReadRecord DecodeLastReadRecord(const std::uint8_t* bytes) {
  using namespace lr_field;
  return LastReadRecord{GetU32(bytes + kUserCrc), GetU32(bytes + kUserId), GetU32(bytes + kLastRead),
                        GetU32(bytes + kHighRead)};
}

std::array<std::uint8_t, kLastReadRecordSize> EncodeLastReadRecord(const LastReadRecord& record) {
  using namespace lr_field;
  std::array<std::uint8_t, kLastReadRecordSize> out{};
  PutU32(out.data() + kUserCrc, record.userCrc);
  PutU32(out.data() + kUserId, record.userId);
  PutU32(out.data() + kLastRead, record.lastRead);
  PutU32(out.data() + kHighRead, record.highRead);
  return out;
}

}  // namespace msgbase::jam_detail
