/*
 * Looks for control characters in a UTF-8 text, stepping by whole characters so that limit and
 * result count characters rather than bytes.
 */
#include "config/core/text_checks.h"

#include "shared/charset.h"

namespace config {

std::optional<std::size_t> FirstControlCharacter(std::string_view text) {
  std::size_t position = 0;
  for (std::size_t i = 0; i < text.size() && position < kCheckedCharacters; ++position) {
    // The cast matters where char is signed: bytes from 128 up would be negative there and pass
    // for control characters.
    if (static_cast<unsigned char>(text[i]) < 32) return position;
    const std::size_t length = charset::Utf8CharacterLength(text, i);
    i += length == 0 ? text.size() - i : length;
  }
  return std::nullopt;
}

}  // namespace config
