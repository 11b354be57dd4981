// A message file read and written through one 4000-byte window.
//
// The window holds the 190-byte header and the start of the text, so reading or
// changing a header costs one read of the file; the text is read byte by byte
// from the window, which moves on as needed. Changes stay in the window until it
// moves, Flush, Commit or Close writes it back. Nothing is ever written unless a
// Write changed the window: reading a message never writes to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace msgbase::fido_detail {

class BufferedFile {
 public:
  static constexpr std::size_t kWindowSize = 4000;

  BufferedFile() : window_(kWindowSize) {}
  ~BufferedFile() { (void)Close(); }  // a destructor has no one to tell; callers close first
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  // Opens an existing file (never creates one: a message that vanished must not
  // come back as an empty file), read/write, or read-only when writing is not
  // allowed (then every Write answers "access denied"). `name` is the path as
  // the directory listing gave it.
  [[nodiscard]] platform::DosStatus OpenExisting(const std::string& name);
  // Takes over a file that is already open (the new message's temporary file).
  [[nodiscard]] platform::DosStatus Adopt(platform::File file);

  // Reads up to `count` bytes at `offset`; `*got` is less only at the end of the file.
  [[nodiscard]] platform::DosStatus Read(std::uint64_t offset, void* buffer, std::size_t count, std::size_t* got);
  [[nodiscard]] platform::DosStatus Write(std::uint64_t offset, const void* buffer, std::size_t count);

  // The byte at `offset` into `*byte`; false at the end of the file or on an
  // error (`*status` then says which).
  bool ReadByte(std::uint64_t offset, std::uint8_t* byte, platform::DosStatus* status) {
    if (windowValid_ && offset >= windowStart_ && offset - windowStart_ < windowUsed_) {
      *byte = window_[static_cast<std::size_t>(offset - windowStart_)];
      *status = platform::kDosOk;
      return true;
    }
    return ReadByteSlow(offset, byte, status);
  }

  // Writes a changed window back.
  [[nodiscard]] platform::DosStatus Flush();
  // Flush, then make the file's data durable.
  [[nodiscard]] platform::DosStatus Commit();
  // Flush and close; the first error. The file is closed in any case.
  [[nodiscard]] platform::DosStatus Close();
  // Closes without writing the window back (a file about to be deleted).
  void Discard();

  bool IsOpen() const { return file_.IsOpen(); }
  bool Writable() const { return file_.Writable(); }
  std::uint64_t Size() const { return size_; }
  const std::string& Path() const { return file_.Path(); }

 private:
  bool ReadByteSlow(std::uint64_t offset, std::uint8_t* byte, platform::DosStatus* status);
  [[nodiscard]] platform::DosStatus LoadWindow(std::uint64_t offset);
  void Reset();

  platform::File file_;
  std::vector<std::uint8_t> window_;
  std::uint64_t windowStart_ = 0;
  std::size_t windowUsed_ = 0;
  bool windowValid_ = false;
  bool dirty_ = false;
  std::uint64_t size_ = 0;
};

}  // namespace msgbase::fido_detail
