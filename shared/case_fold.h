// Comparing texts as a reader does, without regard to case: the Unicode case
// fold, and what makes up a word.
//
// A search for "крапивник" must find "Крапивники", "WREN" must find "wren",
// "σοφός" must find "ΣΟΦΟΣ" (the final sigma folds as sigma). Both sides are
// folded character by character and then compared.
#pragma once

namespace charset {

// The simple case fold of Unicode: one character for one ('A' and 'a' give 'a',
// 'Ж' gives 'ж', 'Σ' and 'ς' give 'σ', 'ẞ' gives 'ß'). Characters without case
// stay as they are.
char32_t FoldCase(char32_t c);

// A letter, a digit or a combining mark: what words are made of. Spaces,
// punctuation, symbols, box drawing and U+FFFD are not, and so bound a word.
// Exact for Latin (with IPA), Greek and Cyrillic; other scripts count as word
// characters but for the punctuation and symbol blocks.
bool IsWordCharacter(char32_t c);

}  // namespace charset
