/*
 * Reads and writes one user's word in the last-read file, opening it by name for each call and
 * keeping no state between calls.
 */
#include "msgbase/fido/last_read.h"

#include "msgbase/common/byte_order.h"

namespace msgbase::fido_detail {

std::uint16_t ReadLastRead(const std::string& directory, std::uint32_t user) {
  const std::string name = directory + kLastReadName;
  // The 64-bit product cannot wrap, which matters because reading sets no upper limit on the user.
  const std::uint64_t offset = 2ULL * user;
  const std::int64_t size = GetFileSize(name);
  // The whole word must be there: user 3 has offset 6 and needs 8 bytes.
  if (size < 0 || static_cast<std::uint64_t>(size) < offset + 2) return 0;
  std::uint8_t word[2] = {0, 0};
  if (ReadFileBlock(name, word, sizeof word, offset) != 0) return 0;
  return ByteReader(word).U16(0);
}

Status WriteLastRead(const std::string& directory, std::uint32_t user, std::uint16_t number) {
  if (user > kMaxLastReadUser) return platform::kDosInvalidParameter;
  const std::string name = directory + kLastReadName;
  const std::uint64_t offset = 2ULL * user;
  const std::int64_t size = GetFileSize(name);
  if (size < 0 || static_cast<std::uint64_t>(size) < offset + 2) {
    // Growing comes first, so that the read below finds a full word.
    if (const Status status = ExtendFile(name, offset + 2); status != 0) return status;
  }
  std::uint8_t word[2] = {0, 0};
  if (const Status status = ReadFileBlock(name, word, sizeof word, offset); status != 0) return status;
  ByteWriter(word).U16(0, number);
  return WriteFileBlock(name, word, sizeof word, offset);
}

}  // namespace msgbase::fido_detail
