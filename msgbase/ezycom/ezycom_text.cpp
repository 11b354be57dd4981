// EzycomBase: reading the text of the current message, building a new message and
// storing it.
//
// A text is a run of bytes in the area's text file that the header's text start
// and length give. Texts we store end with a carriage return and a NUL, both
// counted in the length; reading stops at the first NUL, as Ezycom's does.
#include <algorithm>

#include "msgbase/common/date_time.h"
#include "msgbase/common/screen_line.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/ezycom/ezycom_base.h"

namespace msgbase::ezycom_detail {
namespace {

using platform::kDosOk;

// No real message comes near this; a header whose length says more is damaged,
// and its text is read only this far.
inline constexpr std::uint64_t kMaxTextBytes = 16u << 20;

}  // namespace

// --- Reading ---------------------------------------------------------------------

void EzycomBase::ClearText() {
  text_.clear();
  textEnd_ = 0;
  textPosition_ = 0;
}

Status EzycomBase::TextFileSize(bool now, std::uint64_t* size) {
  if (now || !textStamp_.valid || textGeneration_ != index_.Generation() || !textLooked_.Recent()) {
    const LookTime time = LookTime::Now();
    FileStamp stamp;
    if (const Status status = StampOf(texts_, &stamp); status != kDosOk) {
      textStamp_ = {};
      textWindow_.Invalidate();
      return status;
    }
    if (!(stamp == textStamp_)) textWindow_.Invalidate();
    textStamp_ = stamp;
    textLooked_ = time;
    textGeneration_ = index_.Generation();
  }
  *size = textStamp_.size;
  return kDosOk;
}

Status EzycomBase::ReadText(std::uint64_t start, std::uint64_t length, std::uint64_t size) {
  // What lies inside the file is read even when the length runs past its end
  // (a text file cut short): the part that is there is mail too.
  const std::uint64_t available = std::min({length, size - start, kMaxTextBytes});
  text_.resize(static_cast<std::size_t>(available));
  if (textWindow_.Read(texts_, start, text_.data(), text_.size()) == kDosOk) return kDosOk;
  // The file is shorter than it was a moment ago: read what is there now.
  textWindow_.Invalidate();
  std::size_t got = 0;
  Status status = texts_.Seek(start);
  if (status == kDosOk) status = texts_.Read(text_.data(), text_.size(), &got);
  text_.resize(status == kDosOk ? got : 0);
  return status;
}

void EzycomBase::StartText() {
  ForgetDamage();
  ClearText();
  lastLineWrapped_ = false;
  endOfText_ = true;
  const std::uint64_t start = header_.TextStart();
  const std::uint64_t length = header_.TextLength();
  std::uint64_t size = 0;
  Status status = TextFileSize(false, &size);
  // A text past what we knew of the file may be one a tosser has just appended.
  if (status == kDosOk && start + length > size) status = TextFileSize(true, &size);
  if (status != kDosOk) {
    status_ = status;
    return;
  }
  if (start > size) {
    status_ = NoteDamage(kTextOutsideFile, TextFileName(where_, naming_), start);
    return;
  }
  if (status = ReadText(start, length, size); status != kDosOk) {
    ClearText();
    status_ = status;
    return;
  }
  // The status tells that a text is not whole.
  status_ = text_.size() < length ? NoteDamage(kTextOutsideFile, TextFileName(where_, naming_), start + text_.size())
                                  : kDosOk;
  textEnd_ = std::min(text_.find('\0'), text_.size());
  endOfText_ = false;
}

// The first bytes of the text hold its kludge lines; they are cut where they
// lie in the text file's window, and the whole text is read only when the
// kludge lines run on past the looks.
void EzycomBase::ReadLeadingKludges(std::string& lines) {
  lines.clear();
  ClearText();
  endOfText_ = true;
  const std::uint64_t start = header_.TextStart();
  const std::uint64_t length = header_.TextLength();
  for (const std::size_t look : kKludgeLooks) {
    const std::uint64_t wanted = std::min<std::uint64_t>(length, look);
    std::uint64_t size = 0;
    Status status = TextFileSize(false, &size);
    if (status == kDosOk && start + wanted > size) status = TextFileSize(true, &size);
    if (status != kDosOk || start > size) break;  // StartText says what is wrong
    // A text cut short by the file's end is read as far as it goes.
    std::span<const std::uint8_t> bytes;
    if (textWindow_.View(texts_, start, static_cast<std::size_t>(std::min(wanted, size - start)), bytes) != kDosOk) {
      break;
    }
    std::string_view read(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t nul = read.find('\0');
    read = read.substr(0, nul);
    if (CutLeadingKludges(read, wanted == length || nul != std::string_view::npos, lines)) return;
    lines.clear();
  }
  MessageBase::ReadLeadingKludges(lines);
  ClearText();
}

char EzycomBase::GetChar() {
  if (textPosition_ < textEnd_) return text_[textPosition_++];
  endOfText_ = true;
  return '\0';
}

// The text is in memory: its lines are cut from runs of characters rather than
// a virtual call per character, line for line what GetLine gives.
void EzycomBase::ReadLine(std::string& line, std::uint16_t maxLength) {
  line.clear();
  if (endOfText_ || maxLength == 0) return;
  bool ranOut = false;
  CutScreenLine(std::string_view(text_).substr(0, textEnd_), textPosition_, maxLength, lastLineWrapped_, ranOut,
                line);
  if (ranOut) endOfText_ = true;  // what GetChar does when it finds nothing
}

void EzycomBase::SetTextPosition(std::uint32_t position) {
  textPosition_ = std::min<std::size_t>(position, textEnd_);
  if (textPosition_ < textEnd_) endOfText_ = false;
}

// --- Building -----------------------------------------------------------------------

void EzycomBase::StartNewMessage() {
  newText_.clear();
  header_.Clear();
  headerNumber_ = 0;
  lastWasReturn_ = false;
  ClearText();
  endOfText_ = true;
  // Preset to now, so that a caller that sets no date stores a real one.
  written_ = CurrentDateTime();
}

void EzycomBase::PutChar(char c) {
  newText_ += c;
  if (c == kCarriageReturn) {
    lastWasReturn_ = true;
  } else if (c != '\n') {
    lastWasReturn_ = false;
  }
}

void EzycomBase::PutText(const std::string& text) {
  for (const char c : text) PutChar(c);
}

void EzycomBase::PutLine(const std::string& text) {
  PutText(text);
  PutChar(kCarriageReturn);
}

// --- Storing ----------------------------------------------------------------------------

Status EzycomBase::WriteMessage() {
  if (where_.area == 0 || !headers_.IsOpen()) return status_ = kBadArea;
  // The stored text always ends its last line and carries Ezycom's NUL; the text
  // being built stays as it is, so a failed store can be tried again.
  std::string body = newText_;
  if (!lastWasReturn_) body += kCarriageReturn;
  body += '\0';

  // A DOS stamp: seconds in 2-second steps. A date that is not valid is stored
  // as the time of writing.
  std::uint32_t posted = 0;
  if (IsValid(written_)) {
    posted = PackDosDateTime(written_);
  } else {
    DateTime now = CurrentDateTime();
    now.second = 0;
    posted = PackDosDateTime(now);
  }
  header_.SetPosted(posted);
  header_.SetReceived(posted);

  platform::File append;
  if (append.Open(TextFileName(where_, naming_), platform::OpenMode::ReadWrite) != kDosOk) {
    return status_ = kCannotAppend;
  }
  // Our writers take turns on the area's writer lock, held until the shared
  // files have heard of the message too. Ezycom and its tossers take none: a
  // failed store cuts each file back only while it still ends where our own write
  // left it (write_transaction.h).
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return status_ = locked;

  // The text first: a header is only ever written for a text that is there.
  std::uint64_t textSize = 0;
  Status status = append.SeekToEnd(&textSize);
  if (status == kDosOk && textSize + body.size() > UINT32_MAX) status = platform::kDosDiskFull;
  if (status == kDosOk) {
    header_.SetTextStart(static_cast<std::uint32_t>(textSize));
    header_.SetTextLength(static_cast<std::uint32_t>(body.size()));
    tx.KeepSize(append, textSize);
    status = tx.Write(append, textSize, AsBytes(body));
  }
  if (status != kDosOk) return status_ = status;

  // Then the header, as the record behind the last whole one.
  (void)index_.Refresh(headers_);  // the record count below is read from the file itself
  std::uint64_t headerSize = 0;
  status = tx.KeepSize(headers_, &headerSize);
  const std::uint64_t records = headerSize / kHeaderSize;
  if (status == kDosOk && records >= static_cast<std::uint64_t>(INT32_MAX)) status = platform::kDosDiskFull;
  const std::uint32_t number = static_cast<std::uint32_t>(records + 1);
  if (status == kDosOk) status = tx.Write(headers_, records * kHeaderSize, header_.Bytes());
  if (status != kDosOk) {
    tx.Rollback();
    index_.Invalidate();
    return status_ = status;
  }
  tx.Commit();
  current_ = static_cast<std::int32_t>(number);
  headerNumber_ = number;
  index_.NoteWritten(headers_, number, header_.MsgAttr());

  // The message is stored. The shared files only tell other programs about it,
  // so a failure there loses nothing and is not reported.
  if (!(header_.MsgAttr() & msg::kReceived)) {
    (void)AppendFastRecord(where_, ToNameCrc(header_.ToName()), static_cast<std::uint16_t>(number));
  }
  if (IsUnsent()) (void)MarkForExport(where_);
  (void)CountStoredMessage(where_);
  (void)append.Close();  // only appended to, and the message is stored
  return status_ = kDosOk;
}

}  // namespace msgbase::ezycom_detail
