#include "reader/core/search_pattern.h"

#include <optional>

#include "shared/case_fold.h"
#include "shared/charset.h"

namespace reader {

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
      for (const char32_t c : folded_) {
        bool present = false;
        for (const char32_t f : set->folded) present = present || f == c;
        set->possible = set->possible && present;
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
// wordAt(i) whether it belongs to a word.
template <class FoldedAt, class WordAt>
bool SearchPattern::Find(std::size_t size, FoldedAt foldedAt, WordAt wordAt) const {
  const std::size_t length = folded_.size();
  if (length == 0 || size < length) return false;
  const char32_t first = folded_[0];
  for (std::size_t i = 0; i + length <= size; ++i) {
    if (foldedAt(i) != first) continue;
    std::size_t k = 1;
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
    return Find(
        text.size(), [&](std::size_t i) { return set->folded[bytes[i]]; },
        [&](std::size_t i) { return set->word[bytes[i]]; });
  }
  decoded_.clear();
  for (std::size_t at = 0; at < text.size();) decoded_ += charset::FoldCase(charset::ReadUtf8Character(text, at));
  return Find(
      decoded_.size(), [&](std::size_t i) { return decoded_[i]; },
      [&](std::size_t i) { return charset::IsWordCharacter(decoded_[i]); });
}

}  // namespace reader
