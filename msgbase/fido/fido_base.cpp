// FidoBase, in this order:
//   1. the base: location, open, create, close
//   2. header fields of the current file (getters, setters, attribute bits)
//   3. reading a message: ReadHeader with the date and the kludge scan, the text
//   4. building and storing a message
//   5. numbering and seeking, FindFirstTo, deleting
//   6. last-read
#include "msgbase/fido/fido_base.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/fido/kludge_scan.h"
#include "msgbase/fido/last_read.h"
#include "msgbase/fido/stale_temp.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/syscalls.h"

namespace msgbase {
namespace fido_detail {

using platform::DosStatus;
using platform::kDosOk;

namespace {

// How many numbers a new message tries when other programs keep taking them.
constexpr int kStoreTries = 1000;
constexpr MessageNumber kHighestNumber = 0x7FFFFFFF;

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return platform::sys::Stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Both names are resolved already (the directory once, when the base was
// opened); resolving the new name again would list the whole directory for
// every message stored, since that name does not exist yet. Never replaces a
// file: another program may have stored its message under the name meanwhile.
DosStatus RenameNoReplace(const std::string& from, const std::string& to) {
  if (platform::sys::RenameNoReplace(from.c_str(), to.c_str()) == 0) return kDosOk;
  return errno == EEXIST ? platform::kDosFileExists : platform::DosErrorForPath(errno, from.c_str());
}

// A message number as a 16-bit header link: 0 (no link) for numbers the field
// cannot hold, rather than another message's number.
std::uint16_t LinkWord(MessageNumber number) {
  return number > 0 && number <= 0xFFFF ? static_cast<std::uint16_t>(number) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// 1. The base
// ---------------------------------------------------------------------------

FidoBase::~FidoBase() {
  if (pending_) {
    AbandonPending();
  } else {
    CloseCurrent();
  }
}

void FidoBase::SetBasePath(const std::string& location) {
  // The whole location: paths here are longer than DOS's 110 characters, and a
  // cut path is another directory.
  location_ = location;
  ResolveDirectory();
}

// The listing of the numbers is kept while the location resolves to the same
// directory: asking for the base's files (BaseFiles) must not cost an open
// base a listing of thousands of files.
void FidoBase::ResolveDirectory() {
  std::string resolved;
  if (!location_.empty()) {
    std::string withSeparator = location_;
    if (withSeparator.back() != '\\' && withSeparator.back() != '/') withSeparator += '\\';
    resolved = platform::ResolveDosPath(withSeparator);
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
  }
  if (resolved == directory_ && resolved == numbers_.Directory()) return;
  directory_ = resolved;
  numbers_.SetDirectory(directory_);
}

Status FidoBase::OpenBase() {
  ResolveDirectory();
  numbers_.Invalidate();  // an open lists the directory afresh
  if (directory_.empty() || !platform::DirectoryExists(directory_)) return platform::kDosPathNotFound;
  // What a store killed before its rename left behind, seen by the listing the
  // first seek would make anyway; a failure to remove one leaves it for the
  // next open (it matches no "*.MSG").
  if (RefreshNumbers() == kDosOk && !numbers_.TempNames().empty()) {
    if (!RemoveStaleTempFiles(directory_, numbers_.TempNames()).empty()) numbers_.Invalidate();
  }
  status_ = 0;  // a listing that failed is tried again by the first seek
  return kDosOk;
}

Status FidoBase::CloseBase() {
  status_ = 0;
  if (pending_) {
    AbandonPending();
  } else {
    CloseCurrent();
  }
  return status_;
}

Status FidoBase::CreateBase(std::uint16_t, std::uint16_t) {
  ResolveDirectory();
  if (directory_.empty()) return platform::kDosPathNotFound;
  // The directory and any missing parent; an existing one is fine.
  for (std::size_t slash = directory_.find('/', 1); slash != std::string::npos;
       slash = directory_.find('/', slash + 1)) {
    const std::string prefix = directory_.substr(0, slash);
    if (platform::DirectoryExists(prefix)) continue;
    if (platform::sys::Mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
      return platform::DosErrorForPath(errno, prefix.c_str());
    }
  }
  ResolveDirectory();
  return platform::DirectoryExists(directory_) ? kDosOk : platform::kDosPathNotFound;
}

bool FidoBase::BaseExists() { return !directory_.empty() && platform::DirectoryExists(directory_); }

void FidoBase::CloseCurrent() {
  if (!file_.IsOpen() || pending_) return;
  if (const DosStatus status = file_.Close(); status != kDosOk) status_ = status;
}

void FidoBase::AbandonPending() {
  if (!pending_) return;
  file_.Discard();
  // A failed delete leaves a stray temporary file that matches no "*.MSG".
  if (!tempName_.empty()) {
    (void)RefreshNumbers();  // a stale list only misses the newest file until the next look
    if (platform::DeleteFile(tempName_) == kDosOk) numbers_.NoteOwnChange();
  }
  tempName_.clear();
  (void)tempGuard_.Close();  // only held for its lock
  pending_ = false;
}

// ---------------------------------------------------------------------------
// 2. Header fields of the current file
// ---------------------------------------------------------------------------

bool FidoBase::ReadField(std::size_t offset, void* bytes, std::size_t size) {
  std::memset(bytes, 0, size);
  if (!file_.IsOpen()) return false;
  std::size_t got = 0;
  const DosStatus status = file_.Read(offset, bytes, size, &got);
  if (status != kDosOk) status_ = status;
  if (status != kDosOk || got != size) {
    std::memset(bytes, 0, size);
    return false;
  }
  return true;
}

std::uint16_t FidoBase::ReadWord(std::size_t offset) {
  std::uint8_t word[2];
  ReadField(offset, word, sizeof word);
  return ByteReader(word).U16(0);
}

std::string FidoBase::ReadText(std::size_t offset, std::size_t fieldSize) {
  // Only up to the NUL: some tossers leave garbage behind it.
  std::uint8_t field[kSubjectSize];
  ReadField(offset, field, fieldSize);
  return ByteReader(field).ZeroText(0, fieldSize - 1);
}

void FidoBase::WriteField(std::size_t offset, const void* bytes, std::size_t size) {
  if (!file_.IsOpen()) {
    status_ = platform::kDosInvalidHandle;
    return;
  }
  const DosStatus status = file_.Write(offset, bytes, size);
  if (status != kDosOk) {
    status_ = status;
    if (pending_ && buildStatus_ == 0) buildStatus_ = status;
  }
}

void FidoBase::WriteWord(std::size_t offset, std::uint16_t value) {
  std::uint8_t word[2];
  ByteWriter(word).U16(0, value);
  WriteField(offset, word, sizeof word);
}

void FidoBase::WriteText(std::size_t offset, std::size_t fieldSize, const std::string& text) {
  // The text, its NUL and zeros to the end of the field: no old bytes behind it.
  std::uint8_t field[kSubjectSize] = {};
  ByteWriter(field).ZeroText(0, fieldSize - 1, text);
  WriteField(offset, field, fieldSize);
}

void FidoBase::SetFlag(std::uint16_t mask, bool on) {
  // One byte, read and written back: the bits of other programs stay as they are.
  const std::size_t offset = AttributeByteOffset(mask);
  std::uint8_t byte = 0;
  if (!ReadField(offset, &byte, 1)) {
    if (!file_.IsOpen()) status_ = platform::kDosInvalidHandle;
    return;
  }
  const std::uint8_t bit = AttributeByteMask(mask);
  byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
  WriteField(offset, &byte, 1);
}

bool FidoBase::GetFlag(std::uint16_t mask) {
  std::uint8_t byte = 0;
  ReadField(AttributeByteOffset(mask), &byte, 1);
  return (byte & AttributeByteMask(mask)) != 0;
}

std::string FidoBase::GetFromName() { return ReadText(kFromOffset, kFromSize); }
std::string FidoBase::GetToName() { return ReadText(kToOffset, kToSize); }
std::string FidoBase::GetSubject() { return ReadText(kSubjectOffset, kSubjectSize); }
std::uint16_t FidoBase::GetCost() { return ReadWord(kCostOffset); }
MessageNumber FidoBase::GetReplyTo() { return ReadWord(kReplyToOffset); }
MessageNumber FidoBase::GetFirstReply() { return ReadWord(kFirstReplyOffset); }

void FidoBase::SetFromName(const std::string& name) { WriteText(kFromOffset, kFromSize, name); }
void FidoBase::SetToName(const std::string& name) { WriteText(kToOffset, kToSize, name); }
void FidoBase::SetSubject(const std::string& subject) { WriteText(kSubjectOffset, kSubjectSize, subject); }
void FidoBase::SetCost(std::uint16_t cost) { WriteWord(kCostOffset, cost); }
void FidoBase::SetReplyTo(MessageNumber number) { WriteWord(kReplyToOffset, LinkWord(number)); }
void FidoBase::SetFirstReply(MessageNumber number) { WriteWord(kFirstReplyOffset, LinkWord(number)); }

// The date text of the header is the message's date for every reader; the
// numbers given are written as they are (a month that is none as "???"), so a
// date that is not valid reads back as what was given.
void FidoBase::SetWritten(const DateTime& when) {
  written_ = when;
  const std::string bytes = HeaderDateField(when);
  WriteField(kDateOffset, bytes.data(), bytes.size());
}

void FidoBase::SetDestAddress(const MessageAddress& address) {
  dest_ = address;
  WriteWord(kDestNetOffset, address.net);
  WriteWord(kDestNodeOffset, address.node);
  if (address.point != 0 || orig_.zone != 0) BreakLineBeforeKludges();
}

void FidoBase::SetOrigAddress(const MessageAddress& address) {
  orig_ = address;
  WriteWord(kOrigNetOffset, address.net);
  WriteWord(kOrigNodeOffset, address.node);
  if (address.point != 0 || dest_.zone != 0) BreakLineBeforeKludges();
}

void FidoBase::RewriteHeader() {
  // The setters changed the file's window already; write it back now, so that a
  // failure is reported here and not lost at the close.
  status_ = 0;
  if (!file_.IsOpen() || pending_) {
    status_ = platform::kDosInvalidHandle;
    return;
  }
  status_ = file_.Flush();
}

// ---------------------------------------------------------------------------
// 3. Reading a message
// ---------------------------------------------------------------------------

void FidoBase::ClearHeaderState() {
  written_ = {};
  dest_ = {};
  orig_ = {};
  textPosition_ = kTextOffset;
  textEnd_ = kTextOffset;
  endOfText_ = true;
}

void FidoBase::ReadHeader() {
  if (pending_) {
    AbandonPending();
  } else {
    CloseCurrent();
  }
  status_ = 0;
  lastLineWrapped_ = false;
  ClearHeaderState();

  const MessageDirectory::Entry* entry = current_ > 0 ? FindEntry(current_) : nullptr;
  if (entry == nullptr) {
    status_ = kStatusNoMessageFile;
    return;
  }
  const DosStatus opened = file_.OpenExisting(directory_ + entry->name);
  if (opened == platform::kDosFileNotFound || opened == platform::kDosPathNotFound) {
    numbers_.Invalidate();  // another program deleted it meanwhile
    status_ = kStatusNoMessageFile;
    return;
  }
  if (opened != kDosOk) {
    status_ = kStatusBadMessageFile;
    return;
  }

  // The header whole, or the file is no stored message.
  std::uint8_t header[kHeaderSize];
  std::size_t got = 0;
  DosStatus status = file_.Read(0, header, sizeof header, &got);
  if (status == kDosOk && got != sizeof header) status = kStatusBadMessageFile;

  // The text runs to its first NUL or to the end of the file; its kludge lines
  // give the zones and points.
  KludgeScanner scanner;
  std::uint64_t end = file_.Size();
  std::uint8_t chunk[BufferedFile::kWindowSize];
  for (std::uint64_t at = kTextOffset; status == kDosOk && at < end;) {
    std::size_t n = 0;
    status = file_.Read(at, chunk, sizeof chunk, &n);
    if (status != kDosOk) break;
    if (n == 0) {
      end = at;  // the file shrank under us
      break;
    }
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(chunk, 0, n));
    const std::size_t used = nul ? static_cast<std::size_t>(nul - chunk) : n;
    for (std::size_t i = 0; i < used; ++i) scanner.Feed(chunk[i]);
    at += used;
    if (nul != nullptr) end = at;
  }
  if (status != kDosOk) {
    file_.Discard();
    status_ = status;
    return;
  }
  scanner.Finish();

  written_ = ParseHeaderDate(std::span(header).subspan<kDateOffset, kDateSize>());
  const KludgeAddresses& found = scanner.Found();
  dest_.zone = found.destZone.value_or(kDefaultZone);
  orig_.zone = found.origZone.value_or(kDefaultZone);
  dest_.point = found.destPoint.value_or(0);
  orig_.point = found.origPoint.value_or(0);
  ByteReader in(header);
  dest_.net = in.U16(kDestNetOffset);
  dest_.node = in.U16(kDestNodeOffset);
  orig_.net = in.U16(kOrigNetOffset);
  orig_.node = in.U16(kOrigNodeOffset);
  textEnd_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, 0xFFFFFFFF));
  textPosition_ = kTextOffset;
  endOfText_ = false;
}

void FidoBase::StartText() {
  textPosition_ = kTextOffset;
  endOfText_ = !file_.IsOpen();
  lastLineWrapped_ = false;
}

char FidoBase::GetChar() {
  if (!file_.IsOpen() || textPosition_ >= textEnd_) {
    endOfText_ = true;
    return 0;
  }
  std::uint8_t byte = 0;
  DosStatus status = kDosOk;
  if (!file_.ReadByte(textPosition_, &byte, &status) || byte == 0) {
    if (status != kDosOk) status_ = status;
    endOfText_ = true;
    return 0;
  }
  ++textPosition_;
  return static_cast<char>(byte);
}

void FidoBase::SetTextPosition(std::uint32_t position) {
  textPosition_ = std::max<std::uint32_t>(position, kTextOffset);
  if (textPosition_ < textEnd_ && file_.IsOpen()) endOfText_ = false;
}

// ---------------------------------------------------------------------------
// 4. Building and storing a message
// ---------------------------------------------------------------------------

void FidoBase::StartNewMessage() {
  if (pending_) {
    AbandonPending();
  } else {
    CloseCurrent();
  }
  status_ = 0;
  buildStatus_ = 0;
  lastLineWrapped_ = false;
  ClearHeaderState();
  endOfText_ = false;
  if (directory_.empty()) {
    status_ = kStatusNoTempName;
    return;
  }
  // Created and kept open in the message directory (the rename must stay in
  // one directory) under a name that matches no "*.MSG".
  (void)RefreshNumbers();  // a stale list only misses the newest file until the next look
  platform::File temp;
  std::string name;
  if (temp.CreateUnique(directory_, &name) != kDosOk) {
    status_ = kStatusNoTempFile;
    return;
  }
  numbers_.NoteOwnChange();
  // Ours until it is renamed or removed, for every other process to see. A
  // lock that cannot be taken leaves the file to its age: it is stale only
  // minutes after its last write.
  (void)GuardTempFile(name, tempGuard_);
  // mkstemp makes it private to us; tossers run as other users read it too.
  (void)temp.SetMode(platform::DefaultFileMode());  // the message is ours either way; other readers may need the mode
  if (file_.Adopt(std::move(temp)) != kDosOk) {
    (void)platform::DeleteFile(name);  // an empty temporary file matches no *.MSG
    status_ = kStatusNoTempFile;
    return;
  }
  tempName_ = name;
  pending_ = true;
  const std::uint8_t zeros[kHeaderSize] = {};
  WriteField(0, zeros, sizeof zeros);
  // Callers set it; a message stored without it still carries a real date.
  SetWritten(CurrentDateTime());
}

void FidoBase::PutBytes(const char* bytes, std::size_t count) {
  if (!pending_) {
    // Text is only ever written into a message being built, never over a
    // stored message's text.
    status_ = platform::kDosInvalidHandle;
    return;
  }
  if (count == 0) return;
  if (std::uint64_t{textPosition_} + count > 0xFFFFFFFF) {
    status_ = buildStatus_ = platform::kDosWriteFault;
    return;
  }
  WriteField(textPosition_, bytes, count);
  if (buildStatus_ == 0) textPosition_ += static_cast<std::uint32_t>(count);
}

void FidoBase::PutChar(char c) { PutBytes(&c, 1); }
void FidoBase::PutText(const std::string& text) { PutBytes(text.data(), text.size()); }

void FidoBase::PutLine(const std::string& text) {
  PutText(text);
  PutChar(kCarriageReturn);
}

void FidoBase::BreakLineBeforeKludges() {
  if (!pending_ || textPosition_ == kTextOffset) return;
  std::uint8_t before = 0;
  if (ReadField(textPosition_ - 1, &before, 1) && before != '\r') PutChar(kCarriageReturn);
}

Status FidoBase::WriteMessage() {
  if (!pending_) {
    status_ = platform::kDosInvalidHandle;
    return status_;
  }
  // The two stamps, date word first: date written from the message's date,
  // date arrived now. A date that is not valid gets no stamp (zero, as before
  // programs wrote stamps at all) rather than a wrong one; the date text keeps
  // what was given.
  std::uint8_t stamps[2 * kStampSize] = {};
  if (IsValid(written_)) PutStamp(std::span(stamps).first<kStampSize>(), written_);
  PutStamp(std::span(stamps).last<kStampSize>(), CurrentDateTime());
  WriteField(kDateWrittenOffset, stamps, sizeof stamps);
  // FTS-0001 ends the text with a NUL.
  const std::uint8_t nul = 0;
  WriteField(std::max<std::uint64_t>(file_.Size(), kTextOffset), &nul, 1);
  if (buildStatus_ != 0) {
    status_ = buildStatus_;
    return status_;
  }
  // On the disk before it gets its name: a tosser may pick it up at once, and
  // after a crash the message must not be an empty file.
  DosStatus status = file_.Commit();
  if (status == kDosOk) status = file_.Close();
  if (status != kDosOk) {
    status_ = status;
    return status_;
  }

  // Any spelling of a number (0012.MSG, 12.Msg) takes it: the list is checked
  // first, and the rename never replaces a file another program made meanwhile.
  status = RefreshNumbers();
  if (status != kDosOk) {
    status_ = status;
    return status_;
  }
  // At least 2: crashmail keeps its high-water mark in 1.msg.
  MessageNumber number = std::max<MessageNumber>(numbers_.Highest(), 1);
  for (int tries = 0; tries < kStoreTries; ++tries) {
    do {
      if (number >= kHighestNumber) {
        status_ = platform::kDosFileExists;
        return status_;
      }
      ++number;
    } while (numbers_.Find(static_cast<std::uint32_t>(number)) != nullptr);
    const std::string name = NewMessageName(static_cast<std::uint32_t>(number));
    status = RenameNoReplace(tempName_, directory_ + name);
    if (status == kDosOk) {
      numbers_.NoteStored(static_cast<std::uint32_t>(number), name);
      tempName_.clear();
      (void)tempGuard_.Close();  // the file is a message now; the guard was only held for its lock
      pending_ = false;
      current_ = number;
      status_ = 0;
      return 0;
    }
    if (status != platform::kDosFileExists) break;
  }
  // The text stays in the temporary file until the message is abandoned.
  status_ = status;
  return status_;
}

// ---------------------------------------------------------------------------
// 5. Numbering, seeking, searching, deleting
// ---------------------------------------------------------------------------

Status FidoBase::RefreshNumbers(MessageDirectory::Look look) {
  const DosStatus status = numbers_.Refresh(look);
  if (status != kDosOk) status_ = status;
  return status;
}

const MessageDirectory::Entry* FidoBase::FindEntry(MessageNumber number, MessageDirectory::Look look) {
  if (number <= 0) return nullptr;
  (void)RefreshNumbers(look);  // a stale list only misses the newest file until the next look
  return numbers_.Find(static_cast<std::uint32_t>(number));
}

MessageNumber FidoBase::GetHighestNumber() {
  (void)RefreshNumbers();  // a stale list only misses the newest file until the next look
  return std::max<MessageNumber>(static_cast<MessageNumber>(numbers_.Highest()), 1);
}

std::uint32_t FidoBase::CountMessages() {
  (void)RefreshNumbers();  // a stale list only misses the newest file until the next look
  return static_cast<std::uint32_t>(numbers_.Count());
}

std::uint32_t FidoBase::CountMessagesAbove(MessageNumber number) {
  (void)RefreshNumbers();  // a stale list only misses the newest file until the next look
  return static_cast<std::uint32_t>(numbers_.CountAbove(number));
}

void FidoBase::SeekFirst(MessageNumber number) {
  // current := number - 1, then SeekNext; without the overflow at the ends.
  (void)RefreshNumbers();  // a stale list only misses the newest file until the next look
  current_ = static_cast<MessageNumber>(numbers_.FirstAtOrAbove(number));
}

void FidoBase::SeekNext() {
  (void)RefreshNumbers(MessageDirectory::Look::Recent);  // a stale list misses only the newest files
  const std::int64_t from = std::int64_t{current_} + 1;
  current_ = static_cast<MessageNumber>(numbers_.FirstAtOrAbove(from));
  // At the end of what we know: a look now finds what a tosser has just stored.
  if (current_ == 0 && RefreshNumbers() == kDosOk) current_ = static_cast<MessageNumber>(numbers_.FirstAtOrAbove(from));
}

void FidoBase::SeekPrior() {
  (void)RefreshNumbers(MessageDirectory::Look::Recent);  // a stale list misses only the newest files
  current_ = static_cast<MessageNumber>(numbers_.LastAtOrBelow(std::int64_t{current_} - 1));
}

bool FidoBase::IsDeleted() {
  const MessageDirectory::Entry* entry = FindEntry(current_);
  return entry == nullptr || !IsRegularFile(directory_ + entry->name);
}

void FidoBase::FindFirstTo(const std::string& name, const std::string& secondName) {
  findName_ = UpperText(name).substr(0, kNameLength);
  findSecondName_ = UpperText(secondName).substr(0, kNameLength);
  current_ = 0;
  FindNextTo();
}

bool FidoBase::ToNameMatches(const MessageDirectory::Entry& entry) {
  // Only the header, read on its own: no need to open the message for writing
  // or to scan its text while looking.
  platform::File file;
  if (file.Open(directory_ + entry.name, platform::OpenMode::ReadOnly) != kDosOk) return false;
  std::uint8_t header[kHeaderSize];
  std::size_t got = 0;
  if (file.Read(header, sizeof header, &got) != kDosOk || got != sizeof header) return false;
  ByteReader in(header);
  if ((in.U16(kAttributeOffset) & attr::kReceived) != 0) return false;
  const std::string to = UpperText(in.ZeroText(kToOffset, kNameLength));
  // An empty search name finds nothing: a message to nobody is not to the user.
  return (!findName_.empty() && to == findName_) || (!findSecondName_.empty() && to == findSecondName_);
}

void FidoBase::FindNextTo() {
  if (current_ >= kHighestNumber) {
    current_ = 0;
    return;
  }
  for (SeekFirst(current_ + 1); current_ != 0; SeekNext()) {
    const MessageDirectory::Entry* entry = numbers_.Find(static_cast<std::uint32_t>(current_));
    if (entry != nullptr && ToNameMatches(*entry)) {
      ReadHeader();
      return;
    }
  }
}

Status FidoBase::DeleteMessage() {
  if (pending_) {
    AbandonPending();
  } else {
    CloseCurrent();
  }
  ClearHeaderState();
  const MessageDirectory::Entry* entry = FindEntry(current_, MessageDirectory::Look::Now);
  if (entry == nullptr) {
    status_ = platform::kDosFileNotFound;
    return status_;
  }
  status_ = platform::DeleteFile(directory_ + entry->name);
  if (status_ == kDosOk) numbers_.NoteDeleted(static_cast<std::uint32_t>(current_));
  return status_;
}

// ---------------------------------------------------------------------------
// 6. Last-read
// ---------------------------------------------------------------------------

MessageNumber FidoBase::GetLastRead(std::uint32_t user) {
  if (directory_.empty()) return 0;
  return ReadLastRead(directory_, user);
}

void FidoBase::SetLastRead(std::uint32_t user, MessageNumber number) {
  if (directory_.empty()) {
    status_ = platform::kDosPathNotFound;
    return;
  }
  // The word holds the number's low 16 bits, as every *.MSG program keeps it.
  status_ = WriteLastRead(directory_, user, static_cast<std::uint16_t>(number & 0xFFFF));
}

}  // namespace fido_detail

std::unique_ptr<MessageBase> CreateFidoBase() { return std::make_unique<fido_detail::FidoBase>(); }

}  // namespace msgbase
