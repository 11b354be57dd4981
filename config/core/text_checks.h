// Character-level rules of the setup dialogs (lengths and cuts are
// charset::Utf8Length and Utf8Prefix). Texts are UTF-8 here (the skin's
// edits hand them over so); a limit counts characters, not bytes, so a name in
// Cyrillic gets the same room as one in ASCII.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// Only the first 55 characters of a field are checked: the check was written
// for the name field, and a control character past them does no harm.
inline constexpr std::size_t kCheckedCharacters = 55;

// The position (from 0, in characters) of the first character below code 32
// among the first kCheckedCharacters of `text`; nothing when they all pass.
std::optional<std::size_t> FirstControlCharacter(std::string_view text);

}  // namespace config
