// The JAM files, record by record: the 1024-byte base header and the 76-byte
// fixed message header of .JHR with the subfields behind it, the 8-byte index
// records of .JDX and the 16-byte last-read records of .JLR. Every field is read
// and written little-endian at its named offset; a record is never a struct image.
// A decoder takes the bytes it reads from with their length and the offset of
// the record in them, and answers nothing when the record does not lie whole
// inside (a file cut short), never reading past them.
//
// Sections: CRC - base header - message header - subfields - index - last-read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace msgbase::jam_detail {

// --- Status values of the format ------------------------------------------------
// A base whose files contradict themselves (a bad signature, an index record or
// header past the end of its file, counts that cannot be): nothing is written.
inline constexpr std::uint16_t kDamaged = platform::kDosInvalidFormat;  // 11
// RewriteHeader or DeleteMessage without a current message whose header was read.
inline constexpr std::uint16_t kNoCurrentMessage = platform::kDosInvalidParameter;  // 87

// --- CRC ------------------------------------------------------------------------
// CRC-32 of the reflected IEEE 802.3 polynomial (0xEDB88320), seeded 0xFFFFFFFF and
// not inverted at the end, over the text with A-Z lowered: what every JAM program
// stores for receiver names, MSGIDs and REPLYs. "All" gives 0xC4E78E22.
std::uint32_t JamCrc(std::string_view text);
inline constexpr std::uint32_t kNoCrc = 0xFFFFFFFFu;  // an empty text; "none" in headers

// --- Base header (offset 0 of .JHR) ---------------------------------------------
inline constexpr std::size_t kBaseHeaderSize = 1024;
namespace base_field {
inline constexpr std::size_t kSignature = 0;
inline constexpr std::size_t kDateCreated = 4;
inline constexpr std::size_t kModCounter = 8;
inline constexpr std::size_t kActiveMsgs = 12;
inline constexpr std::size_t kPasswordCrc = 16;
inline constexpr std::size_t kBaseMsgNum = 20;
inline constexpr std::size_t kReserved = 24;  // 1000 bytes; the first dword is a high-water mark to some
inline constexpr std::size_t kReservedSize = 1000;
}  // namespace base_field
static_assert(base_field::kReserved + base_field::kReservedSize == kBaseHeaderSize);

// The bytes as read plus their decoded fields. Encoding patches the fields into
// the bytes read, so the reserved area goes back to the file as it came.
struct BaseHeader {
  std::array<std::uint8_t, kBaseHeaderSize> raw{};
  bool signatureOk = false;
  std::uint32_t dateCreated = 0;
  std::uint32_t modCounter = 0;
  std::uint32_t activeMsgs = 0;
  std::uint32_t passwordCrc = kNoCrc;
  std::uint32_t baseMsgNum = 1;
};
std::optional<BaseHeader> DecodeBaseHeader(std::span<const std::uint8_t> bytes, std::size_t at = 0);
std::array<std::uint8_t, kBaseHeaderSize> EncodeBaseHeader(const BaseHeader& header);
// A new base: signature, creation time, base number 1, no password.
BaseHeader NewBaseHeader(std::uint32_t dateCreated);

// --- Message header, fixed part ---------------------------------------------------
inline constexpr std::size_t kFixedHeaderSize = 76;
namespace msg_field {
inline constexpr std::size_t kSignature = 0;
inline constexpr std::size_t kRevision = 4;      // 16-bit
inline constexpr std::size_t kReservedWord = 6;  // 16-bit
inline constexpr std::size_t kSubfieldLen = 8;
inline constexpr std::size_t kTimesRead = 12;
inline constexpr std::size_t kMsgIdCrc = 16;
inline constexpr std::size_t kReplyCrc = 20;
inline constexpr std::size_t kReplyTo = 24;
inline constexpr std::size_t kReply1st = 28;
inline constexpr std::size_t kReplyNext = 32;
inline constexpr std::size_t kDateWritten = 36;
inline constexpr std::size_t kDateReceived = 40;
inline constexpr std::size_t kDateProcessed = 44;
inline constexpr std::size_t kMessageNumber = 48;
inline constexpr std::size_t kAttribute = 52;
inline constexpr std::size_t kAttribute2 = 56;
inline constexpr std::size_t kTextOffset = 60;
inline constexpr std::size_t kTextLength = 64;
inline constexpr std::size_t kPasswordCrc = 68;
inline constexpr std::size_t kCost = 72;
inline constexpr std::size_t kEnd = 76;
}  // namespace msg_field
static_assert(msg_field::kEnd == kFixedHeaderSize);

// "JAM" and a NUL, at the start of the base header and of every message header.
inline constexpr std::array<std::uint8_t, 4> kJamSignature = {'J', 'A', 'M', 0};

struct FixedHeader {
  bool signatureOk = false;
  std::uint16_t revision = 1;
  std::uint16_t reservedWord = 0;
  std::uint32_t subfieldLen = 0;
  std::uint32_t timesRead = 0;
  std::uint32_t msgIdCrc = kNoCrc;
  std::uint32_t replyCrc = kNoCrc;
  std::uint32_t replyTo = 0;
  std::uint32_t reply1st = 0;
  std::uint32_t replyNext = 0;
  std::uint32_t dateWritten = 0;
  std::uint32_t dateReceived = 0;
  std::uint32_t dateProcessed = 0;
  std::uint32_t messageNumber = 0;
  std::uint32_t attribute = 0;
  std::uint32_t attribute2 = 0;
  std::uint32_t textOffset = 0;
  std::uint32_t textLength = 0;
  std::uint32_t passwordCrc = kNoCrc;
  std::uint32_t cost = 0;
  bool operator==(const FixedHeader&) const = default;
};
std::optional<FixedHeader> DecodeFixedHeader(std::span<const std::uint8_t> bytes, std::size_t at = 0);
// The fixed header at `at` is whole, signed and marked deleted: what a seek
// asks of each header it steps over, without decoding the rest.
bool FixedHeaderMarksDeleted(std::span<const std::uint8_t> bytes, std::size_t at = 0);
// Always writes the signature.
std::array<std::uint8_t, kFixedHeaderSize> EncodeFixedHeader(const FixedHeader& header);

// Attribute bits (offset 52), as the JAM document numbers them. The interface
// reaches some of them through its own flags (jam_attributes.h); the routing bits
// hold, direct, immediate and the file handling bits travel in FLAGS kludge words.
namespace attr {
inline constexpr std::uint32_t kLocal = 0x00000001;
inline constexpr std::uint32_t kInTransit = 0x00000002;
inline constexpr std::uint32_t kPrivate = 0x00000004;
inline constexpr std::uint32_t kRead = 0x00000008;  // received
inline constexpr std::uint32_t kSent = 0x00000010;
inline constexpr std::uint32_t kKillSent = 0x00000020;
inline constexpr std::uint32_t kArchiveSent = 0x00000040;
inline constexpr std::uint32_t kHold = 0x00000080;
inline constexpr std::uint32_t kCrash = 0x00000100;
inline constexpr std::uint32_t kImmediate = 0x00000200;
inline constexpr std::uint32_t kDirect = 0x00000400;
inline constexpr std::uint32_t kGate = 0x00000800;
inline constexpr std::uint32_t kFileRequest = 0x00001000;
inline constexpr std::uint32_t kFileAttach = 0x00002000;
inline constexpr std::uint32_t kTruncFile = 0x00004000;  // truncate the attached file once sent
inline constexpr std::uint32_t kKillFile = 0x00008000;   // delete the attached file once sent
inline constexpr std::uint32_t kReceiptRequest = 0x00010000;
inline constexpr std::uint32_t kConfirmRequest = 0x00020000;  // the interface's audit request
inline constexpr std::uint32_t kOrphan = 0x00040000;
inline constexpr std::uint32_t kEncrypt = 0x00080000;
inline constexpr std::uint32_t kCompress = 0x00100000;
inline constexpr std::uint32_t kEscaped = 0x00200000;
inline constexpr std::uint32_t kForcePickup = 0x00400000;
inline constexpr std::uint32_t kTypeLocal = 0x00800000;
inline constexpr std::uint32_t kTypeEcho = 0x01000000;
inline constexpr std::uint32_t kTypeNet = 0x02000000;
inline constexpr std::uint32_t kNoDisplay = 0x20000000;
inline constexpr std::uint32_t kLocked = 0x40000000;
inline constexpr std::uint32_t kDeleted = 0x80000000;
}  // namespace attr

// --- Subfields --------------------------------------------------------------------
// Identifier (16-bit), high identifier (16-bit, 0), data length (32-bit), data.
inline constexpr std::size_t kSubfieldHeaderSize = 8;
namespace sub_field {
inline constexpr std::size_t kLoId = 0;
inline constexpr std::size_t kHiId = 2;
inline constexpr std::size_t kDatLen = 4;
}  // namespace sub_field
static_assert(sub_field::kDatLen + 4 == kSubfieldHeaderSize);

namespace sub_id {
inline constexpr std::uint16_t kOrigAddress = 0;
inline constexpr std::uint16_t kDestAddress = 1;
inline constexpr std::uint16_t kSenderName = 2;
inline constexpr std::uint16_t kReceiverName = 3;
inline constexpr std::uint16_t kMsgId = 4;
inline constexpr std::uint16_t kReplyId = 5;
inline constexpr std::uint16_t kSubject = 6;
inline constexpr std::uint16_t kPid = 7;
inline constexpr std::uint16_t kTrace = 8;  // a "Via" line
inline constexpr std::uint16_t kEnclosedFile = 9;
inline constexpr std::uint16_t kEnclosedFileWAlias = 10;
inline constexpr std::uint16_t kEnclosedFreq = 11;
inline constexpr std::uint16_t kEnclosedFileWCard = 12;
inline constexpr std::uint16_t kEnclosedIndirectFile = 13;
inline constexpr std::uint16_t kEmbinDat = 1000;  // binary data, not text
inline constexpr std::uint16_t kFtsKludge = 2000;
inline constexpr std::uint16_t kSeenBy = 2001;
inline constexpr std::uint16_t kPath = 2002;
inline constexpr std::uint16_t kFlags = 2003;
inline constexpr std::uint16_t kTzUtc = 2004;
}  // namespace sub_id
// One of the identifiers above: what this reader gives a meaning of its own.
constexpr bool IsKnownSubfieldId(std::uint16_t id) {
  return id <= sub_id::kEnclosedIndirectFile || id == sub_id::kEmbinDat ||
         (id >= sub_id::kFtsKludge && id <= sub_id::kTzUtc);
}

struct Subfield {
  std::uint16_t id = 0;
  std::string data;
  bool operator==(const Subfield&) const = default;
};
// Appends the subfield's 8 header bytes and its data to `out`.
void AppendSubfield(std::string& out, const Subfield& subfield);

// --- Index record (.JDX) -------------------------------------------------------------
inline constexpr std::size_t kIndexRecordSize = 8;
namespace idx_field {
inline constexpr std::size_t kToCrc = 0;
inline constexpr std::size_t kHdrOffset = 4;
}  // namespace idx_field
static_assert(idx_field::kHdrOffset + 4 == kIndexRecordSize);

struct IndexRecord {
  std::uint32_t toCrc = kNoCrc;
  std::uint32_t hdrOffset = 0xFFFFFFFFu;
  bool operator==(const IndexRecord&) const = default;
};
std::optional<IndexRecord> DecodeIndexRecord(std::span<const std::uint8_t> bytes, std::size_t at = 0);
std::array<std::uint8_t, kIndexRecordSize> EncodeIndexRecord(const IndexRecord& record);
// An index record that points to no header: both values 0xFFFFFFFF, or any
// header offset negative as a signed value. A receiver CRC of 0xFFFFFFFF alone
// does not say "deleted": it is also the CRC of an empty receiver name, so the
// header's deleted bit decides (what other programs set when they delete).
inline bool IndexRecordPointsNowhere(const IndexRecord& r) { return (r.hdrOffset & 0x80000000u) != 0; }

// --- Last-read record (.JLR) -----------------------------------------------------------
inline constexpr std::size_t kLastReadRecordSize = 16;
namespace lr_field {
inline constexpr std::size_t kUserCrc = 0;
inline constexpr std::size_t kUserId = 4;
inline constexpr std::size_t kLastRead = 8;
inline constexpr std::size_t kHighRead = 12;
}  // namespace lr_field
static_assert(lr_field::kHighRead + 4 == kLastReadRecordSize);

struct LastReadRecord {
  std::uint32_t userCrc = 0;
  std::uint32_t userId = 0;
  std::uint32_t lastRead = 0;
  std::uint32_t highRead = 0;
  bool operator==(const LastReadRecord&) const = default;
};
std::optional<LastReadRecord> DecodeLastReadRecord(std::span<const std::uint8_t> bytes, std::size_t at = 0);
std::array<std::uint8_t, kLastReadRecordSize> EncodeLastReadRecord(const LastReadRecord& record);

}  // namespace msgbase::jam_detail
