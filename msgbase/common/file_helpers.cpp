#include "msgbase/common/file_helpers.h"

#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"

namespace msgbase {

using platform::kDosOk;

Status ReadFileBlock(const std::string& name, void* buffer, std::size_t count, std::uint64_t offset) {
  // Tested before opening, so that a missing file gets kFileMissing rather than an open error.
  if (!platform::FileExists(name)) return kFileMissing;
  platform::File file;
  Status status = file.Open(name, platform::OpenMode::ReadOnly);
  if (status == kDosOk) status = file.Seek(offset);
  std::size_t got = 0;
  if (status == kDosOk) status = file.Read(buffer, count, &got);
  // When fewer bytes arrive than asked for, part of the buffer may already be overwritten.
  if (status == kDosOk && got != count) status = platform::kDosReadFault;
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

bool RegionLockedByOther(const platform::File& file, std::uint64_t offset, std::uint64_t length) {
  bool locked = false;
  // A file whose locks cannot be asked about is treated as free: the reads
  // that follow check what they read as always.
  if (platform::RegionLockedByOther(file, offset, length, &locked) != kDosOk) return false;
  return locked;
}

bool RegionLockedByOther(const std::string& name, std::uint64_t offset, std::uint64_t length) {
  platform::File file;
  if (file.Open(name, platform::OpenMode::ReadOnly) != kDosOk) return false;
  const bool locked = RegionLockedByOther(file, offset, length);
  (void)file.Close();  // opened for reading only: nothing to lose
  return locked;
}

Status WriteFileBlock(const std::string& name, const void* buffer, std::size_t count, std::uint64_t offset) {
  platform::File file;
  Status status = file.OpenOrCreate(name);
  if (status == kDosOk) status = file.Seek(offset);
  std::size_t put = 0;
  // A count of 0 still creates a missing file.
  if (status == kDosOk && count > 0) status = file.Write(buffer, count, &put);
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

Status ExtendFile(const std::string& name, std::uint64_t size) {
  platform::File file;
  Status status = file.OpenOrCreate(name);
  std::uint64_t end = 0;
  if (status == kDosOk) status = file.SeekToEnd(&end);
  // Written in pieces from the end, so that other programs reading the file see
  // zeros and never a hole that another system might not have filled.
  static const std::vector<std::uint8_t> zeros(8000, 0);
  // Growing from 0 to 20000 writes 8000, 8000 and 4000 bytes; a file already large enough skips
  // the loop.
  while (status == kDosOk && end < size) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), size - end));
    std::size_t put = 0;
    status = file.Write(zeros.data(), piece, &put);
    end += put;
  }
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

std::int64_t GetFileSize(const std::string& name) {
  const auto size = platform::FileSizeByName(name);
  return size ? static_cast<std::int64_t>(*size) : -1;
}

bool FileExists(const std::string& name) { return platform::FileExists(name); }

}  // namespace msgbase
