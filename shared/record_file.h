// A file of fixed-size records numbered from 1, with the four numbered error kinds
// that every program reports in its own way. The area file (405-byte records)
// and the reader's font file (50-byte records) are both such files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"

namespace areas {

enum class RecordFileError {
  None = 0,
  CannotOpen = 1,    // the file cannot be opened or created
  ShortWrite = 2,    // fewer bytes written than a record
  NoSuchRecord = 3,  // record number 0 or above the record count
  ShortRead = 4,     // fewer bytes read than a record
};

class RecordFile {
 public:
  explicit RecordFile(std::size_t recordSize) : recordSize_(recordSize) {}

  // Opens the file for reading and writing; when it does not exist and `create`
  // is set, it is created empty. The record count is the file size divided by
  // the record size: a partial record at the end is not counted.
  RecordFileError Open(const std::string& name, bool create);
  // Reads record n (1 to the record count) into `record` (recordSize bytes).
  RecordFileError Read(std::uint32_t n, std::uint8_t* record);
  // Writes record n; a number past the end appends at record count + 1.
  RecordFileError Write(std::uint32_t n, const std::uint8_t* record);
  void Close();

  bool IsOpen() const { return file_.IsOpen(); }
  std::uint32_t RecordCount() const { return count_; }
  std::uint32_t CurrentRecord() const { return current_; }
  std::size_t RecordSize() const { return recordSize_; }
  // The DOS status behind the last error, for reports that name it.
  platform::DosStatus LastIoError() const { return lastIoError_; }
  const std::string& Path() const { return file_.Path(); }

 private:
  std::uint64_t OffsetOf(std::uint32_t n) const { return static_cast<std::uint64_t>(n - 1) * recordSize_; }

  std::size_t recordSize_;
  platform::File file_;
  std::uint32_t count_ = 0;
  std::uint32_t current_ = 0;
  platform::DosStatus lastIoError_ = platform::kDosOk;
};

}  // namespace areas
