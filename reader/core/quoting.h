// The quote of an answered message, and the wrap of a text before it is saved.
//
// FidoNet quotes in one of two customs: a plain "> " before each line, or the
// author's initials (" MV> " for Marc Vermeer), where a line that is already a
// quote (" PdB> ...") is kept as it stands rather than prefixed again, so that
// each line still says who wrote it. A quote never carries the answered
// message's control lines (tear line, origin, SEEN-BY, Ctrl-A kludges): a
// tosser or reader would take them for the new message's own. "With hidden
// info" keeps them, the kludges shown with "@" for the Ctrl-A.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reader {

enum class QuoteStyle { Plain, Initials };

// " MV> " from "Marc Vermeer", " PdB> " from "Peter de Boer": the first letter
// of each word (at most four). "> " for the plain style or an empty name.
std::string QuotePrefix(const std::string& authorName, QuoteStyle style);

// A line that is already a quote: up to four characters without blanks inside
// (the initials, after at most one leading blank) and then ">".
bool IsQuoteLine(const std::string& line);

// A line the tosser and other readers treat as a message's own control line:
// the tear line ("---" alone or followed by a blank), the origin line, SEEN-BY.
bool IsControlLine(const std::string& line);

// The quoted text, a line each ending in "\n". `lines` are UTF-8, Ctrl-A lines
// included. Empty lines stay empty in the initials style.
std::string QuoteLines(const std::vector<std::string>& lines, const std::string& prefix, QuoteStyle style,
                       bool withHidden);

// Lines longer than `width` characters broken at blanks into lines of at most
// `width` (a word longer than that stands alone on its line). A quoted line's
// continuation carries the quote's prefix, so no prefix is ever split; Ctrl-A
// lines are left as they are. `text` and the result use "\n" between lines.
std::string WrapLines(const std::string& text, std::size_t width);

}  // namespace reader
