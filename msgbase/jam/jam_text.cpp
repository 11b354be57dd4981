// Reading the current message's text: first the kludge lines rebuilt from the
// subfields, at negative positions (-length .. -1), then the text in .JDT from its
// offset, then the SEEN-BY, PATH and Via lines of the subfields where a packet
// has them, behind the text. A position is all the state, so SetTextPosition
// really goes back.
#include <algorithm>

#include "msgbase/jam/jam_base.h"

namespace msgbase::jam_detail {

using platform::kDosOk;

void JamBase::StartText() {
  lastLineWrapped_ = false;
  textStart_ = header_.textOffset;
  textEnd_ = textStart_ + (headerLoaded_ ? header_.textLength : 0);
  if (headerLoaded_ && open_) {
    FileStamp stamp;
    if (const Status status = StampOf(jdt_, &stamp); status != kDosOk) {
      status_ = status;
      textEnd_ = textStart_;
    } else {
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
      if (textEnd_ - at > kLookBack || !TextAt(at, &c)) break;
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
}

bool JamBase::TextAt(std::int64_t position, char* c) {
  const Status status = textReader_.Read(jdt_, static_cast<std::uint64_t>(position), c, 1);
  if (status == kDosOk) return true;
  status_ = status;
  return false;
}

char JamBase::GetChar() {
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

bool JamBase::EndOfText() {
  if (textPos_ < 0) return false;
  return textPos_ < textStart_ || textPos_ >= trailerEnd_;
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
