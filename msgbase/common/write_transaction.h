// One change of a message base (a store, a deletion, a header rewrite) as one
// transaction: under the base's lock, every file either changed whole or put
// back as it was.
//
// A change first tells the transaction what it is about to touch: the size of a
// file it appends to (KeepSize), the bytes it overwrites (Remember), a file it
// creates (RemoveOnRollback); then it writes through Write. Commit keeps what is
// written; Rollback puts it back, newest first: remembered bytes written again,
// appended files cut back, created files deleted. A transaction that ends
// without a Commit rolls back, so an early return can never leave half a change.
//
// The lock is the format's own (the byte other programs of that format lock)
// and is taken by Begin and released by End or the destructor. Another program
// holding it after all retries is answered with the format's "busy" status, in
// this one place. Formats whose other programs take no lock at all (Ezycom) run
// without one; then a tosser may append to a file while we change it, and a
// rollback cuts a file back only while it still ends where our own writes left
// it: what another program appended meanwhile is its mail and stays.
//
// A rollback is as careful as it can be but cannot fail loudly: the change's own
// failure is what the caller reports. Files are cut back and rewritten in the
// reverse order of the change, so a crash in the middle of a rollback leaves a
// prefix of the change, which the format's write order keeps readable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "msgbase/common/file_helpers.h"
#include "platform/file.h"

namespace msgbase {

// How a format serialises writers.
struct BaseLock {
  // Takes the lock (and reads again what others changed before it was ours):
  // 0, kDosLockViolation while another program still holds it after the
  // retries, or another status of the format's own.
  std::function<Status()> take;
  // Gives it back: 0, or what the format reports when that fails.
  std::function<Status()> release;
  // What the format answers when another program holds the lock.
  Status busy = platform::kDosAccessDenied;
  // The caller holds the lock already (LockBase): it is neither taken nor
  // released by the transaction.
  bool held = false;
};

class WriteTransaction {
 public:
  // Without a lock: for files whose other writers take none.
  WriteTransaction() = default;
  explicit WriteTransaction(BaseLock lock) : lock_(std::move(lock)), locking_(true) {}
  // Rolls back what was not committed and releases the lock.
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  // Takes the lock. Anything but 0 means nothing may be written (and End has
  // nothing to release); a lock another program holds answers the format's
  // busy status.
  [[nodiscard]] Status Begin();

  // Before appending to `file`: a rollback cuts it back to `size`, its size as
  // the caller found it. Only the first size kept for a file counts.
  void KeepSize(platform::File& file, std::uint64_t size);
  // The same with the size asked of the file, and handed to the caller.
  [[nodiscard]] Status KeepSize(platform::File& file, std::uint64_t* size);
  // Before overwriting: a rollback writes `old` back at `offset`.
  void Remember(platform::File& file, std::uint64_t offset, std::span<const std::uint8_t> old);
  // The same with the `count` bytes that are there now; a file that ends
  // before them answers kDosReadFault, and then nothing may be written there.
  [[nodiscard]] Status Remember(platform::File& file, std::uint64_t offset, std::size_t count);
  // A file (DOS name) that the change created: a rollback deletes it.
  void RemoveOnRollback(const std::string& name);

  // Writes `bytes` at `offset` of `file`; a write that does not reach the file
  // whole answers its status. Whatever part of it did reach the file is known
  // to the rollback.
  [[nodiscard]] Status Write(platform::File& file, std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // What was written so far stays. The transaction goes on under the same lock;
  // a later rollback goes back only to here.
  void Commit();
  // Puts back everything written since Begin or the last Commit.
  void Rollback();
  // Rolls back what was not committed, then releases the lock (once); the
  // release's status.
  [[nodiscard]] Status End();

 private:
  struct Undo {
    enum class Kind { Size, Bytes, Created };
    Kind kind = Kind::Size;
    platform::File* file = nullptr;
    std::uint64_t offset = 0;  // Size: the size to cut back to; Bytes: where
    std::uint64_t end = 0;     // Size: where our own writes left the file's end
    std::vector<std::uint8_t> bytes;
    std::string name;  // Created
  };
  void NoteWritten(const platform::File& file, std::uint64_t end);

  BaseLock lock_;
  bool locking_ = false;  // a lock is to be taken at all
  bool locked_ = false;   // Begin took it and End has not released it yet
  bool begun_ = false;
  std::vector<Undo> journal_;
};

}  // namespace msgbase
