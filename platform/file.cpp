/*
 * Wraps one POSIX descriptor and turns failed system calls into DOS statuses. Open, Create and
 * OpenOrCreate resolve a DOS name first and, like OpenListed, which takes its path as given, go
 * through OpenPath; CreateUnique fills the same fields itself. While nothing is open fd_ is -1,
 * and the operations that need a file then answer kDosInvalidHandle. Reading, writing and seeking
 * share the descriptor's single file position, so the order of those calls matters.
 */
#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

#include "platform/dos_path.h"
#include "platform/syscalls.h"

namespace platform {
namespace {

// Runs `attempt` until it succeeds, fails with something other than "access
// denied", or kRetryCount tries are used up. Returns the last DOS status.
template <typename Attempt>
DosStatus RetryOnAccessDenied(Attempt attempt) {
  DosStatus status = kDosOk;
  for (int tries = 0; tries < kRetryCount; ++tries) {
    status = attempt();
    if (status != kDosAccessDenied) break;
  }
  return status;
}

}  // namespace

mode_t DefaultFileMode() {
  // The umask can only be read by setting it, so it is cleared here and put back at once. A mask
  // of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

File::~File() { (void)Close(); }  // a destructor has no one to tell; callers that care close first

// The source is left with -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), writable_(other.writable_), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the very file the object is meant to keep.
  if (this != &other) {
    (void)Close();  // the file given up; a caller that cares closes it first
    fd_ = std::exchange(other.fd_, -1);
    writable_ = other.writable_;
    path_ = std::move(other.path_);
  }
  return *this;
}

// The fields are set only after every check has passed, so a failed open leaves the object closed;
// path_ then still holds the earlier name.
DosStatus File::OpenPath(const std::string& path, int flags, bool writable, std::uint64_t* size) {
  (void)Close();  // a file still open here is given up; what matters now is the new one
  int fd = -1;
  const DosStatus status = RetryOnAccessDenied([&]() -> DosStatus {
    fd = sys::Open(path.c_str(), flags, 0666);
    return fd >= 0 ? kDosOk : DosErrorForPath(errno, path.c_str());
  });
  if (status != kDosOk) return status;
  struct stat st {};
  const bool known = sys::Fstat(fd, &st) == 0;
  // POSIX lets a directory be opened read-only, so it can only be refused after the open. A failed
  // fstat matters only to a caller that asked for the size.
  if (known && S_ISDIR(st.st_mode)) {
    sys::Close(fd);
    return kDosAccessDenied;  // DOS cannot open a directory as a file
  }
  if (size != nullptr) {
    if (!known) {
      // Taken before the close, which may change errno.
      const DosStatus why = DosErrorFromErrno(errno);
      sys::Close(fd);
      return why;
    }
    *size = static_cast<std::uint64_t>(st.st_size);
  }
  fd_ = fd;
  writable_ = writable;
  path_ = path;
  return kDosOk;
}

DosStatus File::Open(const std::string& name, OpenMode mode) {
  const bool writable = mode == OpenMode::ReadWrite;
  return OpenPath(ResolveDosPath(name), writable ? O_RDWR : O_RDONLY, writable);
}

DosStatus File::OpenListed(const std::string& path, OpenMode mode, std::uint64_t* size) {
  const bool writable = mode == OpenMode::ReadWrite;
  return OpenPath(path, writable ? O_RDWR : O_RDONLY, writable, size);
}

DosStatus File::Create(const std::string& name) {
  return OpenPath(ResolveDosPath(name), O_RDWR | O_CREAT | O_TRUNC, true);
}

DosStatus File::OpenOrCreate(const std::string& name) {
  return OpenPath(ResolveDosPath(name), O_RDWR | O_CREAT, true);
}

DosStatus File::CreateUnique(const std::string& directory, std::string* createdName) {
  (void)Close();  // a file still open here is given up; what matters now is the new one
  // An empty name would resolve to an empty string, and dir.back() needs at least one character.
  std::string dir = ResolveDosPath(directory.empty() ? "." : directory);
  if (dir.back() != '/') dir += '/';
  std::string name = dir + "wrmrXXXXXX";
  const int fd = sys::Mkstemp(name);
  if (fd < 0) return DosErrorForPath(errno, name.c_str());
  fd_ = fd;
  writable_ = true;
  path_ = name;
  if (createdName != nullptr) *createdName = name;
  return kDosOk;
}

DosStatus File::Read(void* buffer, std::size_t count, std::size_t* got) {
  *got = 0;
  if (fd_ < 0) return kDosInvalidHandle;
  auto* bytes = static_cast<unsigned char*>(buffer);
  // A single read may bring less than asked, so only a count of 0 means the end. With 60 bytes
  // left and 100 wanted, the rounds give 60 and then 0, and the answer is kDosOk with *got at 60.
  // Each round has its own set of retries.
  while (*got < count) {
    ssize_t n = -1;
    const DosStatus status = RetryOnAccessDenied([&]() -> DosStatus {
      n = sys::Read(fd_, bytes + *got, count - *got);
      return n >= 0 ? kDosOk : DosErrorFromErrno(errno);
    });
    if (status != kDosOk) return status == kDosGeneralFailure ? kDosReadFault : status;
    if (n == 0) break;
    *got += static_cast<std::size_t>(n);
  }
  return kDosOk;
}

DosStatus File::Write(const void* buffer, std::size_t count, std::size_t* put) {
  *put = 0;
  if (fd_ < 0) return kDosInvalidHandle;
  if (!writable_) return kDosAccessDenied;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (*put < count) {
    ssize_t n = -1;
    const DosStatus status = RetryOnAccessDenied([&]() -> DosStatus {
      n = sys::Write(fd_, bytes + *put, count - *put);
      return n >= 0 ? kDosOk : DosErrorFromErrno(errno);
    });
    if (status != kDosOk) return status == kDosGeneralFailure ? kDosWriteFault : status;
    // Nothing written while bytes remain would otherwise keep this loop running for ever.
    if (n == 0) return kDosWriteFault;
    *put += static_cast<std::size_t>(n);
  }
  return kDosOk;
}

DosStatus File::ReadAll(std::string& text) {
  text.clear();
  char chunk[65536];
  for (;;) {
    std::size_t got = 0;
    if (const DosStatus status = Read(chunk, sizeof chunk, &got); status != kDosOk) return status;
    text.append(chunk, got);
    // A short chunk means the end was reached. A file of exactly 65536 bytes takes a second round,
    // which appends nothing.
    if (got < sizeof chunk) return kDosOk;
  }
}

DosStatus File::Seek(std::uint64_t offset) {
  if (fd_ < 0) return kDosInvalidHandle;
  // off_t is signed, so a larger offset would turn negative in the cast below.
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return kDosInvalidParameter;
  return sys::Seek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? DosErrorFromErrno(errno) : kDosOk;
}

DosStatus File::SeekToEnd(std::uint64_t* size) {
  if (fd_ < 0) return kDosInvalidHandle;
  const off_t end = sys::Seek(fd_, 0, SEEK_END);
  if (end < 0) return DosErrorFromErrno(errno);
  if (size != nullptr) *size = static_cast<std::uint64_t>(end);
  return kDosOk;
}

DosStatus File::Position(std::uint64_t* offset) const {
  if (fd_ < 0) return kDosInvalidHandle;
  // Moving by 0 from the current place reports the position without changing it.
  const off_t at = sys::Seek(fd_, 0, SEEK_CUR);
  if (at < 0) return DosErrorFromErrno(errno);
  *offset = static_cast<std::uint64_t>(at);
  return kDosOk;
}

// Asks fstat, so the file position stays where it is, unlike SeekToEnd.
DosStatus File::Size(std::uint64_t* size) const {
  if (fd_ < 0) return kDosInvalidHandle;
  struct stat st {};
  if (sys::Fstat(fd_, &st) != 0) return DosErrorFromErrno(errno);
  *size = static_cast<std::uint64_t>(st.st_size);
  return kDosOk;
}

DosStatus File::SetSize(std::uint64_t size) {
  if (fd_ < 0) return kDosInvalidHandle;
  if (!writable_) return kDosAccessDenied;
  return sys::Ftruncate(fd_, static_cast<off_t>(size)) != 0 ? DosErrorFromErrno(errno) : kDosOk;
}

DosStatus File::SetMode(mode_t mode) {
  if (fd_ < 0) return kDosInvalidHandle;
  return sys::Fchmod(fd_, mode) != 0 ? DosErrorFromErrno(errno) : kDosOk;
}

DosStatus File::Commit() {
  if (fd_ < 0) return kDosInvalidHandle;
  return sys::Fsync(fd_) != 0 ? DosErrorFromErrno(errno) : kDosOk;
}

DosStatus File::Close() {
  if (fd_ < 0) return kDosOk;
  // The descriptor is given up before the close and whatever its result: a second Close then does
  // nothing, rather than closing a number the system may have handed out again.
  const int fd = std::exchange(fd_, -1);
  writable_ = false;
  return sys::Close(fd) != 0 ? DosErrorFromErrno(errno) : kDosOk;
}

}  // namespace platform
