// SquishBase: the text of the current message and of the message being built.
//
// A frame holds the control information (the kludges in front of the message,
// "\1MSGID: ...\1PID: ...", NUL-ended, no carriage returns) and then the text.
// Readers get one stream: each kludge of the control information as a Ctrl-A
// line, then the text up to its first NUL. Positions in that stream are what
// GetTextPosition and SetTextPosition exchange. Both placements are read: a
// kludge line some writer left at the top of the text reads the same.
//
// A new message is written the way every Squish program writes one: the
// kludge lines in front of its first text line go into the control
// information, the rest (body, tear line, origin, SEEN-BY, PATH, Via) into the
// text. It matters to peers: a Squish tosser's reply linker looks for MSGID and
// REPLY only in the control information, and its scanner sends the control
// information first, so kludges left in the text would come out behind the
// tosser's own and a reply would fall out of its thread.
#include <algorithm>
#include <string_view>

#include "msgbase/common/screen_line.h"
#include "msgbase/squish/squish_base.h"

namespace msgbase::squish {

using platform::kDosOk;
namespace mh = message_header;

namespace {

// Each kludge of the control information as a Ctrl-A line, onto `lines`.
void AppendKludgeLines(std::string_view control, std::string& lines) {
  const std::string_view info = control.substr(0, control.find('\0'));
  std::size_t at = info.find(kCtrlA);
  while (at != std::string_view::npos) {
    const std::size_t next = info.find(kCtrlA, at + 1);
    std::string_view kludge = info.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    // Some writers end each kludge with a line end after all.
    while (!kludge.empty() && (kludge.back() == '\r' || kludge.back() == '\n')) kludge.remove_suffix(1);
    if (!kludge.empty()) {
      lines += kCtrlA;
      lines += kludge;
      lines += kCarriageReturn;
    }
    at = next;
  }
}

}  // namespace

// The frame's control information and text are read into stored_, kept
// between messages so that reading a text allocates nothing new.
Status SquishBase::LoadText() {
  IndexEntry entry;
  FrameHeader frame;
  Status status = ReadCurrentFrame(entry, frame);
  if (status != kDosOk) return status;
  const std::uint32_t offset = entry.offset;
  // ReadMessageFrame has checked that all of it lies in the file.
  stored_.resize(frame.msgLength - mh::kSize);
  if (!stored_.empty()) {
    status = ReadData(std::uint64_t{offset} + header_.frameHeaderSize + mh::kSize, stored_.data(), stored_.size());
    if (status != kDosOk) return status;
  }
  const std::string_view stored(stored_);
  AppendKludgeLines(stored.substr(0, frame.ctrlLength), text_);
  const std::string_view body = stored.substr(frame.ctrlLength);
  text_ += body.substr(0, body.find('\0'));  // the text ends at its first NUL
  return 0;
}

void SquishBase::StartText() {
  status_ = 0;
  text_.clear();
  textPos_ = 0;
  textEnd_ = false;
  lastLineWrapped_ = false;
  status_ = LoadText();
  if (status_ != kDosOk) {
    text_.clear();
    textEnd_ = true;
  }
}

// The control information and the first bytes of the text, which hold the
// kludge lines some writer left at its top; more of the text only when those
// lines run on past the first look, the whole text past the second.
void SquishBase::ReadLeadingKludges(std::string& lines) {
  lines.clear();
  text_.clear();
  textPos_ = 0;
  textEnd_ = true;
  IndexEntry entry;
  FrameHeader frame;
  status_ = ReadCurrentFrame(entry, frame);
  if (status_ != kDosOk) return;
  const std::size_t stored = frame.msgLength - mh::kSize;
  for (const std::size_t look : kKludgeLooks) {
    const std::size_t wanted = std::min<std::size_t>(stored, std::size_t{frame.ctrlLength} + look);
    stored_.resize(wanted);
    if (wanted > 0) {
      status_ = ReadData(std::uint64_t{entry.offset} + header_.frameHeaderSize + mh::kSize, stored_.data(), wanted);
      if (status_ != kDosOk) return;
    }
    // The beginning of the stream StartText makes: the control information's
    // lines, then the text's first bytes; cut as ReadLine cuts them (a kludge
    // with a carriage return inside is two lines there too).
    const std::string_view read(stored_);
    text_.clear();
    AppendKludgeLines(read.substr(0, frame.ctrlLength), text_);
    std::string_view body = read.substr(std::min<std::size_t>(frame.ctrlLength, read.size()));
    const std::size_t nul = body.find('\0');
    text_ += body.substr(0, nul);
    const bool whole = wanted == stored || nul != std::string_view::npos;
    const bool cut = CutLeadingKludges(text_, whole, lines);
    text_.clear();
    if (cut) return;
    lines.clear();
  }
  MessageBase::ReadLeadingKludges(lines);
  text_.clear();
  textEnd_ = true;
}

char SquishBase::GetChar() {
  if (textPos_ < text_.size()) return text_[textPos_++];
  textEnd_ = true;
  return '\0';
}

// Set by the GetChar that finds no character left, as Squish readers have always
// seen it: callers may read a character and then ask whether it was one.
bool SquishBase::EndOfText() { return textEnd_; }

// The text is in memory: its lines are cut from runs of characters rather than
// a virtual call per character, line for line what GetLine gives.
void SquishBase::ReadLine(std::string& line, std::uint16_t maxLength) {
  line.clear();
  if (textEnd_ || maxLength == 0) return;
  bool ranOut = false;
  CutScreenLine(text_, textPos_, maxLength, lastLineWrapped_, ranOut, line);
  if (ranOut) textEnd_ = true;  // what GetChar does when it finds nothing
}

std::uint32_t SquishBase::GetTextPosition() { return static_cast<std::uint32_t>(textPos_); }

void SquishBase::SetTextPosition(std::uint32_t position) {
  textPos_ = std::min<std::size_t>(position, text_.size());
  if (textPos_ < text_.size()) textEnd_ = false;
}

void SquishBase::StartNewMessage() {
  ClearHeader();
  outText_.clear();
  written_ = CurrentDateTime();
}

void SquishBase::PutChar(char c) { outText_ += c; }

void SquishBase::PutText(const std::string& text) { outText_ += text; }

void SquishBase::PutLine(const std::string& text) {
  outText_ += text;
  outText_ += kCarriageReturn;
}

// The leading kludges are the Ctrl-A lines in front of the first text line,
// however they were put (PutKludgeLine, PutLine, PutText). A line feed right
// after a kludge's carriage return is part of that line's end. Only a kludge
// that the control information gives back exactly as it was moves there; the
// first that could not ends the leading block and stays in the text with
// everything behind it:
//   - a line without a carriage return (the text ends inside it): read back
//     from the control information it would gain one;
//   - nothing after the Ctrl-A: readers drop empty kludges;
//   - a NUL (it would end the control information) or a second Ctrl-A (it
//     would split the line in two);
//   - a line feed just before the carriage return: readers strip line ends
//     that other writers leave on a kludge.
void SquishBase::SplitNewMessage(std::string& control, std::string& text) const {
  control.clear();
  std::size_t at = 0;
  while (at < outText_.size() && outText_[at] == kCtrlA) {
    const std::size_t end = outText_.find(kCarriageReturn, at);
    if (end == std::string::npos || end == at + 1) break;
    const std::string_view kludge(outText_.data() + at + 1, end - at - 1);
    if (kludge.find('\0') != std::string_view::npos || kludge.find(kCtrlA) != std::string_view::npos ||
        kludge.back() == '\n') {
      break;
    }
    control += kCtrlA;
    control += kludge;
    at = end + 1;
    if (at < outText_.size() && outText_[at] == '\n') ++at;
  }
  if (!control.empty()) control += '\0';
  text.assign(outText_, at);
}

}  // namespace msgbase::squish
