// Building and storing a message, rewriting a stored header, deleting.
//
// The text goes to memory and, past kTextBufferSize, to a spool file beside the
// base; the SEEN-BY, PATH and Via lines at its very end are held back on the way
// (jam_trailing_lines.h) and stored as subfields behind the kludges.
//
// A new message is appended: text at the end of .JDT, header and subfields at the
// end of .JHR, then its index record at the end of .JDX (last, so no reader ever
// finds an index record whose header is not there yet), then the counters of the
// base header. All under the lock, on sizes and counters re-read under it. When
// any step fails the files are cut back to the sizes they had: the base stays as
// it was (write_transaction.h).
#include <algorithm>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/date_time.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/jam/jam_base.h"
#include "msgbase/jam/jam_subfields.h"
#include "platform/file_system.h"

namespace msgbase::jam_detail {

using platform::kDosOk;

namespace {

std::uint32_t MailKindBit(std::uint8_t kind) {
  switch (kind) {
    case kMailLocal: return attr::kTypeLocal;
    case kMailEcho: return attr::kTypeEcho;
    case kMailNet: return attr::kTypeNet;
    default: return 0;
  }
}

// A header we may write on: its signature is there and its subfields end
// inside .JHR.
bool StoredHeaderFits(const platform::File& jhr, std::uint32_t offset, const FixedHeader& header) {
  std::uint64_t size = 0;
  if (!header.signatureOk || jhr.Size(&size) != kDosOk) return false;
  return std::uint64_t{offset} + kFixedHeaderSize + header.subfieldLen <= size;
}

}  // namespace

// --- Building ---------------------------------------------------------------------

void JamBase::StartNewMessage() {
  DiscardBuiltText();
  ClearHeader();
  subfields_.clear();
  receiptWordPut_ = false;
  lastLineWrapped_ = false;
  written_ = CurrentDateTime();
}

void JamBase::DiscardBuiltText() {
  builtText_.clear();
  builtLength_ = 0;
  trailingLines_.Clear();
  releasedText_.clear();
  spooledLength_ = 0;
  spoolBroken_ = false;
  if (spool_.IsOpen()) {
    (void)spool_.Close();                  // a scratch file of our own, thrown away
    (void)platform::DeleteFile(spoolName_);  // a leftover scratch file holds no mail
  }
  spoolName_.clear();
}

Status JamBase::SpillText() {
  if (spoolBroken_) return kDosOk;  // the text stays in memory from here on
  if (!spool_.IsOpen()) {
    // Beside the base: same file system, same rights, never the current directory.
    const std::size_t slash = basePath_.find_last_of("\\/");
    const std::string directory = slash == std::string::npos ? std::string() : basePath_.substr(0, slash + 1);
    if (const Status status = spool_.CreateUnique(directory, &spoolName_); status != kDosOk) {
      spoolBroken_ = true;
      return status;
    }
  }
  const Status status = WriteAt(spool_, spooledLength_, builtText_.data(), builtText_.size());
  if (status != kDosOk) {
    (void)spool_.SetSize(spooledLength_);  // the spool is marked broken: nothing is stored from it
    spoolBroken_ = true;
    return status;
  }
  spooledLength_ += builtText_.size();
  builtText_.clear();
  return kDosOk;
}

void JamBase::PutChar(char c) {
  // Whether the text so far ends a line: line feeds, NULs and soft returns carry
  // no meaning, so "CR LF" at the end counts as ended.
  if (c != '\n' && c != '\0' && c != kSoftReturn) lastLineWrapped_ = c != kCarriageReturn;
  trailingLines_.Put(c, releasedText_);
  AppendReleasedText();
}

void JamBase::AppendReleasedText() {
  for (const char c : releasedText_) AppendText(c);
  releasedText_.clear();
}

void JamBase::AppendText(char c) {
  // A failed spill gives the spool up and keeps the text in memory: nothing is lost.
  if (builtText_.size() >= kTextBufferSize) (void)SpillText();
  builtText_ += c;
  ++builtLength_;
}

void JamBase::PutText(const std::string& text) {
  for (const char c : text) PutChar(c);
}

void JamBase::PutLine(const std::string& text) {
  PutText(text);
  PutChar(kCarriageReturn);
}

void JamBase::PutKludgeLine(const std::string& text) {
  const std::optional<Subfield> subfield = KludgeLineToSubfield(text);
  if (!subfield) return;
  // Room is left for the names, subject and addresses: a header past what
  // readers load would be a damaged one.
  constexpr std::size_t kHeaderTextsRoom = 1024;
  if (subfields_.size() + kSubfieldHeaderSize + subfield->data.size() > kMaxSubfieldBytes - kHeaderTextsRoom) return;
  if (subfield->id == sub_id::kMsgId) header_.msgIdCrc = JamCrc(subfield->data);
  if (subfield->id == sub_id::kReplyId) header_.replyCrc = JamCrc(subfield->data);
  // FLAGS HLD, DIR, IMM, KFS, TFS: JAM tossers route and handle files by the
  // attribute bits, so the words set them too; the kludge is stored as well.
  bool receipt = false;
  header_.attribute |= FlagsBitsNamedBy(*subfield, &receipt);
  receiptWordPut_ = receiptWordPut_ || receipt;
  AppendSubfield(subfields_, *subfield);
}

// --- Storing ------------------------------------------------------------------------

Status JamBase::WriteMessage() {
  ForgetDamage();
  status_ = StoreMessage();
  return status_;
}

Status JamBase::StoreMessage() {
  if (!open_) return platform::kDosInvalidHandle;
  if (lastLineWrapped_) {
    PutChar(kCarriageReturn);
    PutChar('\n');
  }
  trailingLines_.Finish(releasedText_);
  AppendReleasedText();

  std::string headerFields;
  auto add = [&headerFields](std::uint16_t id, const std::string& data) {
    if (!data.empty()) AppendSubfield(headerFields, Subfield{id, data});
  };
  add(sub_id::kReceiverName, toName_);
  add(sub_id::kSenderName, fromName_);
  add(HasAttribute(attr::kFileRequest) ? sub_id::kEnclosedFreq : sub_id::kSubject, subject_);
  if (!(dest_ == MessageAddress{})) add(sub_id::kDestAddress, AddressToText(dest_));
  if (!(orig_ == MessageAddress{})) add(sub_id::kOrigAddress, AddressToText(orig_));
  if (isReceipt_ && !receiptWordPut_) add(sub_id::kFlags, kReceiptFlagWord);
  // The kludges, the SEEN-BY, PATH and Via lines from the text's end, then the
  // header texts. A header that readers would refuse to load keeps the first of
  // those lines in the text instead.
  while (subfields_.size() + trailingLines_.SubfieldBytes() + headerFields.size() > kMaxSubfieldBytes &&
         trailingLines_.ReleaseFirst(releasedText_)) {
  }
  AppendReleasedText();
  std::string subfields = subfields_;
  for (const Subfield& line : trailingLines_.Subfields()) AppendSubfield(subfields, line);
  subfields += headerFields;

  FixedHeader fixed = header_;
  fixed.revision = 1;
  fixed.reservedWord = 0;
  fixed.subfieldLen = static_cast<std::uint32_t>(subfields.size());
  fixed.timesRead = 0;
  // Local time as the writer sees it, to the second; a date that is not valid
  // is stored as the time of writing rather than as a count that names another
  // day.
  written_ = IsValid(written_) ? written_ : CurrentDateTime();
  fixed.dateWritten = DateTimeToUnixTime(written_);
  fixed.dateReceived = 0;
  fixed.dateProcessed = DateTimeToUnixTime(CurrentDateTime());
  fixed.attribute |= MailKindBit(mailKind_);
  fixed.attribute2 = 0;
  fixed.passwordCrc = kNoCrc;
  fixed.cost &= 0xFFFF;

  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return locked;
  std::uint64_t jdtSize = 0, jhrSize = 0, jdxSize = 0;
  Status status = tx.KeepSize(jdt_, &jdtSize);
  if (status == kDosOk) status = tx.KeepSize(jhr_, &jhrSize);
  if (status == kDosOk) status = tx.KeepSize(jdx_, &jdxSize);
  // A partial index record would shift every later message's number: no write.
  if (status == kDosOk && (jdxSize % kIndexRecordSize != 0 || jhrSize < kBaseHeaderSize)) status = kDamaged;
  const std::int64_t number = Lowest() + static_cast<std::int64_t>(jdxSize / kIndexRecordSize);
  if (status == kDosOk && number > 0x7FFFFFFF) status = kDamaged;
  // JAM offsets are 32-bit: a file that would grow past them is full.
  if (status == kDosOk && (jdtSize + builtLength_ > 0xFFFFFFFFull ||
                           jhrSize + kFixedHeaderSize + subfields.size() > 0xFFFFFFFFull)) {
    status = platform::kDosDiskFull;
  }
  if (status != kDosOk) return status;
  fixed.textOffset = static_cast<std::uint32_t>(jdtSize);
  fixed.textLength = static_cast<std::uint32_t>(builtLength_);
  fixed.messageNumber = static_cast<std::uint32_t>(number);

  // Text: the spooled part, then what is still in memory.
  std::uint64_t at = jdtSize;
  std::vector<std::uint8_t> piece(64 * 1024);
  for (std::uint64_t copied = 0; status == kDosOk && copied < spooledLength_;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), spooledLength_ - copied));
    status = ReadAt(spool_, copied, piece.data(), n);
    if (status == kDosOk) status = tx.Write(jdt_, at, std::span(piece.data(), n));
    copied += n;
    at += n;
  }
  if (status == kDosOk) status = tx.Write(jdt_, at, AsBytes(builtText_));

  if (status == kDosOk) {
    std::string headerBytes;
    const auto fixedBytes = EncodeFixedHeader(fixed);
    headerBytes.assign(reinterpret_cast<const char*>(fixedBytes.data()), fixedBytes.size());
    headerBytes += subfields;
    status = tx.Write(jhr_, jhrSize, AsBytes(headerBytes));
  }
  const IndexRecord record{JamCrc(toName_), static_cast<std::uint32_t>(jhrSize)};
  if (status == kDosOk) status = tx.Write(jdx_, jdxSize, EncodeIndexRecord(record));
  const BaseHeader before = baseHeader_;
  if (status == kDosOk) {
    ++baseHeader_.activeMsgs;
    ++baseHeader_.modCounter;
    status = WriteBaseHeader(tx);
  }
  if (status != kDosOk) {
    // Back to the sizes, the base header and the counters the base had.
    tx.Rollback();
    baseHeader_ = before;
    baseHeaderChanged_ = false;
    headerReader_.Invalidate();
    textReader_.Invalidate();
    jhrStamp_ = jdxStamp_ = jdtStamp_ = FileStamp{};
    return status;
  }
  tx.Commit();

  if (indexRecords_ == jdxSize / kIndexRecordSize) {
    ++indexRecords_;
    indexReader_.Invalidate();
    // A failed look leaves the stamp invalid: the next use reads the file afresh.
    (void)StampOf(jdx_, &jdxStamp_);
  } else {
    jdxStamp_ = FileStamp{};
  }
  // A failed look leaves the stamp invalid: the next use reads the file afresh.
  (void)StampOf(jhr_, &jhrStamp_);
  (void)tx.End();  // the store is committed; the release cannot undo it

  DiscardBuiltText();
  subfields_.clear();
  receiptWordPut_ = false;
  header_ = fixed;
  headerAsRead_ = fixed;
  headerLoaded_ = false;
  messageNumber_ = static_cast<MessageNumber>(number);
  return kDosOk;
}

// --- Rewriting a stored header ------------------------------------------------------

void JamBase::RewriteHeader() {
  ForgetDamage();
  status_ = Rewrite();
}

Status JamBase::Rewrite() {
  if (!open_) return platform::kDosInvalidHandle;
  if (!headerLoaded_ || !SeekFound()) return kNoCurrentMessage;
  if (headerDamaged_) return kDamaged;
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return locked;
  // The stored header as it is now, under the lock: another program may have
  // changed it (or moved it to the end of .JHR) since we read it.
  Status status = InRange(current_) ? kDosOk : kNoCurrentMessage;
  std::optional<IndexRecord> record;
  std::optional<FixedHeader> stored;
  std::uint8_t bytes[kFixedHeaderSize];
  if (status == kDosOk) {
    std::uint8_t indexBytes[kIndexRecordSize];
    status = ReadAt(jdx_, static_cast<std::uint64_t>(current_ - Lowest()) * kIndexRecordSize, indexBytes,
                    sizeof indexBytes);
    if (status == kDosOk) record = DecodeIndexRecord(indexBytes);
    if (status == kDosOk && !record) status = kDamaged;
  }
  if (status == kDosOk && (IndexRecordPointsNowhere(*record) || record->hdrOffset < kBaseHeaderSize)) {
    status = kNoCurrentMessage;
  }
  if (status == kDosOk) status = ReadAt(jhr_, record->hdrOffset, bytes, sizeof bytes);
  if (status == kDosOk) {
    stored = DecodeFixedHeader(bytes);
    if (!stored || !StoredHeaderFits(jhr_, record->hdrOffset, *stored)) status = kDamaged;
    else if (stored->messageNumber != headerAsRead_.messageNumber) status = kNoCurrentMessage;
  }
  if (status != kDosOk) return status;
  // Only what the caller changed goes over what is stored.
  FixedHeader merged = *stored;
  const std::uint32_t changedBits = header_.attribute ^ headerAsRead_.attribute;
  merged.attribute = (stored->attribute & ~changedBits) | (header_.attribute & changedBits);
  if (header_.replyTo != headerAsRead_.replyTo) merged.replyTo = header_.replyTo;
  if (header_.reply1st != headerAsRead_.reply1st) merged.reply1st = header_.reply1st;
  if (header_.replyNext != headerAsRead_.replyNext) merged.replyNext = header_.replyNext;
  if (header_.cost != headerAsRead_.cost) merged.cost = header_.cost;
  tx.Remember(jhr_, record->hdrOffset, bytes);
  status = tx.Write(jhr_, record->hdrOffset, EncodeFixedHeader(merged));
  headerReader_.Invalidate();
  // Other programs notice every change by this counter.
  const BaseHeader before = baseHeader_;
  if (status == kDosOk) {
    ++baseHeader_.modCounter;
    status = WriteBaseHeader(tx);
  }
  if (status != kDosOk) {
    tx.Rollback();
    baseHeader_ = before;
    baseHeaderChanged_ = false;
    // A failed look leaves the stamp invalid: the next use reads the file afresh.
    (void)StampOf(jhr_, &jhrStamp_);
    return status;
  }
  tx.Commit();
  header_ = merged;
  headerAsRead_ = merged;
  headerOffset_ = record->hdrOffset;
  // A failed look leaves the stamp invalid: the next use reads the file afresh.
  (void)StampOf(jhr_, &jhrStamp_);
  return kDosOk;
}

// --- Deleting --------------------------------------------------------------------------

Status JamBase::DeleteMessage() {
  ForgetDamage();
  status_ = Delete();
  return status_;
}

Status JamBase::Delete() {
  if (!open_) return platform::kDosInvalidHandle;
  if (!SeekFound()) return kNoCurrentMessage;
  if (headerLoaded_ && IsDeleted()) return kDosOk;
  if (headerLoaded_ && headerDamaged_) return kDamaged;
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return locked;
  Status status = InRange(current_) ? kDosOk : kNoCurrentMessage;
  const std::uint64_t indexAt = static_cast<std::uint64_t>(current_ - Lowest()) * kIndexRecordSize;
  std::uint8_t indexBytes[kIndexRecordSize];
  std::optional<IndexRecord> record;
  if (status == kDosOk) {
    status = ReadAt(jdx_, indexAt, indexBytes, sizeof indexBytes);
    if (status == kDosOk) record = DecodeIndexRecord(indexBytes);
    if (status == kDosOk && !record) status = kDamaged;
  }
  if (status == kDosOk && IndexRecordPointsNowhere(*record)) {
    // Deleted by another program, header offset and all.
    (void)tx.End();  // nothing was written; the deletion is already done
    header_.attribute |= attr::kDeleted;
    headerAsRead_.attribute |= attr::kDeleted;
    return kDosOk;
  }
  if (status == kDosOk && record->hdrOffset < kBaseHeaderSize) status = kDamaged;
  std::uint8_t bytes[kFixedHeaderSize];
  std::optional<FixedHeader> stored;
  if (status == kDosOk) status = ReadAt(jhr_, record->hdrOffset, bytes, sizeof bytes);
  if (status == kDosOk) {
    stored = DecodeFixedHeader(bytes);
    if (!stored || !StoredHeaderFits(jhr_, record->hdrOffset, *stored)) status = kDamaged;
    else if (headerLoaded_ && stored->messageNumber != headerAsRead_.messageNumber) status = kNoCurrentMessage;
  }
  if (status != kDosOk) return status;

  const bool alreadyDeleted = (stored->attribute & attr::kDeleted) != 0;
  // The header first: other programs reach headers through the index and go by
  // its deleted bit; then the index record (its receiver CRC 0xFFFFFFFF, the
  // header offset kept); then the counters.
  FixedHeader marked = *stored;
  marked.attribute |= attr::kDeleted;
  tx.Remember(jhr_, record->hdrOffset, bytes);
  status = tx.Write(jhr_, record->hdrOffset, EncodeFixedHeader(marked));
  IndexRecord deletedRecord = *record;
  deletedRecord.toCrc = kNoCrc;
  if (status == kDosOk) {
    tx.Remember(jdx_, indexAt, indexBytes);
    status = tx.Write(jdx_, indexAt, EncodeIndexRecord(deletedRecord));
  }
  const BaseHeader before = baseHeader_;
  if (status == kDosOk) {
    if (!alreadyDeleted && baseHeader_.activeMsgs > 0) --baseHeader_.activeMsgs;
    ++baseHeader_.modCounter;
    status = WriteBaseHeader(tx);
  }
  headerReader_.Invalidate();
  if (status != kDosOk) {
    tx.Rollback();
    baseHeader_ = before;
    baseHeaderChanged_ = false;
    jdxStamp_ = FileStamp{};
    // A failed look leaves the stamp invalid: the next use reads the file afresh.
    (void)StampOf(jhr_, &jhrStamp_);
    return status;
  }
  tx.Commit();
  indexReader_.Invalidate();  // it holds the record as it was
  // A failed look leaves the stamp invalid: the next use reads the file afresh.
  (void)StampOf(jdx_, &jdxStamp_);
  header_.attribute |= attr::kDeleted;
  headerAsRead_.attribute |= attr::kDeleted;
  // A failed look leaves the stamp invalid: the next use reads the file afresh.
  (void)StampOf(jhr_, &jhrStamp_);
  return kDosOk;
}

}  // namespace msgbase::jam_detail
