#include "reader/core/message_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/wait.h"
#include "reader/core/ports.h"
#include "shared/charset.h"

namespace reader {
namespace {

// MAKETMPWINDOW's "Getting info ....." and the time it is given to paint.
constexpr int kGettingInfoWindow = 501;
constexpr unsigned kWaitWindowPaint = 50;

// Eight bytes a step: a list of a large area looks at every name and subject.
bool IsAscii(const std::string& text) {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    bits |= word;
  }
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  return (bits & 0x8080808080808080ull) == 0;
}

// Whether `charset` decodes each of the 128 ASCII bytes to itself, as every set
// FidoNet texts are written in does.
bool KeepsAscii(const std::string& charset) {
  std::string ascii(0x80, '\0');
  for (std::size_t c = 0; c < ascii.size(); ++c) ascii[c] = static_cast<char>(c);
  return charset::DecodeToUtf8(ascii, charset) == ascii;
}

}  // namespace

std::string PadColumn(const std::string& text, std::size_t width) {
  std::string out = charset::Utf8Prefix(text, width);
  out.append(width - charset::Utf8Length(out), ' ');
  return out;
}

MessageList::MessageList(msgbase::MessageBase& base, std::string charset)
    : base_(&base), charset_(std::move(charset)), asciiAsIs_(KeepsAscii(charset_)) {}

MessageList MessageList::Build(msgbase::MessageBase& base, std::string charset) {
  MessageList list(base, std::move(charset));
  for (base.SeekFirst(1); base.SeekFound(); base.SeekNext()) list.numbers_.push_back(base.GetMessageNumber());
  list.blocks_.resize((list.numbers_.size() + kBlockRows - 1) / kBlockRows);
  list.read_.resize(list.numbers_.size());
  return list;
}

void MessageList::ReadRow(std::size_t i, MessageListRow& row) {
  row.number = numbers_[i];
  read_[i] = true;
  msgbase::MessageBase& b = *base_;
  // Rows read in order (a page, the whole list) step on from the one before;
  // any other row, or one the step misses, is looked up by its number.
  bool there = false;
  if (placed_ && *placed_ + 1 == i) {
    b.SeekNext();
    there = b.SeekFound() && b.GetMessageNumber() == row.number;
  }
  if (!there) {
    b.SeekFirst(row.number);
    there = b.SeekFound() && b.GetMessageNumber() == row.number;
  }
  if (!there) {
    placed_.reset();  // deleted since the list was made
    return;
  }
  placed_ = i;
  b.ReadHeader();
  row.fromName = b.GetFromName();
  row.toName = b.GetToName();
  row.subject = b.GetSubject();
}

const MessageListRow& MessageList::Row(std::size_t i) {
  const bool read = read_.at(i);
  std::unique_ptr<Block>& block = blocks_[i / kBlockRows];
  if (!block) block = std::make_unique_for_overwrite<Block>();  // its rows are made empty, not zeroed first
  MessageListRow& row = (*block)[i % kBlockRows];
  if (!read) ReadRow(i, row);
  return row;
}

void MessageList::AppendColumn(std::string& text, const std::string& stored, std::size_t width) const {
  // Names and subjects are mostly plain ASCII: then a byte is a character.
  if (asciiAsIs_ && IsAscii(stored)) {
    const std::size_t kept = std::min(stored.size(), width);
    text.append(stored, 0, kept);
    text.append(width - kept, ' ');
    return;
  }
  text += PadColumn(charset::DecodeToUtf8(stored, charset_), width);
}

std::string MessageList::Text(std::size_t i) {
  const MessageListRow& r = Row(i);
  std::string text;
  text.reserve(kListNumberWidth + 2 * kListNameWidth + kListSubjectWidth);
  // The number is ASCII digits: a byte is a character, and no decoding is needed.
  const std::string number = std::to_string(r.number);
  text.append(number, 0, kListNumberWidth);
  text.append(kListNumberWidth - std::min(number.size(), kListNumberWidth), ' ');
  AppendColumn(text, r.fromName, kListNameWidth);
  AppendColumn(text, r.toName, kListNameWidth);
  AppendColumn(text, r.subject, kListSubjectWidth);
  return text;
}

std::optional<std::size_t> MessageList::RowOf(msgbase::MessageNumber number) const {
  if (numbers_.empty()) return std::nullopt;
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    if (numbers_[i] >= number) return i;
  }
  return numbers_.size() - 1;
}

std::optional<msgbase::MessageNumber> ChooseFromMessageList(msgbase::MessageBase& base, const std::string& charset,
                                                            msgbase::MessageNumber current,
                                                            MessageListDialog& dialog, WaitWindows& wait) {
  wait.MakeTmpWindow(kGettingInfoWindow);
  platform::WaitMilliseconds(kWaitWindowPaint);
  MessageList list = MessageList::Build(base, charset);
  // The wait window goes before the list opens: it would stand over the list.
  wait.TmpGedaan();
  const std::optional<std::size_t> chosen = dialog.PickMessage(list, list.RowOf(current));
  if (chosen && *chosen < list.Size()) return list.Number(*chosen);
  return std::nullopt;
}

}  // namespace reader
