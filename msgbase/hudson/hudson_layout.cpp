// What part of the record files a reader takes, and whether a writer may write.
//
// A store appends in this order: its text blocks (MSGTXT.BBS), its header
// (MSGHDR.BBS), its MSGTOIDX.BBS and MSGIDX.BBS records, its export list entry,
// and last MSGINFO.BBS with the new highest number and counts. MSGINFO.BBS is
// the commit: a store cut short at any write leaves at most one record in each
// record file past what it counts, the header ahead of MSGTOIDX.BBS ahead of
// MSGIDX.BBS, and an index record (when there is one) naming a number above the
// highest. Readers leave such a tail alone; the next store, under the writers'
// lock, cuts it off and writes its own message there. Its text blocks stay
// unnamed in MSGTXT.BBS until the base is packed (another program may name
// blocks in any order, so nothing of MSGTXT.BBS is cut on a guess).
//
// A deletion writes MSGIDX.BBS (0xFFFF) before MSGTOIDX.BBS, the header and the
// counts: cut short, it leaves an index record marked deleted beside a live
// header and counts one too high for the live messages. That much is tolerated
// (the message is gone for readers, a count is clipped to what is there).
//
// Everything else is damage: files that disagree by more than one store, or in
// another order than ours; counts larger than the records there are; a number
// above the highest MSGINFO.BBS counts; an index record naming another message
// or board than its header. Such a base is read as far as its records are whole
// and not written until it is repaired (CheckBase says what, RepairBase
// rebuilds the indexes and counts from the headers).
#include <algorithm>

#include "msgbase/hudson/hudson_base.h"
#include "platform/file_system.h"

namespace msgbase::hudson {
namespace {

using platform::kDosOk;

std::uint64_t WholeRecords(std::uint64_t size, std::size_t record) { return size / record; }
std::uint64_t TouchedRecords(std::uint64_t size, std::size_t record) { return (size + record - 1) / record; }

constexpr std::uint64_t kVerifyRun = 256;

}  // namespace

HudsonBase::Layout HudsonBase::Assess(const Sizes& s, const std::vector<IndexEntry>& entries) const {
  Layout layout;
  layout.whole = entries.size();
  layout.counted = layout.whole;
  // The last whole record names a number the counts do not know yet: a store
  // that had written its index record but not its counts.
  if (infoWhole_ && !entries.empty() && entries.back().number != kDeletedNumber &&
      entries.back().number > info_.highest) {
    layout.counted = layout.whole - 1;
  }
  const std::uint64_t counted = layout.counted;
  const auto damage = [&](const char* name, std::uint64_t offset) {
    if (layout.damaged) return;
    layout.damaged = true;
    layout.file = FileName(name);
    layout.offset = offset;
  };

  if (s.info != info::kSize) damage(kInfoFile, std::min<std::uint64_t>(s.info, info::kSize));
  // What each record file holds past the counted records: one store's worth at
  // most, and never an index ahead of the file written before it.
  const std::uint64_t headerPast = TouchedRecords(s.header, hdr::kSize) - counted;
  const std::uint64_t toIndexPast = TouchedRecords(s.toIndex, toidx::kSize) - counted;
  const std::uint64_t indexPast = TouchedRecords(s.index, idx::kSize) - counted;
  const bool headerWhole = WholeRecords(s.header, hdr::kSize) > counted;
  const bool toIndexWhole = WholeRecords(s.toIndex, toidx::kSize) > counted;
  if (headerPast > 1) damage(kHeaderFile, (counted + 1) * hdr::kSize);
  if (toIndexPast > 1 || (toIndexPast > 0 && !headerWhole)) damage(kToIndexFile, counted * toidx::kSize);
  if (indexPast > 1 || (indexPast > 0 && !toIndexWhole)) damage(kIndexFile, counted * idx::kSize);

  // Counts and numbers against the counted records.
  if (infoWhole_) {
    std::array<std::uint32_t, kBoardCount> onBoard{};
    for (std::uint64_t r = 0; r < counted; ++r) {
      const IndexEntry& e = entries[r];
      if (e.number != kDeletedNumber && e.number > info_.highest) damage(kIndexFile, r * idx::kSize);
      if (e.board >= 1 && e.board <= kBoardCount) ++onBoard[e.board - 1];
    }
    if (info_.total > counted) damage(kInfoFile, info::kTotal);
    for (std::size_t b = 0; b < kBoardCount; ++b) {
      if (info_.boards[b] > onBoard[b]) damage(kInfoFile, info::kBoardCounts + 2 * b);
    }
  }

  if (layout.damaged) {
    layout.counted = layout.whole;  // all that reads, nothing hidden
  } else {
    layout.tail = headerPast + toIndexPast + indexPast > 0;
  }
  return layout;
}

// The lock is held and the caches were dropped when it was taken.
Status HudsonBase::WritableUnderLock() {
  if (!RefreshIndex()) return kStatusIndexUnreadable;
  if (layout_.damaged) return NoteDamage(kStatusNeedsRepair, layout_.file, layout_.offset);
  return VerifyHeaders();
}

// An index record that names another number or board than its header sends
// readers to the wrong message and numbers to the wrong place; a record that
// is marked deleted on one side only is a deletion cut short (or another
// program's, made in the other order), which readers take as deleted.
Status HudsonBase::VerifyHeaders() {
  const FileStamp headerStamp = CurrentStamp(headerFile_);
  const FileStamp indexStamp = CurrentStamp(indexFile_);
  if (headerStamp.valid && headerStamp == verifiedHeaderStamp_ && indexStamp == verifiedIndexStamp_) return kDosOk;
  const std::uint64_t records = index_.size();
  std::vector<std::uint8_t> run;
  for (std::uint64_t first = 0; first < records; first += kVerifyRun) {
    const std::uint64_t count = std::min(kVerifyRun, records - first);
    run.assign(count * hdr::kSize, 0);
    std::size_t got = 0;
    Status status = headerFile_.Seek(first * hdr::kSize);
    if (status == kDosOk) status = headerFile_.Read(run.data(), run.size(), &got);
    if (status != kDosOk) return status;
    if (got != run.size()) return platform::kDosReadFault;
    ByteReader headers(run);
    for (std::uint64_t j = 0; j < count; ++j) {
      const IndexEntry& e = index_[first + j];
      const std::size_t at = j * hdr::kSize;
      const bool headerDeleted = (headers.U8(at + hdr::kMsgAttr) & msgattr::kDeleted) != 0;
      if (e.number == kDeletedNumber || headerDeleted) continue;
      if (e.number != headers.U16(at + hdr::kNumber) || e.board != headers.U8(at + hdr::kBoard)) {
        return NoteDamage(kStatusNeedsRepair, FileName(kIndexFile), (first + j) * idx::kSize);
      }
    }
  }
  verifiedHeaderStamp_ = headerStamp;
  verifiedIndexStamp_ = indexStamp;
  return kDosOk;
}

// The export lists first: an entry naming the tail's record would otherwise
// export whatever message is stored there next. Then the record files in the
// reverse order of a store, so a crash here leaves a shorter tail of the same
// kind, which the next store cuts again.
Status HudsonBase::RollBackTail() {
  const std::uint64_t records = layout_.counted;
  Status status = CutExportList(kEchoMailFile, records);
  if (status == kDosOk) status = CutExportList(kNetMailFile, records);
  struct Cut {
    platform::File* file;
    std::size_t record;
  };
  const Cut cuts[] = {{&indexFile_, idx::kSize}, {&toIndexFile_, toidx::kSize}, {&headerFile_, hdr::kSize}};
  for (const Cut& cut : cuts) {
    std::uint64_t size = 0;
    if (status == kDosOk) status = cut.file->Size(&size);
    if (status == kDosOk && size > records * cut.record) {
      status = cut.file->SetSize(records * cut.record);
      if (status == kDosOk) status = cut.file->Commit();
    }
  }
  DropCaches();
  if (status == kDosOk && !RefreshIndex()) status = kStatusIndexUnreadable;
  return status;
}

// Keeps the entries of the list that name one of the first `records` header
// records, in their order; a list without others is not written.
Status HudsonBase::CutExportList(const char* fileName, std::uint64_t records) {
  const std::string name = FileName(fileName);
  if (!platform::FileExists(name)) return kDosOk;
  platform::File list;
  std::string bytes;
  Status status = list.Open(name, platform::OpenMode::ReadWrite);
  if (status == kDosOk) status = list.ReadAll(bytes);
  if (status != kDosOk) return status;
  std::string kept;
  ByteReader words(AsBytes(bytes));
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    if (words.U16(at) < records) kept.append(bytes, at, 2);
  }
  if (kept.size() == bytes.size()) return kDosOk;
  std::size_t put = 0;
  status = list.Seek(0);
  if (status == kDosOk) status = list.Write(kept.data(), kept.size(), &put);
  if (status == kDosOk && put != kept.size()) status = platform::kDosWriteFault;
  if (status == kDosOk) status = list.SetSize(kept.size());
  if (status == kDosOk) status = list.Commit();
  const Status closed = list.Close();
  return status != kDosOk ? status : closed;
}

}  // namespace msgbase::hudson
