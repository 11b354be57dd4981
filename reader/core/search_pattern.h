// What a search looks for, made ready to be looked for in stored texts: the
// typed text case-folded (shared/case_fold.h), and whether it must stand as a
// whole word.
//
// Stored texts are 8-bit bytes in their message's character set. In a set of
// one byte per character (CP437, CP866, LATIN-1 …) the pattern is matched on
// the bytes themselves, through a table per set of what each byte folds to, so
// no text is decoded to be searched; a set in which some character of the
// pattern does not occur at all is passed over at once. UTF-8 texts are
// decoded and folded character by character.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace reader {

class SearchPattern {
 public:
  // `typed` is UTF-8; blanks around it are left out. Whole word: the match may
  // not have a letter or digit right before or after it (where the pattern
  // itself begins or ends with one).
  SearchPattern(std::string_view typed, bool wholeWord);

  // Nothing to look for: the typed text was empty or blank.
  bool Empty() const { return folded_.empty(); }

  // `text` (stored bytes in the set `charset`, an iconv name) holds the pattern.
  bool FoundIn(std::string_view text, const std::string& charset);

 private:
  // A one-byte set seen by this pattern: what each byte folds to and whether
  // it is part of a word.
  struct ByteSet {
    std::array<char32_t, 256> folded{};
    std::array<bool, 256> word{};
    bool possible = false;  // every character of the pattern has a byte in this set
    // The anchor: the pattern's rarest character that one or two bytes fold
    // to (a letter in its two cases). A match has one of them at that place
    // of it, and they are looked for many bytes at a time; without an anchor
    // each byte is looked up.
    bool anchored = false;
    std::size_t anchor = 0;  // its place in the pattern
    std::array<unsigned char, 2> anchorBytes{};
  };

  // The table of `charset`; null for UTF-8.
  const ByteSet* SetFor(const std::string& charset);
  template <class NextStart, class FoldedAt, class WordAt>
  bool Find(std::size_t size, NextStart nextStart, FoldedAt foldedAt, WordAt wordAt) const;

  std::u32string folded_;
  bool wholeWord_;
  bool wordAtStart_ = false;  // the pattern begins with a letter or digit
  bool wordAtEnd_ = false;
  std::map<std::string, std::unique_ptr<ByteSet>> sets_;
  // Most texts of an area share a set: the last one is kept at hand.
  bool haveLast_ = false;
  std::string lastName_;
  const ByteSet* last_ = nullptr;
  std::u32string decoded_;  // a UTF-8 text, folded
};

}  // namespace reader
