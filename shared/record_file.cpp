/*
 * Moves whole records between memory and one file, turning a record number into a byte offset.
 * Open derives the count that bounds Read and Write, a write just past the end raises it, and
 * Close clears it.
 */
#include "shared/record_file.h"

#include <limits>

namespace areas {

RecordFileError RecordFile::Open(const std::string& name, bool create) {
  Close();
  lastIoError_ = create ? file_.OpenOrCreate(name) : file_.Open(name, platform::OpenMode::ReadWrite);
  if (lastIoError_ != platform::kDosOk) return RecordFileError::CannotOpen;
  std::uint64_t size = 0;
  lastIoError_ = file_.Size(&size);
  if (lastIoError_ != platform::kDosOk) {
    (void)file_.Close();  // the size's failure is the error kept
    return RecordFileError::CannotOpen;
  }
  // Integer division drops a partial tail: 1000 bytes of 405-byte records count as 2, and the next
  // append starts at offset 810, over that tail.
  const std::uint64_t records = size / recordSize_;
  count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(records, std::numeric_limits<std::uint32_t>::max()));
  current_ = 0;
  return RecordFileError::None;
}

RecordFileError RecordFile::Read(std::uint32_t n, std::uint8_t* record) {
  // Refused before any file call, so lastIoError_ still holds an earlier status.
  if (n == 0 || n > count_) return RecordFileError::NoSuchRecord;
  std::size_t got = 0;
  lastIoError_ = file_.Seek(OffsetOf(n));
  if (lastIoError_ == platform::kDosOk) lastIoError_ = file_.Read(record, recordSize_, &got);
  // The byte count is tested as well as the status, so a ShortRead can leave lastIoError_ at
  // kDosOk.
  if (lastIoError_ != platform::kDosOk || got != recordSize_) return RecordFileError::ShortRead;
  current_ = n;
  return RecordFileError::None;
}

RecordFileError RecordFile::Write(std::uint32_t n, const std::uint8_t* record) {
  if (n == 0) return RecordFileError::NoSuchRecord;  // there is no record before the first
  // With 5 records, a write to 9 lands on 6, so no gap of unwritten records arises.
  if (n > count_ + 1) n = count_ + 1;
  std::size_t put = 0;
  lastIoError_ = file_.Seek(OffsetOf(n));
  if (lastIoError_ == platform::kDosOk) lastIoError_ = file_.Write(record, recordSize_, &put);
  if (lastIoError_ != platform::kDosOk || put != recordSize_) return RecordFileError::ShortWrite;
  // Counted only after a complete write; a failed append is retried at the same offset.
  if (n == count_ + 1) ++count_;
  current_ = n;
  return RecordFileError::None;
}

void RecordFile::Close() {
  (void)file_.Close();  // every record is written through at once: a failing close loses nothing
  count_ = 0;
  current_ = 0;
}

}  // namespace areas
