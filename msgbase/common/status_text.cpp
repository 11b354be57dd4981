/*
 * Puts a status into words, trying the shared table, then the DOS numbers, then the bare number.
 */
#include "msgbase/common/status_text.h"

#include <array>

namespace msgbase {
namespace {

constexpr std::array kShared{
    StatusTextEntry{kFileMissing, "the file does not exist"},
};

}  // namespace

// The table has static storage, so the span stays valid after the call.
std::span<const StatusTextEntry> SharedStatusTexts() { return kShared; }

const char* FindStatusText(std::span<const StatusTextEntry> table, Status status) {
  for (const StatusTextEntry& entry : table) {
    // The first match wins if a code appears twice.
    if (entry.code == status) return entry.text;
  }
  return nullptr;
}

std::string StatusText(Status status) {
  if (const char* text = FindStatusText(kShared, status)) return text;
  if (platform::IsKnownDosError(status)) return platform::DosErrorText(status);
  return "status " + std::to_string(status);
}

}  // namespace msgbase
