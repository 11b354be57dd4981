// Reading a base's files through small caches that notice other programs' writes.
//
// A tosser may append to a base while we have it open. Each cache remembers the
// file's identity stamp (size, modification and change time) from when it was
// filled and is dropped when a cheap fstat shows another stamp, so listing a large
// area reads every file about once while a change on disk is seen at the next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/file.h"

namespace msgbase {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool valid = false;
  bool operator==(const FileStamp&) const = default;
};

// The file's stamp, or an invalid one (and the DOS status) when fstat fails.
[[nodiscard]] platform::DosStatus StampOf(const platform::File& file, FileStamp* stamp);

// Reads `count` bytes at `offset`; kDosReadFault when the file ends before.
[[nodiscard]] platform::DosStatus ReadAt(platform::File& file, std::uint64_t offset, void* buffer, std::size_t count);
[[nodiscard]] platform::DosStatus WriteAt(platform::File& file, std::uint64_t offset, const void* buffer,
                                          std::size_t count);

// A window of one file for reading many small pieces in order (headers, texts).
class BlockReader {
 public:
  explicit BlockReader(std::size_t blockSize) : blockSize_(blockSize) {}
  void Invalidate() { fill_ = 0; }
  // Whether the window holds all of [offset, offset + count): a read of it
  // would not go to the disk.
  bool Holds(std::uint64_t offset, std::size_t count) const {
    return fill_ != 0 && offset >= start_ && offset + count <= start_ + fill_;
  }
  // Reads `count` bytes at `offset` through the window; kDosReadFault when the
  // file ends before.
  [[nodiscard]] platform::DosStatus Read(platform::File& file, std::uint64_t offset, void* buffer, std::size_t count);

 private:
  std::size_t blockSize_;
  std::vector<std::uint8_t> block_;
  std::uint64_t start_ = 0;
  std::size_t fill_ = 0;
};

}  // namespace msgbase
