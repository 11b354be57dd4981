// Reading the current message's text: first the kludge lines rebuilt from the
// subfields, at negative positions (-length .. -1), then the text in .JDT from its
// offset, then the SEEN-BY, PATH and Via lines of the subfields where a packet
// has them, behind the text. A position is all the state, so SetTextPosition
// really goes back.
//
// A text of ordinary size is read whole at StartText, with the kludge lines in
// front and the trailer behind it (held_), and its lines are cut from there:
// reading a text then costs a copy out of the read window, not a call per
// character. A longer one (or what a damaged header claims) is read a
// character at a time through the window; both give the same characters at the
// same positions.
#include <algorithm>

#include "msgbase/common/screen_line.h"
#include "msgbase/jam/jam_base.h"

namespace msgbase::jam_detail {

using platform::kDosOk;

namespace {

// The longest .JDT text held in memory whole.
constexpr std::int64_t kHeldTextLimit = std::int64_t{1} << 20;

}  // namespace

// The text's end checked against the size of .JDT. Within the read window and
// the size noted before, nothing is asked of the file; a text that needs the
// disk looks at the file's stamp first, so that another program's change drops
// the window before we read from it.
void JamBase::CheckTextExtent() {
  const std::int64_t length = textEnd_ - textStart_;
  if (jdtStamp_.valid && textEnd_ <= static_cast<std::int64_t>(jdtStamp_.size) &&
      textReader_.Holds(static_cast<std::uint64_t>(textStart_), static_cast<std::size_t>(length))) {
    return;
  }
  FileStamp stamp;
  if (const Status status = StampOf(jdt_, &stamp); status != kDosOk) {
    status_ = status;
    textEnd_ = textStart_;
    jdtStamp_ = FileStamp{};
    return;
  }
  if (!(stamp == jdtStamp_)) {
    textReader_.Invalidate();
    jdtStamp_ = stamp;
  }
  // A text running past the end of .JDT is read as far as it goes.
  const auto size = static_cast<std::int64_t>(stamp.size);
  if (textEnd_ > size) {
    status_ = NoteDamage(kDamaged, FileName(kTextExt), static_cast<std::uint64_t>(size));
    textEnd_ = std::max(textStart_, size);
  }
}

void JamBase::StartText() {
  lastLineWrapped_ = false;
  textHeld_ = false;
  held_.clear();
  textStart_ = header_.textOffset;
  textEnd_ = textStart_ + (headerLoaded_ ? header_.textLength : 0);
  if (headerLoaded_ && open_) CheckTextExtent();

  // The .JDT text into memory, behind the kludge lines. A read that fails
  // leaves the text to the character path, which meets the failure where it
  // lies and reports it there, as it always has.
  const std::size_t kludgeLength = kludgeText_.size();
  const std::int64_t length = textEnd_ - textStart_;
  if (open_ && length <= kHeldTextLimit) {
    held_.reserve(kludgeLength + static_cast<std::size_t>(length) + trailerText_.size() + 1);
    held_ = kludgeText_;
    held_.resize(kludgeLength + static_cast<std::size_t>(length));
    textHeld_ = length == 0 || textReader_.Read(jdt_, static_cast<std::uint64_t>(textStart_),
                                                held_.data() + kludgeLength,
                                                static_cast<std::size_t>(length)) == kDosOk;
  }

  trailer_.clear();
  if (!trailerText_.empty()) {
    // Behind the text's last line, which may lack its carriage return. Line
    // feeds and NULs carry no meaning; byte 141 is a character like any other.
    // A text that ends in more line feeds than are worth a look gets its own
    // carriage return: an empty line is better than a trailer glued to a line.
    constexpr std::int64_t kLookBack = 4096;
    bool endsLine = textEnd_ == textStart_;
    for (std::int64_t at = textEnd_ - 1; at >= textStart_; --at) {
      char c = 0;
      if (textEnd_ - at > kLookBack) break;
      if (textHeld_) {
        c = held_[kludgeLength + static_cast<std::size_t>(at - textStart_)];
      } else if (!TextAt(at, &c)) {
        break;
      }
      if (c != '\n' && c != '\0') {
        endsLine = c == '\r';
        break;
      }
      endsLine = at == textStart_;  // nothing but line feeds and NULs
    }
    trailer_.assign(endsLine ? 0 : 1, '\r');
    trailer_.append(trailerText_);
  }
  trailerEnd_ = textEnd_ + static_cast<std::int64_t>(trailer_.size());
  textPos_ = kludgeText_.empty() ? textStart_ : -static_cast<std::int64_t>(kludgeText_.size());
  if (textHeld_) {
    held_ += trailer_;
  } else {
    held_.clear();
  }
}

// The kludges are the header's subfields, in memory since ReadHeader: JAM
// keeps MSGID, REPLY and the other kludges there, and its tossers link replies
// by them. A Ctrl-A line some writer left at the top of the text is not looked
// for: that would read the start of every text of the area.
void JamBase::ReadLeadingKludges(std::string& lines) {
  lines.clear();
  if (!headerLoaded_) {
    MessageBase::ReadLeadingKludges(lines);
    return;
  }
  (void)CutLeadingKludges(kludgeText_, true, lines);
}

bool JamBase::TextAt(std::int64_t position, char* c) {
  const Status status = textReader_.Read(jdt_, static_cast<std::uint64_t>(position), c, 1);
  if (status == kDosOk) return true;
  status_ = status;
  return false;
}

// Positions and places in held_: the kludge lines first, then .JDT's text and
// the trailer from textStart_ on.
std::size_t JamBase::HeldIndex(std::int64_t position) const {
  const auto kludgeLength = static_cast<std::int64_t>(kludgeText_.size());
  return static_cast<std::size_t>(position < 0 ? kludgeLength + position : kludgeLength + position - textStart_);
}

std::int64_t JamBase::HeldPosition(std::size_t index) const {
  const auto kludgeLength = static_cast<std::int64_t>(kludgeText_.size());
  const auto at = static_cast<std::int64_t>(index);
  return at < kludgeLength ? at - kludgeLength : textStart_ + (at - kludgeLength);
}

char JamBase::GetChar() {
  if (textHeld_) {
    if (EndOfText()) return 0;
    const std::size_t at = HeldIndex(textPos_);
    textPos_ = HeldPosition(at + 1);
    return held_[at];
  }
  if (textPos_ < 0) {
    const char c = kludgeText_[kludgeText_.size() + static_cast<std::size_t>(textPos_)];
    if (++textPos_ == 0) textPos_ = textStart_;
    return c;
  }
  if (textPos_ < textStart_ || textPos_ >= trailerEnd_) return 0;
  if (textPos_ >= textEnd_) return trailer_[static_cast<std::size_t>(textPos_++ - textEnd_)];
  char c = 0;
  if (!TextAt(textPos_, &c)) {
    textPos_ = trailerEnd_;  // nothing more can be read
    return 0;
  }
  ++textPos_;
  return c;
}

// The end is reached with the last character (not by a read that finds none).
bool JamBase::EndOfText() {
  if (textPos_ < 0) return false;
  return textPos_ < textStart_ || textPos_ >= trailerEnd_;
}

// A held text's lines are cut from runs of characters, line for line what
// the generic GetLine gives.
void JamBase::ReadLine(std::string& line, std::uint16_t maxLength) {
  if (!textHeld_) {
    MessageBase::ReadLine(line, maxLength);
    return;
  }
  line.clear();
  if (EndOfText() || maxLength == 0) return;
  std::size_t at = HeldIndex(textPos_);
  bool ranOut = false;
  CutScreenLine(held_, at, maxLength, lastLineWrapped_, ranOut, line);
  textPos_ = HeldPosition(at);
}

void JamBase::SetTextPosition(std::uint32_t position) {
  const auto signedPosition = static_cast<std::int32_t>(position);
  if (signedPosition < 0 && static_cast<std::size_t>(-static_cast<std::int64_t>(signedPosition)) <= kludgeText_.size()) {
    textPos_ = signedPosition;
  } else {
    textPos_ = position;
  }
}

}  // namespace msgbase::jam_detail
