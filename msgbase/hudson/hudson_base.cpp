// Opening, creating and closing a Hudson base, its lock, and the fields of the
// header copy.
//
//   1. the area id and the files
//   2. OpenBase, CreateBase, CloseBase
//   3. the lock
//   4. header setters and getters
#include "msgbase/hudson/hudson_base.h"

#include <algorithm>
#include <memory>

#include "msgbase/common/text_helpers.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"
#include "platform/syscalls.h"

namespace msgbase {

std::unique_ptr<MessageBase> CreateHudsonBase() { return std::make_unique<hudson::HudsonBase>(); }

namespace hudson {

using platform::kDosOk;

FileStamp CurrentStamp(const platform::File& file) {
  FileStamp stamp;
  (void)StampOf(file, &stamp);  // a failure leaves the stamp invalid, which callers test
  return stamp;
}

HudsonBase::~HudsonBase() { (void)CloseBase(); }  // a destructor has no one to tell; callers close first

// ---------------------------------------------------------------------------
// 1. The area id and the files
// ---------------------------------------------------------------------------

// The location is the board in three digits and the directory. The directory is
// taken whole: paths here are longer than the 50 characters DOS programs kept.
void HudsonBase::SetBasePath(const std::string& location) {
  const std::int32_t board = TextToNumber(location.substr(0, 3));
  board_ = board >= 1 && board <= kBoardCount ? static_cast<std::uint16_t>(board) : 0;
  directory_ = location.size() > 3 ? location.substr(3) : std::string();
  if (!directory_.empty() && directory_.back() != '\\' && directory_.back() != '/') directory_ += '\\';
}

bool HudsonBase::BaseExists() { return !directory_.empty() && platform::FileExists(directory_ + "MSGINFO.BBS"); }

platform::File* HudsonBase::Files(std::size_t i) {
  platform::File* files[] = {&indexFile_, &toIndexFile_, &textFile_, &headerFile_, &infoFile_};
  return i < 5 ? files[i] : nullptr;
}

Status HudsonBase::CurrentSizes(Sizes& sizes) const {
  const FileStamp stamps[] = {CurrentStamp(infoFile_), CurrentStamp(indexFile_), CurrentStamp(toIndexFile_), CurrentStamp(headerFile_),
                              CurrentStamp(textFile_)};
  for (const FileStamp& s : stamps) {
    if (!s.valid) return platform::kDosInvalidHandle;
  }
  sizes = {stamps[0].size, stamps[1].size, stamps[2].size, stamps[3].size, stamps[4].size};
  return kDosOk;
}

// The three record files hold one record per message each, whole records only,
// and MSGINFO.BBS is exactly its one record. A half-written record of another
// program would put every record we append at the wrong offset.
bool HudsonBase::Consistent(const Sizes& s) {
  if (s.info != info::kSize) return false;
  if (s.index % idx::kSize != 0 || s.toIndex % toidx::kSize != 0 || s.header % hdr::kSize != 0) return false;
  const std::uint64_t records = s.header / hdr::kSize;
  return s.index / idx::kSize == records && s.toIndex / toidx::kSize == records;
}

// ---------------------------------------------------------------------------
// 2. OpenBase, CreateBase, CloseBase
// ---------------------------------------------------------------------------

namespace {

// The writers' lock: both bytes of MSGINFO.BBS, ours and the one other Hudson
// programs lock, each with the retries of a store.
bool LockWriters(const platform::File& info) {
  if (platform::LockRegionRetry(info, kLockOffsetOwn, 1) != kDosOk) return false;
  if (platform::LockRegionRetry(info, kLockOffsetPeer, 1) != kDosOk) {
    (void)platform::UnlockRegion(info, kLockOffsetOwn, 1);  // the lock was not taken; the caller hears that
    return false;
  }
  return true;
}

Status UnlockWriters(const platform::File& info) {
  const Status peer = platform::UnlockRegion(info, kLockOffsetPeer, 1);
  const Status own = platform::UnlockRegion(info, kLockOffsetOwn, 1);
  return peer != kDosOk ? peer : own;
}

}  // namespace

HudsonBase::Found HudsonBase::FindFiles() const {
  const char* names[] = {kInfoFile, kHeaderFile, kTextFile, kIndexFile, kToIndexFile};
  Found found;
  std::uint64_t* sizeOf[] = {&found.sizes.info, &found.sizes.header, &found.sizes.text, &found.sizes.index,
                             &found.sizes.toIndex};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto size = platform::FileSizeByName(FileName(names[i]));
    if (!size) {
      ++found.missing;
      continue;
    }
    *sizeOf[i] = *size;
    if (i > 0 && *size > 0) found.messagesThere = true;
  }
  return found;
}

// A writer appends its header, index records and counts one after the other:
// files that disagree may be one caught between its writes. Wait for the
// writers' lock as a store does (the same bytes and retries), measure again
// under it, and give it back. False when they still disagree, or the lock could
// not be had.
bool HudsonBase::ConsistentUnderWritersLock(Found& found) {
  platform::File info;
  if (info.Open(FileName(kInfoFile), platform::OpenMode::ReadWrite) != kDosOk) return false;
  if (!LockWriters(info)) return false;
  found = FindFiles();
  (void)UnlockWriters(info);  // only looked; closing the file frees the bytes anyway
  return found.missing == 0 && Consistent(found.sizes);
}

Status HudsonBase::OpenBase() {
  if (open_) return status_ = kDosOk;
  ForgetDamage();
  // The board counters and last-read words exist for boards 1..200 only.
  if (board_ == 0) return status_ = kStatusBadBoard;

  Found found = FindFiles();
  if (found.missing > 0) {
    // A new base is made only where no message can be lost by it: a file of a
    // base that holds messages is missing means a broken base, not a new one.
    if (found.messagesThere) return status_ = kStatusInconsistent;
    if (const Status created = CreateBase(100, 100); created != kDosOk) return status_ = created;
  } else if (!Consistent(found.sizes) && found.messagesThere) {
    // Whatever the files look like under the lock, the open goes on: readers
    // take the part MSGINFO.BBS counts (RefreshIndex), and a base that is
    // damaged beyond a cut-short store is read but not written.
    (void)ConsistentUnderWritersLock(found);
  } else if (!Consistent(found.sizes)) {
    // Only the info record is damaged and no message exists: start afresh.
    if (const Status created = CreateBase(100, 100); created != kDosOk) return status_ = created;
  }

  Status status = kDosOk;
  const char* openOrder[] = {kIndexFile, kToIndexFile, kTextFile, kHeaderFile, kInfoFile};
  for (std::size_t i = 0; i < 5 && status == kDosOk; ++i) {
    status = Files(i)->Open(FileName(openOrder[i]), platform::OpenMode::ReadWrite);
  }
  if (status == kDosOk && ReadInfo() != kDosOk) status = kStatusInfoUnreadable;
  if (status != kDosOk) {
    for (std::size_t i = 0; i < 5; ++i) (void)Files(i)->Close();  // nothing written yet; the open's failure is reported
    return status_ = status;
  }
  open_ = true;
  DropCaches();
  return status_ = kDosOk;
}

// An empty base replaces nothing: where one of the files already holds messages
// (of any board) the answer is "file exists" and nothing is touched.
Status HudsonBase::CreateBase(std::uint16_t, std::uint16_t) {
  if (open_) return status_ = platform::kDosFileExists;
  for (const char* name : {kHeaderFile, kTextFile, kIndexFile, kToIndexFile}) {
    const auto size = platform::FileSizeByName(FileName(name));
    if (size && *size > 0) return status_ = platform::kDosFileExists;
  }
  Status status = kDosOk;
  for (const char* name : {kIndexFile, kToIndexFile, kHeaderFile, kTextFile, kInfoFile}) {
    platform::File file;
    Status step = file.Create(FileName(name));
    if (step == kDosOk && std::string(name) == kInfoFile) {
      const auto bytes = EncodeInfo(InfoRecord{});
      std::size_t put = 0;
      step = file.Write(bytes.data(), bytes.size(), &put);
    }
    const Status closed = file.Close();
    if (status == kDosOk) status = step != kDosOk ? step : closed;
  }
  return status_ = status;
}

Status HudsonBase::CloseBase() {
  Status status = kDosOk;
  if (locked_ && !UnlockBase()) status = kStatusLockFailed;
  for (std::size_t i = 0; i < 5; ++i) {
    const Status closed = Files(i)->Close();
    if (status == kDosOk) status = closed;
  }
  open_ = false;
  DropCaches();
  return status;
}

// A MSGINFO.BBS cut short holds no counts to go by: readers take the index as
// it is (no tail hidden, counts from the index) and writers wait for a repair.
// One longer than its record is read for its record and also waits for one.
Status HudsonBase::ReadInfo() {
  std::array<std::uint8_t, info::kSize> bytes{};
  std::size_t got = 0;
  Status status = infoFile_.Seek(0);
  if (status == kDosOk) status = infoFile_.Read(bytes.data(), bytes.size(), &got);
  if (status != kDosOk) return status;
  const FileStamp stamp = CurrentStamp(infoFile_);
  if (got != bytes.size()) {
    info_ = InfoRecord{};
    infoWhole_ = false;
    infoStamp_ = stamp;
    return kDosOk;
  }
  const std::optional<InfoRecord> info = DecodeInfo(bytes);
  if (!info) return kStatusInfoUnreadable;
  info_ = *info;
  infoWhole_ = stamp.valid && stamp.size == info::kSize;
  infoStamp_ = stamp;
  return kDosOk;
}

// ---------------------------------------------------------------------------
// 3. The lock
// ---------------------------------------------------------------------------

// Byte 406 is where our own kind of reader locks, byte 407 where the other
// Hudson tossers and readers do; holding both keeps every one of them out.
bool HudsonBase::TakeLock() { return LockWriters(infoFile_); }

Status HudsonBase::ReleaseLock() {
  locked_ = false;
  return UnlockWriters(infoFile_);
}

bool HudsonBase::LockBase() {
  if (!open_) return false;
  if (locked_) return true;
  if (!TakeLock()) return false;
  // What another program changed before we got the lock: the counters are read
  // again, and the index a write builds on is compared with them and with the
  // files' stamps (RefreshIndex) before it serves, rather than read whole for
  // every store. Header runs and text are read again.
  if (ReadInfo() != kDosOk) {
    (void)ReleaseLock();  // the failed read is what the caller hears
    return false;
  }
  ForgetReads();
  locked_ = true;
  return true;
}

// Either byte of the writers' lock held by another program (our own kind of
// reader or another Hudson tosser).
bool HudsonBase::LockedByWriter() {
  constexpr std::uint64_t kBoth = kLockOffsetPeer - kLockOffsetOwn + 1;
  if (open_) return RegionLockedByOther(infoFile_, kLockOffsetOwn, kBoth);
  return !directory_.empty() && RegionLockedByOther(FileName(kInfoFile), kLockOffsetOwn, kBoth);
}

bool HudsonBase::UnlockBase() {
  if (!locked_) return true;
  const auto bytes = EncodeInfo(info_);
  const Status written = WriteRecordAt(infoFile_, 0, bytes.data(), bytes.size());
  if (written == kDosOk) infoStamp_ = CurrentStamp(infoFile_);
  const Status released = ReleaseLock();
  return written == kDosOk && released == kDosOk;
}

// ---------------------------------------------------------------------------
// 4. Header setters and getters
// ---------------------------------------------------------------------------

void HudsonBase::ClearHeader() {
  header_.fill(0);
  headerRecord_ = -1;
  destPoint_ = origPoint_ = 0;
}

void HudsonBase::SetMsgAttr(std::uint8_t mask, bool on) {
  header_[hdr::kMsgAttr] = static_cast<std::uint8_t>(on ? header_[hdr::kMsgAttr] | mask : header_[hdr::kMsgAttr] & ~mask);
}

void HudsonBase::SetNetAttr(std::uint8_t mask, bool on) {
  header_[hdr::kNetAttr] = static_cast<std::uint8_t>(on ? header_[hdr::kNetAttr] | mask : header_[hdr::kNetAttr] & ~mask);
}

// The header keeps zone (a byte), net and node; a point has no field and is
// only held for the message being built.
void HudsonBase::SetDestAddress(const MessageAddress& a) {
  ByteWriter out(header_);
  out.U8(hdr::kDestZone, static_cast<std::uint8_t>(a.zone & 0xFF));
  out.U16(hdr::kDestNet, a.net);
  out.U16(hdr::kDestNode, a.node);
  destPoint_ = a.point;
}

void HudsonBase::SetOrigAddress(const MessageAddress& a) {
  ByteWriter out(header_);
  out.U8(hdr::kOrigZone, static_cast<std::uint8_t>(a.zone & 0xFF));
  out.U16(hdr::kOrigNet, a.net);
  out.U16(hdr::kOrigNode, a.node);
  origPoint_ = a.point;
}

void HudsonBase::GetDestAddress(MessageAddress& a) {
  ByteReader in(header_);
  a = {in.U8(hdr::kDestZone), in.U16(hdr::kDestNet), in.U16(hdr::kDestNode), destPoint_};
}

void HudsonBase::GetOrigAddress(MessageAddress& a) {
  ByteReader in(header_);
  a = {in.U8(hdr::kOrigZone), in.U16(hdr::kOrigNet), in.U16(hdr::kOrigNode), origPoint_};
}

// A stored header keeps the bytes behind each text as another writer left them;
// a header being built gets zeros there, not the rest of an earlier value.
void HudsonBase::PutHeaderText(std::size_t offset, std::size_t maxLength, const std::string& text) {
  if (headerRecord_ < 0) std::fill_n(header_.begin() + static_cast<std::ptrdiff_t>(offset), maxLength + 1, 0);
  ByteWriter(header_).LengthText(offset, maxLength, text);
}

void HudsonBase::SetFromName(const std::string& name) { PutHeaderText(hdr::kFromName, hdr::kNameLength, name); }
void HudsonBase::SetToName(const std::string& name) { PutHeaderText(hdr::kToName, hdr::kNameLength, name); }
void HudsonBase::SetSubject(const std::string& subject) {
  PutHeaderText(hdr::kSubject, hdr::kSubjectLength, subject);
}
void HudsonBase::SetCost(std::uint16_t cost) { ByteWriter(header_).U16(hdr::kCost, cost); }
void HudsonBase::SetReplyTo(MessageNumber number) {
  ByteWriter(header_).U16(hdr::kReplyTo, static_cast<std::uint16_t>(number & 0xFFFF));
}
void HudsonBase::SetFirstReply(MessageNumber number) {
  ByteWriter(header_).U16(hdr::kFirstReply, static_cast<std::uint16_t>(number & 0xFFFF));
}

// The header holds the texts "MM-DD-YY" and "HH:MM", no seconds. The numbers
// are written as given, two digits each (other programs parse the texts by
// position), so a date that is not valid reads back as it was given; no date at
// all is written "00-00-00" and "00:00".
void HudsonBase::SetWritten(const DateTime& when) {
  const std::string date = DateText(when);
  const std::string time = TimeText(when, false);
  PutHeaderText(hdr::kDate, hdr::kDateLength, date.empty() ? "00-00-00" : date);
  PutHeaderText(hdr::kTime, hdr::kTimeLength, time.empty() ? "00:00" : time);
}

// An empty text (a header never written) is no date and no time.
DateTime HudsonBase::GetWritten() {
  const auto texts = std::span<const std::uint8_t>(header_).subspan(hdr::kTime, writtenTexts_.size());
  if (writtenKnown_ && std::equal(texts.begin(), texts.end(), writtenTexts_.begin())) return written_;
  ByteReader in(header_);
  const std::string date = in.LengthText(hdr::kDate, hdr::kDateLength);
  const std::string time = in.LengthText(hdr::kTime, hdr::kTimeLength);
  DateTime when;
  if (!date.empty()) ReadDateText(date, when);
  if (!time.empty()) ReadTimeText(time, false, when);
  std::copy(texts.begin(), texts.end(), writtenTexts_.begin());
  written_ = when;
  writtenKnown_ = true;
  return when;
}

std::string HudsonBase::GetFromName() { return ByteReader(header_).LengthText(hdr::kFromName, hdr::kNameLength); }
std::string HudsonBase::GetToName() { return ByteReader(header_).LengthText(hdr::kToName, hdr::kNameLength); }
std::string HudsonBase::GetSubject() { return ByteReader(header_).LengthText(hdr::kSubject, hdr::kSubjectLength); }
std::uint16_t HudsonBase::GetCost() { return ByteReader(header_).U16(hdr::kCost); }
MessageNumber HudsonBase::GetReplyTo() { return ByteReader(header_).U16(hdr::kReplyTo); }
MessageNumber HudsonBase::GetFirstReply() { return ByteReader(header_).U16(hdr::kFirstReply); }
// A seek makes a message current before its header is read: its number is then
// the one its index record gave.
MessageNumber HudsonBase::GetMessageNumber() {
  if (headerRecord_ < 0 || headerRecord_ != currentRecord_) {
    if (currentRecord_ >= 0) return currentNumber_;
  }
  return ByteReader(header_).U16(hdr::kNumber);
}

}  // namespace hudson
}  // namespace msgbase
