/*
 * Translates errno values into DOS status numbers, and those numbers into short English messages.
 * DosErrorForPath settles ENOENT by looking at the parent directory and hands other errors to
 * DosErrorFromErrno. Both message functions rest on one switch, so a number added there gains its
 * text and counts as known at once.
 */
#include "platform/dos_error.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/syscalls.h"

namespace platform {

// Several errno values share one answer, so the cause cannot be recovered from it: EACCES and
// EROFS both give 5. An errno not listed, such as EIO, gives 31.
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
    // EWOULDBLOCK has the same value on Linux, so a case of its own would not compile.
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
  // Without a path there is no directory to look at, so ENOENT with null stays 2.
  if (error != ENOENT || path == nullptr) return DosErrorFromErrno(error);
  std::string dir(path);
  const auto slash = dir.find_last_of('/');
  if (slash == std::string::npos) return kDosFileNotFound;  // relative name in the current directory
  // "/a/b" leaves "/a", but "/b" must keep its slash: an empty name would fail in Stat and give 3
  // although the root exists.
  dir.resize(slash == 0 ? 1 : slash);
  struct stat st {};
  // Any Stat failure counts as a missing directory, and so does a parent that is a plain file.
  if (sys::Stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
  return kDosFileNotFound;
}

namespace {

// Every number DosErrorFromErrno and the file layer answer, in the words a user
// of the old DOS programs knew them by.
const char* KnownText(DosStatus status) {
  switch (status) {
    case kDosOk: return "no error";
    case kDosInvalidFunction: return "invalid function";
    case kDosFileNotFound: return "file not found";
    case kDosPathNotFound: return "path not found";
    case kDosTooManyOpenFiles: return "too many open files";
    case kDosAccessDenied: return "access denied";
    case kDosInvalidHandle: return "invalid file handle";
    case kDosNotEnoughMemory: return "not enough memory";
    case kDosInvalidEnvironment: return "invalid environment";
    case kDosInvalidFormat: return "invalid format";
    case kDosInvalidData: return "invalid data";
    case kDosNotSameDevice: return "not the same device";
    case kDosNoMoreFiles: return "no more files";
    case kDosWriteFault: return "write fault";
    case kDosReadFault: return "read fault";
    case kDosGeneralFailure: return "general failure";
    case kDosSharingViolation: return "sharing violation";
    case kDosLockViolation: return "lock violation";
    case kDosDiskFull: return "disk full";
    case kDosFileExists: return "file exists";
    case kDosInvalidParameter: return "invalid parameter";
    // Null marks an unknown number; both callers below test for it.
    default: return nullptr;
  }
}

}  // namespace

std::string DosErrorText(DosStatus status) {
  if (const char* text = KnownText(status)) return text;
  // For example, 99 reads "DOS error 99".
  return "DOS error " + std::to_string(status);
}

bool IsKnownDosError(DosStatus status) { return KnownText(status) != nullptr; }

}  // namespace platform
