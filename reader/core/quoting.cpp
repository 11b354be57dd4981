/*
 * Makes a quote prefix from an author's name, puts it before the lines of an answered message, and
 * wraps long lines. IsQuoteLine ties these together: QuoteLines asks it which lines already carry
 * a prefix, and WrapLines asks it whether a continuation must repeat one. Widths are counted in
 * UTF-8 characters but string positions in bytes, so a cut goes through OffsetOfCharacter. No
 * state is kept between calls.
 */
#include "reader/core/quoting.h"

#include "msgbase/message_base.h"
#include "shared/charset.h"

namespace reader {
namespace {

constexpr std::size_t kMostInitials = 4;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Bytes of the quote prefix a quoted line starts with: through the last ">" of
// the first run of ">" and one blank after it.
std::size_t QuotePrefixLength(const std::string& line) {
  // The line must contain a ">", which WrapLines ensures by asking IsQuoteLine first. For " MV>>
  // Hi" the run ends at byte 4 and the blank follows, so the length is 6.
  std::size_t end = line.find('>');
  while (end + 1 < line.size() && line[end + 1] == '>') ++end;
  ++end;
  if (end < line.size() && line[end] == ' ') ++end;
  return end;
}

// Byte offset just past the first `characters` characters of `text`.
std::size_t OffsetOfCharacter(const std::string& text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < characters && at < text.size(); ++n) at += charset::Utf8CharacterLength(text, at);
  return at;
}

void TrimBlanksAtEnd(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

std::string QuotePrefix(const std::string& authorName, QuoteStyle style) {
  if (style == QuoteStyle::Plain) return "> ";
  std::string initials;
  std::size_t words = 0;
  for (std::size_t at = 0; at < authorName.size() && words < kMostInitials;) {
    if (authorName[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t length = charset::Utf8CharacterLength(authorName, at);
    const std::string first = authorName.substr(at, length);
    // A ">" or "<" would make a prefix no reader takes for a quote.
    if (first != ">" && first != "<") {
      initials += first;
      ++words;
    }
    // Jumps to the blank that ends this word, so only its first character is looked at. A word
    // skipped for its ">" or "<" does not use up one of the four initials.
    at = authorName.find(' ', at);
    if (at == std::string::npos) break;
  }
  return initials.empty() ? "> " : " " + initials + "> ";
}

// A blank or "<" met before the ">" rules out ordinary text: "a > b" fails at its second
// character, while " PdB> x" passes.
bool IsQuoteLine(const std::string& line) {
  std::size_t at = !line.empty() && line[0] == ' ' ? 1 : 0;
  for (std::size_t letters = 0; at < line.size(); ++at, ++letters) {
    const char c = line[at];
    if (c == '>') return true;
    if (c == ' ' || c == '<' || letters == kMostInitials) return false;
  }
  return false;
}

bool IsControlLine(const std::string& line) {
  return line == "---" || StartsWith(line, "--- ") || StartsWith(line, " * Origin:") || StartsWith(line, "SEEN-BY:");
}

std::string QuoteLines(const std::vector<std::string>& lines, const std::string& prefix, QuoteStyle style,
                       bool withHidden) {
  std::vector<std::string> quoted;
  std::size_t lastText = 0;  // lines up to here end the quote; blank ones after them are left off
  for (const std::string& line : lines) {
    const bool kludge = !line.empty() && line[0] == msgbase::kCtrlA;
    if ((kludge || IsControlLine(line)) && !withHidden) continue;
    // Tested before the quote check so that a kludge always gets the prefix and the visible "@",
    // in either style.
    if (kludge) {
      quoted.push_back(prefix + "@" + line.substr(1));
    } else if (style == QuoteStyle::Initials && (line.empty() || IsQuoteLine(line))) {
      quoted.push_back(line);
    } else {
      quoted.push_back(prefix + line);
    }
    // Tests the source line, not the quoted one, because in the plain style a blank line becomes
    // "> " and would look like text. For "Hi", "", "" lastText stays 1 and the resize below drops
    // the last two; with only blank lines the quote is empty.
    if (line.find_first_not_of(' ') != std::string::npos) lastText = quoted.size();
  }
  quoted.resize(lastText);
  std::string text;
  for (const std::string& line : quoted) text += line + "\n";
  return text;
}

std::string WrapLines(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.empty() || line[0] == msgbase::kCtrlA || charset::Utf8Length(line) <= width) {
      out += line;
    } else {
      std::string prefix = IsQuoteLine(line) ? line.substr(0, QuotePrefixLength(line)) : std::string();
      const std::size_t prefixWidth = charset::Utf8Length(prefix);
      // A prefix that leaves too little room is not carried.
      if (prefixWidth + 20 > width) prefix.clear();
      // Cannot wrap below zero: a prefix still kept here is at least 20 narrower than the width.
      // With width 75 and " MV> " the room is 70.
      const std::size_t room = width - charset::Utf8Length(prefix);
      std::string rest = line.substr(prefix.size());
      bool first = true;
      while (true) {
        if (!first) out += "\n";
        first = false;
        if (charset::Utf8Length(rest) <= room) {
          out += prefix + rest;
          break;
        }
        const std::size_t cut = OffsetOfCharacter(rest, room);
        const std::size_t indent = rest.find_first_not_of(' ');
        // The search starts at the cut itself, so a word that exactly fills the room stays whole:
        // with room 5, "hello world" breaks at byte 5. A blank inside the indent is refused, since
        // breaking there would give a line without any word.
        std::size_t blank = rest.rfind(' ', cut);
        if (blank == std::string::npos || blank < indent) blank = rest.find(' ', cut);  // a word longer than a line
        if (blank == std::string::npos) {
          out += prefix + rest;
          break;
        }
        std::string head = rest.substr(0, blank);
        TrimBlanksAtEnd(head);
        out += prefix + head;
        const std::size_t next = rest.find_first_not_of(' ', blank);
        if (next == std::string::npos) break;
        // The next word starts after the blank just found, so the rest shrinks on each pass and
        // the loop ends.
        rest.erase(0, next);
      }
    }
    if (last) break;
    out += "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace reader
