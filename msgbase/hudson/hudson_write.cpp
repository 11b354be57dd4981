// Changing the base: storing a new message, writing a header back, deleting,
// and the tosser's export lists ECHOMAIL.BBS / NETMAIL.BBS.
//
// Every change that touches the counters runs under the lock, on the counters
// read again after taking it. Each change is one transaction
// (write_transaction.h): a step that fails undoes the steps before it (appended
// records cut off again, rewritten records and export lists put back, a list the
// change created deleted), so a failing disk leaves the base as it was rather
// than half changed.
//
//   1. WriteMessage and the append
//   2. RewriteHeader
//   3. DeleteMessage
//   4. export lists
#include <algorithm>
#include <array>

#include "msgbase/common/write_transaction.h"
#include "msgbase/hudson/hudson_base.h"
#include "platform/file_system.h"

namespace msgbase::hudson {
namespace {

using platform::kDosOk;

ToIndexRecord ToNameField(const HeaderRecord& header) {
  ToIndexRecord record{};
  std::copy(header.begin() + hdr::kToName, header.begin() + hdr::kToName + toidx::kSize, record.begin());
  return record;
}

// What MSGTOIDX.BBS holds for a header: readers that search it for personal mail
// skip the marked ones without reading headers.
ToIndexRecord ToIndexFor(const HeaderRecord& header) {
  if (header[hdr::kMsgAttr] & msgattr::kDeleted) return ToIndexText(kDeletedMark);
  if (header[hdr::kMsgAttr] & msgattr::kReceived) return ToIndexText(kReceivedMark);
  return ToNameField(header);
}

std::array<std::uint8_t, idx::kSize> IndexFor(const HeaderRecord& header) {
  const bool deleted = (header[hdr::kMsgAttr] & msgattr::kDeleted) != 0;
  return EncodeIndex({deleted ? kDeletedNumber : ByteReader(header).U16(hdr::kNumber), header[hdr::kBoard]});
}

}  // namespace

// A record written outside a change (UnlockBase's counters).
Status HudsonBase::WriteRecordAt(platform::File& file, std::uint64_t offset, const std::uint8_t* bytes,
                                 std::size_t size) {
  Status status = file.Seek(offset);
  std::size_t put = 0;
  if (status == kDosOk) status = file.Write(bytes, size, &put);
  if (status == kDosOk && put != size) status = platform::kDosWriteFault;
  return status;
}

// Both lock bytes (TakeLock), unless LockBase holds them already; every failure
// to take or give them back is this format's "lock failed".
BaseLock HudsonBase::WriterLock() {
  BaseLock lock;
  lock.take = [this] { return LockBase() ? kDosOk : kStatusLockFailed; };
  lock.release = [this] { return ReleaseLock() == kDosOk ? kDosOk : kStatusLockFailed; };
  lock.busy = kStatusLockFailed;
  lock.held = locked_;
  return lock;
}

// ---------------------------------------------------------------------------
// 1. WriteMessage
// ---------------------------------------------------------------------------

Status HudsonBase::WriteMessage() {
  status_ = kDosOk;
  if (!open_) return status_ = platform::kDosInvalidHandle;
  // A text that outgrew what one header can name is refused whole rather than
  // stored cut.
  if (buildingOverflow_) return status_ = kStatusTextTooLong;
  std::string text = building_;
  if (!lastWasReturn_) text += kCarriageReturn;
  if (TextBlockCount(text.size()) > txt::kMaxBlocksPerMessage) return status_ = kStatusTextTooLong;

  std::uint8_t& attr = header_[hdr::kMsgAttr];
  const std::uint8_t kinds = msgattr::kNetPending | msgattr::kNetMail | msgattr::kEchoPending;
  attr = static_cast<std::uint8_t>(attr & ~kinds);
  if (mailKind_ == kMailEcho && unsent_) attr |= msgattr::kEchoPending;
  if (mailKind_ == kMailNet) attr |= static_cast<std::uint8_t>(msgattr::kNetMail | (unsent_ ? msgattr::kNetPending : 0));
  attr = static_cast<std::uint8_t>(attr & ~msgattr::kDeleted);
  header_[hdr::kBoard] = static_cast<std::uint8_t>(board_);
  ByteWriter(header_).U16(hdr::kTimesRead, 0);
  return status_ = AppendMessage(text);
}

// Under the lock: numbers and offsets from the files as they are now.
Status HudsonBase::AppendMessage(const std::string& text) {
  platform::File exportList;  // open until the change is over: its rollback may cut it back
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return locked;
  // A damaged base is not written; a store cut short before it wrote the counts
  // is cut off, and this one is written where it stood.
  if (const Status writable = WritableUnderLock(); writable != kDosOk) return writable;
  if (layout_.tail) {
    if (const Status status = RollBackTail(); status != kDosOk) return status;
  }
  Sizes sizes;
  if (const Status status = CurrentSizes(sizes); status != kDosOk) return status;
  if (!Consistent(sizes)) return kStatusInconsistent;
  const std::uint64_t record = sizes.header / hdr::kSize;
  // A partly written last block of another program stays where it is.
  const std::uint64_t firstBlock = (sizes.text + txt::kSize - 1) / txt::kSize;
  const std::size_t blockCount = TextBlockCount(text.size());
  if (firstBlock > txt::kAppendLimit || firstBlock + blockCount > txt::kAddressable) return kStatusTextFileFull;
  // The export lists hold 16-bit record indexes.
  if (record > 0xFFFF) return kStatusNoNumberLeft;

  // The next number is above every number in use, even where the counters of a
  // damaged MSGINFO.BBS say less; 0xFFFF is the deletion mark.
  if (!RefreshIndex()) return kStatusIndexUnreadable;
  const std::uint16_t highest = std::max(info_.highest, highestInIndex_);
  if (highest >= kDeletedNumber - 1) return kStatusNoNumberLeft;
  const auto number = static_cast<std::uint16_t>(highest + 1);

  ByteWriter header(header_);
  header.U16(hdr::kNumber, number);
  header.U16(hdr::kFirstBlock, static_cast<std::uint16_t>(firstBlock));
  header.U16(hdr::kBlockCount, static_cast<std::uint16_t>(blockCount));
  const std::vector<std::uint8_t> blocks = EncodeTextBlocks(text);
  const ToIndexRecord toIndex = ToNameField(header_);
  const auto index = EncodeIndex({number, static_cast<std::uint8_t>(board_)});

  const InfoRecord infoBefore = info_;
  InfoRecord infoAfter = info_;
  infoAfter.highest = number;
  if (infoAfter.total < 0xFFFF) ++infoAfter.total;
  if (infoAfter.boards[board_ - 1] < 0xFFFF) ++infoAfter.boards[board_ - 1];

  // The text first and the index record last: nothing points at the blocks until
  // the header exists, and scans see the message only once all of it is there.
  tx.KeepSize(textFile_, sizes.text);
  tx.KeepSize(headerFile_, sizes.header);
  tx.KeepSize(toIndexFile_, sizes.toIndex);
  tx.KeepSize(indexFile_, sizes.index);
  Status status = tx.Write(textFile_, firstBlock * txt::kSize, blocks);
  if (status == kDosOk) status = tx.Write(headerFile_, sizes.header, header_);
  if (status == kDosOk) status = tx.Write(toIndexFile_, sizes.toIndex, toIndex);
  if (status == kDosOk) status = tx.Write(indexFile_, sizes.index, index);

  const char* exportName = nullptr;
  if (unsent_ && mailKind_ == kMailEcho) exportName = kEchoMailFile;
  if (unsent_ && mailKind_ == kMailNet) exportName = kNetMailFile;
  if (status == kDosOk && exportName != nullptr) {
    status = AppendExportRecord(tx, exportList, exportName, static_cast<std::uint16_t>(record));
  }
  if (status == kDosOk) {
    tx.Remember(infoFile_, 0, EncodeInfo(infoBefore));
    status = tx.Write(infoFile_, 0, EncodeInfo(infoAfter));
  }
  if (status == kDosOk) {
    tx.Commit();
    for (std::size_t i = 0; i < 5 && status == kDosOk; ++i) status = Files(i)->Commit();
    info_ = infoAfter;
    infoStamp_ = CurrentStamp(infoFile_);
    currentRecord_ = static_cast<std::int64_t>(record);
    currentNumber_ = number;
    headerRecord_ = currentRecord_;
    NoteAppended(record, number);
    // The headers were found agreeing with the index, and this one agrees too.
    verifiedHeaderStamp_ = CurrentStamp(headerFile_);
    verifiedIndexStamp_ = CurrentStamp(indexFile_);
    const Status released = tx.End();
    return status != kDosOk ? status : released;
  }

  // Every appended file cut back, the export list and the counters put back.
  tx.Rollback();
  info_ = infoBefore;
  header.U16(hdr::kNumber, 0);
  DropCaches();
  return status;
}

// ---------------------------------------------------------------------------
// 2. RewriteHeader
// ---------------------------------------------------------------------------

// The header copy goes back to the record it was read from, whatever seek came
// in between, with its MSGTOIDX.BBS and MSGIDX.BBS records; when one of the
// three writes fails, the others are put back. Bytes behind the texts are kept
// as they were read, so a subject CRC or other private data of another writer
// survives. No lock is taken: no counter changes.
void HudsonBase::RewriteHeader() {
  status_ = kDosOk;
  if (!open_) {
    status_ = platform::kDosInvalidHandle;
    return;
  }
  if (headerRecord_ < 0) {
    status_ = kStatusNoCurrentMessage;
    return;
  }
  const auto record = static_cast<std::uint64_t>(headerRecord_);
  // Only a counted record of a base that is not damaged is written back; the
  // header's own index record must name it.
  if (!RefreshIndex()) return;
  if (layout_.damaged && !locked_ && TakeLock()) {
    // Another program may be between the writes of its own change: look again
    // once it is done (the rewrite itself takes no lock).
    DropCaches();
    (void)RefreshIndex();
    (void)ReleaseLock();  // only looked
  }
  if (layout_.damaged) {
    status_ = NoteDamage(kStatusNeedsRepair, layout_.file, layout_.offset);
    return;
  }
  if (record >= index_.size()) {
    status_ = kStatusInconsistent;
    return;
  }
  // A message another program deleted meanwhile stays deleted: its counters are
  // already down.
  HeaderRecord stored{};
  if (const Status status = ReadHeaderRecord(record, stored, true); status != kDosOk) {
    status_ = status;
    return;
  }
  if (stored[hdr::kMsgAttr] & msgattr::kDeleted) header_[hdr::kMsgAttr] |= msgattr::kDeleted;
  const IndexEntry indexed = index_[record];
  if (indexed.number != kDeletedNumber && !(stored[hdr::kMsgAttr] & msgattr::kDeleted) &&
      (indexed.number != ByteReader(stored).U16(hdr::kNumber) || indexed.board != stored[hdr::kBoard])) {
    status_ = NoteDamage(kStatusNeedsRepair, FileName(kIndexFile), record * idx::kSize);
    return;
  }
  // A deletion cut short (the index already says deleted) stays deleted.
  if (indexed.number == kDeletedNumber) header_[hdr::kMsgAttr] |= msgattr::kDeleted;
  WriteTransaction tx;
  tx.Remember(headerFile_, record * hdr::kSize, stored);
  Status status = tx.Write(headerFile_, record * hdr::kSize, header_);
  if (status == kDosOk) status = tx.Remember(toIndexFile_, record * toidx::kSize, toidx::kSize);
  if (status == kDosOk) status = tx.Write(toIndexFile_, record * toidx::kSize, ToIndexFor(header_));
  if (status == kDosOk) status = tx.Remember(indexFile_, record * idx::kSize, idx::kSize);
  if (status == kDosOk) status = tx.Write(indexFile_, record * idx::kSize, IndexFor(header_));
  if (status == kDosOk) {
    tx.Commit();
  } else {
    tx.Rollback();
  }
  status_ = status;
  DropCaches();
}

// ---------------------------------------------------------------------------
// 3. DeleteMessage
// ---------------------------------------------------------------------------

// The header and its text stay where they are until a packer removes them; the
// index records say "deleted", the counters go down once, and the tosser no
// longer finds the message in its export list.
Status HudsonBase::DeleteMessage() {
  status_ = kDosOk;
  if (!open_) return status_ = platform::kDosInvalidHandle;
  if (currentRecord_ < 0) return status_ = kStatusNoCurrentMessage;
  platform::File echoList, netList;  // open until the change is over: its rollback may restore them
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return status_ = locked;
  const auto record = static_cast<std::uint64_t>(currentRecord_);

  Status status = WritableUnderLock();
  if (status == kDosOk && record >= index_.size()) status = kStatusInconsistent;
  HeaderRecord stored{};
  ToIndexRecord storedToIndex{};
  std::array<std::uint8_t, idx::kSize> storedIndex{};
  if (status == kDosOk) status = ReadHeaderRecord(record, stored, true);
  std::size_t got = 0;
  if (status == kDosOk) status = toIndexFile_.Seek(record * toidx::kSize);
  if (status == kDosOk) status = toIndexFile_.Read(storedToIndex.data(), storedToIndex.size(), &got);
  if (status == kDosOk && got != storedToIndex.size()) status = platform::kDosReadFault;
  if (status == kDosOk) status = indexFile_.Seek(record * idx::kSize);
  if (status == kDosOk) status = indexFile_.Read(storedIndex.data(), storedIndex.size(), &got);
  if (status == kDosOk && got != storedIndex.size()) status = platform::kDosReadFault;

  const InfoRecord infoBefore = info_;
  HeaderRecord deleted = stored;
  if (status == kDosOk) {
    if (!(stored[hdr::kMsgAttr] & msgattr::kDeleted)) {
      const std::uint8_t board = stored[hdr::kBoard];
      if (info_.total > 0) --info_.total;
      if (board >= 1 && board <= kBoardCount && info_.boards[board - 1] > 0) --info_.boards[board - 1];
    }
    deleted[hdr::kMsgAttr] |= msgattr::kDeleted;
  }
  // The index first: from then on no scan lands on the message.
  if (status == kDosOk) {
    tx.Remember(indexFile_, record * idx::kSize, storedIndex);
    status = tx.Write(indexFile_, record * idx::kSize, IndexFor(deleted));
  }
  if (status == kDosOk) {
    tx.Remember(toIndexFile_, record * toidx::kSize, storedToIndex);
    status = tx.Write(toIndexFile_, record * toidx::kSize, ToIndexText(kDeletedMark));
  }
  if (status == kDosOk) {
    tx.Remember(headerFile_, record * hdr::kSize, stored);
    status = tx.Write(headerFile_, record * hdr::kSize, deleted);
  }
  if (status == kDosOk && record <= 0xFFFF) {
    status = RemoveExportRecord(tx, echoList, kEchoMailFile, static_cast<std::uint16_t>(record));
    if (status == kDosOk) status = RemoveExportRecord(tx, netList, kNetMailFile, static_cast<std::uint16_t>(record));
  }
  if (status == kDosOk) {
    tx.Remember(infoFile_, 0, EncodeInfo(infoBefore));
    status = tx.Write(infoFile_, 0, EncodeInfo(info_));
  }
  if (status == kDosOk) {
    tx.Commit();
    for (std::size_t i = 0; i < 5 && status == kDosOk; ++i) status = Files(i)->Commit();
    infoStamp_ = CurrentStamp(infoFile_);
    header_ = deleted;
    headerRecord_ = currentRecord_;
    DropCaches();
    verifiedHeaderStamp_ = CurrentStamp(headerFile_);
    verifiedIndexStamp_ = CurrentStamp(indexFile_);
  } else {
    tx.Rollback();
    info_ = infoBefore;
  }
  DropCaches();
  const Status released = tx.End();
  if (status == kDosOk) status = released;
  return status_ = status;
}

// ---------------------------------------------------------------------------
// 4. Export lists
// ---------------------------------------------------------------------------

// Appends the record index as a 16-bit word. A stray odd byte at the end (half a
// word of a program that failed) is no record index and is written over. A list
// the change creates is deleted again by its rollback.
Status HudsonBase::AppendExportRecord(WriteTransaction& tx, platform::File& list, const char* fileName,
                                      std::uint16_t record) {
  const std::string name = FileName(fileName);
  const bool created = !platform::FileExists(name);
  Status status = list.OpenOrCreate(name);
  if (status == kDosOk && created) tx.RemoveOnRollback(name);
  std::uint64_t oldSize = 0;
  if (status == kDosOk) status = list.SeekToEnd(&oldSize);
  if (status == kDosOk) {
    if (!created) tx.KeepSize(list, oldSize);
    std::array<std::uint8_t, 2> word{};
    ByteWriter(word).U16(0, record);
    status = tx.Write(list, oldSize & ~std::uint64_t{1}, word);
  }
  if (status == kDosOk) status = list.Commit();
  return status;
}

// Takes every occurrence of the record index out of the list, keeping the order
// of the others; a list without it is not written at all.
Status HudsonBase::RemoveExportRecord(WriteTransaction& tx, platform::File& list, const char* fileName,
                                      std::uint16_t record) {
  const std::string name = FileName(fileName);
  if (!platform::FileExists(name)) return kDosOk;
  std::string original;
  Status status = list.Open(name, platform::OpenMode::ReadWrite);
  if (status == kDosOk) status = list.ReadAll(original);
  if (status != kDosOk) return status;
  std::string kept;
  kept.reserve(original.size());
  ByteReader words(AsBytes(original));
  for (std::size_t at = 0; at + 1 < original.size(); at += 2) {
    if (words.U16(at) != record) kept.append(original, at, 2);
  }
  if (kept.size() == original.size() - original.size() % 2) return kDosOk;
  // The whole list as it was: written back, it also gives the file its length again.
  tx.Remember(list, 0, AsBytes(original));
  status = tx.Write(list, 0, AsBytes(kept));
  if (status == kDosOk) status = list.SetSize(kept.size());
  if (status == kDosOk) status = list.Commit();
  return status;
}

}  // namespace msgbase::hudson
