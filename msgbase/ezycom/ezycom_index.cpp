/*
 * Reads the attribute byte of each whole header record into memory and answers existence and
 * counts from it. Refresh fills the vector and stamps it; NoteWritten carries a later write into
 * the same vector, count and stamp. Exists and LivingAbove look only at memory, so a caller has to
 * Refresh first to see what others changed on disk.
 */
#include "msgbase/ezycom/ezycom_index.h"

#include <algorithm>

#include "msgbase/ezycom/ezycom_records.h"

namespace msgbase::ezycom_detail {
namespace {

// Records read per block while the cache is filled (about 95 KB).
inline constexpr std::size_t kBlockRecords = 512;

}  // namespace

Status HeaderIndex::Refresh(platform::File& headers, Check check) {
  if (check == Check::Recent && valid_ && checked_.Recent()) return platform::kDosOk;
  checked_ = LookTime::Now();
  FileStamp now;
  if (StampOf(headers, &now) != platform::kDosOk) {
    valid_ = false;
    attributes_.clear();
    living_ = 0;
    return platform::kDosInvalidHandle;
  }
  if (valid_ && now == stamp_) return platform::kDosOk;

  // Stays false until the whole file is read, so that any early return below makes the next
  // Refresh read again, even with Check::Recent.
  valid_ = false;
  ++generation_;
  attributes_.clear();
  living_ = 0;
  // A torn record at the end of the file (a writer that died half-way) is no
  // message; the records before it are.
  const std::uint64_t records = now.size / kHeaderSize;
  if (records > UINT32_MAX) return platform::kDosInvalidFormat;
  attributes_.reserve(static_cast<std::size_t>(records));
  std::vector<std::uint8_t> block(kBlockRecords * kHeaderSize);
  Status status = headers.Seek(0);
  while (status == platform::kDosOk && attributes_.size() < records) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlockRecords, records - attributes_.size()));
    std::size_t got = 0;
    status = headers.Read(block.data(), want * kHeaderSize, &got);
    const std::size_t whole = got / kHeaderSize;
    ByteReader records(std::span<const std::uint8_t>(block.data(), whole * kHeaderSize));
    for (std::size_t i = 0; i < whole; ++i) {
      const std::uint8_t attr = records.U8(i * kHeaderSize + hdr::kMsgAttr);
      attributes_.push_back(attr);
      if (!(attr & msg::kDeleted)) ++living_;
    }
    // The file shrank while we read it: keep what is there and read it all
    // again next time.
    if (status == platform::kDosOk && whole < want) return platform::kDosOk;
  }
  if (status != platform::kDosOk) {
    attributes_.clear();
    living_ = 0;
    return status;
  }
  // The stamp was taken before the first read: a change made during the reading differs from it
  // and is found at the next comparison.
  stamp_ = now;
  valid_ = true;
  return platform::kDosOk;
}

bool HeaderIndex::Exists(std::uint32_t number) const {
  return number >= 1 && number <= attributes_.size() && !(attributes_[number - 1] & msg::kDeleted);
}

std::uint32_t HeaderIndex::LivingAbove(std::int64_t number) const {
  std::uint32_t above = 0;
  // Message n lies at index n - 1, so index `number` is already the first message above it: for 3
  // the count starts at message 4. Negative numbers count from message 1.
  for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(number, 0)); i < attributes_.size(); ++i) {
    if (!(attributes_[i] & msg::kDeleted)) ++above;
  }
  return above;
}

void HeaderIndex::NoteWritten(const platform::File& headers, std::uint32_t number, std::uint8_t msgAttr) {
  ++generation_;
  // A number beyond the next free one means that records were added which the cache has never
  // seen.
  if (!valid_ || number == 0 || number > attributes_.size() + 1) {
    valid_ = false;
    return;
  }
  if (number == attributes_.size() + 1) {
    // With 3 records, 2 of them living, writing a living message 4 skips the decrement and ends at
    // 3.
    attributes_.push_back(static_cast<std::uint8_t>(msgAttr | msg::kDeleted));  // counted below
  }
  std::uint8_t& slot = attributes_[number - 1];
  if (!(slot & msg::kDeleted)) --living_;
  slot = msgAttr;
  if (!(slot & msg::kDeleted)) ++living_;
  FileStamp now;
  // A differing record count shows that another program appended or cut records as well; taking
  // over the stamp then would hide its change.
  if (StampOf(headers, &now) == platform::kDosOk && now.size / kHeaderSize == attributes_.size()) {
    stamp_ = now;
  } else {
    valid_ = false;
  }
}

}  // namespace msgbase::ezycom_detail
