#include "msgbase/common/screen_line.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace msgbase {
namespace {

bool EndsRun(char c) { return c == '\r' || c == '\0' || c == '\n'; }

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// Non-zero when a byte of `word` may be zero (exact for the lowest such byte).
std::uint64_t MayHoldZero(std::uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// The first place in [at, limit) of a carriage return, a line feed or a NUL,
// else `limit`. Many characters are looked at in one step (sixteen where the
// processor compares them at once, else eight): a reader cuts some thirty
// lines of every message, and the plain characters are nearly all.
std::size_t RunEnd(const char* text, std::size_t at, std::size_t limit) {
#if defined(__SSE2__)
  // The three are the only bytes below 14 a text holds but for the odd tab or
  // Ctrl-A: one unsigned comparison finds every such byte, and one that is
  // none of the three is stepped over.
  const __m128i low = _mm_set1_epi8('\r');
  while (limit - at >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chunk, low), chunk)));
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t hit = at + static_cast<std::size_t>(__builtin_ctz(mask));
      if (EndsRun(text[hit])) return hit;
    }
    at += 16;
  }
#endif
  while (limit - at >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text + at, sizeof word);
    if ((MayHoldZero(word) | MayHoldZero(word ^ (kOnes * '\r')) | MayHoldZero(word ^ (kOnes * '\n'))) != 0) break;
    at += 8;
  }
  while (at < limit && !EndsRun(text[at])) ++at;
  return at;
}

}  // namespace

void CutScreenLine(std::string_view text, std::size_t& position, std::uint16_t maxLength, bool& lastLineWrapped,
                   bool& ranOut, std::string& line) {
  line.clear();
  ranOut = false;
  if (maxLength == 0) return;
  // Nearly every line of a text: plain characters and its carriage return
  // within the width, taken in one step.
  if (position < text.size() && !(lastLineWrapped && text[position] == ' ')) {
    const std::size_t limit = std::min(text.size(), position + maxLength);
    const std::size_t end = RunEnd(text.data(), position, limit);
    if (end < limit && text[end] == '\r') {
      line.append(text.data() + position, end - position);
      lastLineWrapped = false;
      position = end + 1;
      return;
    }
  }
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
      return;  // as it stands: no cut behind a space at the end of the text
    }
    const char c = text[at];
    if (c == '\r') {
      lastLineWrapped = false;
      position = at + 1;
      return;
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
    const std::size_t end = RunEnd(text.data(), at, limit);
    // The last space of the run counts only for a line that is cut: a run that
    // a carriage return or the end of the text closes ends the line whole.
    const bool full = line.size() + (end - at) >= maxLength;
    if (full || (end < text.size() && text[end] != '\r')) {
      for (std::size_t k = end; k > at; --k) {
        if (text[k - 1] == ' ') {
          haveBreak = true;
          breakLength = line.size() + (k - at);
          breakPosition = k;
          break;
        }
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
}

bool CutLeadingKludges(std::string_view text, bool whole, std::string& lines) {
  std::size_t position = 0;
  std::string line;
  while (position < text.size()) {
    // Nearly every line: a kludge of plain characters and its carriage return,
    // taken as it lies; and the first other line, which ends the kludges. A
    // line feed or NUL (which a line drops) at a line's start leaves it to the
    // cutter below.
    const char first = text[position];
    if (first == '\x01') {
      const std::size_t limit = std::min(text.size(), position + UINT16_MAX);
      const std::size_t end = RunEnd(text.data(), position, limit);
      if (end < limit && text[end] == '\r') {
        lines.append(text.data() + position, end + 1 - position);
        position = end + 1;
        continue;
      }
    } else if (first != '\0' && first != '\n') {
      return true;
    }
    bool wrapped = false, ranOut = false;
    CutScreenLine(text, position, UINT16_MAX, wrapped, ranOut, line);
    // A line the beginning cuts short is a kludge line or not by its first
    // character; an empty one may still become either.
    if (ranOut && !whole && (line.empty() || line[0] == '\x01')) return false;
    if (line.empty() || line[0] != '\x01') return true;
    lines += line;
    lines += '\r';
  }
  // The beginning ends behind a kludge line: the next line may be one too.
  return whole;
}

}  // namespace msgbase
