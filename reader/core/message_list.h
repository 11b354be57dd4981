// The message list (command 500): every message of the current area as one row
// of number, sender, addressee and subject, the current message preselected;
// the reader then shows the chosen one.
//
// The rows are built in one walk over the area's headers and kept as the base
// gave them (8-bit); a row's text is decoded and padded only when it is asked
// for, so that a list of 100,000 messages opens without decoding all of them.
#pragma once

#include <cstddef>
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
  MessageList() = default;
  // Walks `base` from its first message to its last, reading each header once.
  // Row texts are decoded with `charset` (the area's default set: a list
  // cannot read every message's CHRS kludge).
  static MessageList Build(msgbase::MessageBase& base, std::string charset);

  std::size_t Size() const { return rows_.size(); }
  const MessageListRow& Row(std::size_t i) const { return rows_.at(i); }
  // The row as shown: "12    Jan Smit             All                  Moorland weather".
  std::string Text(std::size_t i) const;
  // The row of message `number`; when it has gone, the first row after it (or
  // the last row); nothing for an empty list.
  std::optional<std::size_t> RowOf(msgbase::MessageNumber number) const;

 private:
  std::vector<MessageListRow> rows_;
  std::string charset_;
};

// Command 500 on the current area's `base`: the "Getting info ....." window,
// the list with message `current` preselected. The chosen message's number, or
// nothing after Cancel; the reader then shows it (or the same one again) and
// so puts the base, which the list has moved, back in its place.
std::optional<msgbase::MessageNumber> ChooseFromMessageList(msgbase::MessageBase& base, const std::string& charset,
                                                            msgbase::MessageNumber current,
                                                            MessageListDialog& dialog, WaitWindows& wait);

}  // namespace reader
