// Our own temporary files in a *.MSG directory, and telling a stale one from
// one a store is writing right now.
//
// A new message is built in "wrmrXXXXXX" (mkstemp's six letters and digits)
// beside the numbered files and takes its number by a rename. A store killed
// before the rename leaves that file behind, and nothing else would ever remove
// it. The writer holds a region lock on byte 0 of its temporary file for as
// long as the file is its own (from creation until the rename or the file's
// removal), so another process can tell: a file whose lock it gets is no one's.
// The age is asked too: between mkstemp and the lock there is an instant in
// which a live file is not locked yet, and on a file system without locks the
// age is all there is to go by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace msgbase::fido_detail {

// Older than this, and unlocked: stale.
inline constexpr std::int64_t kStaleTempSeconds = 120;

// "wrmr" and six letters or digits: the names of our temporary files, and
// nothing else (a user's "wrmr.txt" or "wrmrnotes" is left alone).
bool IsOurTempName(const std::string& name);

// Takes the writer's lock on a temporary file just created (byte 0, through
// an open file of its own that the caller keeps until the file is renamed or
// removed). A file system without locks answers 0 all the same.
[[nodiscard]] platform::DosStatus GuardTempFile(const std::string& path, platform::File& guard);

// The names of our temporary files in `directory` (resolved, ending in '/').
std::vector<std::string> TempNamesIn(const std::string& directory);

// The full names of the stale ones among `names` (files of `directory`).
std::vector<std::string> StaleTempFiles(const std::string& directory, const std::vector<std::string>& names);

// Removes the stale ones among `names`, each under its lock so that no writer
// can take it meanwhile; the full names removed.
std::vector<std::string> RemoveStaleTempFiles(const std::string& directory, const std::vector<std::string>& names);

}  // namespace msgbase::fido_detail
