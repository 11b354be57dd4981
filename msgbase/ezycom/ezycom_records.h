// The records of an Ezycom message base, byte for byte as Ezycom and the tossers
// that share its files lay them out. All integers are little-endian; names and
// the subject are Pascal strings (a length byte, then the characters).
//
//   HeaderRecord      one 186-byte record of MSGHnnn.BBS / MHnnnnn.BBS
//   attribute bits    message attributes (byte 30) and net attributes (byte 31)
//   FastRecord        one 8-byte record of MSGFAST.BBS
//   ToNameCrc         the CRC that MSGFAST.BBS keys the to name by
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "msgbase/common/address.h"
#include "msgbase/common/byte_order.h"

namespace msgbase::ezycom_detail {

// --- Header record ----------------------------------------------------------
// Message number m of an area is record m - 1 of its header file.
inline constexpr std::size_t kHeaderSize = 186;

namespace hdr {
inline constexpr std::size_t kReplyTo = 0;       // u16: the message this one answers
inline constexpr std::size_t kFirstReply = 2;    // u16
inline constexpr std::size_t kTextStart = 4;     // u32: byte offset in the text file
inline constexpr std::size_t kTextLength = 8;    // u32: bytes of the text
inline constexpr std::size_t kDestAddress = 12;  // 4 × u16: zone, net, node, point
inline constexpr std::size_t kOrigAddress = 20;  // 4 × u16
inline constexpr std::size_t kCost = 28;         // u16
inline constexpr std::size_t kMsgAttr = 30;      // u8, bits below
inline constexpr std::size_t kNetAttr = 31;      // u8, bits below
inline constexpr std::size_t kExtAttr = 32;      // u8, kept as found, 0 in new messages
// Both stamps are DOS packed longints (date in the high word), stored
// little-endian as Ezycom's structures declare them: the time word comes first
// in the file, the reverse of the Opus stamps of *.MSG and Squish.
inline constexpr std::size_t kPosted = 33;    // u32
inline constexpr std::size_t kReceived = 37;  // u32
inline constexpr std::size_t kToName = 41;    // string[35]
inline constexpr std::size_t kFromName = 77;  // string[35]
inline constexpr std::size_t kSubject = 113;  // string[72]
inline constexpr std::size_t kNameLength = 35;
inline constexpr std::size_t kSubjectLength = 72;
}  // namespace hdr

static_assert(hdr::kToName + 1 + hdr::kNameLength == hdr::kFromName);
static_assert(hdr::kFromName + 1 + hdr::kNameLength == hdr::kSubject);
static_assert(hdr::kSubject + 1 + hdr::kSubjectLength == kHeaderSize);

// Message attributes (byte 30).
namespace msg {
inline constexpr std::uint8_t kDeleted = 0x01;
inline constexpr std::uint8_t kNetPending = 0x02;  // netmail waiting for export
inline constexpr std::uint8_t kReserved = 0x04;
inline constexpr std::uint8_t kPrivate = 0x08;
inline constexpr std::uint8_t kReceived = 0x10;
inline constexpr std::uint8_t kEchoPending = 0x20;  // echomail waiting for export
inline constexpr std::uint8_t kLocal = 0x40;
inline constexpr std::uint8_t kKeep = 0x80;  // the packer never purges it
}  // namespace msg

// Net attributes (byte 31).
namespace net {
inline constexpr std::uint8_t kKillSent = 0x01;
inline constexpr std::uint8_t kSent = 0x02;
inline constexpr std::uint8_t kFileAttach = 0x04;
inline constexpr std::uint8_t kCrash = 0x08;
inline constexpr std::uint8_t kFileRequest = 0x10;
inline constexpr std::uint8_t kReceiptRequest = 0x20;
inline constexpr std::uint8_t kAuditRequest = 0x40;
inline constexpr std::uint8_t kIsReceipt = 0x80;
}  // namespace net

// One header record, kept as its bytes so that whatever another program keeps
// in bits or bytes we do not interpret (the keep bit, the byte at 32, private
// data behind a short name) survives a rewrite.
class HeaderRecord {
 public:
  void Clear() { raw_.fill(0); }
  std::uint8_t* Data() { return raw_.data(); }
  const std::uint8_t* Data() const { return raw_.data(); }
  std::span<const std::uint8_t> Bytes() const { return raw_; }

  std::uint16_t ReplyTo() const { return In().U16(hdr::kReplyTo); }
  void SetReplyTo(std::uint16_t v) { Out().U16(hdr::kReplyTo, v); }
  std::uint16_t FirstReply() const { return In().U16(hdr::kFirstReply); }
  void SetFirstReply(std::uint16_t v) { Out().U16(hdr::kFirstReply, v); }
  std::uint32_t TextStart() const { return In().U32(hdr::kTextStart); }
  void SetTextStart(std::uint32_t v) { Out().U32(hdr::kTextStart, v); }
  std::uint32_t TextLength() const { return In().U32(hdr::kTextLength); }
  void SetTextLength(std::uint32_t v) { Out().U32(hdr::kTextLength, v); }
  MessageAddress DestAddress() const { return In().Address(hdr::kDestAddress); }
  void SetDestAddress(const MessageAddress& a) { Out().Address(hdr::kDestAddress, a); }
  MessageAddress OrigAddress() const { return In().Address(hdr::kOrigAddress); }
  void SetOrigAddress(const MessageAddress& a) { Out().Address(hdr::kOrigAddress, a); }
  std::uint16_t Cost() const { return In().U16(hdr::kCost); }
  void SetCost(std::uint16_t v) { Out().U16(hdr::kCost, v); }
  std::uint8_t MsgAttr() const { return raw_[hdr::kMsgAttr]; }
  void SetMsgAttr(std::uint8_t bit, bool on) { SetBit(hdr::kMsgAttr, bit, on); }
  std::uint8_t NetAttr() const { return raw_[hdr::kNetAttr]; }
  void SetNetAttr(std::uint8_t bit, bool on) { SetBit(hdr::kNetAttr, bit, on); }
  std::uint32_t Posted() const { return In().U32(hdr::kPosted); }
  void SetPosted(std::uint32_t v) { Out().U32(hdr::kPosted, v); }
  std::uint32_t Received() const { return In().U32(hdr::kReceived); }
  void SetReceived(std::uint32_t v) { Out().U32(hdr::kReceived, v); }
  std::string ToName() const { return In().LengthText(hdr::kToName, hdr::kNameLength); }
  void SetToName(const std::string& s) { Out().LengthText(hdr::kToName, hdr::kNameLength, s); }
  std::string FromName() const { return In().LengthText(hdr::kFromName, hdr::kNameLength); }
  void SetFromName(const std::string& s) { Out().LengthText(hdr::kFromName, hdr::kNameLength, s); }
  std::string Subject() const { return In().LengthText(hdr::kSubject, hdr::kSubjectLength); }
  void SetSubject(const std::string& s) { Out().LengthText(hdr::kSubject, hdr::kSubjectLength, s); }

 private:
  // The record's own bytes: every field lies inside them (the offsets above are
  // checked against kHeaderSize at compile time).
  ByteReader In() const { return ByteReader(raw_); }
  ByteWriter Out() { return ByteWriter(raw_); }
  void SetBit(std::size_t at, std::uint8_t bit, bool on);

  std::array<std::uint8_t, kHeaderSize> raw_{};
};

// --- MSGFAST.BBS --------------------------------------------------------------
// One record per stored message that its addressee has not received yet, so that
// a mail check looks in one small file instead of every area's headers.
inline constexpr std::size_t kFastSize = 8;
namespace fast {
inline constexpr std::size_t kToCrc = 0;   // u32, ToNameCrc
inline constexpr std::size_t kArea = 4;    // u16, area (board) number
inline constexpr std::size_t kNumber = 6;  // u16, message number in that area
}  // namespace fast
static_assert(fast::kNumber + 2 == kFastSize);

std::array<std::uint8_t, kFastSize> EncodeFastRecord(std::uint32_t toCrc, std::uint16_t area,
                                                     std::uint16_t number);

// The CRC-32 (reflected polynomial 0xEDB88320) of the name with A-Z upper-cased,
// seeded with 0xFFFFFFFF and without the final inversion, as Ezycom keys it.
std::uint32_t ToNameCrc(const std::string& name);

}  // namespace msgbase::ezycom_detail
