// Byte-region locks, the way FidoNet programs serialise updates of a shared
// message base (one byte of MSGINFO.BBS, .SQD or .JHR).
//
// DOS region locks map to Linux open-file-description locks (F_OFD_SETLK):
//   - they conflict with the classic fcntl() locks that other FidoNet programs on
//     Linux take on the same bytes, so both sides see each other;
//   - they belong to our open file, not to the process, so closing another
//     descriptor of the same file (a second base object, a commit) keeps them.
// A region held by another program is the DOS "lock violation" (33), which is
// not an error to report but a reason to wait and try again.
#pragma once

#include <cstdint>

#include "platform/dos_error.h"
#include "platform/file.h"

namespace platform {

inline constexpr unsigned kRetryDelayMs = 100;

// 0 on success or when the file system offers no locks at all (DOS: no file
// sharing installed, error 1); 33 when another program holds a part of the region.
[[nodiscard]] DosStatus LockRegion(const File& file, std::uint64_t offset, std::uint64_t length);
[[nodiscard]] DosStatus UnlockRegion(const File& file, std::uint64_t offset, std::uint64_t length);

// Whether another program holds a lock on a part of the region now, asked
// without taking a lock (F_OFD_GETLK): a reader that only wants to know
// whether a writer is at work never stands in the writer's way. A file system
// without locks answers false.
[[nodiscard]] DosStatus RegionLockedByOther(const File& file, std::uint64_t offset, std::uint64_t length,
                                            bool* locked);

// LockRegion, retried while the answer is 33: kRetryCount tries in all, with
// WaitMilliseconds(kRetryDelayMs) between them. Returns 33 when every try failed.
[[nodiscard]] DosStatus LockRegionRetry(const File& file, std::uint64_t offset, std::uint64_t length);

}  // namespace platform
