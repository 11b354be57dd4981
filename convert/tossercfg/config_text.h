// Small text helpers shared by the two configuration parsers. Keywords, tags and
// variable names of both tossers are plain ASCII compared without case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tossercfg {

bool IsBlank(char c);  // space or tab: the separators of both files
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);  // white space, CR included
std::string Trim(std::string_view text);

char LowerAscii(char c);
std::string UpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// `*` any run of characters, `?` one character; without case. Linear in the
// lengths (no backtracking blow-up on hostile patterns).
bool WildcardMatchNoCase(std::string_view text, std::string_view pattern);

// Splits at runs of spaces and tabs.
std::vector<std::string> SplitBlank(std::string_view text);

// A control character other than tab: no configuration line holds one, and
// such a text must not reach a NUL-terminated record field.
bool HasControlCharacter(std::string_view text);

// `text` cut to `limit` characters with " ..." when it was longer: report lines
// quote input lines, which may be thousands of characters long.
std::string Shortened(std::string_view text, std::size_t limit = 100);

}  // namespace tossercfg
