#include "reader/core/search_pattern.h"

#include <optional>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/case_fold.h"
#include "shared/charset.h"

namespace reader {
namespace {

// The first place in [at, end) of byte `a` or `b`, else `end`. Sixteen bytes
// are looked at in one step where the processor compares them at once: most
// of a text is bytes no match can begin with.
std::size_t NextOfTwo(const unsigned char* text, std::size_t at, std::size_t end, unsigned char a, unsigned char b) {
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(static_cast<char>(a));
  const __m128i second = _mm_set1_epi8(static_cast<char>(b));
  while (end - at >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second)));
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    at += 16;
  }
#endif
  while (at < end && text[at] != a && text[at] != b) ++at;
  return at;
}

// How often a character stands in a text, roughly: a search anchors on the
// pattern's rarest character. Blanks and the common letters of English lead;
// digits and punctuation are rarer; other letters (Cyrillic, accented) fall in
// between.
int Commonness(char32_t c) {
  static constexpr std::string_view kLettersByFrequency = "etaoinshrdlcumwfgypbvkjxqz";
  if (c == ' ') return 100;
  if (c >= 0x80) return 40;
  const std::size_t rank = kLettersByFrequency.find(static_cast<char>(c));
  if (rank != std::string_view::npos) return 90 - 3 * static_cast<int>(rank);
  return c >= '0' && c <= '9' ? 20 : 10;
}

}  // namespace

SearchPattern::SearchPattern(std::string_view typed, bool wholeWord) : wholeWord_(wholeWord) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  for (std::size_t at = 0; at < typed.size();) folded_ += charset::FoldCase(charset::ReadUtf8Character(typed, at));
  if (!folded_.empty()) {
    wordAtStart_ = charset::IsWordCharacter(folded_.front());
    wordAtEnd_ = charset::IsWordCharacter(folded_.back());
  }
}

const SearchPattern::ByteSet* SearchPattern::SetFor(const std::string& charset) {
  if (haveLast_ && charset == lastName_) return last_;
  auto found = sets_.find(charset);
  if (found == sets_.end()) {
    std::unique_ptr<ByteSet> set;
    if (const std::optional<std::array<char32_t, 256>> characters = charset::ByteCharacters(charset)) {
      set = std::make_unique<ByteSet>();
      for (std::size_t b = 0; b < 256; ++b) {
        set->folded[b] = charset::FoldCase((*characters)[b]);
        set->word[b] = charset::IsWordCharacter((*characters)[b]);
      }
      set->possible = true;
      for (std::size_t place = 0; place < folded_.size(); ++place) {
        std::array<unsigned char, 2> bytes{};
        int count = 0;
        for (std::size_t b = 0; b < 256; ++b) {
          if (set->folded[b] != folded_[place]) continue;
          if (count < 2) bytes[static_cast<std::size_t>(count)] = static_cast<unsigned char>(b);
          ++count;
        }
        set->possible = set->possible && count > 0;
        if (count == 0 || count > 2) continue;
        if (count == 1) bytes[1] = bytes[0];
        if (!set->anchored || Commonness(folded_[place]) < Commonness(folded_[set->anchor])) {
          set->anchored = true;
          set->anchor = place;
          set->anchorBytes = bytes;
        }
      }
    }
    found = sets_.emplace(charset, std::move(set)).first;
  }
  haveLast_ = true;
  lastName_ = charset;
  last_ = found->second.get();
  return last_;
}

// The pattern among `size` folded characters: foldedAt(i) gives the i-th,
// wordAt(i) whether it belongs to a word, nextStart(i) the first place from i
// on where a match may begin (`size` when there is none).
template <class NextStart, class FoldedAt, class WordAt>
bool SearchPattern::Find(std::size_t size, NextStart nextStart, FoldedAt foldedAt, WordAt wordAt) const {
  const std::size_t length = folded_.size();
  if (length == 0 || size < length) return false;
  for (std::size_t i = nextStart(0); i + length <= size; i = nextStart(i + 1)) {
    std::size_t k = 0;
    while (k < length && foldedAt(i + k) == folded_[k]) ++k;
    if (k < length) continue;
    if (wholeWord_) {
      if (wordAtStart_ && i > 0 && wordAt(i - 1)) continue;
      if (wordAtEnd_ && i + length < size && wordAt(i + length)) continue;
    }
    return true;
  }
  return false;
}

bool SearchPattern::FoundIn(std::string_view text, const std::string& charset) {
  if (folded_.empty() || text.empty()) return false;
  if (const ByteSet* set = SetFor(charset)) {
    if (!set->possible) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const char32_t first = folded_.front();
    const auto nextStart = [&](std::size_t i) {
      if (!set->anchored) {
        while (i < size && set->folded[bytes[i]] != first) ++i;
        return i;
      }
      const std::size_t at = i + set->anchor;
      if (at >= size) return size;
      const std::size_t found = NextOfTwo(bytes, at, size, set->anchorBytes[0], set->anchorBytes[1]);
      return found == size ? size : found - set->anchor;
    };
    return Find(
        size, nextStart, [&](std::size_t i) { return set->folded[bytes[i]]; },
        [&](std::size_t i) { return set->word[bytes[i]]; });
  }
  decoded_.clear();
  for (std::size_t at = 0; at < text.size();) decoded_ += charset::FoldCase(charset::ReadUtf8Character(text, at));
  const auto nextStart = [&](std::size_t i) {
    while (i < decoded_.size() && decoded_[i] != folded_.front()) ++i;
    return i;
  };
  return Find(
      decoded_.size(), nextStart, [&](std::size_t i) { return decoded_[i]; },
      [&](std::size_t i) { return charset::IsWordCharacter(decoded_[i]); });
}

}  // namespace reader
