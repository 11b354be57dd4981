// Whole-block reads and writes on named files, and growing a file with zeros:
// what the bases need for their small side files (last-read records, export
// lists). Files are opened shared and retried while another program's share lock
// says "access denied" (platform::File); region locks are platform::LockRegion*.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_error.h"

namespace platform {
class File;
}

namespace msgbase {

using Status = std::uint16_t;

// ReadFileBlock's answer for a file that does not exist (it is not created).
inline constexpr Status kFileMissing = 8888;

// Reads `count` bytes at `offset`; a short read is kDosReadFault (30).
[[nodiscard]] Status ReadFileBlock(const std::string& name, void* buffer, std::size_t count, std::uint64_t offset);
// Writes `count` bytes at `offset`, creating the file when it does not exist.
[[nodiscard]] Status WriteFileBlock(const std::string& name, const void* buffer, std::size_t count,
                                    std::uint64_t offset);
// Grows the file (creating it) to `size` bytes with zero bytes; a larger file is
// left as it is.
[[nodiscard]] Status ExtendFile(const std::string& name, std::uint64_t size);
// Whether another program holds a lock on the region of the named file now
// (a writer at work), asked without taking it (platform::RegionLockedByOther).
// A file that is missing or cannot be opened is locked by nobody.
bool RegionLockedByOther(const std::string& name, std::uint64_t offset, std::uint64_t length);
// The same on a file the base has open already (no name is looked up).
bool RegionLockedByOther(const platform::File& file, std::uint64_t offset, std::uint64_t length);
// The file's size, or -1 when it does not exist.
std::int64_t GetFileSize(const std::string& name);
bool FileExists(const std::string& name);

}  // namespace msgbase
