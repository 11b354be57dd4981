#include "config/core/text_checks.h"

namespace config {
namespace {

// The length of the well-formed UTF-8 sequence at `text[i]`, 1 for a byte that
// starts none (it then stands for itself), 0 for a sequence cut by the text's end.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (length == 1) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return 0;
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::optional<std::size_t> FirstControlCharacter(std::string_view text) {
  std::size_t position = 0;
  for (std::size_t i = 0; i < text.size() && position < kCheckedCharacters; ++position) {
    if (static_cast<unsigned char>(text[i]) < 32) return position;
    const std::size_t length = SequenceLength(text, i);
    i += length == 0 ? text.size() - i : length;
  }
  return std::nullopt;
}

std::string CutToCharacters(std::string_view text, std::size_t limit) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < limit; ++count) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) break;  // cut in the middle of a character by a byte buffer
    i += length;
  }
  return std::string(text.substr(0, i));
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t length = SequenceLength(text, i);
    i += length == 0 ? text.size() - i : length;
  }
  return count;
}

}  // namespace config
