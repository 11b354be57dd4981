// The text of a message: blocks of MSGTXT.BBS, each a length byte and up to 255
// characters, read whole in one read however many there are. The text position
// is (block, character) counted from 1, as GetTextPosition hands it out.
#include <algorithm>

#include "msgbase/hudson/hudson_base.h"

namespace msgbase::hudson {

using platform::kDosOk;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

void HudsonBase::StartText() {
  status_ = kDosOk;
  ForgetDamage();
  textBlocks_.clear();
  blockLengths_.clear();
  textBlock_ = 1;
  textPos_ = 1;
  endOfText_ = false;
  lastLineWrapped_ = false;
  if (!open_ || headerRecord_ < 0) {
    status_ = kStatusNoCurrentMessage;
    return;
  }
  ByteReader header(header_);
  const std::uint64_t first = header.U16(hdr::kFirstBlock);
  const std::uint64_t count = header.U16(hdr::kBlockCount);
  if (count == 0) return;
  const FileStamp stamp = StampOf(textFile_);
  const std::uint64_t blocksInFile = stamp.size / txt::kSize;
  if (!stamp.valid || first >= blocksInFile) {
    status_ = stamp.valid ? NoteDamage(kStatusTextSeek, FileName(kTextFile), first * txt::kSize) : kStatusTextSeek;
    return;
  }
  // A header naming blocks past the end of MSGTXT.BBS gets what is there.
  const std::uint64_t wanted = std::min(count, blocksInFile - first);
  textBlocks_.resize(wanted * txt::kSize);
  std::size_t got = 0;
  Status status = textFile_.Seek(first * txt::kSize);
  if (status == kDosOk) status = textFile_.Read(textBlocks_.data(), textBlocks_.size(), &got);
  if (status != kDosOk) {
    textBlocks_.clear();
    status_ = status;
    return;
  }
  const std::size_t blocks = got / txt::kSize;
  textBlocks_.resize(blocks * txt::kSize);
  if (blocks < count) status_ = NoteDamage(kStatusTextShort, FileName(kTextFile), (first + blocks) * txt::kSize);
  blockLengths_.resize(blocks);
  ByteReader in(textBlocks_);
  for (std::size_t b = 0; b < blocks; ++b) {
    blockLengths_[b] = std::min<std::uint8_t>(in.U8(b * txt::kSize + txt::kLength), txt::kCharsPerBlock);
  }
  // Other programs end the text with a NUL in its last block: it is no part of
  // the text.
  for (std::size_t b = blocks; b-- > 0;) {
    const std::size_t chars = b * txt::kSize + txt::kChars;
    while (blockLengths_[b] > 0 && in.U8(chars + blockLengths_[b] - 1) == 0) --blockLengths_[b];
    if (blockLengths_[b] > 0) break;
  }
}

// Moves past exhausted blocks; false when no character is left. Never moves
// beyond the last block, so a position always fits its 16-bit halves.
bool HudsonBase::NormaliseTextPosition() {
  const std::size_t blocks = blockLengths_.size();
  if (textBlock_ < 1) textBlock_ = 1;
  if (textPos_ < 1) textPos_ = 1;
  while (textBlock_ <= blocks && textPos_ > blockLengths_[textBlock_ - 1]) {
    if (textBlock_ == blocks) return false;
    ++textBlock_;
    textPos_ = 1;
  }
  return textBlock_ <= blocks;
}

char HudsonBase::GetChar() {
  if (!NormaliseTextPosition()) {
    endOfText_ = true;
    return 0;
  }
  const char c = static_cast<char>(textBlocks_[(textBlock_ - 1) * txt::kSize + textPos_]);
  ++textPos_;
  return c;
}

std::uint32_t HudsonBase::GetTextPosition() {
  return (static_cast<std::uint32_t>(textBlock_ & 0xFFFF) << 16) | static_cast<std::uint32_t>(textPos_ & 0xFFFF);
}

// Reading goes on from there; a position inside the text clears the end of text.
void HudsonBase::SetTextPosition(std::uint32_t position) {
  textBlock_ = position >> 16;
  textPos_ = position & 0xFFFF;
  const std::size_t block = textBlock_, pos = textPos_;
  endOfText_ = !NormaliseTextPosition();
  textBlock_ = std::max<std::size_t>(block, 1);
  textPos_ = std::max<std::size_t>(pos, 1);
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

void HudsonBase::StartNewMessage() {
  building_.clear();
  buildingOverflow_ = false;
  lastWasReturn_ = true;
  unsent_ = false;
  ClearHeader();
  SetWritten({});  // "00-00-00" "00:00" until the caller gives the date
  SetToName("* Blank *");
  SetFromName("* Blank *");
  SetSubject("* Blank *");
}

// Line feeds and soft returns do not end a line, so they leave the flag that
// says whether the text already ends with a carriage return.
void HudsonBase::PutChar(char c) {
  if (building_.size() >= txt::kMaxBlocksPerMessage * txt::kCharsPerBlock) {
    buildingOverflow_ = true;
    return;
  }
  if (c == kCarriageReturn) {
    lastWasReturn_ = true;
  } else if (c != '\n' && c != kSoftReturn) {
    lastWasReturn_ = false;
  }
  building_ += c;
}

void HudsonBase::PutText(const std::string& text) {
  for (const char c : text) PutChar(c);
}

void HudsonBase::PutLine(const std::string& text) {
  PutText(text);
  PutChar(kCarriageReturn);
}

}  // namespace msgbase::hudson
