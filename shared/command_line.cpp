/*
 * Turns a command line into a list of words and back, with no shell involved. SplitWords makes one
 * pass from left to right, gathering characters in a pending word that a blank or the end of the
 * line completes; the first thing it refuses ends the pass with a reason and no words. JoinWords
 * goes the other way through QuoteWord, and SplitWords reads its output back as the same words.
 */
#include "shared/command_line.h"

namespace commandline {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters a shell would take for an operator or an expansion.
bool ShellSpecial(char c) {
  return c == '|' || c == '&' || c == ';' || c == '<' || c == '>' || c == '(' || c == ')' || c == '$' ||
         c == '`';
}

// Characters a word may hold without quotes, for QuoteWord.
bool PlainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@' ||
         c == '%' || c == '+' || c == '=' || c == ':' || c == ',' || c == '.' || c == '/' || c == '-';
}

}  // namespace

std::optional<std::vector<std::string>> SplitWords(std::string_view line, const std::string& home,
                                                   std::string* why) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a word has begun (it may still be empty: "")
  const auto fail = [why](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (Blank(c)) {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string holds an unspecified value, so it is emptied before the next word.
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    // Only a ~ that starts a word and stands before /, a blank or the end is replaced; ~bob/x
    // stays as it is.
    if (!inWord && c == '~' && (i + 1 == line.size() || line[i + 1] == '/' || Blank(line[i + 1]))) {
      word = home;
      while (word.size() > 1 && word.back() == '/') word.pop_back();  // "~/x" is one separator
      inWord = true;
      ++i;
      continue;
    }
    // Set before the quotes are looked at, so that '' still counts as a word. Pieces with no blank
    // between them join: a'b c'd gives the one word ab cd.
    inWord = true;
    if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return fail("a single quote (') is not closed");
      word.append(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return fail("a double quote (\") is not closed");
        const char d = line[i];
        if (d == '"') break;
        if (d == '\\' && i + 1 < line.size() &&
            (line[i + 1] == '"' || line[i + 1] == '\\' || line[i + 1] == '$' || line[i + 1] == '`')) {
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (d == '$' || d == '`') {
          return fail(std::string("it holds ") + d + " inside double quotes, which a shell would expand");
        }
        word += d;
        ++i;
      }
      ++i;
    } else if (c == '\\') {
      if (i + 1 == line.size()) return fail("it ends with a backslash (\\)");
      // Taken without a test, so \| gives a plain | and an escaped blank does not end the word.
      word += line[i + 1];
      i += 2;
    } else if (ShellSpecial(c)) {
      return fail(std::string("it holds ") + c + " outside quotes, which a shell would treat specially");
    } else {
      word += c;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string QuoteWord(std::string_view word) {
  // The loop below has nothing to test in an empty word, so it is ruled out here; unquoted, it
  // would vanish from the line.
  bool plain = !word.empty() && word.front() != '~';
  for (const char c : word) plain = plain && PlainCharacter(c);
  if (plain) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    line += QuoteWord(w);
  }
  return line;
}

}  // namespace commandline
