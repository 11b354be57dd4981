// DOS file names on a case-sensitive POSIX file system.
//
// Settings, area records and tosser setup files hold names such as
// "C:\FD\MAIL\" or "d:\bp\bin\wrmr\AREAFS.FW". DOS ignores case and the
// programs upper-case names freely, while the files on Linux may be spelled
// "/home/point/fd/mail/areafs.fw". ResolveDosPath bridges the two:
//   - "\" and "/" both separate components;
//   - a drive letter "X:" maps to the directory that key "X" of section [Drives]
//     of WRMR.ini names, else to <data directory>/drive_x/;
//   - "~/" at the start is the home directory (users type it in settings);
//   - a relative name is taken from the current directory;
//   - "." and ".." are resolved by name, never above the root;
//   - each component that exists is matched without case (an exact match is
//     preferred, so "Mail" and "MAIL" side by side stay distinct); a component
//     that does not exist yet keeps its spelling, so new files are created as
//     the caller spells them.
// A trailing separator is kept ("C:\wrmr\" resolves to ".../wrmr/").
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kDrivesSection = "Drives";
inline constexpr const char* kSettingsFileName = "WRMR.ini";

std::string ResolveDosPath(std::string_view name);

// The directory (ending in '/') that drive `letter` stands for.
std::string DriveDirectory(char letter);

// The name of the entry in `directory` that equals `name` ignoring ASCII case
// (exact spelling first); empty when there is none.
std::string FindEntryIgnoringCase(const std::string& directory, std::string_view name);

// What listing a directory found for a name is kept while the directory is
// unchanged, once it had been unchanged for `settle` when it was listed (2 s).
// Tests set a shorter time to see the keeping at work.
void SetListingSettleTime(std::chrono::milliseconds settle);

// ASCII-only case folding, as DOS compares names.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
