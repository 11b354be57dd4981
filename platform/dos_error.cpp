#include "platform/dos_error.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/syscalls.h"

namespace platform {

DosStatus DosErrorFromErrno(int error) {
  switch (error) {
    case 0: return kDosOk;
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kDosAccessDenied;
    case EBADF: return kDosInvalidHandle;
    case ENOMEM: return kDosNotEnoughMemory;
    case EXDEV: return kDosNotSameDevice;
    case EAGAIN: return kDosLockViolation;  // F_OFD_SETLK's "held by another"
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDosDiskFull;
    case EEXIST:
    case ENOTEMPTY: return kDosFileExists;
    case EINVAL: return kDosInvalidParameter;
    default: return kDosGeneralFailure;
  }
}

DosStatus DosErrorForPath(int error, const char* path) {
  if (error != ENOENT || path == nullptr) return DosErrorFromErrno(error);
  std::string dir(path);
  const auto slash = dir.find_last_of('/');
  if (slash == std::string::npos) return kDosFileNotFound;  // relative name in the current directory
  dir.resize(slash == 0 ? 1 : slash);
  struct stat st {};
  if (sys::Stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
  return kDosFileNotFound;
}

}  // namespace platform
