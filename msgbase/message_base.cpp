#include "msgbase/message_base.h"

#include <cstdint>

#include "platform/dos_path.h"

namespace msgbase {

std::string MessageBase::StatusText(Status status) const {
  const char* own = FindStatusText(statusTexts_, status);
  std::string text = own != nullptr ? std::string(own) : msgbase::StatusText(status);
  if (status != 0 && damage_.status == status) {
    text += " at offset " + std::to_string(damage_.offset) + " of " + damage_.file;
  }
  return text;
}

Status MessageBase::NoteDamage(Status status, const std::string& file, std::uint64_t offset) {
  // The name as the file system has it: the formats build DOS names ("\",
  // upper case), and the user is to find the file.
  damage_ = Damage{status, platform::ResolveDosPath(file), offset};
  return status;
}

std::uint32_t MessageBase::CountMessagesAbove(MessageNumber number) {
  const bool positioned = SeekFound();
  const std::uint32_t position = positioned ? GetPosition() : 0;
  std::uint32_t count = 0;
  if (number < INT32_MAX) {
    for (SeekFirst(number < 0 ? 1 : number + 1); SeekFound(); SeekNext()) ++count;
  }
  if (positioned) SetPosition(position);
  return count;
}

// The next line of at most maxLength characters:
//   - 0 and 10 are skipped; 13 ends the line (consumed, not stored) and clears
//     lastLineWrapped_;
//   - 141 (0x8D), once a "soft return", is kept as a character: in CP866 it is
//     the letter "Н" and in CP437 "ì", and dropping it garbled every Russian
//     message; the odd old message with real soft returns shows a glyph instead;
//   - a line that fills maxLength is cut after its last space (the space stays,
//     reading goes on behind it); without a space it is cut at maxLength and
//     reading goes on with the character that did not fit;
//   - a line that continues a wrapped one drops one leading space.
// The next character is only read while the line has room, so a format whose end
// of text is sticky never loses a character to a look-ahead. A format may set its
// end of text with the last character or when GetChar finds nothing (answering 0).
void MessageBase::ReadLine(std::string& line, std::uint16_t maxLength) {
  line.clear();
  if (EndOfText() || maxLength == 0) return;
  bool continuation = lastLineWrapped_;
  lastLineWrapped_ = true;
  bool haveBreak = false;
  std::size_t breakLength = 0;
  std::uint32_t breakPosition = 0;
  for (;;) {
    if (EndOfText()) return;
    const char c = GetChar();
    if (c == kCarriageReturn) {
      lastLineWrapped_ = false;
      return;
    }
    if (c == '\0' || c == '\n') continue;
    if (c == ' ' && continuation && line.empty()) {
      continuation = false;
      continue;
    }
    line += c;
    if (c == ' ') {
      haveBreak = true;
      breakLength = line.size();
      breakPosition = GetTextPosition();
    }
    if (line.size() >= maxLength) break;
  }
  if (haveBreak) {
    line.resize(breakLength);
    SetTextPosition(breakPosition);
  }
}

void MessageBase::ReadLeadingKludges(std::string& lines) {
  lines.clear();
  StartText();
  std::string line;
  while (!EndOfText()) {
    // As long as a line can be: a kludge line is never wrapped.
    ReadLine(line, UINT16_MAX);
    if (line.empty() || line[0] != kCtrlA) break;
    lines += line;
    lines += kCarriageReturn;
  }
}

void MessageBase::SetDateText(const std::string& mmddyy) {
  DateTime when = GetWritten();
  ReadDateText(mmddyy, when);
  SetWritten(when);
}

void MessageBase::SetTimeText(const std::string& time) {
  DateTime when = GetWritten();
  ReadTimeText(time, TimeTextWithSeconds(), when);
  SetWritten(when);
}

}  // namespace msgbase
