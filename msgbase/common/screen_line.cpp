#include "msgbase/common/screen_line.h"

#include <algorithm>

namespace msgbase {
namespace {

bool EndsRun(char c) { return c == '\r' || c == '\0' || c == '\n'; }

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
    std::size_t end = at;
    while (end < limit && !EndsRun(text[end])) ++end;
    for (std::size_t k = end; k > at; --k) {
      if (text[k - 1] == ' ') {
        haveBreak = true;
        breakLength = line.size() + (k - at);
        breakPosition = k;
        break;
      }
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
