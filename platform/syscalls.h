// The one place through which every system call of the file layer passes.
//
// Each wrapper behaves like the POSIX call it names (returns -1 and sets errno on
// failure, retries EINTR itself), but first asks the fault hook whether this call
// should fail. Tests use the hook to make the Nth read, write or lock fail and
// check that nothing stored is lost and the error reaches the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <dirent.h>
#include <fcntl.h>

namespace platform::sys {

enum class Call {
  Open, Close, Read, Write, Seek, Stat, Fstat, Ftruncate, Fsync, Unlink, Rename,
  Link, Mkdir, Rmdir, OpenDir, ReadDir, Lock, Mkstemp, Fchmod,
};

const char* CallName(Call call);

// The hook returns 0 to let the call run, or an errno value with which the call
// fails without reaching the system. Returns the hook that was installed before.
using FaultHook = std::function<int(Call)>;
FaultHook SetFaultHook(FaultHook hook);

int Open(const char* path, int flags, mode_t mode = 0666);
int Close(int fd);
ssize_t Read(int fd, void* buffer, std::size_t count);
ssize_t Write(int fd, const void* buffer, std::size_t count);
off_t Seek(int fd, off_t offset, int whence);
int Stat(const char* path, struct stat* st);
int Fstat(int fd, struct stat* st);
int Ftruncate(int fd, off_t length);
int Fsync(int fd);
int Unlink(const char* path);
// Renames without ever replacing an existing `to` (fails with EEXIST).
int RenameNoReplace(const char* from, const char* to);
// rename(2): atomically replaces `to`.
int RenameReplace(const char* from, const char* to);
int Mkdir(const char* path, mode_t mode);
int Rmdir(const char* path);
DIR* OpenDir(const char* path);
// Returns nullptr at the end (errno unchanged) or on error (errno set).
struct dirent* ReadDir(DIR* dir);
int CloseDir(DIR* dir);
int Fcntl(int fd, int command, struct flock* lock);
int Mkstemp(std::string& pathTemplate);
int Fchmod(int fd, mode_t mode);

}  // namespace platform::sys
