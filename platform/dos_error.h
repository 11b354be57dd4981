// DOS error numbers, the status values that cross every interface of Wrenmoor.
//
// The programs show these numbers to users and the message bases return them as
// their 16-bit status, so POSIX errno values are translated into the DOS number
// of the same meaning in one place.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using DosStatus = std::uint16_t;

inline constexpr DosStatus kDosOk = 0;
inline constexpr DosStatus kDosInvalidFunction = 1;  // also: "no file sharing installed"
inline constexpr DosStatus kDosFileNotFound = 2;
inline constexpr DosStatus kDosPathNotFound = 3;
inline constexpr DosStatus kDosTooManyOpenFiles = 4;
inline constexpr DosStatus kDosAccessDenied = 5;
inline constexpr DosStatus kDosInvalidHandle = 6;
inline constexpr DosStatus kDosNotEnoughMemory = 8;
inline constexpr DosStatus kDosInvalidEnvironment = 10;
inline constexpr DosStatus kDosInvalidFormat = 11;
inline constexpr DosStatus kDosInvalidData = 13;
inline constexpr DosStatus kDosNotSameDevice = 17;
inline constexpr DosStatus kDosNoMoreFiles = 18;
inline constexpr DosStatus kDosWriteFault = 29;
inline constexpr DosStatus kDosReadFault = 30;
inline constexpr DosStatus kDosGeneralFailure = 31;
inline constexpr DosStatus kDosSharingViolation = 32;
inline constexpr DosStatus kDosLockViolation = 33;
inline constexpr DosStatus kDosDiskFull = 39;
inline constexpr DosStatus kDosFileExists = 80;
inline constexpr DosStatus kDosInvalidParameter = 87;

// The DOS number for a POSIX errno value. ENOENT becomes "path not found" (3)
// rather than "file not found" (2) only where the caller knows that a directory
// is missing; see DosErrorForPath.
DosStatus DosErrorFromErrno(int error);

// ENOENT for `path` split the DOS way: 3 when the directory that should hold the
// file does not exist, 2 when only the file itself is missing.
DosStatus DosErrorForPath(int error, const char* path);

// A short English text for a DOS number the platform layer answers ("file not
// found", "access denied", "disk full" …), for the programs' error messages; a
// number this table does not know reads "DOS error N".
std::string DosErrorText(DosStatus status);

// Whether DosErrorText has a text of its own for the number.
bool IsKnownDosError(DosStatus status);

}  // namespace platform
