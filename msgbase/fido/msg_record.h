// The FTS-0001 stored message: a 190-byte header followed by the text.
//
// Every field at its named offset, read and written little-endian through
// byte_order.h, never past the bytes given. Zones and points are not in the header: they travel in the
// INTL, FMPT and TOPT kludge lines of the text (kludge_scan.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "msgbase/common/date_time.h"

namespace msgbase::fido_detail {

// Field offsets and widths of the header.
inline constexpr std::size_t kFromOffset = 0;
inline constexpr std::size_t kFromSize = 36;
inline constexpr std::size_t kToOffset = 36;
inline constexpr std::size_t kToSize = 36;
inline constexpr std::size_t kSubjectOffset = 72;
inline constexpr std::size_t kSubjectSize = 72;
inline constexpr std::size_t kDateOffset = 144;
inline constexpr std::size_t kDateSize = 20;
inline constexpr std::size_t kTimesReadOffset = 164;
inline constexpr std::size_t kDestNodeOffset = 166;
inline constexpr std::size_t kOrigNodeOffset = 168;
inline constexpr std::size_t kCostOffset = 170;
inline constexpr std::size_t kOrigNetOffset = 172;
inline constexpr std::size_t kDestNetOffset = 174;
// Two Opus stamps (FTS-0001 has the zones and points here; most programs use
// the stamps instead): DOS date word first, then the DOS time word.
inline constexpr std::size_t kDateWrittenOffset = 176;
inline constexpr std::size_t kDateArrivedOffset = 180;
inline constexpr std::size_t kStampSize = 4;
inline constexpr std::size_t kReplyToOffset = 184;
inline constexpr std::size_t kAttributeOffset = 186;
inline constexpr std::size_t kFirstReplyOffset = 188;
inline constexpr std::size_t kHeaderSize = 190;
inline constexpr std::size_t kTextOffset = kHeaderSize;

static_assert(kFromOffset + kFromSize == kToOffset);
static_assert(kToOffset + kToSize == kSubjectOffset);
static_assert(kSubjectOffset + kSubjectSize == kDateOffset);
static_assert(kDateOffset + kDateSize == kTimesReadOffset);
static_assert(kDateArrivedOffset + kStampSize == kReplyToOffset);
static_assert(kFirstReplyOffset + 2 == kHeaderSize);

// The texts stored in the NUL-terminated fields: one byte of each stays for the NUL.
inline constexpr std::size_t kNameLength = kFromSize - 1;
inline constexpr std::size_t kSubjectLength = kSubjectSize - 1;

// Attribute word (byte 186 holds bits 0-7, byte 187 bits 8-15). Bits not named
// here (in transit, orphan, hold, direct, file update request …) belong to other
// programs and are kept as stored.
namespace attr {
inline constexpr std::uint16_t kPrivate = 0x0001;
inline constexpr std::uint16_t kCrash = 0x0002;
inline constexpr std::uint16_t kReceived = 0x0004;
inline constexpr std::uint16_t kSent = 0x0008;
inline constexpr std::uint16_t kFileAttach = 0x0010;
inline constexpr std::uint16_t kKillSent = 0x0080;
inline constexpr std::uint16_t kLocal = 0x0100;
inline constexpr std::uint16_t kFileRequest = 0x0800;
inline constexpr std::uint16_t kReceiptRequest = 0x1000;
inline constexpr std::uint16_t kIsReceipt = 0x2000;
inline constexpr std::uint16_t kAuditRequest = 0x4000;
}  // namespace attr

// The byte of the attribute word that holds `mask` (one bit), and the bit in it.
inline std::size_t AttributeByteOffset(std::uint16_t mask) { return kAttributeOffset + (mask > 0xFF ? 1 : 0); }
inline std::uint8_t AttributeByteMask(std::uint16_t mask) {
  return static_cast<std::uint8_t>(mask > 0xFF ? mask >> 8 : mask);
}

// The header's date text read into a DateTime. Three layouts are known:
//   "DD Mon YY  HH:MM:SS"    (FTS-0001, what nearly every program writes)
//   "Ddd DD Mon YY HH:MM"    (SEAdog)
//   "DD-MM-YYYY HH:MM"       (some older writers)
// Only the first has seconds. A month name that is none reads as month 0, a
// number that is none as kNotANumber (one-digit days and hours may have a space
// in front). A text of no layout gives the well-known stand-in 09-06-89 19:76.
inline constexpr DateTime kUnknownDate{1989, 9, 6, 19, 76, 0};
// `field` is the 20-byte date field; a shorter one reads as no date.
DateTime ParseHeaderDate(std::span<const std::uint8_t> field);

// The 20 bytes "DD Mon YY  HH:MM:SS" and a NUL that a date puts at offset 144 (a
// month outside 1..12 is written "???"; each number as two digits, modulo 100).
std::string HeaderDateField(const DateTime& when);

// An Opus stamp: the DOS date word, then the DOS time word, each little-endian,
// into the 4-byte `field` (a shorter one is left alone).
void PutStamp(std::span<std::uint8_t> field, const DateTime& when);

}  // namespace msgbase::fido_detail
