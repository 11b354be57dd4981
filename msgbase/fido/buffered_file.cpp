/*
 * Byte-offset reads and writes go through one in-memory window, in pieces where a request is
 * larger than it. Read and Write call LoadWindow when the wanted byte is outside the window, and
 * LoadWindow first has Flush write back what changed. The size kept here counts bytes still
 * waiting in the window, so it can run ahead of the file until the next flush.
 */
#include "msgbase/fido/buffered_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace msgbase::fido_detail {

using platform::DosStatus;
using platform::kDosAccessDenied;
using platform::kDosInvalidHandle;
using platform::kDosOk;
using platform::kDosWriteFault;

// The window's bytes stay in memory, but with windowValid_ false no read reaches them.
void BufferedFile::Reset() {
  windowStart_ = 0;
  windowUsed_ = 0;
  windowValid_ = false;
  dirty_ = false;
  size_ = 0;
}

DosStatus BufferedFile::OpenExisting(const std::string& name) {
  (void)Close();  // the file given up was flushed by its own writes
  // Close has just zeroed size_, so the open must come after it to fill in the new file's size.
  DosStatus status = file_.OpenListed(name, platform::OpenMode::ReadWrite, &size_);
  if (status == kDosAccessDenied) status = file_.OpenListed(name, platform::OpenMode::ReadOnly, &size_);
  return status;
}

DosStatus BufferedFile::Adopt(platform::File file) {
  (void)Close();  // the file given up was flushed by its own writes
  file_ = std::move(file);
  if (!file_.IsOpen()) return kDosInvalidHandle;
  const DosStatus status = file_.Size(&size_);
  if (status != kDosOk) (void)file_.Close();  // only opened; the size failure is reported
  return status;
}

DosStatus BufferedFile::LoadWindow(std::uint64_t offset) {
  // Must come first: the read below overwrites the buffer. If it fails, the old window is still
  // intact and dirty.
  if (const DosStatus status = Flush(); status != kDosOk) return status;
  windowValid_ = false;
  windowStart_ = offset;
  windowUsed_ = 0;
  // At or past the end there is nothing to read; the window becomes valid but empty, ready for
  // Write to append to.
  if (offset < size_) {
    if (const DosStatus status = file_.Seek(offset); status != kDosOk) return status;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, size_ - offset));
    std::size_t got = 0;
    if (const DosStatus status = file_.Read(window_.data(), wanted, &got); status != kDosOk) return status;
    windowUsed_ = got;
  }
  windowValid_ = true;
  return kDosOk;
}

bool BufferedFile::ReadByteSlow(std::uint64_t offset, std::uint8_t* byte, DosStatus* status) {
  std::size_t got = 0;
  *status = Read(offset, byte, 1, &got);
  return *status == kDosOk && got == 1;
}

DosStatus BufferedFile::Read(std::uint64_t offset, void* buffer, std::size_t count, std::size_t* got) {
  *got = 0;
  if (!file_.IsOpen()) return kDosInvalidHandle;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (*got < count) {
    const std::uint64_t at = offset + *got;
    if (!windowValid_ || at < windowStart_ || at >= windowStart_ + windowUsed_) {
      if (at >= size_) break;
      if (const DosStatus status = LoadWindow(at); status != kDosOk) return status;
      // Without this stop the loop would load the same empty window forever.
      if (windowUsed_ == 0) break;  // the file was shorter than it said
    }
    const std::size_t inWindow = static_cast<std::size_t>(at - windowStart_);
    const std::size_t n = std::min(count - *got, windowUsed_ - inWindow);
    std::memcpy(out + *got, window_.data() + inWindow, n);
    *got += n;
  }
  return kDosOk;
}

DosStatus BufferedFile::Write(std::uint64_t offset, const void* buffer, std::size_t count) {
  if (!file_.IsOpen()) return kDosInvalidHandle;
  if (!file_.Writable()) return kDosAccessDenied;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const std::uint64_t at = offset + done;
    // The window takes the byte when it lies in it or right behind its used part.
    const bool fits = windowValid_ && at >= windowStart_ && at <= windowStart_ + windowUsed_ &&
                      at < windowStart_ + kWindowSize;
    if (!fits) {
      if (const DosStatus status = LoadWindow(at); status != kDosOk) return status;
    }
    const std::size_t inWindow = static_cast<std::size_t>(at - windowStart_);
    // With the window at 0 and 190 bytes used, writing 5000 bytes at 190 puts 3810 here; the next
    // pass loads a window at 4000 for the other 1190.
    const std::size_t n = std::min(count - done, kWindowSize - inWindow);
    std::memcpy(window_.data() + inWindow, in + done, n);
    // Changing bytes inside the used part, such as a header field, must not shorten it.
    windowUsed_ = std::max(windowUsed_, inWindow + n);
    dirty_ = true;
    size_ = std::max<std::uint64_t>(size_, windowStart_ + windowUsed_);
    done += n;
  }
  return kDosOk;
}

DosStatus BufferedFile::Flush() {
  if (!dirty_) return kDosOk;
  if (!file_.IsOpen()) return kDosInvalidHandle;
  if (const DosStatus status = file_.Seek(windowStart_); status != kDosOk) return status;
  std::size_t put = 0;
  const DosStatus status = file_.Write(window_.data(), windowUsed_, &put);
  if (status != kDosOk) return status;
  // A short write counts as a failure, and dirty_ stays set, so a later Flush writes the whole
  // used part again.
  if (put != windowUsed_) return kDosWriteFault;
  dirty_ = false;
  return kDosOk;
}

DosStatus BufferedFile::Commit() {
  if (const DosStatus status = Flush(); status != kDosOk) return status;
  return file_.Commit();
}

DosStatus BufferedFile::Close() {
  if (!file_.IsOpen()) {
    Reset();
    return kDosOk;
  }
  const DosStatus flushed = Flush();
  const DosStatus closed = file_.Close();
  Reset();
  // A failed flush outranks the close result, since it means changes were lost: Reset has already
  // dropped them.
  return flushed != kDosOk ? flushed : closed;
}

void BufferedFile::Discard() {
  dirty_ = false;
  (void)file_.Close();  // discarded on purpose: nothing of it is kept
  Reset();
}

}  // namespace msgbase::fido_detail
