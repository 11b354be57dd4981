// Reading a base's files through small caches that notice other programs' writes.
//
// A tosser may append to a base while we have it open. Each cache remembers the
// file's identity stamp (size, modification and change time) from when it was
// filled and is dropped when a cheap fstat shows another stamp, so listing a large
// area reads every file about once while a change on disk is seen at the next step.
#pragma once

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/file.h"

namespace msgbase {

// A walk over an area (SeekFirst, then a step and a header per message) looks
// at the files when it starts, whenever it goes to the disk anyway, and while it
// steps at most this often: a look is a system call, and listing a large area
// should cost about one read of its files. A step that finds no further message
// looks at once, to see what a tosser appended.
inline constexpr int kRecheckMs = 250;

// The moment of a look at the files, on the coarse monotonic clock. A walk asks
// at every step whether its last look is recent, and the coarse clock answers in
// a tenth of the time of the fine one; its resolution of a few milliseconds is
// nothing beside kRecheckMs. A LookTime never set is not recent.
class LookTime {
 public:
  static LookTime Now() {
    LookTime t;
    t.ms_ = ClockMs();
    return t;
  }
  // Less than kRecheckMs (and at most a tick of the clock more) before now.
  bool Recent() const { return ms_ >= 0 && ClockMs() - ms_ < kRecheckMs; }

 private:
  static std::int64_t ClockMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }
  std::int64_t ms_ = -1;
};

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
  // Where a window read from disk starts: at the piece asked for (a walk
  // forward reads each byte once), or at a multiple of the block size (a walk
  // either way does; pieces must then not cross a block's end, as fixed-size
  // records of a size that divides the block's never do).
  enum Start { AtPiece, Aligned };
  explicit BlockReader(std::size_t blockSize, Start start = AtPiece) : blockSize_(blockSize), startKind_(start) {}
  void Invalidate() { fill_ = 0; }
  // Whether a Read of these bytes is served from the window without a read.
  bool Holds(std::uint64_t offset, std::size_t count) const {
    return fill_ > 0 && count <= blockSize_ && offset >= start_ && offset + count <= start_ + fill_;
  }
  // Reads `count` bytes at `offset` through the window; kDosReadFault when the
  // file ends before.
  [[nodiscard]] platform::DosStatus Read(platform::File& file, std::uint64_t offset, void* buffer, std::size_t count);
  // The same bytes where they lie in the window, without a copy: a header is
  // decoded in place. `bytes` stays valid until the next View, Read or
  // Invalidate; a piece longer than a window gets a buffer of its own.
  [[nodiscard]] platform::DosStatus View(platform::File& file, std::uint64_t offset, std::size_t count,
                                         std::span<const std::uint8_t>& bytes);

 private:
  std::size_t blockSize_;
  Start startKind_;
  std::vector<std::uint8_t> block_;
  std::vector<std::uint8_t> large_;  // a piece longer than the window
  std::uint64_t start_ = 0;
  std::size_t fill_ = 0;
};

}  // namespace msgbase
