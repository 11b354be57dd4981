// The last-read file "LastRead" of a *.MSG directory: one 16-bit little-endian
// word per user, word k at offset 2·k, holding the number of the last message
// that user read. No extension, no header.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/common/file_helpers.h"

namespace msgbase::fido_detail {

inline constexpr const char* kLastReadName = "LastRead";
// Users beyond this would grow the file past any sensible size (the reader
// always uses user 0).
inline constexpr std::uint32_t kMaxLastReadUser = 0xFFFF;

// The word of `user`, 0 when the file is missing, too short or unreadable.
std::uint16_t ReadLastRead(const std::string& directory, std::uint32_t user);
// Grows the file with zero words up to `user`'s when needed, then replaces that
// word (after reading it: an unreadable file is not written).
[[nodiscard]] Status WriteLastRead(const std::string& directory, std::uint32_t user, std::uint16_t number);

}  // namespace msgbase::fido_detail
