// EzycomBase: the base and its files, the header of the current message, seeks,
// the to-name search, rewriting and deleting, and the last-read pointers.
#include "msgbase/ezycom/ezycom_base.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "msgbase/common/text_helpers.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"
#include "platform/syscalls.h"

namespace msgbase {

std::unique_ptr<MessageBase> CreateEzycomBase() { return std::make_unique<ezycom_detail::EzycomBase>(); }

namespace ezycom_detail {
namespace {

using platform::kDosOk;

// Header records read at a time by ReadHeader and the to-name search (about 24 KB).
inline constexpr std::uint32_t kReadBlock = 128;

std::uint64_t RecordOffset(std::uint32_t number) { return static_cast<std::uint64_t>(number - 1) * kHeaderSize; }

Status MakeDirectory(const std::string& dosName) {
  const std::string path = platform::ResolveDosPath(dosName);
  if (platform::sys::Mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    return platform::DosErrorForPath(errno, path.c_str());
  }
  return kDosOk;
}

}  // namespace

EzycomBase::~EzycomBase() = default;

// --- The base ---------------------------------------------------------------

void EzycomBase::SetBasePath(const std::string& location) { where_ = ParseLocation(location); }

Status EzycomBase::CreateBase(std::uint16_t /*maxMessages*/, std::uint16_t /*maxAgeDays*/) {
  if (where_.area == 0 || where_.baseDir.empty()) return kBadArea;
  if (!platform::DirectoryExists(where_.baseDir)) return platform::kDosPathNotFound;
  naming_ = ChooseNaming(where_);
  Status status = kDosOk;
  if (!platform::DirectoryExists(AreaDirectory(where_))) status = MakeDirectory(AreaDirectory(where_));
  // Existing files keep their messages: each is only created when absent.
  for (const std::string& name : {HeaderFileName(where_, naming_), TextFileName(where_, naming_)}) {
    platform::File file;
    if (status == kDosOk) status = file.OpenOrCreate(name);
  }
  CreateSharedFiles(where_, naming_);
  return status;
}

bool EzycomBase::BaseExists() {
  if (where_.area == 0 || where_.baseDir.empty()) return false;
  return platform::FileExists(HeaderFileName(where_, Naming::Classic)) ||
         platform::FileExists(HeaderFileName(where_, Naming::Later));
}

Status EzycomBase::OpenBase() {
  (void)CloseBase();  // a base still open is given up for the one opened now
  status_ = kDosOk;
  current_ = 0;
  found_ = false;
  index_.Invalidate();
  if (where_.area == 0 || where_.baseDir.empty()) return status_ = kBadArea;
  naming_ = ChooseNaming(where_);
  const std::string headerName = HeaderFileName(where_, naming_);
  if (!platform::FileExists(headerName)) (void)CreateBase(0, 0);  // the open just below says what is missing
  Status status = headers_.Open(headerName, platform::OpenMode::ReadWrite);
  // A base on a read-only medium can still be read; storing then fails.
  if (status == platform::kDosAccessDenied) status = headers_.Open(headerName, platform::OpenMode::ReadOnly);
  if (status == kDosOk) status = texts_.Open(TextFileName(where_, naming_), platform::OpenMode::ReadOnly);
  if (status != kDosOk) (void)CloseBase();  // nothing written; the open's failure is reported
  return status_ = status;
}

Status EzycomBase::CloseBase() {
  // The header file is written to: its close is answered. The text file is
  // only read through this handle (stores append through one of their own).
  const Status headers = headers_.Close();
  (void)texts_.Close();  // only read from: nothing to lose
  return headers;
}

std::uint32_t EzycomBase::RecordsOnDisk() const {
  std::uint64_t size = 0;
  if (headers_.Size(&size) != kDosOk) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(size / kHeaderSize, INT32_MAX));
}

Status EzycomBase::ReadRecord(std::uint32_t number, HeaderRecord& record) {
  if (const Status status = index_.Refresh(headers_, Check::Recent); status != kDosOk) return status;
  if (number < 1 || number > index_.Records()) return platform::kDosReadFault;
  const bool inBlock = blockGeneration_ == index_.Generation() && number >= blockFirst_ &&
                       number - blockFirst_ < blockCount_;
  if (!inBlock) {
    // Reading backwards (SeekPrior) gets the block that ends at the record.
    std::uint32_t first = number;
    if (number < blockFirst_) first = number > kReadBlock ? number - kReadBlock + 1 : 1;
    const std::uint32_t count = std::min(kReadBlock, index_.Records() - first + 1);
    block_.resize(static_cast<std::size_t>(count) * kHeaderSize);
    blockCount_ = 0;
    std::size_t got = 0;
    Status status = headers_.Seek(RecordOffset(first));
    if (status == kDosOk) status = headers_.Read(block_.data(), block_.size(), &got);
    if (status != kDosOk) return status;
    blockFirst_ = first;
    blockCount_ = static_cast<std::uint32_t>(got / kHeaderSize);
    blockGeneration_ = index_.Generation();
    if (number - first >= blockCount_) return platform::kDosReadFault;
  }
  ByteReader block(std::span<const std::uint8_t>(block_.data(), static_cast<std::size_t>(blockCount_) * kHeaderSize));
  const std::span<const std::uint8_t> bytes =
      block.Bytes(static_cast<std::size_t>(number - blockFirst_) * kHeaderSize, kHeaderSize);
  if (block.Short()) return platform::kDosReadFault;
  std::copy(bytes.begin(), bytes.end(), record.Data());
  return kDosOk;
}

// --- Header of the current message --------------------------------------------

// The DOS stamp "posted" of the current message (zero: none); a message being
// built answers the date it was given until it is stored.
DateTime EzycomBase::GetWritten() {
  return header_.Posted() != 0 ? UnpackDosDateTime(header_.Posted()) : written_;
}

// The two export bits say by themselves which kind of mail waits, so a stored
// message answers alike whatever kind the reader last set for writing.
bool EzycomBase::IsUnsent() { return header_.MsgAttr() & (msg::kNetPending | msg::kEchoPending); }

void EzycomBase::SetUnsent(bool on) {
  if (!on) {
    header_.SetMsgAttr(msg::kNetPending | msg::kEchoPending, false);
  } else if (mailKind_ == kMailEcho) {
    header_.SetMsgAttr(msg::kEchoPending, true);
  } else if (mailKind_ == kMailNet) {
    header_.SetMsgAttr(msg::kNetPending, true);
  }
}

void EzycomBase::ReadHeader() {
  written_ = {};
  if (const Status status = index_.Refresh(headers_, Check::Recent); status != kDosOk) {
    status_ = status;
    header_.Clear();
    headerNumber_ = 0;
    return;
  }
  if (current_ < 1 || static_cast<std::uint32_t>(current_) > index_.Records()) return;
  lastLineWrapped_ = false;
  ClearText();
  endOfText_ = false;
  status_ = ReadRecord(static_cast<std::uint32_t>(current_), header_);
  if (status_ == kDosOk) {
    headerNumber_ = static_cast<std::uint32_t>(current_);
  } else {
    header_.Clear();
    headerNumber_ = 0;
  }
}

BaseLock EzycomBase::WriterLock() {
  BaseLock lock;
  lock.take = [this] { return platform::LockRegionRetry(headers_, kWriterLockOffset, 1); };
  lock.release = [this] { return platform::UnlockRegion(headers_, kWriterLockOffset, 1); };
  lock.busy = platform::kDosLockViolation;
  return lock;
}

void EzycomBase::RewriteHeader() {
  const std::uint32_t number = static_cast<std::uint32_t>(std::max(current_, 0));
  // Only a header read from this very record goes back to it: a header left from
  // another message, or one being built, would overwrite the message.
  if (number < 1 || number > RecordsOnDisk() || headerNumber_ != number) {
    status_ = kNoCurrentMessage;
    return;
  }
  // One record, one write: a write that fails has changed nothing to put back.
  WriteTransaction tx(WriterLock());
  if ((status_ = tx.Begin()) != kDosOk) return;
  (void)index_.Refresh(headers_);  // the record read below is checked on its own
  status_ = tx.Write(headers_, RecordOffset(number), header_.Bytes());
  if (status_ == kDosOk) {
    tx.Commit();
    index_.NoteWritten(headers_, number, header_.MsgAttr());
  } else {
    index_.Invalidate();
  }
}

Status EzycomBase::DeleteMessage() {
  const std::uint32_t number = static_cast<std::uint32_t>(std::max(current_, 0));
  if (number < 1 || number > RecordsOnDisk()) return status_ = kNoCurrentMessage;
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return status_ = locked;
  (void)index_.Refresh(headers_);  // the record read below is checked on its own
  // Only the attribute byte is written, as stored now: whatever else another
  // program changed in the record since we read it stays.
  const std::uint64_t at = RecordOffset(number) + hdr::kMsgAttr;
  std::uint8_t attr = 0;
  std::size_t done = 0;
  Status status = headers_.Seek(at);
  if (status == kDosOk) status = headers_.Read(&attr, 1, &done);
  if (status == kDosOk && done != 1) status = platform::kDosReadFault;
  attr = static_cast<std::uint8_t>(attr | msg::kDeleted);
  if (status == kDosOk) status = tx.Write(headers_, at, std::span(&attr, 1));
  if (status == kDosOk) {
    tx.Commit();
    if (headerNumber_ == number) header_.SetMsgAttr(msg::kDeleted, true);
    index_.NoteWritten(headers_, number, attr);
  } else {
    index_.Invalidate();
  }
  return status_ = status;
}

// --- Moving between messages ---------------------------------------------------

void EzycomBase::SetPosition(std::uint32_t position) {
  current_ = position > static_cast<std::uint32_t>(INT32_MAX) ? 0 : static_cast<std::int32_t>(position);
}

void EzycomBase::SeekFirst(MessageNumber number) {
  if (const Status status = index_.Refresh(headers_); status != kDosOk) status_ = status;
  current_ = std::max(number, 1) - 1;
  SeekNext();
}

bool EzycomBase::StepForward() {
  const std::uint32_t records = index_.Records();
  for (std::uint32_t m = static_cast<std::uint32_t>(current_) + 1; m <= records; ++m) {
    if (index_.Exists(m)) {
      current_ = static_cast<std::int32_t>(m);
      return true;
    }
  }
  return false;
}

void EzycomBase::SeekNext() {
  if (const Status status = index_.Refresh(headers_, Check::Recent); status != kDosOk) status_ = status;
  found_ = StepForward();
  if (!found_) {
    // At the end: look again whether a tosser has appended meanwhile.
    if (const Status status = index_.Refresh(headers_); status != kDosOk) status_ = status;
    found_ = StepForward();
  }
}

void EzycomBase::SeekPrior() {
  if (const Status status = index_.Refresh(headers_, Check::Recent); status != kDosOk) status_ = status;
  const std::uint32_t from = current_ > 0 ? static_cast<std::uint32_t>(current_) - 1 : 0;
  for (std::uint32_t m = std::min(from, index_.Records()); m >= 1; --m) {
    if (index_.Exists(m)) {
      current_ = static_cast<std::int32_t>(m);
      found_ = true;
      return;
    }
  }
  current_ = 0;
  found_ = false;
}

MessageNumber EzycomBase::GetHighestNumber() { return static_cast<MessageNumber>(RecordsOnDisk()); }

std::uint32_t EzycomBase::CountMessages() {
  if (const Status status = index_.Refresh(headers_); status != kDosOk) status_ = status;
  return index_.Living();
}

std::uint32_t EzycomBase::CountMessagesAbove(MessageNumber number) {
  if (const Status status = index_.Refresh(headers_); status != kDosOk) status_ = status;
  return index_.LivingAbove(number);
}

void EzycomBase::FindFirstTo(const std::string& name, const std::string& secondName) {
  findName_ = UpperText(name).substr(0, hdr::kNameLength);
  findSecondName_ = UpperText(secondName).substr(0, hdr::kNameLength);
  current_ = 0;
  if (const Status status = index_.Refresh(headers_); status != kDosOk) status_ = status;
  FindNextTo();
}

void EzycomBase::FindNextTo() {
  found_ = false;
  if (const Status status = index_.Refresh(headers_, Check::Recent); status != kDosOk) {
    status_ = status;
    return;
  }
  const auto matches = [&](const std::string& to) {
    return (!findName_.empty() && to == findName_) || (!findSecondName_.empty() && to == findSecondName_);
  };
  HeaderRecord record;
  for (std::uint32_t m = static_cast<std::uint32_t>(std::max(current_, 0)) + 1; m <= index_.Records(); ++m) {
    if (!index_.Exists(m)) continue;
    if (const Status status = ReadRecord(m, record); status != kDosOk) {
      status_ = status;
      return;
    }
    if (record.MsgAttr() & msg::kReceived) continue;
    if (matches(UpperText(record.ToName()))) {
      current_ = static_cast<std::int32_t>(m);
      ReadHeader();
      found_ = status_ == kDosOk;
      return;
    }
  }
}

// --- Last-read pointers -----------------------------------------------------------
// LASTCOMB.BBS keeps the number plus one, 0 meaning "nothing read". Only our own
// word is read or written: the combined-info words and the other areas' and
// users' words belong to Ezycom.

MessageNumber EzycomBase::GetLastRead(std::uint32_t user) {
  if (where_.area == 0) return 0;
  std::array<std::uint8_t, 2> word{};
  const Status status =
      ReadFileBlock(LastReadFileName(where_), word.data(), word.size(), LastReadOffset(where_.area, user, naming_));
  if (status != kDosOk) return 0;
  const std::uint16_t stored = ByteReader(word).U16(0);
  return stored == 0 ? 0 : stored - 1;
}

void EzycomBase::SetLastRead(std::uint32_t user, MessageNumber number) {
  if (where_.area == 0) {
    status_ = kBadArea;
    return;
  }
  const MessageNumber kept = std::clamp<MessageNumber>(number, 0, 0xFFFE);
  std::array<std::uint8_t, 2> word{};
  ByteWriter(word).U16(0, static_cast<std::uint16_t>(kept + 1));
  status_ = WriteFileBlock(LastReadFileName(where_), word.data(), word.size(),
                           LastReadOffset(where_.area, user, naming_));
}

}  // namespace ezycom_detail
}  // namespace msgbase
