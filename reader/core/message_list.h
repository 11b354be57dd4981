// The message list (command 500): every message of the current area as one row
// of number, sender, addressee and subject, the current message preselected;
// the reader then shows the chosen one.
//
// Opening the list walks the area's message numbers only, which the formats
// keep in their indexes (or, for *.MSG, in the directory listing); a row's
// header is read, decoded and padded when the row is first asked for. A list
// of 100,000 messages thus opens without reading 100,000 headers, and the
// dialog reads the rows it shows.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "reader/core/writing_ports.h"

namespace reader {

class WaitWindows;

// Column widths of a row, in characters: the number, the sender, the addressee
// and the subject, each padded with spaces or cut to its width.
inline constexpr std::size_t kListNumberWidth = 6, kListNameWidth = 21, kListSubjectWidth = 30;

struct MessageListRow {
  msgbase::MessageNumber number = 0;
  std::string fromName;  // as stored
  std::string toName;
  std::string subject;
};

// `text` (UTF-8) cut to or padded with spaces to `width` characters.
std::string PadColumn(const std::string& text, std::size_t width);

class MessageList {
 public:
  // Walks `base` from its first message to its last, noting each number. The
  // rows' headers are read from `base` when asked for, so the list must not
  // outlive it, and nobody else may move it while the list is read. Row texts
  // are decoded with `charset` (the area's default set: a list cannot read
  // every message's CHRS kludge).
  static MessageList Build(msgbase::MessageBase& base, std::string charset);

  std::size_t Size() const { return numbers_.size(); }
  msgbase::MessageNumber Number(std::size_t i) const { return numbers_.at(i); }
  // The row with its header (read on the first ask). A message deleted by
  // another program since the list was made keeps its number and shows no texts.
  const MessageListRow& Row(std::size_t i);
  // The row as shown: "12    Jan Smit             All                  Moorland weather".
  std::string Text(std::size_t i);
  // The row of message `number`; when it has gone, the first row after it (or
  // the last row); nothing for an empty list.
  std::optional<std::size_t> RowOf(msgbase::MessageNumber number) const;

 private:
  MessageList(msgbase::MessageBase& base, std::string charset);
  void ReadRow(std::size_t i, MessageListRow& row);
  // Appends a stored text decoded and padded or cut to `width`.
  void AppendColumn(std::string& text, const std::string& stored, std::size_t width) const;

  // The rows read so far, in blocks made when a row of the block is first
  // read: a dialog that shows a page of a large area holds a block, not a row
  // for every message.
  static constexpr std::size_t kBlockRows = 256;
  using Block = std::array<MessageListRow, kBlockRows>;

  msgbase::MessageBase* base_;
  std::string charset_;
  bool asciiAsIs_;  // the set decodes the 128 ASCII bytes to themselves
  std::vector<msgbase::MessageNumber> numbers_;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<bool> read_;             // row i's header is in its block
  std::optional<std::size_t> placed_;  // the row the base stands on
};

// Command 500 on the current area's `base`: the "Getting info ....." window,
// the list with message `current` preselected. The chosen message's number, or
// nothing after Cancel; the reader then shows it (or the same one again) and
// so puts the base, which the list has moved, back in its place.
std::optional<msgbase::MessageNumber> ChooseFromMessageList(msgbase::MessageBase& base, const std::string& charset,
                                                            msgbase::MessageNumber current,
                                                            MessageListDialog& dialog, WaitWindows& wait);

}  // namespace reader
