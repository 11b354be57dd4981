// The second-instance check: a program that is already running for this user and
// this settings directory holds a lock file; a second copy finds it held.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this is the only running copy of `programName` (e.g. "WRMRMAIN")
  // for the current Windows directory; the lock is held until destruction. A
  // demo setup with a Windows directory of its own runs beside the real one.
  bool Acquire(const std::string& programName);

  // The lock file's name, for messages and tests.
  static std::string LockFileName(const std::string& programName);

 private:
  int fd_ = -1;
};

}  // namespace platform
