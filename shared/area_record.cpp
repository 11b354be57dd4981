/*
 * Converts an area record to and from its fixed-size byte image, with each field at a set offset.
 * Encoding starts from an all-zero image and decoding reads the same offsets, so both must change
 * together. Texts too long for their field are cut on the way out and do not come back.
 */
#include "shared/area_record.h"

#include <algorithm>
#include <cstring>

namespace areas {
namespace {

// Writes no terminator: it relies on the zeroed buffer and leaves at least the field's last byte
// untouched. A 12-character text in a 10-byte field keeps 9 characters.
void PutText(AreaRecordBytes& bytes, std::size_t offset, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(bytes.data() + offset, text.data(), length);
}

std::string GetText(const std::uint8_t* bytes, std::size_t offset, std::size_t size) {
  const auto* begin = reinterpret_cast<const char*>(bytes + offset);
  // The search stops before the field's last byte, so a text without a terminator cannot run into
  // the next field.
  const auto* end = std::find(begin, begin + size - 1, '\0');
  return std::string(begin, end);
}

}  // namespace

AreaRecordBytes EncodeAreaRecord(const AreaRecord& record) {
  AreaRecordBytes bytes{};
  PutText(bytes, field::kBoardName, field::kBoardNameSize, record.BoardName);
  PutText(bytes, field::kPath, field::kPathSize, record.Path);
  PutText(bytes, field::kAreaName, field::kAreaNameSize, record.AreaName);
  PutText(bytes, field::kDescription, field::kDescriptionSize, record.Description);
  PutText(bytes, field::kOriginLine, field::kOriginLineSize, record.OriginLine);
  // Stored low byte first, so 0x0102 becomes 02 01. The unsigned form makes the shift well defined
  // for negative values; -1 becomes FF FF, and decoding casts it back to -1.
  const auto mailType = static_cast<std::uint16_t>(record.MailType);
  bytes[field::kMailType] = static_cast<std::uint8_t>(mailType & 0xFF);
  bytes[field::kMailType + 1] = static_cast<std::uint8_t>(mailType >> 8);
  // Unlike the other texts, this one has its length in front and no terminator.
  const std::size_t akaLength = std::min(record.Aka.size(), field::kAkaMaxLength);
  bytes[field::kAka] = static_cast<std::uint8_t>(akaLength);
  std::memcpy(bytes.data() + field::kAka + 1, record.Aka.data(), akaLength);
  bytes[field::kMsgbaseStyle] = record.MsgbaseStyle;
  bytes[field::kReserved] = 0;
  return bytes;
}

AreaRecord DecodeAreaRecord(const std::uint8_t* bytes) {
  AreaRecord record;
  record.BoardName = GetText(bytes, field::kBoardName, field::kBoardNameSize);
  record.Path = GetText(bytes, field::kPath, field::kPathSize);
  record.AreaName = GetText(bytes, field::kAreaName, field::kAreaNameSize);
  record.Description = GetText(bytes, field::kDescription, field::kDescriptionSize);
  record.OriginLine = GetText(bytes, field::kOriginLine, field::kOriginLineSize);
  record.MailType = static_cast<std::int16_t>(bytes[field::kMailType] | (bytes[field::kMailType + 1] << 8));
  // A stored length above the maximum is capped, which keeps the read inside the field.
  const std::size_t akaLength = std::min<std::size_t>(bytes[field::kAka], field::kAkaMaxLength);
  record.Aka.assign(reinterpret_cast<const char*>(bytes + field::kAka + 1), akaLength);
  record.MsgbaseStyle = bytes[field::kMsgbaseStyle];
  return record;
}

bool IsErased(const AreaRecord& record) { return record.AreaName == kErasedAreaName; }

AreaRecord NetmailTemplateRecord() {
  AreaRecord record;
  record.AreaName = kTemplateAreaName;
  record.MailType = kNetmail;
  record.MsgbaseStyle = kStyleFido;
  return record;
}

}  // namespace areas
