/*
 * Sets single attribute bits in a header record, packs MSGFAST.BBS records and computes the name
 * CRC they carry.
 */
#include "msgbase/ezycom/ezycom_records.h"

#include <cctype>

#include "msgbase/common/date_time.h"

namespace msgbase::ezycom_detail {

void HeaderRecord::SetBit(std::size_t at, std::uint8_t bit, bool on) {
  raw_[at] = static_cast<std::uint8_t>(on ? (raw_[at] | bit) : (raw_[at] & ~bit));
}

std::array<std::uint8_t, kFastSize> EncodeFastRecord(std::uint32_t toCrc, std::uint16_t area,
                                                     std::uint16_t number) {
  std::array<std::uint8_t, kFastSize> record{};
  ByteWriter out(record);
  out.U32(fast::kToCrc, toCrc);
  out.U16(fast::kArea, area);
  out.U16(fast::kNumber, number);
  return record;
}

namespace {

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Each entry is its index after eight single-bit CRC steps, so ToNameCrc can take a whole byte
    // per lookup.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    table[i] = c;
  }
  return table;
}

}  // namespace

std::uint32_t ToNameCrc(const std::string& name) {
  // Built once, on the first call.
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Folds by byte value, not by locale: bytes outside a-z enter the CRC unchanged. An empty name
    // yields the seed, 0xFFFFFFFF.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    crc = table[(crc ^ c) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

}  // namespace msgbase::ezycom_detail
