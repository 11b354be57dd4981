// Files as the DOS run time offered them, over POSIX descriptors.
//
// Names are DOS names resolved by ResolveDosPath (dos_path.h). Every operation
// answers a DOS status (0 = success). Other FidoNet programs open the same files
// at the same time; DOS reported their share locks as "access denied" (5), so
// opening, reading and writing retry on 5, up to kRetryCount tries without
// waiting, as the programs have always done. Sharing modes need no enforcement
// on POSIX: every open is "deny none".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "platform/dos_error.h"

namespace platform {

inline constexpr int kRetryCount = 150;

enum class OpenMode { ReadOnly, ReadWrite };

// The mode a new file gets: read/write for everyone the umask allows, as tossers
// and other readers of a shared message base expect.
mode_t DefaultFileMode();

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file.
  [[nodiscard]] DosStatus Open(const std::string& name, OpenMode mode);
  // Opens an existing file by the exact name a directory listing gave (no look
  // for another spelling), and tells its size from the open's own fstat when
  // `size` is given: no lookup of the name before the open, no fstat after it.
  [[nodiscard]] DosStatus OpenListed(const std::string& path, OpenMode mode, std::uint64_t* size = nullptr);
  // Creates the file, or empties it when it exists (DOS "rewrite").
  [[nodiscard]] DosStatus Create(const std::string& name);
  // Opens read/write, creating the file when it does not exist.
  [[nodiscard]] DosStatus OpenOrCreate(const std::string& name);
  // Creates a new file with a unique name in `directory` and opens it read/write.
  [[nodiscard]] DosStatus CreateUnique(const std::string& directory, std::string* createdName);

  // Reads up to `count` bytes; `*got` < count only at the end of the file.
  [[nodiscard]] DosStatus Read(void* buffer, std::size_t count, std::size_t* got);
  // Writes `count` bytes; on a failure `*put` says how many reached the file.
  [[nodiscard]] DosStatus Write(const void* buffer, std::size_t count, std::size_t* put);
  // Reads from the current position to the end.
  [[nodiscard]] DosStatus ReadAll(std::string& text);

  [[nodiscard]] DosStatus Seek(std::uint64_t offset);
  [[nodiscard]] DosStatus SeekToEnd(std::uint64_t* size = nullptr);
  [[nodiscard]] DosStatus Position(std::uint64_t* offset) const;
  [[nodiscard]] DosStatus Size(std::uint64_t* size) const;
  [[nodiscard]] DosStatus SetSize(std::uint64_t size);
  [[nodiscard]] DosStatus SetMode(mode_t mode);
  // Flushes the file's data to the disk. (DOS programs closed a duplicate handle
  // for this; closing a descriptor here would drop other programs' view of our
  // classic locks, so fsync it is.)
  [[nodiscard]] DosStatus Commit();
  [[nodiscard]] DosStatus Close();

  bool IsOpen() const { return fd_ >= 0; }
  bool Writable() const { return writable_; }
  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }

 private:
  [[nodiscard]] DosStatus OpenPath(const std::string& path, int flags, bool writable, std::uint64_t* size = nullptr);

  int fd_ = -1;
  bool writable_ = false;
  std::string path_;
};

}  // namespace platform
