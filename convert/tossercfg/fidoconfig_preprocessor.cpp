/*
 * Reduces a configuration and its includes to plain statements and hands them to the caller's
 * sink. Run reads the main file through ReadFile, which passes each line to Line; an include calls
 * ReadFile again, so the included statements reach the sink at the place of the include line.
 * Variables, the comment character and the stack of conditionals are shared by all files, and a
 * change made in an included file stays in force after it. Lines work strictly in order: a
 * variable has to be set before the line that uses it. Run does not clear this state, so an object
 * serves one run.
 */
#include "convert/tossercfg/fidoconfig_preprocessor.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "convert/tossercfg/config_text.h"

namespace tossercfg {
namespace {

constexpr std::string_view kCommentChars = "!#$%;";

// The comment starts at the first comment character that stands alone on its
// left (a blank before it) and on its right (a blank or the end after it); a
// line whose first character is one is all comment. Quotes do not protect it.
std::string StripComment(const std::string& raw, char commentChar) {
  // With '#' as the comment character, "EchoArea a#b /x # note" becomes "EchoArea a#b /x": the
  // first # has no blank around it.
  std::string line = TrimLeft(raw);
  if (line.empty() || line.front() == commentChar) return {};
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == commentChar && IsBlank(line[i - 1]) && (i + 1 == line.size() || IsBlank(line[i + 1]))) {
      line.resize(i);
      break;
    }
  }
  return TrimRight(line);
}

std::string LowerAsciiText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// Splits at the first blank: the keyword and the rest without leading blanks.
std::pair<std::string, std::string> SplitKeyword(const std::string& line) {
  // A line without a blank is all keyword, with an empty rest.
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return {line.substr(0, end), TrimLeft(std::string_view(line).substr(end))};
}

}  // namespace

FidoPreprocessor::FidoPreprocessor(const FidoEnvironment& environment, std::string workingDirectory,
                                   std::vector<ReportLine>& report)
    : environment_(environment), workingDirectory_(std::move(workingDirectory)), report_(report) {
  // Keys of `variables_` are lower case, as Set and Lookup fold them. These two are ordinary
  // entries that a set line can replace or remove.
  variables_["os"] = "UNIX";
  if (!environment_.module.empty()) variables_["module"] = environment_.module;
}

void FidoPreprocessor::Report(const std::string& text) { AddReport(report_, {line_, file_, text}); }

bool FidoPreprocessor::Run(const std::string& path, const Sink& sink) {
  // The sink belongs to the caller, so the pointer is held only while Run is working.
  sink_ = &sink;
  const bool read = ReadFile(path, {}, 0);
  // Since an if may end in another file, one left open can be recognised only after everything is
  // read. It is reported at the line that opened it.
  for (const Conditional& open : conditions_) {
    AddReport(report_, {open.line, open.file,
                       "this conditional is never closed by endif; the lines after it count only while it is true"});
  }
  sink_ = nullptr;
  return read;
}

bool FidoPreprocessor::ReadFile(const std::string& path, const std::string& fromFile, int fromLine) {
  // Faults of an include are placed at the include line, those of the main file at its own name.
  // Include passes `file_` itself as `fromFile`, so this must not be called once `file_` is
  // exchanged below.
  const auto reportAt = [&](const std::string& text) { AddReport(report_, {fromLine, fromFile.empty() ? path : fromFile, text}); };
  ConfigLines file;
  std::string problem;
  if (!ReadConfigLines(path, file, problem)) {
    reportAt(fromFile.empty() ? "the configuration " + problem : "the included file " + path + " " + problem);
    return false;
  }
  // Open files are in `seen_` as well, so this test comes first to give a loop its own message.
  // When a includes b and b includes a, the report names b as the reader.
  for (const OpenFile& open : open_) {
    if (open.identity == file.identity) {
      reportAt("include loop: " + path + " is already being read (by " + open_.back().path + "); not read again");
      return false;
    }
  }
  if (std::find(seen_.begin(), seen_.end(), file.identity) != seen_.end()) {
    reportAt(path + " is included a second time; its lines count once only");
    return false;
  }
  // The 1 stands for the line end that ReadConfigLines removed. A refused file is neither added to
  // the total nor marked as seen.
  std::size_t bytes = 0;
  for (const std::string& line : file.lines) bytes += line.size() + 1;
  if (totalBytes_ + bytes > kMaxTotalConfigBytes) {
    reportAt("the configuration and its includes grow past " + std::to_string(kMaxTotalConfigBytes >> 20) +
             " MB; " + path + " is not read");
    return false;
  }
  totalBytes_ += bytes;
  seen_.push_back(file.identity);
  open_.push_back({file.identity, path});

  // The outer position is put back after the loop; otherwise the rest of the including file would
  // be reported under the wrong name and line.
  const std::string outerFile = std::exchange(file_, path);
  const int outerLine = line_;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    line_ = static_cast<int>(i + 1);
    Line(file.lines[i]);
  }
  file_ = outerFile;
  line_ = outerLine;
  open_.pop_back();
  return true;
}

void FidoPreprocessor::Line(const std::string& raw) {
  const std::string line = StripComment(raw, commentChar_);
  if (line.empty()) return;
  // Conditionals come before the Active test, because a false branch must still see its else and
  // endif. Faults in other lines of a false branch are not reported.
  if (HandleConditional(line)) return;
  if (!Active()) return;
  if (HasControlCharacter(line)) {
    Report("holds control characters; the line is not understood");
    return;
  }
  if (StartsWithNoCase(line, "set ")) {
    Set(line.substr(4));
    return;
  }
  // include and commentChar are recognised in the unexpanded line, so a variable that expands to
  // "include" yields an ordinary statement. The line is split again after expansion because a
  // variable may supply the keyword.
  auto [keyword, rest] = SplitKeyword(line);
  if (EqualsNoCase(keyword, "include")) {
    Include(rest);
    return;
  }
  if (EqualsNoCase(keyword, "commentChar")) {
    CommentChar(rest);
    return;
  }
  std::string expanded;
  if (!Expand(line, expanded)) return;
  auto [expandedKeyword, expandedRest] = SplitKeyword(expanded);
  if (expandedKeyword.empty()) return;  // a line that expanded to nothing
  (*sink_)({file_, line_, expandedKeyword, expandedRest});
}

// Conditionals are matched by their start, without case, and tracked in false
// branches too so that their nesting stays right. The stack is shared by all
// files: an if may end in an included file.
bool FidoPreprocessor::HandleConditional(const std::string& line) {
  // Eight characters are enough: the longest words tested, "ifndef " and "elseif ", have seven.
  const std::string lower = LowerAsciiText(line.substr(0, 8));
  const auto starts = [&](std::string_view word) { return lower.rfind(word, 0) == 0; };
  const bool active = Active();
  const bool opens = starts("ifdef ") || starts("ifndef ") || starts("if ");
  // Conditionals beyond the limit are counted, not stacked. Two of them raise `tooDeep_` to 2,
  // their two endifs bring it back to 0, and the next endif closes a stacked one again. The report
  // is made for the outermost of them.
  if (opens && (tooDeep_ > 0 || conditions_.size() >= kMaxConditionalDepth)) {
    if (tooDeep_++ == 0) {
      Report("conditionals nest deeper than " + std::to_string(kMaxConditionalDepth) +
             "; the lines inside this one do not count");
    }
    return true;
  }
  if (tooDeep_ > 0 && (starts("elseif ") || starts("elif ") || starts("endif") || starts("else"))) {
    if (starts("endif")) --tooDeep_;
    return true;
  }
  if (starts("ifdef ") || starts("ifndef ")) {
    const bool negate = starts("ifndef ");
    const std::string name = Trim(std::string_view(line).substr(negate ? 7 : 6));
    bool value = false;
    // In a false outer branch the name is not looked up and the value stays false, but the entry
    // is still pushed so that its endif removes the right one.
    if (active) value = (Lookup(name) != nullptr) != negate;
    conditions_.push_back({active, value, active && value, false, file_, line_});
    return true;
  }
  if (starts("if ")) {
    bool value = false;
    // A condition that cannot be understood counts as false, so the else branch of that if does
    // count.
    if (active && !Condition(line.substr(3), value)) value = false;
    conditions_.push_back({active, value, active && value, false, file_, line_});
    return true;
  }
  if (starts("elseif ") || starts("elif ")) {
    if (conditions_.empty()) {
      Report("elseif without an if before it; the line is ignored");
      return true;
    }
    Conditional& c = conditions_.back();
    if (c.sawElse) Report("elseif after else; the branch never counts");
    bool value = false;
    // Evaluated only while no earlier branch was taken. After a true if, the elseif is not even
    // expanded, so it cannot produce reports about its text.
    if (c.parentActive && !c.branchTaken && !c.sawElse) {
      Condition(line.substr(starts("elif ") ? 5 : 7), value);
    }
    c.active = value;
    c.branchTaken = c.branchTaken || value;
    return true;
  }
  if (starts("endif")) {
    if (conditions_.empty()) {
      Report("endif without an if before it; the line is ignored");
    } else {
      conditions_.pop_back();
    }
    return true;
  }
  // Must stay below the elseif test, since "elseif " starts with "else" too.
  if (starts("else")) {
    if (conditions_.empty()) {
      Report("else without an if before it; the line is ignored");
      return true;
    }
    Conditional& c = conditions_.back();
    if (c.sawElse) Report("a second else for one if; the branch never counts");
    c.active = c.parentActive && !c.branchTaken && !c.sawElse;
    c.branchTaken = true;
    c.sawElse = true;
    return true;
  }
  return false;
}

// "[not] LHS OP RHS": == and != compare without case, =~ and !~ match a
// wildcard pattern without case. Both sides are trimmed; quotes stay part of
// the text.
bool FidoPreprocessor::Condition(const std::string& text, bool& value) {
  // Set first, so that a caller who ignores the return value finds false after a failure.
  value = false;
  std::string expanded;
  if (!Expand(text, expanded)) return false;
  std::string condition = Trim(expanded);
  bool negate = false;
  // The blank is required, so a left side such as "nothing" is not read as a negation.
  if (StartsWithNoCase(condition, "not") && condition.size() > 3 && IsBlank(condition[3])) {
    negate = true;
    condition = Trim(std::string_view(condition).substr(4));
  }
  std::size_t at = std::string::npos;
  std::string op;
  // The leftmost operator wins, whatever the order of this list: "a!~b==c" splits at !~ (position
  // 1), not at == (position 4). Later operators belong to the right side.
  for (const char* candidate : {"==", "!=", "=~", "!~"}) {
    const std::size_t found = condition.find(candidate);
    if (found < at) {
      at = found;
      op = candidate;
    }
  }
  if (at == std::string::npos) {
    Report("the condition \"" + Shortened(condition, 60) + "\" is not understood (no ==, !=, =~ or !~); taken as false");
    return false;
  }
  const std::string left = Trim(std::string_view(condition).substr(0, at));
  const std::string right = Trim(std::string_view(condition).substr(at + 2));
  // The second character selects comparison or pattern, with the right side as the pattern; a
  // leading '!' inverts. "not HPT != hpt" is true: the texts are equal, != makes that false, and
  // not turns it round.
  bool result = op[1] == '=' ? EqualsNoCase(left, right) : WildcardMatchNoCase(left, right);
  if (op[0] == '!') result = !result;
  value = result != negate;
  return true;
}

// set NAME=VALUE: a value in quotes ends at the first quote without a
// backslash before it (the backslash stays); an empty value removes NAME.
void FidoPreprocessor::Set(const std::string& rest) {
  const std::size_t equals = rest.find('=');
  if (equals == std::string::npos) {
    Report("set needs NAME=VALUE; the line is not understood");
    return;
  }
  const std::string name = LowerAsciiText(Trim(std::string_view(rest).substr(0, equals)));
  if (name.empty()) {
    Report("set without a variable name; the line is not understood");
    return;
  }
  std::string value = Trim(std::string_view(rest).substr(equals + 1));
  if (!value.empty() && value.front() == '"') {
    // Without a closing quote `close` stops at the end, and the value is everything after the
    // opening one.
    std::size_t close = 1;
    while (close < value.size() && !(value[close] == '"' && value[close - 1] != '\\')) ++close;
    value = value.substr(1, close - 1);
  }
  std::string expanded;
  // Expanded now, not at use: after A=/fido, "set B=[A]/msg" stores /fido/msg, and a later change
  // of A leaves B alone. The quotes are already gone, so a quote inside a variable does not end
  // the value.
  if (!Expand(value, expanded)) return;
  if (expanded.size() > kMaxVariableValue) {
    Report("the value of " + name + " is longer than " + std::to_string(kMaxVariableValue) +
           " characters; the line is not understood");
    return;
  }
  if (expanded.empty()) {
    // Once removed, the name falls back to the process environment in Lookup.
    variables_.erase(name);
  } else {
    variables_[name] = std::move(expanded);
  }
}

// A failed include is reported and reading goes on with the next line. Both limits count the main
// file too, as it stands in `open_` and `seen_`; the depth limit also bounds the recursion through
// ReadFile.
void FidoPreprocessor::Include(const std::string& rest) {
  std::string expanded;
  if (!Expand(rest, expanded)) return;
  const std::string name = Trim(expanded);
  if (name.empty()) {
    Report("include names no file; the line is not understood");
    return;
  }
  if (static_cast<int>(open_.size()) >= kMaxIncludeDepth) {
    Report("includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " files; " + name + " is not read");
    return;
  }
  if (seen_.size() >= kMaxIncludedFiles) {
    Report("more than " + std::to_string(kMaxIncludedFiles) + " files are included; " + name + " is not read");
    return;
  }
  // hpt opens includes from its working directory, not beside the including file.
  ReadFile(ResolveFrom(workingDirectory_, name), file_, line_);
}

void FidoPreprocessor::CommentChar(const std::string& rest) {
  const std::string value = Trim(rest);
  if (value.size() != 1 || kCommentChars.find(value.front()) == std::string_view::npos) {
    Report("commentChar must be one of ! # $ % ; (the line is ignored)");
    return;
  }
  commentChar_ = value.front();
}

// A set variable hides an environment variable of the same name. The result points into one of the
// maps and must be used before `variables_` changes. An environment variable with an empty value
// still counts as defined for ifdef.
const std::string* FidoPreprocessor::Lookup(const std::string& name) const {
  const auto set = variables_.find(LowerAsciiText(name));
  if (set != variables_.end()) return &set->second;
  const auto env = environment_.variables.find(name);
  if (env != environment_.variables.end()) return &env->second;
  return nullptr;
}

// One pass: text that a variable brings in is not scanned again. [[] [`] ["]
// ['] and [c] (c the comment character) give that character; an undefined
// name gives nothing; a [ with no ] after it stays as it is.
bool FidoPreprocessor::Expand(const std::string& text, std::string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '[') {
      const std::size_t close = text.find(']', i + 1);
      if (close == std::string::npos) {
        out.append(text, i, std::string::npos);
        break;
      }
      // The name ends at the first ']', so "[[]B]" gives the text [B]: "[[]" yields the bracket
      // and "B]" is copied as it stands.
      const std::string name = text.substr(i + 1, close - i - 1);
      if (name.size() == 1 && (name == "[" || name == "`" || name == "\"" || name == "'" || name[0] == commentChar_)) {
        out += name;
      } else if (const std::string* value = Lookup(name)) {
        out += *value;
      }
      i = close + 1;
    } else if (c == '`') {
      const std::size_t close = text.find('`', i + 1);
      if (close == std::string::npos) {
        out.append(text, i, std::string::npos);
        break;
      }
      // A false return makes the caller drop the whole line. Backquotes that come in through a
      // variable are copied as text and do not get here.
      Report("needs the output of the command `" + Shortened(text.substr(i + 1, close - i - 1), 60) +
             "`, which the converter does not run; the line is not understood");
      return false;
    } else {
      out += c;
      ++i;
    }
    // Checked on each turn, so that long variable values cannot pile up far beyond the limit
    // before the line is refused.
    if (out.size() > kMaxExpandedLine) {
      Report("the line grows past " + std::to_string(kMaxExpandedLine) + " characters when its variables are expanded; it is not understood");
      return false;
    }
  }
  // The two breaks above append the rest of the text and skip the check inside the loop, so the
  // length is tested once more.
  if (out.size() > kMaxExpandedLine) {
    Report("the line grows past " + std::to_string(kMaxExpandedLine) + " characters when its variables are expanded; it is not understood");
    return false;
  }
  return true;
}

}  // namespace tossercfg
