#include "platform/syscalls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace platform::sys {
namespace {

std::mutex hookMutex;
FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

// Returns true (with errno set) when the fault hook wants this call to fail.
bool Faulted(Call call) {
  FaultHook hook;
  {
    std::lock_guard<std::mutex> guard(hookMutex);
    if (!Hook()) return false;
    hook = Hook();
  }
  const int error = hook(call);
  if (error == 0) return false;
  errno = error;
  return true;
}

template <typename F>
auto RetryInterrupted(F f) {
  for (;;) {
    auto result = f();
    if (result != -1 || errno != EINTR) return result;
  }
}

}  // namespace

const char* CallName(Call call) {
  switch (call) {
    case Call::Open: return "open";
    case Call::Close: return "close";
    case Call::Read: return "read";
    case Call::Write: return "write";
    case Call::Seek: return "lseek";
    case Call::Stat: return "stat";
    case Call::Fstat: return "fstat";
    case Call::Ftruncate: return "ftruncate";
    case Call::Fsync: return "fsync";
    case Call::Unlink: return "unlink";
    case Call::Rename: return "rename";
    case Call::Link: return "link";
    case Call::Mkdir: return "mkdir";
    case Call::Rmdir: return "rmdir";
    case Call::OpenDir: return "opendir";
    case Call::ReadDir: return "readdir";
    case Call::Lock: return "fcntl-lock";
    case Call::Mkstemp: return "mkstemp";
    case Call::Fchmod: return "fchmod";
  }
  return "?";
}

FaultHook SetFaultHook(FaultHook hook) {
  std::lock_guard<std::mutex> guard(hookMutex);
  return std::exchange(Hook(), std::move(hook));
}

int Open(const char* path, int flags, mode_t mode) {
  if (Faulted(Call::Open)) return -1;
  return RetryInterrupted([&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

int Close(int fd) {
  if (Faulted(Call::Close)) {
    ::close(fd);  // the descriptor is gone either way, as after a real failed close
    return -1;
  }
  return ::close(fd);  // never retried: Linux frees the descriptor even on EINTR
}

ssize_t Read(int fd, void* buffer, std::size_t count) {
  if (Faulted(Call::Read)) return -1;
  return RetryInterrupted([&] { return ::read(fd, buffer, count); });
}

ssize_t Write(int fd, const void* buffer, std::size_t count) {
  if (Faulted(Call::Write)) return -1;
  return RetryInterrupted([&] { return ::write(fd, buffer, count); });
}

off_t Seek(int fd, off_t offset, int whence) {
  if (Faulted(Call::Seek)) return -1;
  return ::lseek(fd, offset, whence);
}

int Stat(const char* path, struct stat* st) {
  if (Faulted(Call::Stat)) return -1;
  return RetryInterrupted([&] { return ::stat(path, st); });
}

int Fstat(int fd, struct stat* st) {
  if (Faulted(Call::Fstat)) return -1;
  return ::fstat(fd, st);
}

int Ftruncate(int fd, off_t length) {
  if (Faulted(Call::Ftruncate)) return -1;
  return RetryInterrupted([&] { return ::ftruncate(fd, length); });
}

int Fsync(int fd) {
  if (Faulted(Call::Fsync)) return -1;
  return RetryInterrupted([&] { return ::fsync(fd); });
}

int Unlink(const char* path) {
  if (Faulted(Call::Unlink)) return -1;
  return ::unlink(path);
}

int RenameNoReplace(const char* from, const char* to) {
  if (Faulted(Call::Rename)) return -1;
  // DOS never renames onto an existing file, and a message base must never lose a
  // message file that another program stored under the same name meanwhile.
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // The file system cannot rename without replacing: a hard link fails on an
  // existing name just as well, and the old name is removed afterwards.
  if (Faulted(Call::Link)) return -1;
  if (::link(from, to) != 0) {
    if (errno != EPERM && errno != ENOTSUP) return -1;
    // No hard links either (FAT, some network shares): check, then rename. This
    // leaves a short window, the best such a file system allows.
    struct stat st {};
    if (::lstat(to, &st) == 0) {
      errno = EEXIST;
      return -1;
    }
    return ::rename(from, to);
  }
  return ::unlink(from);
}

int RenameReplace(const char* from, const char* to) {
  if (Faulted(Call::Rename)) return -1;
  return ::rename(from, to);
}

int Mkdir(const char* path, mode_t mode) {
  if (Faulted(Call::Mkdir)) return -1;
  return ::mkdir(path, mode);
}

int Rmdir(const char* path) {
  if (Faulted(Call::Rmdir)) return -1;
  return ::rmdir(path);
}

DIR* OpenDir(const char* path) {
  if (Faulted(Call::OpenDir)) return nullptr;
  return ::opendir(path);
}

struct dirent* ReadDir(DIR* dir) {
  if (Faulted(Call::ReadDir)) return nullptr;
  errno = 0;
  return ::readdir(dir);
}

int CloseDir(DIR* dir) { return ::closedir(dir); }

int Fcntl(int fd, int command, struct flock* lock) {
  if (Faulted(Call::Lock)) return -1;
  return RetryInterrupted([&] { return ::fcntl(fd, command, lock); });
}

int Mkstemp(std::string& pathTemplate) {
  if (Faulted(Call::Mkstemp)) return -1;
  return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

}  // namespace platform::sys

namespace platform::sys {

int Fchmod(int fd, mode_t mode) {
  if (Faulted(Call::Fchmod)) return -1;
  return ::fchmod(fd, mode);
}

}  // namespace platform::sys
