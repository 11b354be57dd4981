// The text of a message: blocks of MSGTXT.BBS, each a length byte and up to 255
// characters, read whole through a window of the file (texts lie one after the
// other, so one read serves many) and kept as one run of characters. The text position
// is (block, character) counted from 1, as GetTextPosition hands it out.
#include <algorithm>

#include "msgbase/common/screen_line.h"
#include "msgbase/hudson/hudson_base.h"

namespace msgbase::hudson {

using platform::kDosOk;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

void HudsonBase::StartText() { LoadTextBlocks(UINT64_MAX); }

// The first block holds the kludge lines of nearly every message; the whole
// text is read only when they run on past it.
void HudsonBase::ReadLeadingKludges(std::string& lines) {
  lines.clear();
  ByteReader header(header_);
  const std::uint64_t count = header.U16(hdr::kBlockCount);
  LoadTextBlocks(1);
  if (!CutLeadingKludges(text_, count <= 1, lines)) MessageBase::ReadLeadingKludges(lines);
}

void HudsonBase::LoadTextBlocks(std::uint64_t limit) {
  status_ = kDosOk;
  ForgetDamage();
  text_.clear();
  blockLengths_.clear();
  blockStarts_.assign(1, 0);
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
  const std::uint64_t count = std::min<std::uint64_t>(header.U16(hdr::kBlockCount), limit);
  if (count == 0) return;
  // The blocks come through the window while it holds them; a read past it, or
  // past the end MSGTXT.BBS had at the last check, looks at the files now.
  const bool checked = RefreshForRead(kForText);
  if (!checked || (first + count) * txt::kSize > textStamp_.size ||
      !textWindow_.Holds(first * txt::kSize, count * txt::kSize)) {
    (void)RefreshIndex(Check::Now);
    status_ = kDosOk;  // the text file's own stamp and read answer
  }
  const FileStamp& stamp = textStamp_;
  const std::uint64_t blocksInFile = stamp.size / txt::kSize;
  if (!stamp.valid || first >= blocksInFile) {
    status_ = stamp.valid ? NoteDamage(kStatusTextSeek, FileName(kTextFile), first * txt::kSize) : kStatusTextSeek;
    return;
  }
  // A header naming blocks past the end of MSGTXT.BBS gets what is there.
  const std::uint64_t wanted = std::min(count, blocksInFile - first);
  // The blocks are taken where they lie in the window.
  std::span<const std::uint8_t> blocks;
  std::uint64_t whole = wanted;
  Status status = textWindow_.View(textFile_, first * txt::kSize, wanted * txt::kSize, blocks);
  if (status == platform::kDosReadFault) {
    // The file is shorter now than at the check: what is there of the text.
    textBlocks_.resize(wanted * txt::kSize);  // kept from text to text
    std::size_t got = 0;
    status = textFile_.Seek(first * txt::kSize);
    if (status == kDosOk) status = textFile_.Read(textBlocks_.data(), textBlocks_.size(), &got);
    whole = got / txt::kSize;
    blocks = std::span<const std::uint8_t>(textBlocks_).first(status == kDosOk ? whole * txt::kSize : 0);
  }
  if (status != kDosOk) {
    status_ = status;
    return;
  }
  if (whole < count) status_ = NoteDamage(kStatusTextShort, FileName(kTextFile), (first + whole) * txt::kSize);
  blockLengths_.resize(whole);
  ByteReader in(blocks);
  for (std::size_t b = 0; b < whole; ++b) {
    blockLengths_[b] = std::min<std::uint8_t>(in.U8(b * txt::kSize + txt::kLength), txt::kCharsPerBlock);
  }
  // Other programs end the text with a NUL in its last block: it is no part of
  // the text.
  for (std::size_t b = whole; b-- > 0;) {
    const std::size_t chars = b * txt::kSize + txt::kChars;
    while (blockLengths_[b] > 0 && in.U8(chars + blockLengths_[b] - 1) == 0) --blockLengths_[b];
    if (blockLengths_[b] > 0) break;
  }
  // The characters of the blocks in one run, so that lines are cut from memory.
  blockStarts_.resize(whole + 1);
  text_.reserve(whole * txt::kCharsPerBlock);
  for (std::size_t b = 0; b < whole; ++b) {
    const auto* chars = reinterpret_cast<const char*>(blocks.data() + b * txt::kSize + txt::kChars);
    text_.append(chars, blockLengths_[b]);
    blockStarts_[b + 1] = text_.size();
  }
}

// Moves past exhausted blocks; false when no character is left. Never moves
// beyond the last block, so a position always fits its 16-bit halves.
inline bool HudsonBase::NormaliseTextPosition() {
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

// Only for a normalised position (one inside a block).
inline std::size_t HudsonBase::TextOffset() const { return blockStarts_[textBlock_ - 1] + textPos_ - 1; }

// Just behind the character at offset - 1: in that character's block, as
// GetChar leaves the position after reading it.
inline void HudsonBase::SetTextOffset(std::size_t offset) {
  if (offset == 0) return;
  // The last block starting at or before offset - 1 with characters in it. A
  // line read moves forward, mostly within its block: the search starts there.
  const auto last = blockStarts_.end() - 1;
  auto after = blockStarts_.begin() + static_cast<std::ptrdiff_t>(std::min(textBlock_, blockStarts_.size() - 1));
  if (textBlock_ < 1 || after == blockStarts_.begin() || *(after - 1) > offset - 1) {
    after = std::upper_bound(blockStarts_.begin(), last, offset - 1);
  } else {
    while (after != last && *after <= offset - 1) ++after;
  }
  const auto block = static_cast<std::size_t>(after - blockStarts_.begin());  // 1-based
  textBlock_ = block;
  textPos_ = offset - blockStarts_[block - 1] + 1;
}

char HudsonBase::GetChar() {
  if (!NormaliseTextPosition()) {
    endOfText_ = true;
    return 0;
  }
  const char c = text_[TextOffset()];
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

// Lines cut from the text in memory, line for line what the character-wise
// reading gives, positions and end of text included.
void HudsonBase::ReadLine(std::string& line, std::uint16_t maxLength) {
  line.clear();
  if (endOfText_ || maxLength == 0) return;
  if (!NormaliseTextPosition()) {
    // What the first GetChar finds: nothing, on a line begun as a wrapped one.
    endOfText_ = true;
    lastLineWrapped_ = true;
    return;
  }
  std::size_t position = TextOffset();
  bool ranOut = false;
  CutScreenLine(text_, position, maxLength, lastLineWrapped_, ranOut, line);
  SetTextOffset(position);
  if (ranOut) {
    (void)NormaliseTextPosition();  // where the GetChar that found nothing leaves it
    endOfText_ = true;
  }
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
