#include "reader/core/message_list.h"

#include "platform/wait.h"
#include "reader/core/reader.h"
#include "shared/charset.h"

namespace reader {
namespace {

// MAKETMPWINDOW's "Getting info ....." and the time it is given to paint.
constexpr int kGettingInfoWindow = 501;
constexpr unsigned kWaitWindowPaint = 50;

}  // namespace

std::string PadColumn(const std::string& text, std::size_t width) {
  std::string out = charset::Utf8Prefix(text, width);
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
  return PadColumn(std::to_string(r.number), kListNumberWidth) +
         PadColumn(charset::DecodeToUtf8(r.fromName, charset_), kListNameWidth) +
         PadColumn(charset::DecodeToUtf8(r.toName, charset_), kListNameWidth) +
         PadColumn(charset::DecodeToUtf8(r.subject, charset_), kListSubjectWidth);
}

std::optional<std::size_t> MessageList::RowOf(msgbase::MessageNumber number) const {
  if (rows_.empty()) return std::nullopt;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].number >= number) return i;
  }
  return rows_.size() - 1;
}

void ListMessages(Reader& reader, MessageListDialog& dialog, WaitWindows& wait) {
  ReaderState& s = reader.State();
  if (s.boardEmpty || !s.base) return;
  msgbase::MessageBase& base = *s.base;
  // Where Cancel returns to.
  s.targetNumber = base.GetMessageNumber();
  wait.MakeTmpWindow(kGettingInfoWindow);
  platform::WaitMilliseconds(kWaitWindowPaint);
  const MessageList list = MessageList::Build(base, s.defaultCharset);
  const std::optional<std::size_t> chosen = dialog.PickMessage(list, list.RowOf(s.targetNumber));
  if (chosen && *chosen < list.Size()) s.targetNumber = list.Row(*chosen).number;
  wait.TmpGedaan();
  // The walk moved the base's position: GoToNumber puts the message back.
  reader.GoToNumber(s.targetNumber);
}

}  // namespace reader
