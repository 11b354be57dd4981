#include "msgbase/common/screen_line.h"

#include <algorithm>
#include <cstring>

namespace msgbase {
namespace {

// Where the run of plain characters in [from, limit) ends: at the first
// carriage return, line feed or NUL, else at `limit`. memchr looks at many
// characters at a time; a text is mostly such runs.
const char* RunEnd(const char* from, const char* limit) {
  const char* end = limit;
  for (const char stop : {'\r', '\n', '\0'}) {
    if (const void* found = std::memchr(from, stop, static_cast<std::size_t>(end - from))) {
      end = static_cast<const char*>(found);
    }
  }
  return end;
}

// The last space in [from, end), or nullptr.
const char* LastSpace(const char* from, const char* end) {
  return static_cast<const char*>(memrchr(from, ' ', static_cast<std::size_t>(end - from)));
}

}  // namespace

std::string CutScreenLine(std::string_view text, std::size_t& position, std::uint16_t maxLength,
                          bool& lastLineWrapped, bool& ranOut) {
  std::string line;
  ranOut = false;
  if (maxLength == 0) return line;
  bool continuation = lastLineWrapped;
  lastLineWrapped = true;
  bool haveBreak = false;
  std::size_t breakLength = 0;
  std::size_t breakPosition = 0;
  std::size_t at = position;
  for (;;) {
    if (at >= text.size()) {
      ranOut = true;
      position = at;
      return line;  // as it stands: no cut behind a space at the end of the text
    }
    const char c = text[at];
    if (c == '\r') {
      lastLineWrapped = false;
      position = at + 1;
      return line;
    }
    if (c == '\0' || c == '\n') {
      ++at;
      continue;
    }
    if (c == ' ' && continuation && line.empty()) {
      continuation = false;
      ++at;
      continue;
    }
    // A run of plain characters, as far as the room left on the line.
    const std::size_t limit = std::min(text.size(), at + (maxLength - line.size()));
    const std::size_t end = static_cast<std::size_t>(RunEnd(text.data() + at, text.data() + limit) - text.data());
    if (const char* space = LastSpace(text.data() + at, text.data() + end)) {
      const auto behind = static_cast<std::size_t>(space - text.data()) + 1;
      haveBreak = true;
      breakLength = line.size() + (behind - at);
      breakPosition = behind;
    }
    line.append(text.data() + at, end - at);
    at = end;
    if (line.size() >= maxLength) break;
  }
  if (haveBreak) {
    line.resize(breakLength);
    at = breakPosition;
  }
  position = at;
  return line;
}

}  // namespace msgbase
