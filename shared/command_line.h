// A command line of the settings (the tosser's, [Tossing] Tosparam) as the
// words of the program to start, split the way a POSIX shell splits words, so
// that the program is started with them directly and never through a shell:
// nothing in the line can make it run another command.
//
//   - blanks (space, tab, line end) separate words;
//   - '...' keeps everything inside as it is; "..." too, except that a
//     backslash there escapes ", \, $ and `; outside quotes a backslash keeps
//     the next character as it is; '' and "" make an empty word;
//   - a word that begins with ~ alone or ~/ (unquoted) starts with the home
//     directory, as a shell expands it;
//   - what a shell does beyond that is refused with a reason rather than
//     passed on as words: the operators | & ; < > ( ) outside quotes and the
//     expansions $ and ` outside single quotes (unless escaped). A user who
//     wants them writes the command as one for a shell: sh -c '...'.
//     Wildcards (* ? [) are passed on as they stand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commandline {

// The words of `line`, or nothing with `why` saying what keeps it from being
// split (an unclosed quote, a shell operator). `home` is what ~ stands for.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, const std::string& home,
                                                   std::string* why);

// `word` as SplitWords reads it back: as it stands when that is safe, else in
// single quotes.
std::string QuoteWord(std::string_view word);
// The words quoted and joined with single spaces.
std::string JoinWords(const std::vector<std::string>& words);

}  // namespace commandline
