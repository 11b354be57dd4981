// Changing the base: storing a new message, writing a header back, deleting,
// and the tosser's export lists ECHOMAIL.BBS / NETMAIL.BBS.
//
// Every change that touches the counters runs under the lock, on the counters
// read again after taking it. A step that fails undoes the steps before it
// (appended records cut off again, rewritten records put back), so a failing
// disk leaves the base as it was rather than half changed.
//
//   1. WriteMessage and the append
//   2. RewriteHeader
//   3. DeleteMessage
//   4. export lists
#include <algorithm>
#include <array>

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
  return EncodeIndex({deleted ? kDeletedNumber : GetU16(header.data() + hdr::kNumber), header[hdr::kBoard]});
}

}  // namespace

Status HudsonBase::WriteRecordAt(platform::File& file, std::uint64_t offset, const std::uint8_t* bytes,
                                 std::size_t size) {
  Status status = file.Seek(offset);
  std::size_t put = 0;
  if (status == kDosOk) status = file.Write(bytes, size, &put);
  if (status == kDosOk && put != size) status = platform::kDosWriteFault;
  return status;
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
  PutU16(header_.data() + hdr::kTimesRead, 0);

  const bool lockedBefore = locked_;
  if (!lockedBefore && !LockBase()) return status_ = kStatusLockFailed;
  Status status = AppendMessage(text);
  if (!lockedBefore && ReleaseLock() != kDosOk && status == kDosOk) status = kStatusLockFailed;
  return status_ = status;
}

// Under the lock: numbers and offsets from the files as they are now.
Status HudsonBase::AppendMessage(const std::string& text) {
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
  std::uint16_t highest = info_.highest;
  for (const IndexEntry& e : index_) {
    if (e.number != kDeletedNumber) highest = std::max(highest, e.number);
  }
  if (highest >= kDeletedNumber - 1) return kStatusNoNumberLeft;
  const auto number = static_cast<std::uint16_t>(highest + 1);

  PutU16(header_.data() + hdr::kNumber, number);
  PutU16(header_.data() + hdr::kFirstBlock, static_cast<std::uint16_t>(firstBlock));
  PutU16(header_.data() + hdr::kBlockCount, static_cast<std::uint16_t>(blockCount));
  const std::vector<std::uint8_t> blocks = EncodeTextBlocks(text);
  const ToIndexRecord toIndex = ToNameField(header_);
  const auto index = EncodeIndex({number, static_cast<std::uint8_t>(board_)});

  const InfoRecord infoBefore = info_;
  InfoRecord infoAfter = info_;
  infoAfter.highest = number;
  if (infoAfter.total < 0xFFFF) ++infoAfter.total;
  if (infoAfter.boards[board_ - 1] < 0xFFFF) ++infoAfter.boards[board_ - 1];
  const auto infoBytes = EncodeInfo(infoAfter);

  // The text first and the index record last: nothing points at the blocks until
  // the header exists, and scans see the message only once all of it is there.
  struct Appended {
    platform::File* file;
    std::uint64_t oldSize;
  };
  std::vector<Appended> appended;
  Status status = kDosOk;
  const auto append = [&](platform::File& file, std::uint64_t oldSize, std::uint64_t offset, const std::uint8_t* bytes,
                          std::size_t size) {
    if (status != kDosOk) return;
    appended.push_back({&file, oldSize});
    status = WriteRecordAt(file, offset, bytes, size);
  };
  append(textFile_, sizes.text, firstBlock * txt::kSize, blocks.data(), blocks.size());
  append(headerFile_, sizes.header, sizes.header, header_.data(), header_.size());
  append(toIndexFile_, sizes.toIndex, sizes.toIndex, toIndex.data(), toIndex.size());
  append(indexFile_, sizes.index, sizes.index, index.data(), index.size());

  const char* exportList = nullptr;
  if (unsent_ && mailKind_ == kMailEcho) exportList = kEchoMailFile;
  if (unsent_ && mailKind_ == kMailNet) exportList = kNetMailFile;
  std::uint64_t exportOldSize = 0;
  bool exportCreated = false;
  bool exportWritten = false;
  if (status == kDosOk && exportList != nullptr) {
    status = AppendExportRecord(exportList, static_cast<std::uint16_t>(record), exportOldSize, exportCreated);
    exportWritten = true;
  }
  bool infoWritten = false;
  if (status == kDosOk) {
    infoWritten = true;
    status = WriteRecordAt(infoFile_, 0, infoBytes.data(), infoBytes.size());
  }
  if (status == kDosOk) {
    for (std::size_t i = 0; i < 5 && status == kDosOk; ++i) status = Files(i)->Commit();
    info_ = infoAfter;
    infoStamp_ = StampOf(infoFile_);
    currentRecord_ = static_cast<std::int64_t>(record);
    currentNumber_ = number;
    headerRecord_ = currentRecord_;
    DropCaches();
    return status;
  }

  // Undo: cut every appended file back, put the export list and the counters back.
  for (const Appended& a : appended) (void)a.file->SetSize(a.oldSize);
  if (exportWritten) {
    if (exportCreated) {
      (void)platform::DeleteFile(FileName(exportList));
    } else {
      platform::File list;
      if (list.Open(FileName(exportList), platform::OpenMode::ReadWrite) == kDosOk) {
        (void)list.SetSize(exportOldSize);
      }
    }
  }
  if (infoWritten) {
    const auto oldBytes = EncodeInfo(infoBefore);
    (void)WriteRecordAt(infoFile_, 0, oldBytes.data(), oldBytes.size());
  }
  info_ = infoBefore;
  PutU16(header_.data() + hdr::kNumber, 0);
  DropCaches();
  return status;
}

// ---------------------------------------------------------------------------
// 2. RewriteHeader
// ---------------------------------------------------------------------------

// Writes the header, its MSGTOIDX.BBS and MSGIDX.BBS records at `record`.
Status HudsonBase::RewriteRecords(std::uint64_t record, const HeaderRecord& header, const ToIndexRecord& toIndex,
                                  const std::array<std::uint8_t, idx::kSize>& index) {
  Status status = WriteRecordAt(headerFile_, record * hdr::kSize, header.data(), header.size());
  if (status == kDosOk) status = WriteRecordAt(toIndexFile_, record * toidx::kSize, toIndex.data(), toIndex.size());
  if (status == kDosOk) status = WriteRecordAt(indexFile_, record * idx::kSize, index.data(), index.size());
  return status;
}

// The header copy goes back to the record it was read from, whatever seek came
// in between. Bytes behind the texts are kept as they were read, so a subject
// CRC or other private data of another writer survives.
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
  Sizes sizes;
  if (const Status status = CurrentSizes(sizes); status != kDosOk) {
    status_ = status;
    return;
  }
  if (record >= sizes.header / hdr::kSize || record >= sizes.index / idx::kSize ||
      record >= sizes.toIndex / toidx::kSize) {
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
  const ToIndexRecord toIndex = ToIndexFor(header_);
  const auto index = IndexFor(header_);
  status_ = RewriteRecords(record, header_, toIndex, index);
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
  const bool lockedBefore = locked_;
  if (!lockedBefore && !LockBase()) return status_ = kStatusLockFailed;
  const auto record = static_cast<std::uint64_t>(currentRecord_);

  Status status = kDosOk;
  Sizes sizes;
  status = CurrentSizes(sizes);
  if (status == kDosOk && (!Consistent(sizes) || record >= sizes.header / hdr::kSize)) status = kStatusInconsistent;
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
  bool recordsWritten = false;
  if (status == kDosOk) {
    recordsWritten = true;
    status = WriteRecordAt(indexFile_, record * idx::kSize, IndexFor(deleted).data(), idx::kSize);
    if (status == kDosOk) {
      const ToIndexRecord mark = ToIndexText(kDeletedMark);
      status = WriteRecordAt(toIndexFile_, record * toidx::kSize, mark.data(), mark.size());
    }
    if (status == kDosOk) status = WriteRecordAt(headerFile_, record * hdr::kSize, deleted.data(), deleted.size());
  }
  std::string echoBefore, netBefore;
  bool echoChanged = false, netChanged = false;
  if (status == kDosOk && record <= 0xFFFF) {
    status = RemoveExportRecord(kEchoMailFile, static_cast<std::uint16_t>(record), echoBefore, echoChanged);
    if (status == kDosOk) {
      status = RemoveExportRecord(kNetMailFile, static_cast<std::uint16_t>(record), netBefore, netChanged);
    }
  }
  bool infoWritten = false;
  if (status == kDosOk) {
    infoWritten = true;
    const auto bytes = EncodeInfo(info_);
    status = WriteRecordAt(infoFile_, 0, bytes.data(), bytes.size());
  }
  if (status == kDosOk) {
    for (std::size_t i = 0; i < 5 && status == kDosOk; ++i) status = Files(i)->Commit();
    infoStamp_ = StampOf(infoFile_);
    header_ = deleted;
    headerRecord_ = currentRecord_;
  } else {
    if (recordsWritten) (void)RewriteRecords(record, stored, storedToIndex, storedIndex);
    if (echoChanged) (void)RestoreExportList(kEchoMailFile, echoBefore);
    if (netChanged) (void)RestoreExportList(kNetMailFile, netBefore);
    if (infoWritten) {
      const auto bytes = EncodeInfo(infoBefore);
      (void)WriteRecordAt(infoFile_, 0, bytes.data(), bytes.size());
    }
    info_ = infoBefore;
  }
  DropCaches();
  if (!lockedBefore && ReleaseLock() != kDosOk && status == kDosOk) status = kStatusLockFailed;
  return status_ = status;
}

// ---------------------------------------------------------------------------
// 4. Export lists
// ---------------------------------------------------------------------------

// Appends the record index as a 16-bit word. A stray odd byte at the end (half a
// word of a program that failed) is no record index and is written over.
Status HudsonBase::AppendExportRecord(const char* fileName, std::uint16_t record, std::uint64_t& oldSize,
                                      bool& created) {
  const std::string name = FileName(fileName);
  created = !platform::FileExists(name);
  platform::File list;
  Status status = list.OpenOrCreate(name);
  if (status == kDosOk) status = list.SeekToEnd(&oldSize);
  if (status == kDosOk) {
    std::array<std::uint8_t, 2> word{};
    PutU16(word.data(), record);
    status = WriteRecordAt(list, oldSize & ~std::uint64_t{1}, word.data(), word.size());
  }
  if (status == kDosOk) status = list.Commit();
  const Status closed = list.Close();
  return status != kDosOk ? status : closed;
}

// Takes every occurrence of the record index out of the list, keeping the order
// of the others; a list without it is not written at all.
Status HudsonBase::RemoveExportRecord(const char* fileName, std::uint16_t record, std::string& original,
                                      bool& changed) {
  changed = false;
  const std::string name = FileName(fileName);
  if (!platform::FileExists(name)) return kDosOk;
  platform::File list;
  Status status = list.Open(name, platform::OpenMode::ReadWrite);
  if (status == kDosOk) status = list.ReadAll(original);
  if (status != kDosOk) return status;
  std::string kept;
  kept.reserve(original.size());
  for (std::size_t at = 0; at + 1 < original.size(); at += 2) {
    const std::uint16_t word = GetU16(reinterpret_cast<const std::uint8_t*>(original.data() + at));
    if (word != record) kept.append(original, at, 2);
  }
  if (kept.size() == original.size() - original.size() % 2) return kDosOk;
  changed = true;
  status = WriteRecordAt(list, 0, reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size());
  if (status == kDosOk) status = list.SetSize(kept.size());
  if (status == kDosOk) status = list.Commit();
  if (status != kDosOk) (void)RestoreExportList(fileName, original);
  return status;
}

Status HudsonBase::RestoreExportList(const char* fileName, const std::string& original) {
  platform::File list;
  Status status = list.Open(FileName(fileName), platform::OpenMode::ReadWrite);
  if (status == kDosOk) {
    status = WriteRecordAt(list, 0, reinterpret_cast<const std::uint8_t*>(original.data()), original.size());
  }
  if (status == kDosOk) status = list.SetSize(original.size());
  return status;
}

}  // namespace msgbase::hudson
