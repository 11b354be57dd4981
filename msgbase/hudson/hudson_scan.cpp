// Moving between the messages of one board: MSGIDX.BBS is cached whole (3 bytes
// a message) and read again only when its size or modification time changes,
// so listing a large board reads the index once; header records are read in
// runs of kHeaderRun and kept while MSGHDR.BBS is unchanged.
//
//   1. caches: the index, the header run, the info record
//   2. SeekFirst, SeekNext, SeekPrior, positions, ReadHeader
//   3. the name search over MSGTOIDX.BBS
//   4. counters
#include <algorithm>

#include "msgbase/common/text_helpers.h"
#include "msgbase/hudson/hudson_base.h"

namespace msgbase::hudson {
namespace {

using platform::kDosOk;

constexpr std::uint64_t kHeaderRun = 1024;  // 187 KiB
constexpr std::uint64_t kToIndexRun = 256;
// Hudson numbers are 16-bit: no real base has more records than this, and a
// corrupted size must not make us read gigabytes.
constexpr std::uint64_t kMaxRecords = 1u << 20;

std::string SearchName(const std::string& name) {
  return UpperText(TrimBoth(name, ' ')).substr(0, toidx::kNameLength);
}

}  // namespace

// ---------------------------------------------------------------------------
// 1. Caches
// ---------------------------------------------------------------------------

void HudsonBase::DropCaches() {
  index_.clear();
  layout_ = {};
  indexStamp_ = {};
  indexHeaderStamp_ = {};
  indexToIndexStamp_ = {};
  indexInfoStamp_ = {};
  checkServes_ = 0;
  headerChunk_.clear();
  headerChunkStamp_ = {};
  textWindow_.Invalidate();
  textStamp_ = {};
  textWindowStamp_ = {};
}

void HudsonBase::ForgetReads() {
  checkServes_ = 0;
  checkedAt_ = {};
  headerChunk_.clear();
  headerChunkStamp_ = {};
  textWindow_.Invalidate();
  textWindowStamp_ = {};
}

// Our own store, under the lock, after WritableUnderLock found the base whole
// and without a tail: the index follows without reading the files again, as
// Assess would find them (one more counted record, the counts one up). Any
// doubt drops the caches instead.
void HudsonBase::NoteAppended(std::uint64_t record, std::uint16_t number) {
  ForgetReads();
  const FileStamp indexStamp = CurrentStamp(indexFile_);
  const FileStamp headerStamp = CurrentStamp(headerFile_);
  const FileStamp toIndexStamp = CurrentStamp(toIndexFile_);
  const FileStamp infoStamp = CurrentStamp(infoFile_);
  const bool follows = indexStamp_.valid && !layout_.damaged && !layout_.tail && record == index_.size() &&
                       layout_.whole == record && board_ >= 1 && board_ <= kBoardCount && indexStamp.valid &&
                       headerStamp.valid && toIndexStamp.valid && infoStamp.valid;
  if (!follows) {
    DropCaches();
    return;
  }
  index_.push_back({number, static_cast<std::uint8_t>(board_)});
  ++liveOnBoard_[board_ - 1];
  highestInIndex_ = std::max(highestInIndex_, number);
  layout_.whole = layout_.counted = index_.size();
  KeepIndexStamps(indexStamp, headerStamp, toIndexStamp, infoStamp);
}

void HudsonBase::KeepIndexStamps(const FileStamp& index, const FileStamp& header, const FileStamp& toIndex,
                                 const FileStamp& info) {
  indexStamp_ = index;
  indexHeaderStamp_ = header;
  indexToIndexStamp_ = toIndex;
  indexInfoStamp_ = info;
  assessedInfo_ = info_;
  assessedInfoWhole_ = infoWhole_;
}

// The index as far as the counted records go (Assess, hudson_layout.cpp): an
// index record without its header and name record, or one of a store that has
// not yet written its counts, names nothing a reader may take. Each comparison
// of the stamps also drops the header run and the text window when their files
// changed.
bool HudsonBase::RefreshIndex(Check check) {
  // A step of a walk within the recheck interval looks at nothing.
  if (check == Check::Recent && open_ && indexStamp_.valid && checkedAt_.Recent()) return true;
  return CompareStamps();
}

bool HudsonBase::CompareStamps() {
  if (!open_) {
    index_.clear();
    return false;
  }
  const LookTime now = LookTime::Now();
  RefreshInfo();
  const FileStamp indexStamp = CurrentStamp(indexFile_);
  const FileStamp headerStamp = CurrentStamp(headerFile_);
  const FileStamp toIndexStamp = CurrentStamp(toIndexFile_);
  const FileStamp infoStamp = CurrentStamp(infoFile_);
  const FileStamp textStamp = CurrentStamp(textFile_);
  if (!indexStamp.valid || !headerStamp.valid || !toIndexStamp.valid || !infoStamp.valid || !textStamp.valid) {
    DropCaches();
    status_ = kStatusIndexUnreadable;
    return false;
  }
  checkedAt_ = now;
  if (headerStamp != headerChunkStamp_) headerChunk_.clear();
  textStamp_ = textStamp;
  if (textStamp != textWindowStamp_) {
    textWindow_.Invalidate();
    textWindowStamp_ = textStamp;
  }
  if (indexStamp == indexStamp_ && headerStamp == indexHeaderStamp_ && toIndexStamp == indexToIndexStamp_ &&
      infoStamp == indexInfoStamp_ && info_ == assessedInfo_ && infoWhole_ == assessedInfoWhole_) {
    return true;
  }
  std::uint64_t records = std::min({indexStamp.size / idx::kSize, headerStamp.size / hdr::kSize,
                                    toIndexStamp.size / toidx::kSize, kMaxRecords});
  std::vector<std::uint8_t> bytes(records * idx::kSize);
  std::size_t got = 0;
  Status status = indexFile_.Seek(0);
  if (status == kDosOk) status = indexFile_.Read(bytes.data(), bytes.size(), &got);
  if (status != kDosOk) {
    DropCaches();
    status_ = kStatusIndexUnreadable;
    return false;
  }
  records = got / idx::kSize;  // the file may have shrunk meanwhile
  std::vector<IndexEntry> entries(records);
  for (std::size_t i = 0; i < records; ++i) {
    const std::optional<IndexEntry> entry = DecodeIndex(bytes, i * idx::kSize);
    if (!entry) {
      DropCaches();
      status_ = kStatusIndexUnreadable;
      return false;
    }
    entries[i] = *entry;
  }
  const Sizes sizes{infoStamp.size, indexStamp.size, toIndexStamp.size, headerStamp.size, 0};
  layout_ = Assess(sizes, entries);
  entries.resize(layout_.counted);
  index_ = std::move(entries);
  liveOnBoard_.fill(0);
  highestInIndex_ = 0;
  for (const IndexEntry& e : index_) {
    if (e.number == kDeletedNumber) continue;
    highestInIndex_ = std::max(highestInIndex_, e.number);
    if (e.board >= 1 && e.board <= kBoardCount) ++liveOnBoard_[e.board - 1];
  }
  KeepIndexStamps(indexStamp, headerStamp, toIndexStamp, infoStamp);
  return true;
}

// A seek's check serves the first read of the header and of the text of the
// message it landed on; any other read checks for itself.
bool HudsonBase::RefreshForRead(std::uint8_t reader) {
  const bool served = (checkServes_ & reader) != 0 && indexStamp_.valid;
  checkServes_ = static_cast<std::uint8_t>(checkServes_ & ~reader);
  return served || RefreshIndex(Check::Recent);
}

// Another program's new message changes the counters; while we hold the lock the
// copy is ours and about to be written.
void HudsonBase::RefreshInfo() {
  if (!open_ || locked_) return;
  const FileStamp stamp = CurrentStamp(infoFile_);
  // The counters stay as last read; the next look tries again
  if (stamp.valid && stamp != infoStamp_) (void)ReadInfo();
}

// The header run is kept as long as the checks find MSGHDR.BBS unchanged;
// `fresh` reads the record from the file whatever the run holds.
Status HudsonBase::ReadHeaderRecord(std::uint64_t record, HeaderRecord& out, bool fresh) {
  if (fresh) headerChunk_.clear();
  const std::uint64_t inChunk = headerChunk_.size() / hdr::kSize;
  if (record < headerChunkFirst_ || record >= headerChunkFirst_ + inChunk) {
    const FileStamp stamp = CurrentStamp(headerFile_);
    const std::uint64_t records = stamp.size / hdr::kSize;
    if (!stamp.valid || record >= records) {
      headerChunk_.clear();
      return stamp.valid ? platform::kDosReadFault : platform::kDosInvalidHandle;
    }
    const std::uint64_t first = record - record % kHeaderRun;
    const std::uint64_t count = std::min(kHeaderRun, records - first);
    // The run's buffer is kept from run to run, its bytes read over (not
    // cleared first: that would write a run's worth of zeros every run).
    headerChunk_.resize(count * hdr::kSize);
    std::size_t got = 0;
    Status status = headerFile_.Seek(first * hdr::kSize);
    if (status == kDosOk) status = headerFile_.Read(headerChunk_.data(), headerChunk_.size(), &got);
    headerChunk_.resize(status == kDosOk ? got - got % hdr::kSize : 0);
    if (status != kDosOk) return status;
    if (record >= first + headerChunk_.size() / hdr::kSize) {
      headerChunk_.clear();
      return platform::kDosReadFault;
    }
    headerChunkFirst_ = first;
    headerChunkStamp_ = stamp;
  }
  ByteReader chunk(headerChunk_);
  const std::span<const std::uint8_t> bytes = chunk.Bytes((record - headerChunkFirst_) * hdr::kSize, hdr::kSize);
  if (chunk.Short()) return platform::kDosReadFault;
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return kDosOk;
}

// ---------------------------------------------------------------------------
// 2. Seeks, positions, ReadHeader
// ---------------------------------------------------------------------------

bool HudsonBase::UsableEntry(std::size_t record) const {
  return record < index_.size() && index_[record].number != kDeletedNumber && index_[record].board == board_;
}

void HudsonBase::LandOn(std::size_t record) {
  scanPos_ = static_cast<std::int64_t>(record);
  scanNumber_ = index_[record].number;
  currentRecord_ = scanPos_;
  currentNumber_ = index_[record].number;
  notFound_ = false;
  scanAtEnd_ = false;
  checkServes_ = kForHeader | kForText;  // every landing follows a check
}

// A walk starts on the files as they are now.
void HudsonBase::SeekFirst(MessageNumber number) {
  scanPos_ = -1;
  scanAtEnd_ = false;
  scanNumber_ = static_cast<std::int64_t>(number) - 1;
  status_ = kDosOk;
  notFound_ = true;
  if (!RefreshIndex(Check::Now)) return;
  SeekNext();
}

bool HudsonBase::StepForward() {
  // After running past the end the scan stands behind the last record, so a
  // message appended meanwhile is the next one.
  const std::int64_t start = scanAtEnd_ ? scanPos_ : scanPos_ + 1;
  for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(start, 0)); i < index_.size(); ++i) {
    if (UsableEntry(i) && index_[i].number > scanNumber_) {
      LandOn(i);
      return true;
    }
  }
  scanPos_ = static_cast<std::int64_t>(index_.size());
  scanAtEnd_ = true;
  return false;
}

void HudsonBase::SeekNext() {
  status_ = kDosOk;
  notFound_ = true;
  if (!RefreshIndex(Check::Recent) || StepForward()) return;
  // At the end: look again whether another program appended meanwhile.
  if (RefreshIndex(Check::Now)) (void)StepForward();  // SeekFound answers
}

void HudsonBase::SeekPrior() {
  status_ = kDosOk;
  notFound_ = true;
  if (!RefreshIndex(Check::Recent)) return;
  const std::int64_t start = std::min<std::int64_t>(scanPos_, static_cast<std::int64_t>(index_.size())) - 1;
  for (std::int64_t i = start; i >= 0; --i) {
    const auto record = static_cast<std::size_t>(i);
    if (UsableEntry(record) && index_[record].number < scanNumber_) {
      LandOn(record);
      return;
    }
  }
  scanPos_ = -1;
  scanAtEnd_ = false;
}

// The position is the header record number; no current message is 0xFFFFFFFF.
std::uint32_t HudsonBase::GetPosition() {
  return currentRecord_ < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(currentRecord_);
}

void HudsonBase::SetPosition(std::uint32_t position) {
  if (position == 0xFFFFFFFFu) {
    currentRecord_ = -1;
    return;
  }
  currentRecord_ = position;
  currentNumber_ = 0;
  // The scan goes on from there.
  if (RefreshIndex(Check::Recent) && position < index_.size()) {
    currentNumber_ = index_[position].number;
    scanPos_ = position;
    scanNumber_ = index_[position].number;
    scanAtEnd_ = false;
  }
}

void HudsonBase::ReadHeader() {
  status_ = kDosOk;
  Status status = kStatusNoCurrentMessage;
  if (open_ && currentRecord_ >= 0) {
    const auto wanted = static_cast<std::uint64_t>(currentRecord_);
    // A header outside the run goes to the disk: the caches are checked then too.
    const bool inRun = RefreshForRead(kForHeader) && wanted >= headerChunkFirst_ &&
                       wanted < headerChunkFirst_ + headerChunk_.size() / hdr::kSize;
    if (!inRun) (void)RefreshIndex(Check::Now);
    status_ = kDosOk;  // the header record's own read answers
    status = ReadHeaderRecord(wanted, header_);  // which writes it only when the record is there whole
  }
  if (status != kDosOk) {
    ClearHeader();
    unsent_ = false;
    status_ = status;
    return;
  }
  headerRecord_ = currentRecord_;
  destPoint_ = origPoint_ = 0;
  // The export bits say whether the tosser has still to send the message.
  unsent_ = (header_[hdr::kMsgAttr] & (msgattr::kNetPending | msgattr::kEchoPending)) != 0;
}

// ---------------------------------------------------------------------------
// 3. The name search
// ---------------------------------------------------------------------------

void HudsonBase::FindFirstTo(const std::string& name, const std::string& secondName) {
  findName_ = SearchName(name);
  findSecondName_ = SearchName(secondName);
  findNext_ = 0;
  FindNextTo();
}

// MSGTOIDX.BBS is read in runs; a name that matches is taken when its index
// record is a live message of this board and its header is not marked received.
void HudsonBase::FindNextTo() {
  status_ = kDosOk;
  found_ = false;
  if (!open_ || (findName_.empty() && findSecondName_.empty()) || !RefreshIndex()) return;
  const FileStamp stamp = CurrentStamp(toIndexFile_);
  const std::uint64_t records = std::min<std::uint64_t>(stamp.size / toidx::kSize, index_.size());
  std::vector<std::uint8_t> run;
  while (findNext_ < records) {
    const std::uint64_t count = std::min(kToIndexRun, records - findNext_);
    run.assign(count * toidx::kSize, 0);
    std::size_t got = 0;
    Status status = toIndexFile_.Seek(findNext_ * toidx::kSize);
    if (status == kDosOk) status = toIndexFile_.Read(run.data(), run.size(), &got);
    if (status != kDosOk || got < toidx::kSize) {
      status_ = kStatusIndexUnreadable;
      return;
    }
    const std::uint64_t read = got / toidx::kSize;
    ByteReader names(run);
    for (std::uint64_t j = 0; j < read; ++j) {
      const std::uint64_t record = findNext_ + j;
      const std::string to = SearchName(names.LengthText(j * toidx::kSize, toidx::kNameLength));
      if ((to != findName_ || findName_.empty()) && (to != findSecondName_ || findSecondName_.empty())) continue;
      if (!UsableEntry(static_cast<std::size_t>(record))) continue;
      currentRecord_ = static_cast<std::int64_t>(record);
      currentNumber_ = index_[record].number;
      ReadHeader();
      if (status_ == kDosOk && !IsReceived() && !IsDeleted()) {
        LandOn(static_cast<std::size_t>(record));
        findNext_ = record + 1;
        found_ = true;
        return;
      }
    }
    findNext_ += read;
  }
}

// ---------------------------------------------------------------------------
// 4. Counters
// ---------------------------------------------------------------------------

// Without a whole MSGINFO.BBS the highest number is the index's.
MessageNumber HudsonBase::GetHighestNumber() {
  RefreshInfo();
  if (infoWhole_) return info_.highest;
  (void)RefreshIndex();  // an unreadable index leaves 0
  return highestInIndex_;
}

// A count larger than the live messages there are (a deletion cut short before
// it wrote the counts, or a damaged MSGINFO.BBS) is clipped to them.
std::uint32_t HudsonBase::CountMessages() {
  if (board_ < 1 || board_ > kBoardCount) return 0;
  if (!RefreshIndex()) return 0;
  const std::uint32_t live = liveOnBoard_[board_ - 1];
  return infoWhole_ ? std::min<std::uint32_t>(info_.boards[board_ - 1], live) : live;
}

// From the cached index, which a seek reads anyway: no header is read.
std::uint32_t HudsonBase::CountMessagesAbove(MessageNumber number) {
  if (board_ < 1 || board_ > kBoardCount) return 0;
  if (!RefreshIndex()) return 0;
  std::uint32_t above = 0;
  for (const IndexEntry& e : index_) {
    if (e.board == board_ && e.number != kDeletedNumber && e.number > number) ++above;
  }
  return std::min(above, CountMessages());
}

}  // namespace msgbase::hudson
