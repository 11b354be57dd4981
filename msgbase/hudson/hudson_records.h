// The Hudson message base on disk: five files shared by every board (1..200) of
// one directory, plus the last-read file and the tosser's export lists.
//
//   MSGINFO.BBS   one 406-byte record: lowest, highest, total, 200 board counts
//   MSGIDX.BBS    3-byte records (number, board), record i belongs to header i
//   MSGTOIDX.BBS  36-byte records: the to name, "* Received *", "* Deleted *"
//   MSGHDR.BBS    187-byte header records
//   MSGTXT.BBS    256-byte text blocks: a length byte and 255 characters
//   LastRead.Bbs  400 bytes per user: one word per board
//   ECHOMAIL.BBS, NETMAIL.BBS  16-bit header record indexes waiting for export
//
// All integers are unsigned little-endian. A length-prefixed text [n] is a
// length byte and n character bytes; what lies behind the length is private to
// whoever wrote it (some writers keep a subject CRC there) and is kept as it was.
// Records are handled as byte images with named offsets, never as structs; a
// decoder never reads past the bytes it is given and answers nothing for a
// record cut short.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/file_helpers.h"

namespace msgbase::hudson {

// --- Status values of this format ------------------------------------------
inline constexpr Status kStatusInfoUnreadable = 1;   // MSGINFO.BBS could not be read on opening
inline constexpr Status kStatusLockFailed = 5;       // the lock could not be taken or released
inline constexpr Status kStatusNoNumberLeft = 97;    // message numbers or record indexes exhausted
inline constexpr Status kStatusTextTooLong = 98;     // the text needs more blocks than a header can name
inline constexpr Status kStatusTextFileFull = 99;    // MSGTXT.BBS is full; nothing stored
inline constexpr Status kStatusIndexUnreadable = 1000;
inline constexpr Status kStatusTextShort = 1111;     // fewer text blocks than the header names
inline constexpr Status kStatusTextSeek = 2222;      // the first text block lies past MSGTXT.BBS
inline constexpr Status kStatusInconsistent = 5000;  // the files disagree (sizes, record counts)
inline constexpr Status kStatusBadBoard = 5001;      // board outside 1..200 in the area id
inline constexpr Status kStatusNoCurrentMessage = 5002;  // no message read to write back or delete
inline constexpr Status kStatusNeedsRepair = 5003;  // damaged files: read, but not written until repaired
inline constexpr Status kStatusBaseOpen = 5004;     // a check or repair asked of an open object

// --- File names -------------------------------------------------------------
inline constexpr const char* kInfoFile = "MSGINFO.BBS";
inline constexpr const char* kIndexFile = "MSGIDX.BBS";
inline constexpr const char* kToIndexFile = "MSGTOIDX.BBS";
inline constexpr const char* kHeaderFile = "MSGHDR.BBS";
inline constexpr const char* kTextFile = "MSGTXT.BBS";
inline constexpr const char* kLastReadFile = "LastRead.Bbs";
inline constexpr const char* kEchoMailFile = "ECHOMAIL.BBS";
inline constexpr const char* kNetMailFile = "NETMAIL.BBS";

inline constexpr std::uint16_t kBoardCount = 200;
inline constexpr std::uint16_t kDeletedNumber = 0xFFFF;

// The lock: the byte just behind the info record, and the one behind that, which
// the other Hudson tossers and readers lock. Both are taken, 406 first.
inline constexpr std::uint64_t kLockOffsetOwn = 406;
inline constexpr std::uint64_t kLockOffsetPeer = 407;

// --- MSGINFO.BBS --------------------------------------------------------------
namespace info {
inline constexpr std::size_t kLowest = 0;
inline constexpr std::size_t kHighest = 2;
inline constexpr std::size_t kTotal = 4;
inline constexpr std::size_t kBoardCounts = 6;  // 200 words, board 1 first
inline constexpr std::size_t kSize = kBoardCounts + 2 * kBoardCount;
static_assert(kSize == 406);
}  // namespace info

struct InfoRecord {
  std::uint16_t lowest = 1;
  std::uint16_t highest = 0;
  std::uint16_t total = 0;
  std::array<std::uint16_t, kBoardCount> boards{};  // boards[b - 1]
  bool operator==(const InfoRecord&) const = default;
};
std::optional<InfoRecord> DecodeInfo(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, info::kSize> EncodeInfo(const InfoRecord& record);

// --- MSGIDX.BBS ---------------------------------------------------------------
namespace idx {
inline constexpr std::size_t kNumber = 0;
inline constexpr std::size_t kBoard = 2;
inline constexpr std::size_t kSize = 3;
}  // namespace idx

struct IndexEntry {
  std::uint16_t number = 0;
  std::uint8_t board = 0;
};
// The record at `at` of `bytes`.
inline std::optional<IndexEntry> DecodeIndex(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  ByteReader in(bytes);
  const IndexEntry entry{in.U16(at + idx::kNumber), in.U8(at + idx::kBoard)};
  if (in.Short()) return std::nullopt;
  return entry;
}
inline std::array<std::uint8_t, idx::kSize> EncodeIndex(const IndexEntry& e) {
  std::array<std::uint8_t, idx::kSize> bytes{};
  ByteWriter out(bytes);
  out.U16(idx::kNumber, e.number);
  out.U8(idx::kBoard, e.board);
  return bytes;
}

// --- MSGTOIDX.BBS -------------------------------------------------------------
namespace toidx {
inline constexpr std::size_t kNameLength = 35;
inline constexpr std::size_t kSize = 1 + kNameLength;
static_assert(kSize == 36);
}  // namespace toidx
inline constexpr const char* kReceivedMark = "* Received *";
inline constexpr const char* kDeletedMark = "* Deleted *";
using ToIndexRecord = std::array<std::uint8_t, toidx::kSize>;
// A record holding `text` and zeros behind it.
ToIndexRecord ToIndexText(const std::string& text);

// --- MSGHDR.BBS ---------------------------------------------------------------
namespace hdr {
inline constexpr std::size_t kNumber = 0;
inline constexpr std::size_t kReplyTo = 2;
inline constexpr std::size_t kFirstReply = 4;
inline constexpr std::size_t kTimesRead = 6;
inline constexpr std::size_t kFirstBlock = 8;  // record number in MSGTXT.BBS
inline constexpr std::size_t kBlockCount = 10;
inline constexpr std::size_t kDestNet = 12;
inline constexpr std::size_t kDestNode = 14;
inline constexpr std::size_t kOrigNet = 16;
inline constexpr std::size_t kOrigNode = 18;
inline constexpr std::size_t kDestZone = 20;  // a byte
inline constexpr std::size_t kOrigZone = 21;  // a byte
inline constexpr std::size_t kCost = 22;
inline constexpr std::size_t kMsgAttr = 24;
inline constexpr std::size_t kNetAttr = 25;
inline constexpr std::size_t kBoard = 26;
inline constexpr std::size_t kTime = 27;  // [5] "HH:MM"
inline constexpr std::size_t kTimeLength = 5;
inline constexpr std::size_t kDate = 33;  // [8] "MM-DD-YY"
inline constexpr std::size_t kDateLength = 8;
inline constexpr std::size_t kToName = 42;  // [35]
inline constexpr std::size_t kFromName = 78;  // [35]
inline constexpr std::size_t kNameLength = 35;
inline constexpr std::size_t kSubject = 114;  // [72]
inline constexpr std::size_t kSubjectLength = 72;
inline constexpr std::size_t kSize = kSubject + 1 + kSubjectLength;
static_assert(kTime + 1 + kTimeLength == kDate);
static_assert(kDate + 1 + kDateLength == kToName);
static_assert(kToName + 1 + kNameLength == kFromName);
static_assert(kFromName + 1 + kNameLength == kSubject);
static_assert(kSize == 187);
}  // namespace hdr
using HeaderRecord = std::array<std::uint8_t, hdr::kSize>;

// Message attributes (header byte 24).
namespace msgattr {
inline constexpr std::uint8_t kDeleted = 0x01;
inline constexpr std::uint8_t kNetPending = 0x02;  // netmail waiting for export
inline constexpr std::uint8_t kNetMail = 0x04;
inline constexpr std::uint8_t kPrivate = 0x08;
inline constexpr std::uint8_t kReceived = 0x10;
inline constexpr std::uint8_t kEchoPending = 0x20;  // echomail waiting for export
inline constexpr std::uint8_t kLocal = 0x40;
}  // namespace msgattr

// Net attributes (header byte 25).
namespace netattr {
inline constexpr std::uint8_t kKillSent = 0x01;
inline constexpr std::uint8_t kSent = 0x02;
inline constexpr std::uint8_t kFileAttach = 0x04;
inline constexpr std::uint8_t kCrash = 0x08;
inline constexpr std::uint8_t kReceiptRequest = 0x10;
inline constexpr std::uint8_t kAuditRequest = 0x20;
inline constexpr std::uint8_t kIsReceipt = 0x40;
inline constexpr std::uint8_t kFileRequest = 0x80;
}  // namespace netattr

// --- MSGTXT.BBS ---------------------------------------------------------------
namespace txt {
inline constexpr std::size_t kLength = 0;
inline constexpr std::size_t kChars = 1;
inline constexpr std::size_t kCharsPerBlock = 255;
inline constexpr std::size_t kSize = kChars + kCharsPerBlock;
static_assert(kSize == 256);
// Beyond this many blocks other programs no longer append; the first text block
// is a 16-bit record number, so no text may end past block 65,535 either.
inline constexpr std::uint64_t kAppendLimit = 65280;
inline constexpr std::uint64_t kAddressable = 65536;
// The header's block count is a 16-bit word.
inline constexpr std::size_t kMaxBlocksPerMessage = 0xFFFF;
}  // namespace txt

// The text cut into blocks of 255 characters (the last one shorter, zeros behind
// it); an empty text is one block of length 0.
std::vector<std::uint8_t> EncodeTextBlocks(const std::string& text);
inline std::size_t TextBlockCount(std::size_t characters) {
  return characters == 0 ? 1 : (characters + txt::kCharsPerBlock - 1) / txt::kCharsPerBlock;
}

// --- LastRead.Bbs -------------------------------------------------------------
namespace lastread {
inline constexpr std::size_t kRecordSize = 2 * kBoardCount;
static_assert(kRecordSize == 400);
// Offset of user `user`'s word for board `board` (1..200).
inline std::uint64_t WordOffset(std::uint32_t user, std::uint16_t board) {
  return static_cast<std::uint64_t>(user) * kRecordSize + 2u * (board - 1u);
}
}  // namespace lastread

}  // namespace msgbase::hudson
