/*
 * Collects the headers of an area into rows and lets the user pick one by its message number. The
 * walk moves the base and copies what it needs, so the finished list no longer depends on it.
 * Decoding and padding wait until a row's text is requested.
 */
#include "reader/core/message_list.h"

#include "platform/wait.h"
#include "reader/core/ports.h"
#include "shared/charset.h"

namespace reader {
namespace {

// MAKETMPWINDOW's "Getting info ....." and the time it is given to paint.
constexpr int kGettingInfoWindow = 501;
constexpr unsigned kWaitWindowPaint = 50;

}  // namespace

std::string PadColumn(const std::string& text, std::size_t width) {
  std::string out = charset::Utf8Prefix(text, width);
  // The text has to be cut first: with more than width characters the unsigned subtraction would
  // wrap to a huge count.
  out.append(width - charset::Utf8Length(out), ' ');
  return out;
}

MessageList MessageList::Build(msgbase::MessageBase& base, std::string charset) {
  MessageList list;
  list.charset_ = std::move(charset);
  for (base.SeekFirst(1); base.SeekFound(); base.SeekNext()) {
    base.ReadHeader();
    list.rows_.push_back({base.GetMessageNumber(), base.GetFromName(), base.GetToName(), base.GetSubject()});
  }
  return list;
}

std::string MessageList::Text(std::size_t i) const {
  const MessageListRow& r = rows_.at(i);
  // The four columns add up to 6 + 21 + 21 + 30 = 78 characters.
  return PadColumn(std::to_string(r.number), kListNumberWidth) +
         PadColumn(charset::DecodeToUtf8(r.fromName, charset_), kListNameWidth) +
         PadColumn(charset::DecodeToUtf8(r.toName, charset_), kListNameWidth) +
         PadColumn(charset::DecodeToUtf8(r.subject, charset_), kListSubjectWidth);
}

std::optional<std::size_t> MessageList::RowOf(msgbase::MessageNumber number) const {
  // Needed before the last line, where size() - 1 would wrap for an empty list.
  if (rows_.empty()) return std::nullopt;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Relies on rows in rising number order. With 3, 7 and 9, asking for 8 gives the row of 9, and
    // so does 12.
    if (rows_[i].number >= number) return i;
  }
  return rows_.size() - 1;
}

std::optional<msgbase::MessageNumber> ChooseFromMessageList(msgbase::MessageBase& base, const std::string& charset,
                                                            msgbase::MessageNumber current,
                                                            MessageListDialog& dialog, WaitWindows& wait) {
  wait.MakeTmpWindow(kGettingInfoWindow);
  platform::WaitMilliseconds(kWaitWindowPaint);
  const MessageList list = MessageList::Build(base, charset);
  const std::optional<std::size_t> chosen = dialog.PickMessage(list, list.RowOf(current));
  wait.TmpGedaan();
  // An index outside the list counts as no choice, as Row would throw on it.
  if (chosen && *chosen < list.Size()) return list.Row(*chosen).number;
  return std::nullopt;
}

}  // namespace reader
