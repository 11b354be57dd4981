#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

#include "platform/syscalls.h"
#include "platform/user_dirs.h"

namespace platform {

std::string InstanceLock::LockFileName(const std::string& programName) {
  char hash[17];
  (void)std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(WindowsDirectory()));
  return RuntimeDirectory() + "wrenmoor-" + std::to_string(::getuid()) + "-" + programName + "-" + hash +
         ".lock";
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) sys::Close(fd_);  // closing the file releases the lock
}

bool InstanceLock::Acquire(const std::string& programName) {
  if (fd_ >= 0) return true;
  const std::string name = LockFileName(programName);
  const int fd = sys::Open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // no place for a lock file: do not refuse to run for it
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    sys::Close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace platform
