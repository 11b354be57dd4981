// The records of a Squish base, byte for byte as Squish-compatible programs keep
// them, and the name hash of its index.
//
//   .SQD  base header (offset 0, normally 256 bytes), then frames: a frame header,
//         and for a message frame the 238-byte message header, the control
//         information (kludges) and the text. Message frames form one doubly
//         linked chain, free frames another.
//   .SQI  one 12-byte entry per message, in message order.
//   .SQL  one 4-byte UMSGID per user number (the last message read).
//
// All integers are little-endian; offsets into .SQD are 32-bit, 0 meaning none.
// Records are decoded and encoded field by field (byte_order.h), never as a raw
// struct image; a decoder never reads past the bytes it is given and answers
// nothing (or "unusable") for a record cut short. Fields we do not interpret are kept as read and written back as
// they were, since other programs use the reserved bytes in their own ways.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/common/address.h"
#include "msgbase/common/byte_order.h"
#include "msgbase/common/file_helpers.h"

namespace msgbase::squish {

// --- Status values of this format ------------------------------------------------
inline constexpr Status kLockNotHeld = 5;        // WriteMessage could not take the lock
inline constexpr Status kIndexNotOpened = 100;   // the .SQI file cannot be opened
inline constexpr Status kBaseIsOpen = 176;       // CreateBase on an open base
inline constexpr Status kNoIndex = 999;          // no index in memory (no open base)
inline constexpr Status kBadBaseHeader = 1001;   // base header length or frame size unusable
inline constexpr Status kIndexMismatch = 1002;   // .SQI and .SQD disagree (counts, offsets)
inline constexpr Status kBadFrame = 1003;        // a frame or a frame chain is broken
inline constexpr Status kNoSuchMessage = 1004;   // the current message is gone
inline constexpr Status kNeedsRepair = 1005;     // damaged: nothing is written until a repair

// --- Base header -----------------------------------------------------------------
namespace base_header {
inline constexpr std::size_t kLength = 0;          // u16, 0 read as 256
inline constexpr std::size_t kReserved1 = 2;       // u16
inline constexpr std::size_t kNumMsg = 4;          // u32
inline constexpr std::size_t kHighMsg = 8;         // u32, kept equal to kNumMsg
inline constexpr std::size_t kSkipMsg = 12;        // u32, front messages purging keeps
inline constexpr std::size_t kHighWater = 16;      // u32, carried, never changed
inline constexpr std::size_t kUid = 20;            // u32, next UMSGID
inline constexpr std::size_t kBaseName = 24;       // 80 bytes, NUL-terminated
inline constexpr std::size_t kBaseNameSize = 80;
inline constexpr std::size_t kBeginFrame = 104;    // u32, first message frame
inline constexpr std::size_t kLastFrame = 108;     // u32, last message frame
inline constexpr std::size_t kFreeFrame = 112;     // u32, first free frame
inline constexpr std::size_t kLastFreeFrame = 116; // u32
inline constexpr std::size_t kEndFrame = 120;      // u32, where a new frame is appended
inline constexpr std::size_t kMaxMsg = 124;        // u32, 0 = unlimited
inline constexpr std::size_t kKeepDays = 128;      // u16, carried
inline constexpr std::size_t kFrameHeaderSize = 130;  // u16, 0 read as 28
inline constexpr std::size_t kReserved2 = 132;     // 124 bytes
inline constexpr std::size_t kSize = 256;          // what we create
// The fields we need lie in the first kMinimumLength bytes; a header that says
// it is shorter, or longer than kMaximumLength, is not a Squish base header.
inline constexpr std::size_t kMinimumLength = kReserved2;
inline constexpr std::size_t kMaximumLength = 356;
inline constexpr std::size_t kBaseNameKept = 78;
static_assert(kReserved2 + 124 == kSize);
static_assert(kBaseName + kBaseNameSize == kBeginFrame);
}  // namespace base_header

struct BaseHeader {
  std::vector<std::uint8_t> raw;  // as read (length bytes), unknown bytes kept
  std::uint16_t length = 0;       // effective: 0 in the file reads as 256
  std::uint32_t numMsg = 0;
  std::uint32_t highMsg = 0;
  std::uint32_t skipMsg = 0;
  std::uint32_t uid = 0;
  std::uint32_t beginFrame = 0;
  std::uint32_t lastFrame = 0;
  std::uint32_t freeFrame = 0;
  std::uint32_t lastFreeFrame = 0;
  std::uint32_t endFrame = 0;
  std::uint32_t maxMsg = 0;
  std::uint16_t frameHeaderSize = 0;  // effective: 0 in the file reads as 28
};

// The first two bytes give the header's length: 0 when unusable (too short for
// our fields, longer than any Squish header, or fewer than two bytes given).
std::size_t BaseHeaderLength(std::span<const std::uint8_t> firstTwo);
// Decodes `raw` (BaseHeaderLength bytes); false when the frame header size is
// unusable.
bool DecodeBaseHeader(const std::vector<std::uint8_t>& raw, BaseHeader& header);
// `header.raw` with the fields we change written into it.
std::vector<std::uint8_t> EncodeBaseHeader(const BaseHeader& header);
// The 256 bytes of a new, empty base.
std::vector<std::uint8_t> NewBaseHeader(const std::string& baseName, std::uint32_t maxMsg,
                                        std::uint16_t keepDays);

// --- Frame header ----------------------------------------------------------------
namespace frame_header {
inline constexpr std::size_t kId = 0;           // u32, kFrameId
inline constexpr std::size_t kNext = 4;         // u32
inline constexpr std::size_t kPrev = 8;         // u32
inline constexpr std::size_t kFrameLength = 12; // u32, bytes after the frame header
inline constexpr std::size_t kMsgLength = 16;   // u32, 238 + control + text
inline constexpr std::size_t kCtrlLength = 20;  // u32
inline constexpr std::size_t kType = 24;        // u16
inline constexpr std::size_t kReserved = 26;    // u16
inline constexpr std::size_t kSize = 28;
static_assert(kReserved + 2 == kSize);
// A file may declare larger frame headers (the base header says so); more than
// this is taken for a damaged header.
inline constexpr std::size_t kMaximumSize = 1024;
}  // namespace frame_header

inline constexpr std::uint32_t kFrameId = 0xAFAE4453;
enum FrameType : std::uint16_t { kFrameMessage = 0, kFrameFree = 1, kFrameCompressed = 2, kFrameUpdating = 3 };

struct FrameHeader {
  std::uint32_t id = 0;
  std::uint32_t next = 0;
  std::uint32_t prev = 0;
  std::uint32_t frameLength = 0;
  std::uint32_t msgLength = 0;
  std::uint32_t ctrlLength = 0;
  std::uint16_t type = 0;
};

std::optional<FrameHeader> DecodeFrameHeader(std::span<const std::uint8_t> bytes, std::size_t at = 0);
std::array<std::uint8_t, frame_header::kSize> EncodeFrameHeader(const FrameHeader& frame);

// --- Message header --------------------------------------------------------------
namespace message_header {
inline constexpr std::size_t kAttr = 0;          // u32
inline constexpr std::size_t kFrom = 4;          // 36 bytes
inline constexpr std::size_t kTo = 40;           // 36 bytes
inline constexpr std::size_t kSubject = 76;      // 72 bytes
inline constexpr std::size_t kOrig = 148;        // zone, net, node, point (u16 each)
inline constexpr std::size_t kDest = 156;
inline constexpr std::size_t kDateWritten = 164; // DOS date word, then DOS time word
inline constexpr std::size_t kDateArrived = 168; // the same order
inline constexpr std::size_t kUtcOffset = 172;   // u16
inline constexpr std::size_t kReplyTo = 174;     // u32 UMSGID
inline constexpr std::size_t kReplies = 178;     // 9 x u32 UMSGID
inline constexpr std::size_t kReplyCount = 9;
inline constexpr std::size_t kUmsgid = 214;      // u32
inline constexpr std::size_t kFtscDate = 218;    // 20 bytes, "DD Mon YY  HH:MM:SS"
inline constexpr std::size_t kSize = 238;
inline constexpr std::size_t kNameSize = 36;
inline constexpr std::size_t kSubjectSize = 72;
inline constexpr std::size_t kFtscDateSize = 20;
static_assert(kFrom + kNameSize == kTo && kTo + kNameSize == kSubject && kSubject + kSubjectSize == kOrig);
static_assert(kReplies + 4 * kReplyCount == kUmsgid);
static_assert(kFtscDate + kFtscDateSize == kSize);
}  // namespace message_header

// Kept as its 238 bytes: a header rewritten after a change of flags or links
// keeps every other byte as the writer left it.
using MessageHeader = std::array<std::uint8_t, message_header::kSize>;

// Attribute bits.
inline constexpr std::uint32_t kAttrPrivate = 0x0001;
inline constexpr std::uint32_t kAttrCrash = 0x0002;
inline constexpr std::uint32_t kAttrReceived = 0x0004;
inline constexpr std::uint32_t kAttrSent = 0x0008;
inline constexpr std::uint32_t kAttrFileAttach = 0x0010;
inline constexpr std::uint32_t kAttrKillSent = 0x0080;
inline constexpr std::uint32_t kAttrLocal = 0x0100;
inline constexpr std::uint32_t kAttrFileRequest = 0x0800;
inline constexpr std::uint32_t kAttrReceiptRequest = 0x1000;
inline constexpr std::uint32_t kAttrIsReceipt = 0x2000;
inline constexpr std::uint32_t kAttrAuditRequest = 0x4000;
inline constexpr std::uint32_t kAttrScanned = 0x00010000;  // exported by the tosser
inline constexpr std::uint32_t kAttrUmsgidValid = 0x00020000;  // the header's UMSGID field is set

// --- Index entry -----------------------------------------------------------------
namespace index_entry {
inline constexpr std::size_t kOffset = 0;  // u32, frame offset in .SQD
inline constexpr std::size_t kUmsgid = 4;  // u32
inline constexpr std::size_t kHash = 8;    // u32, hash of the to name
inline constexpr std::size_t kSize = 12;
}  // namespace index_entry

struct IndexEntry {
  std::uint32_t offset = 0;
  std::uint32_t umsgid = 0;
  std::uint32_t hash = 0;
  bool operator==(const IndexEntry&) const = default;
};

std::optional<IndexEntry> DecodeIndexEntry(std::span<const std::uint8_t> bytes, std::size_t at = 0);
// Every whole entry of `bytes`, appended to `out` (an index is read in blocks).
void AppendIndexEntries(std::span<const std::uint8_t> bytes, std::vector<IndexEntry>& out);
std::array<std::uint8_t, index_entry::kSize> EncodeIndexEntry(const IndexEntry& entry);

// Whether entry i of the first `count` entries holds a number at or above the
// next entry's while that one still follows `previous`: one number far above
// the rest is damage, and taking it would hide every message after it.
bool NumberPastItsFollower(const std::vector<IndexEntry>& entries, std::size_t i, std::size_t count,
                           std::uint32_t previous);

// UMSGIDs handed out are 1 .. 2^31-1: message numbers cross the interface as
// signed 32-bit values, and a number above this can only come from damage.
inline constexpr std::uint32_t kHighestUmsgid = 0x7FFFFFFF;
inline constexpr bool SaneUmsgid(std::uint32_t umsgid) { return umsgid >= 1 && umsgid <= kHighestUmsgid; }

// Other writers set bit 31 of an entry's hash when the message has been read;
// only the low 31 bits are the name's hash.
inline constexpr std::uint32_t kHashReadBit = 0x80000000;

// The Squish hash of a name (A-Z taken as a-z), 31 bits.
std::uint32_t SquishHash(std::string_view name);

// --- Last-read file --------------------------------------------------------------
inline constexpr std::size_t kLastReadSize = 4;

}  // namespace msgbase::squish
