/*
 * Serves small reads of an open file from a block held in memory, and takes the size and times by
 * which a caller can tell that the file has changed. Read copies out of what View finds, and View
 * goes to the disk through Seek and Read only when the window lacks the piece. The window does not
 * look at stamps itself: the caller compares them and calls Invalidate.
 */
#include "msgbase/common/file_window.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/syscalls.h"

namespace msgbase {

platform::DosStatus StampOf(const platform::File& file, FileStamp* stamp) {
  *stamp = FileStamp{};
  if (!file.IsOpen()) return platform::kDosInvalidHandle;
  struct stat st {};
  if (platform::sys::Fstat(file.Descriptor(), &st) != 0) return platform::DosErrorFromErrno(errno);
  stamp->size = static_cast<std::uint64_t>(st.st_size);
  stamp->modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp->changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  stamp->valid = true;
  return platform::kDosOk;
}

platform::DosStatus ReadAt(platform::File& file, std::uint64_t offset, void* buffer, std::size_t count) {
  if (count == 0) return platform::kDosOk;
  platform::DosStatus status = file.Seek(offset);
  std::size_t got = 0;
  if (status == platform::kDosOk) status = file.Read(buffer, count, &got);
  if (status == platform::kDosOk && got != count) status = platform::kDosReadFault;
  return status;
}

platform::DosStatus WriteAt(platform::File& file, std::uint64_t offset, const void* buffer, std::size_t count) {
  platform::DosStatus status = file.Seek(offset);
  std::size_t put = 0;
  if (status == platform::kDosOk && count > 0) status = file.Write(buffer, count, &put);
  return status;
}

platform::DosStatus BlockReader::Read(platform::File& file, std::uint64_t offset, void* buffer, std::size_t count) {
  if (count == 0) return platform::kDosOk;
  // Goes straight into the caller's buffer, sparing the copy through large_; the window stays as
  // it was.
  if (count > blockSize_) return ReadAt(file, offset, buffer, count);
  std::span<const std::uint8_t> bytes;
  const platform::DosStatus status = View(file, offset, count, bytes);
  if (status == platform::kDosOk) std::memcpy(buffer, bytes.data(), count);
  return status;
}

platform::DosStatus BlockReader::View(platform::File& file, std::uint64_t offset, std::size_t count,
                                      std::span<const std::uint8_t>& bytes) {
  bytes = {};
  if (count == 0) return platform::kDosOk;
  if (count > blockSize_) {
    large_.resize(count);
    const platform::DosStatus status = ReadAt(file, offset, large_.data(), count);
    if (status == platform::kDosOk) bytes = large_;
    return status;
  }
  if (fill_ == 0 || offset < start_ || offset + count > start_ + fill_) {
    block_.resize(blockSize_);
    // Emptied before the disk is touched: after a failed seek or read, block_ may no longer match
    // start_.
    fill_ = 0;
    std::uint64_t from = offset;
    // With blocks of 4096, 100 bytes at 5000 load from 4096; 200 bytes at 8100 would cross 8192,
    // so that window starts at 8100 itself.
    if (startKind_ == Aligned && (offset % blockSize_) + count <= blockSize_) from -= offset % blockSize_;
    platform::DosStatus status = file.Seek(from);
    std::size_t got = 0;
    if (status == platform::kDosOk) status = file.Read(block_.data(), blockSize_, &got);
    if (status != platform::kDosOk) return status;
    start_ = from;
    fill_ = got;
    // The bytes that did arrive stay in the window and can serve a shorter piece.
    if (from + got < offset + count) return platform::kDosReadFault;
  }
  bytes = std::span<const std::uint8_t>(block_).subspan(static_cast<std::size_t>(offset - start_), count);
  return platform::kDosOk;
}

}  // namespace msgbase
