/*
 * Reads blocks from a file whose size is taken once, at opening. ReadAt measures offsets against
 * that size, so it yields bytes only after a successful Open.
 */
#include "convert/core/setup_file.h"

namespace convert {

platform::DosStatus SetupFile::Open(const std::string& name) {
  // Cleared first, so that after a failed open each ReadAt is an empty read that never reaches
  // file_.
  size_ = 0;
  if (const platform::DosStatus status = file_.Open(name, platform::OpenMode::ReadOnly); status != platform::kDosOk) {
    return status;
  }
  return file_.Size(&size_);
}

platform::DosStatus SetupFile::ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes) {
  bytes.clear();
  if (offset >= size_) return platform::kDosOk;  // nothing there: an empty read, as at the end
  if (const platform::DosStatus status = file_.Seek(offset); status != platform::kDosOk) return status;
  bytes.resize(count);
  std::size_t got = 0;
  const platform::DosStatus status = file_.Read(bytes.data(), count, &got);
  // Keeps only the bytes that arrived; a block running past the end comes back shorter than count.
  bytes.resize(got);
  return status;
}

Failure ReadFailure(std::string_view fileName, int errorNumber, std::string_view detail) {
  std::string text = "I/O error " + std::to_string(errorNumber) + " while reading " + std::string(fileName);
  if (!detail.empty()) text += ": " + std::string(detail);
  return Failure{text, errorNumber};
}

}  // namespace convert
