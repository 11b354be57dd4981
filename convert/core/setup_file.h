// Another program's setup file, opened read-only, read in blocks at given
// positions. Failures are DOS statuses; ReadFailure turns one into the report
// that ends the converter with the error's number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/core/conversion.h"
#include "platform/dos_error.h"
#include "platform/file.h"

namespace convert {

// A DOS program that read past the end of a typed file stopped with run-time
// error 100 ("disk read error"); a setup file that ends early is reported so.
inline constexpr int kDiskReadError = 100;

class SetupFile {
 public:
  // Opens `name` (a DOS name: resolved without case) for reading.
  platform::DosStatus Open(const std::string& name);
  // Up to `count` bytes from `offset` into `bytes`: fewer only at the end of the file.
  platform::DosStatus ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes);
  std::uint64_t Size() const { return size_; }

 private:
  platform::File file_;
  std::uint64_t size_ = 0;
};

// "I/O error <n> while reading <file>", ending the program with exit code n.
Failure ReadFailure(std::string_view fileName, int errorNumber, std::string_view detail = {});

}  // namespace convert
