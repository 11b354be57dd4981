#include "msgbase/jam/jam_base.h"

#include <algorithm>

#include "msgbase/common/date_time.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/jam/jam_subfields.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"

namespace msgbase {

std::unique_ptr<MessageBase> CreateJamBase() { return std::make_unique<jam_detail::JamBase>(); }

namespace jam_detail {

using platform::kDosOk;

namespace {

// Byte 0 of .JHR, one byte long: the lock crashmail and the other JAM programs take.
constexpr std::uint64_t kLockOffset = 0;
constexpr std::uint64_t kLockLength = 1;

}  // namespace

JamBase::JamBase() {
  SetStatusTexts(JamStatusTexts());
  StartNewMessage();
}

JamBase::~JamBase() {
  DiscardBuiltText();
  while (lockCount_ > 0) Unlock();
}

// --- The base -----------------------------------------------------------------

// The whole location: a path on this system is easily longer than DOS allowed,
// and a cut one names another base.
void JamBase::SetBasePath(const std::string& location) { basePath_ = location; }

Status JamBase::OpenBase() {
  (void)CloseBase();  // a base still open is given up for the one opened now
  status_ = 0;
  ForgetDamage();
  if (basePath_.empty()) return platform::kDosFileNotFound;
  platform::File* files[] = {&jhr_, &jdt_, &jdx_};
  const char* extensions[] = {kHeaderExt, kTextExt, kIndexExt};
  for (int i = 0; i < 3; ++i) {
    Status status = files[i]->Open(FileName(extensions[i]), platform::OpenMode::ReadWrite);
    // A base on read-only media can still be read; every change then answers 5.
    if (status == platform::kDosAccessDenied) {
      status = files[i]->Open(FileName(extensions[i]), platform::OpenMode::ReadOnly);
    }
    if (status != kDosOk) {
      (void)CloseBase();  // nothing written; the open's failure is reported
      return status;
    }
  }
  jhrStamp_ = jdxStamp_ = jdtStamp_ = FileStamp{};
  headerReader_.Invalidate();
  textReader_.Invalidate();
  open_ = true;
  if (const Status status = Refresh(); status != kDosOk) {
    (void)CloseBase();  // nothing written; the open's failure is reported
    return status;
  }
  current_ = Lowest() - 1;
  return kDosOk;
}

Status JamBase::CloseBase() {
  while (lockCount_ > 0) Unlock();
  DiscardBuiltText();
  Status first = kDosOk;
  for (platform::File* file : {&jhr_, &jdt_, &jdx_}) {
    const Status status = file->Close();
    if (first == kDosOk) first = status;
  }
  open_ = false;
  indexRecords_ = 0;
  indexReader_.Invalidate();
  return first;
}

Status JamBase::CreateBase(std::uint16_t, std::uint16_t) {
  // A base that is there already keeps its messages: creating is never a way to
  // empty an area another program fills.
  if (platform::FileExists(FileName(kHeaderExt))) return platform::kDosFileExists;
  const BaseHeader header = NewBaseHeader(DateTimeToUnixTime(CurrentDateTime()));
  const auto bytes = EncodeBaseHeader(header);
  platform::File file;
  Status status = file.Create(FileName(kHeaderExt));
  if (status == kDosOk) status = WriteAt(file, 0, bytes.data(), bytes.size());
  const Status closed = file.Close();
  if (status == kDosOk) status = closed;
  // The other three are created empty when missing and otherwise left alone.
  for (const char* extension : {kLastReadExt, kTextExt, kIndexExt}) {
    if (status != kDosOk) break;
    platform::File other;
    status = other.OpenOrCreate(FileName(extension));
    const Status otherClosed = other.Close();
    if (status == kDosOk) status = otherClosed;
  }
  return status;
}

bool JamBase::BaseExists() { return !basePath_.empty() && platform::FileExists(FileName(kHeaderExt)); }

// --- Caches ---------------------------------------------------------------------

Status JamBase::Refresh() {
  if (!open_) return platform::kDosInvalidHandle;
  FileStamp stamp;
  if (const Status status = StampOf(jhr_, &stamp); status != kDosOk) return status;
  if (!(stamp == jhrStamp_)) {
    headerReader_.Invalidate();
    // The base header: too short, without its signature, or with a first
    // number past what the interface can carry.
    if (stamp.size < kBaseHeaderSize) return NoteDamage(kDamaged, FileName(kHeaderExt), 0);
    std::uint8_t bytes[kBaseHeaderSize];
    if (const Status status = ReadAt(jhr_, 0, bytes, sizeof bytes); status != kDosOk) return status;
    const std::optional<BaseHeader> fresh = DecodeBaseHeader(bytes);
    if (!fresh || !fresh->signatureOk) return NoteDamage(kDamaged, FileName(kHeaderExt), base_field::kSignature);
    // Numbers are 1..2^31-1 through the interface: a first number outside them
    // comes from a damaged header, and would hand out numbers no one can ask for.
    if (fresh->baseMsgNum == 0 || fresh->baseMsgNum > 0x7FFFFFFFu) return NoteDamage(kDamaged, FileName(kHeaderExt), base_field::kBaseMsgNum);
    if (fresh->modCounter != baseHeader_.modCounter || fresh->baseMsgNum != baseHeader_.baseMsgNum) {
      jdxStamp_ = FileStamp{};  // another program stored, deleted or renumbered
    }
    baseHeader_ = *fresh;
    baseHeaderChanged_ = false;
    jhrStamp_ = stamp;
  }
  if (const Status status = StampOf(jdx_, &stamp); status != kDosOk) return status;
  if (!(stamp == jdxStamp_)) {
    if (const Status status = LoadIndex(); status != kDosOk) return status;
    jdxStamp_ = stamp;
  }
  // The text window too, so that a walk starts on what .JDT holds now; a failed
  // look leaves the stamp invalid and the next text looks again.
  if (StampOf(jdt_, &stamp) != kDosOk || !(stamp == jdtStamp_)) {
    textReader_.Invalidate();
    jdtStamp_ = stamp;
  }
  return kDosOk;
}

// Only the size: the records are read as they are needed (IndexRecordOf).
Status JamBase::LoadIndex() {
  indexRecords_ = 0;
  indexReader_.Invalidate();
  std::uint64_t size = 0;
  if (const Status status = jdx_.Size(&size); status != kDosOk) return status;
  // A partial record at the end (a writer stopped halfway) is not a message.
  const std::uint64_t records = size / kIndexRecordSize;
  if (records + baseHeader_.baseMsgNum > 0x80000000ull) return NoteDamage(kDamaged, FileName(kIndexExt), 0);
  indexRecords_ = records;
  return kDosOk;
}

Status JamBase::IndexRecordOf(std::int64_t number, IndexRecord& record) {
  const std::uint64_t offset = static_cast<std::uint64_t>(number - Lowest()) * kIndexRecordSize;
  if (!indexReader_.Holds(offset, kIndexRecordSize)) {
    // Going to the disk anyway: a tosser's change is noticed here too. The
    // numbers may move with it (a pack), so the caller's range is asked again.
    if (const Status status = Refresh(); status != kDosOk) return status;
    if (!InRange(number)) return kNoCurrentMessage;
  }
  std::uint8_t bytes[kIndexRecordSize];
  const std::uint64_t at = static_cast<std::uint64_t>(number - Lowest()) * kIndexRecordSize;
  if (const Status status = indexReader_.Read(jdx_, at, bytes, sizeof bytes); status != kDosOk) return status;
  const std::optional<IndexRecord> decoded = DecodeIndexRecord(bytes);
  if (!decoded) return NoteDamage(kDamaged, FileName(kIndexExt), at);
  record = *decoded;
  return kDosOk;
}

bool JamBase::IsDeletedAt(std::int64_t number) {
  IndexRecord record;
  // An index cut short under us: nothing to show there.
  if (IndexRecordOf(number, record) != kDosOk) return true;
  if (IndexRecordPointsNowhere(record)) return true;
  // Other programs mark the stored header; the receiver CRC may or may not be
  // 0xFFFFFFFF then.
  std::span<const std::uint8_t> bytes;
  if (record.hdrOffset < kBaseHeaderSize) return false;
  if (headerReader_.View(jhr_, record.hdrOffset, kFixedHeaderSize, bytes) != kDosOk) return false;
  return FixedHeaderMarksDeleted(bytes);
}

void JamBase::ClearHeader() {
  header_ = FixedHeader{};
  headerAsRead_ = FixedHeader{};
  headerLoaded_ = false;
  headerDamaged_ = false;
  headerOffset_ = 0;
  fromName_.clear();
  toName_.clear();
  subject_.clear();
  written_ = {};
  orig_ = dest_ = MessageAddress{};
  isReceipt_ = false;
  kludgeText_.clear();
  trailerText_.clear();
  trailer_.clear();
  textHeld_ = false;
  held_.clear();
  textPos_ = textStart_ = textEnd_ = trailerEnd_ = 0;
}

Status JamBase::LoadHeader(std::int64_t number) {
  ClearHeader();
  IndexRecord record;
  if (const Status status = IndexRecordOf(number, record); status != kDosOk) return status;
  const std::size_t at = static_cast<std::size_t>(number - Lowest());
  if (IndexRecordPointsNowhere(record)) {
    // Deleted with its header offset gone: nothing to read but that.
    header_.attribute = attr::kDeleted;
    return kDosOk;
  }
  // The size noted at the last refresh bounds the read; only a header past it
  // (written since, by us or another program) costs a fresh look at the file.
  FileStamp stamp = jhrStamp_;
  const auto pastEnd = [&] { return record.hdrOffset + std::uint64_t{kFixedHeaderSize} > stamp.size; };
  if (!stamp.valid || pastEnd()) {
    if (const Status status = StampOf(jhr_, &stamp); status != kDosOk) return status;
  }
  // The index record points into the base header or past the end of .JHR.
  if (record.hdrOffset < kBaseHeaderSize || pastEnd()) {
    return NoteDamage(kDamaged, FileName(kIndexExt), at * kIndexRecordSize);
  }
  // The header is decoded where it lies in the read window.
  std::span<const std::uint8_t> fixedBytes;
  if (const Status status = headerReader_.View(jhr_, record.hdrOffset, kFixedHeaderSize, fixedBytes);
      status != kDosOk) {
    return status;
  }
  const std::optional<FixedHeader> decoded = DecodeFixedHeader(fixedBytes);
  if (!decoded || !decoded->signatureOk) return NoteDamage(kDamaged, FileName(kHeaderExt), record.hdrOffset);
  const FixedHeader& fixed = *decoded;
  // The subfields present in the file, however many the header claims.
  if (fixed.subfieldLen > stamp.size - record.hdrOffset - kFixedHeaderSize) {
    if (const Status status = StampOf(jhr_, &stamp); status != kDosOk) return status;
    if (pastEnd()) return NoteDamage(kDamaged, FileName(kHeaderExt), record.hdrOffset);  // cut short meanwhile
  }
  const std::uint64_t available = stamp.size - record.hdrOffset - kFixedHeaderSize;
  std::uint64_t length = std::min<std::uint64_t>({fixed.subfieldLen, available, kMaxSubfieldBytes});
  std::span<const std::uint8_t> subfields;
  if (const Status status =
          headerReader_.View(jhr_, record.hdrOffset + kFixedHeaderSize, static_cast<std::size_t>(length), subfields);
      status != kDosOk) {
    return status;
  }
  // Decoded into strings kept from header to header, then swapped in: the
  // texts of the header before are the room the next one is decoded into.
  DecodedTexts& texts = decoded_;
  DecodeSubfieldsInto(subfields, fixed.attribute, texts);
  header_ = fixed;
  headerAsRead_ = fixed;
  headerOffset_ = record.hdrOffset;
  headerLoaded_ = true;
  fromName_.swap(texts.fromName);
  toName_.swap(texts.toName);
  subject_.swap(texts.subject);
  orig_ = texts.orig;
  dest_ = texts.dest;
  isReceipt_ = texts.isReceipt;
  kludgeText_.swap(texts.kludgeText);
  trailerText_.swap(texts.trailerText);
  // Local time as the writer saw it: no time zone is applied.
  written_ = UnixTimeToDateTime(fixed.dateWritten);
  headerDamaged_ = length < fixed.subfieldLen || !texts.complete;
  if (headerDamaged_) return NoteDamage(kDamaged, FileName(kHeaderExt), record.hdrOffset + kFixedHeaderSize);
  return kDosOk;
}

// --- Header of the message being built ----------------------------------------------

void JamBase::SetFromName(const std::string& name) { fromName_ = name.substr(0, kNameWidth); }
void JamBase::SetToName(const std::string& name) { toName_ = name.substr(0, kNameWidth); }
void JamBase::SetSubject(const std::string& subject) { subject_ = subject.substr(0, kSubjectWidth); }

// --- Locking --------------------------------------------------------------------------

Status JamBase::Lock() {
  if (!open_) return platform::kDosInvalidHandle;
  if (lockCount_ > 0) {
    ++lockCount_;
    return kDosOk;
  }
  const Status locked = platform::LockRegionRetry(jhr_, kLockOffset, kLockLength);
  if (locked != kDosOk) return locked;
  // What others changed before we got the lock: the counters, the base number and,
  // when they stored or deleted, the index.
  jhrStamp_ = FileStamp{};
  const Status status = Refresh();
  if (status != kDosOk) {
    (void)platform::UnlockRegion(jhr_, kLockOffset, kLockLength);  // the refresh's failure is what the caller hears
    return status;
  }
  lockCount_ = 1;
  return kDosOk;
}

bool JamBase::Unlock() {
  if (lockCount_ == 0) return false;
  if (--lockCount_ > 0) return true;
  const Status written = WriteBaseHeaderIfChanged();
  if (written != kDosOk) status_ = written;
  // Unlocking a region of our own open file fails only with a bad descriptor,
  // and closing the file gives the lock back all the same.
  (void)platform::UnlockRegion(jhr_, kLockOffset, kLockLength);
  return true;
}

Status JamBase::WriteBaseHeaderIfChanged() {
  if (!baseHeaderChanged_) return kDosOk;
  const auto bytes = EncodeBaseHeader(baseHeader_);
  const Status status = WriteAt(jhr_, 0, bytes.data(), bytes.size());
  if (status != kDosOk) return status;
  baseHeader_.raw = bytes;
  baseHeaderChanged_ = false;
  headerReader_.Invalidate();
  // A failed look leaves the stamp invalid: the next use reads the file afresh.
  (void)StampOf(jhr_, &jhrStamp_);
  return kDosOk;
}

BaseLock JamBase::WriterLock() {
  BaseLock lock;
  lock.take = [this] { return Lock(); };
  // What the release writes back is only ever the header of a change already
  // written; its failure is kept as the last status.
  lock.release = [this] {
    Unlock();
    return Status{kDosOk};
  };
  lock.busy = platform::kDosAccessDenied;
  return lock;
}

Status JamBase::WriteBaseHeader(WriteTransaction& tx) {
  const auto bytes = EncodeBaseHeader(baseHeader_);
  // The header as it was read under the lock, for the rollback.
  tx.Remember(jhr_, 0, baseHeader_.raw);
  const Status status = tx.Write(jhr_, 0, bytes);
  if (status != kDosOk) return status;
  baseHeader_.raw = bytes;
  baseHeaderChanged_ = false;
  headerReader_.Invalidate();
  // A failed look leaves the stamp invalid: the next use reads the file afresh.
  (void)StampOf(jhr_, &jhrStamp_);
  return kDosOk;
}

bool JamBase::LockBase() {
  const Status status = Lock();
  if (status != kDosOk) status_ = status;
  return status == kDosOk;
}

bool JamBase::UnlockBase() { return Unlock(); }

bool JamBase::LockedByWriter() {
  if (open_) return RegionLockedByOther(jhr_, kLockOffset, kLockLength);
  return !basePath_.empty() && RegionLockedByOther(FileName(kHeaderExt), kLockOffset, kLockLength);
}

// --- Seeking ---------------------------------------------------------------------------

void JamBase::SetPosition(std::uint32_t position) {
  current_ = static_cast<MessageNumber>(position);
  messageNumber_ = static_cast<MessageNumber>(position);
}

void JamBase::ReadHeader() {
  status_ = 0;
  ForgetDamage();
  lastLineWrapped_ = false;
  if (!SeekFound()) {
    ClearHeader();
    return;
  }
  status_ = LoadHeader(current_);  // which clears the header first
  if (status_ != kDosOk && !headerLoaded_) ClearHeader();
}

void JamBase::SeekFirst(MessageNumber number) {
  status_ = Refresh();
  current_ = std::max<std::int64_t>(std::int64_t{number} - 1, Lowest() - 1);
  SeekNext();
}

// Stepping looks at the files' state when it starts (SeekFirst), when it reads
// another block of the index, and when it runs past the last message it knows
// of (a tosser may have appended since): a walk through 100,000 messages must
// not look once per message.
void JamBase::SeekNext() {
  if (current_ < Lowest() - 1) current_ = Lowest() - 1;
  if (current_ <= Highest()) ++current_;
  while (InRange(current_) && IsDeletedAt(current_)) ++current_;
  if (current_ == Highest() + 1 && Refresh() == kDosOk) {
    while (InRange(current_) && IsDeletedAt(current_)) ++current_;
  }
  if (InRange(current_)) messageNumber_ = static_cast<MessageNumber>(current_);
}

void JamBase::SeekPrior() {
  if (current_ > Highest() + 1) current_ = Highest() + 1;
  if (current_ >= Lowest()) --current_;
  while (InRange(current_) && IsDeletedAt(current_)) --current_;
  if (InRange(current_)) messageNumber_ = static_cast<MessageNumber>(current_);
}

bool JamBase::SeekFound() { return open_ && InRange(current_); }

MessageNumber JamBase::GetHighestNumber() {
  if (const Status status = Refresh(); status != kDosOk) status_ = status;
  return open_ ? static_cast<MessageNumber>(Highest()) : 0;
}

std::uint32_t JamBase::CountMessages() {
  if (const Status status = Refresh(); status != kDosOk) status_ = status;
  return open_ ? baseHeader_.activeMsgs : 0;
}

// Message numbers follow the index records one to one: without a deleted
// message in the base (the base header's active count is the index's length)
// the count is the numbers above, and no file is read. Otherwise the index
// records above are looked at: one that points nowhere is deleted, one with a
// receiver CRC is a living message, and only one without (what a deletion
// leaves, or a message to an empty name) has its header read. A message that
// another writer deleted in its header alone still counts.
std::uint32_t JamBase::CountMessagesAbove(MessageNumber number) {
  if (const Status status = Refresh(); status != kDosOk) status_ = status;
  if (!open_) return 0;
  const std::int64_t first = std::max<std::int64_t>(std::int64_t{number} + 1, Lowest());
  if (first > Highest()) return 0;
  const std::uint64_t numbers = static_cast<std::uint64_t>(Highest() - first + 1);
  if (baseHeader_.activeMsgs >= indexRecords_) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(numbers, baseHeader_.activeMsgs));
  }
  std::uint32_t living = 0;
  for (std::int64_t n = first; n <= Highest() && living < baseHeader_.activeMsgs; ++n) {
    IndexRecord record;
    if (IndexRecordOf(n, record) != kDosOk || IndexRecordPointsNowhere(record)) continue;
    if (record.toCrc != kNoCrc || !IsDeletedAt(n)) ++living;
  }
  return living;
}

// --- Name search -----------------------------------------------------------------------

void JamBase::FindFirstTo(const std::string& name, const std::string& secondName) {
  // Names are compared whole (up to the 100 bytes a JAM name has): a cut one
  // could never equal a longer stored name.
  searchName_ = UpperText(name.substr(0, kNameWidth));
  searchSecond_ = UpperText(secondName.substr(0, kNameWidth));
  status_ = Refresh();
  current_ = Lowest() - 1;
  FindNextTo();
}

void JamBase::FindNextTo() {
  if (const Status status = Refresh(); status != kDosOk) status_ = status;
  if (current_ < Lowest() - 1) current_ = Lowest() - 1;
  // The receiver CRCs of the index are no guide: some tossers store wrong ones,
  // so every candidate's name is read and compared.
  for (++current_; current_ <= Highest(); ++current_) {
    IndexRecord record;
    if (IndexRecordOf(current_, record) != kDosOk || IndexRecordPointsNowhere(record)) continue;
    const Status status = LoadHeader(current_);
    if (!headerLoaded_) {
      if (status == kDamaged) continue;  // a damaged header is passed over
      status_ = status;
      ClearHeader();
      current_ = Highest() + 1;
      return;
    }
    if (IsDeleted() || IsReceived()) continue;
    const std::string to = UpperText(toName_);
    if ((!searchName_.empty() && to == searchName_) || (!searchSecond_.empty() && to == searchSecond_)) {
      messageNumber_ = static_cast<MessageNumber>(current_);
      return;
    }
  }
  ClearHeader();
}

bool JamBase::FoundTo() { return SeekFound(); }

}  // namespace jam_detail
}  // namespace msgbase
