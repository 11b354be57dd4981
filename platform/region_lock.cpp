#include "platform/region_lock.h"

#include <cerrno>
#include <fcntl.h>

#include "platform/syscalls.h"
#include "platform/wait.h"

namespace platform {
namespace {

struct flock Region(short type, std::uint64_t offset, std::uint64_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  lock.l_pid = 0;  // required by the F_OFD_ commands
  return lock;
}

DosStatus SetLock(const File& file, short type, std::uint64_t offset, std::uint64_t length) {
  if (!file.IsOpen()) return kDosInvalidHandle;
  if (length == 0) return kDosOk;  // POSIX would read 0 as "to the end of the file"
  struct flock lock = Region(type, offset, length);
  if (sys::Fcntl(file.Descriptor(), F_OFD_SETLK, &lock) == 0) return kDosOk;
  switch (errno) {
    case EAGAIN:
    case EACCES: return kDosLockViolation;
    // No lock support here (a kernel without OFD locks, NFS without a lock
    // daemon): DOS without SHARE, where locking was simply skipped.
    case EINVAL:
    case ENOLCK:
    case EOPNOTSUPP: return kDosOk;
    default: return DosErrorFromErrno(errno);
  }
}

}  // namespace

DosStatus LockRegion(const File& file, std::uint64_t offset, std::uint64_t length) {
  // DOS region locks are exclusive. A file opened read-only can only take a read
  // lock, which still conflicts with every other program's write lock.
  return SetLock(file, file.Writable() ? F_WRLCK : F_RDLCK, offset, length);
}

DosStatus UnlockRegion(const File& file, std::uint64_t offset, std::uint64_t length) {
  return SetLock(file, F_UNLCK, offset, length);
}

DosStatus RegionLockedByOther(const File& file, std::uint64_t offset, std::uint64_t length, bool* locked) {
  *locked = false;
  if (!file.IsOpen()) return kDosInvalidHandle;
  if (length == 0) return kDosOk;
  // A write lock conflicts with every lock another program holds, shared or not.
  struct flock lock = Region(F_WRLCK, offset, length);
  if (sys::Fcntl(file.Descriptor(), F_OFD_GETLK, &lock) == 0) {
    *locked = lock.l_type != F_UNLCK;
    return kDosOk;
  }
  switch (errno) {
    case EINVAL:
    case ENOLCK:
    case EOPNOTSUPP: return kDosOk;  // no locks here: nobody can hold one
    default: return DosErrorFromErrno(errno);
  }
}

DosStatus LockRegionRetry(const File& file, std::uint64_t offset, std::uint64_t length) {
  DosStatus status = kDosLockViolation;
  for (int tries = 0; tries < kRetryCount; ++tries) {
    if (tries > 0) WaitMilliseconds(kRetryDelayMs);
    status = LockRegion(file, offset, length);
    if (status != kDosLockViolation) break;
  }
  return status;
}

}  // namespace platform
