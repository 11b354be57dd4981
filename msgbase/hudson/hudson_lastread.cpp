// LastRead.Bbs: one 400-byte record per user, a word per board. Only this
// board's word is ever written, so another program updating another board's
// word at the same time loses nothing.
#include "msgbase/hudson/hudson_base.h"

namespace msgbase::hudson {

using platform::kDosOk;

namespace {
// User numbers are record numbers of the BBS user file, 16-bit in every Hudson
// program; a larger one would make us grow the file to gigabytes.
constexpr std::uint32_t kMaxUser = 0xFFFF;
}  // namespace

MessageNumber HudsonBase::GetLastRead(std::uint32_t user) {
  if (board_ == 0 || user > kMaxUser) return 0;
  const std::string name = FileName(kLastReadFile);
  const std::int64_t size = GetFileSize(name);
  if (size < 0 || static_cast<std::uint64_t>(size) < (static_cast<std::uint64_t>(user) + 1) * lastread::kRecordSize) {
    return 0;
  }
  std::array<std::uint8_t, 2> word{};
  if (ReadFileBlock(name, word.data(), word.size(), lastread::WordOffset(user, board_)) != kDosOk) return 0;
  return ByteReader(word).U16(0);
}

void HudsonBase::SetLastRead(std::uint32_t user, MessageNumber number) {
  status_ = kDosOk;
  if (board_ == 0 || user > kMaxUser) {
    status_ = platform::kDosInvalidParameter;
    return;
  }
  const std::string name = FileName(kLastReadFile);
  status_ = ExtendFile(name, (static_cast<std::uint64_t>(user) + 1) * lastread::kRecordSize);
  if (status_ != kDosOk) return;
  std::array<std::uint8_t, 2> word{};
  ByteWriter(word).U16(0, static_cast<std::uint16_t>(number & 0xFFFF));
  status_ = WriteFileBlock(name, word.data(), word.size(), lastread::WordOffset(user, board_));
}

}  // namespace msgbase::hudson
