/*
 * Reads and edits INI settings files while leaving untouched lines exactly as they were. A read
 * loads the file afresh, parses it into an IniDocument and looks the key up; nothing is cached
 * between calls. A write goes through ChangeProfile, which loads the document, applies one change
 * and replaces the file only when the text differs. Locate is the common lookup behind Get, Set
 * and Remove, so they agree on which line a key means.
 */
#include "platform/profile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/syscalls.h"
#include "platform/user_dirs.h"

namespace platform {
namespace {

// The result points into the caller's text and is valid only as long as that text. Only blanks and
// tabs go; a carriage return counts as content.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "[name]" (leading blanks allowed) gives the trimmed name.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the bracket is ignored. In "[ Drives ] x" the bracket is at 9, so the 8 characters
  // from 1 on are taken and trimmed to "Drives".
  return Trim(line.substr(1, close - 1));
}

// "key=value" gives the trimmed key; comments (";") and lines without "=" none.
std::optional<std::string_view> KeyName(std::string_view line) {
  // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c". A line "=x" gives an
  // empty key, which Keys skips.
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(line.substr(0, equals));
  if (!key.empty() && key.front() == ';') return std::nullopt;
  return key;
}

bool Blank(std::string_view line) { return Trim(line).empty(); }

// Accepts only names that would be read back unchanged: "=" would split a key early, brackets
// could make or cut a section header, a leading ";" marks a comment, and outer blanks would be
// trimmed away.
bool StorableName(std::string_view name) {
  if (Trim(name).empty() || name.front() == ';') return false;
  return name.find_first_of("=[]\r\n") == std::string_view::npos && Trim(name) == name;
}

// Cutting at the first line break keeps a value from adding lines of its own: "a\n[X]" is stored
// as "a".
std::string_view SingleLine(std::string_view value) {
  const auto lineBreak = value.find_first_of("\r\n");
  return lineBreak == std::string_view::npos ? value : value.substr(0, lineBreak);
}

// Missing and unreadable files give the same empty result; ChangeProfile tells them apart with a
// stat.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  File file;
  if (file.Open(path, OpenMode::ReadOnly) != kDosOk) return std::nullopt;
  std::string text;
  if (file.ReadAll(text) != kDosOk) return std::nullopt;
  return text;
}

// Writes `text` to a new file beside `path` and renames it over `path`, so that a
// failure half way leaves the old settings intact. A symbolic link (a settings
// file kept with the user's dotfiles) is followed, not replaced.
bool ReplaceFileContents(const std::string& path, const std::string& text) {
  std::string target = path;
  // realpath fails when the file does not exist yet, and then the path stays as given. Its result
  // is allocated with malloc, hence the free.
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  const auto slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  if (!MakeDirectories(dir)) return false;
  File temp;
  std::string tempName;
  // The temporary file must be in the target's own directory, because a rename cannot cross file
  // systems.
  if (temp.CreateUnique(dir, &tempName) != kDosOk) return false;
  struct stat st {};
  // An existing file keeps its permission bits; the mask 07777 strips the file type from st_mode.
  // A new file gets the default mode instead of the one CreateUnique gave it.
  const mode_t mode = sys::Stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultFileMode();
  bool ok = temp.SetMode(mode) == kDosOk;
  std::size_t written = 0;
  ok = ok && temp.Write(text.data(), text.size(), &written) == kDosOk && written == text.size();
  // The data must be on the disk before the rename, or a crash could leave the settings name
  // pointing at an incomplete file.
  ok = ok && temp.Commit() == kDosOk;
  // Close stands before the "&&" so that it runs even after an earlier step has failed.
  ok = temp.Close() == kDosOk && ok;
  ok = ok && sys::RenameReplace(tempName.c_str(), target.c_str()) == 0;
  if (!ok) sys::Unlink(tempName.c_str());
  return ok;
}

template <typename Change>
bool ChangeProfile(std::string_view fileName, Change change) {
  const std::string path = ProfileFilePath(fileName);
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    struct stat st {};
    if (sys::Stat(path.c_str(), &st) == 0) return false;  // exists but unreadable: never overwrite it
    text = std::string();
  }
  IniDocument document(*text);
  if (!change(document)) return false;
  const std::string changed = document.Text();
  // Storing the value already present leaves the file and its modification time alone, and
  // deleting a key from a missing file does not create one.
  if (changed == *text) return true;
  return ReplaceFileContents(path, changed);
}

}  // namespace

// Splits the text so that content plus end of all lines gives back the input exactly, which Text
// relies on. "a=1\r\nb" becomes "a=1" with end "\r\n" and "b" with an empty end.
IniDocument::IniDocument(std::string_view text) {
  while (!text.empty()) {
    const auto newline = text.find('\n');
    Line line;
    if (newline == std::string_view::npos) {
      line.content = std::string(text);
      text = {};
    } else {
      line.content = std::string(text.substr(0, newline));
      line.end = "\n";
      text.remove_prefix(newline + 1);
    }
    // Only a carriage return right before a newline belongs to the line end; one at the very end
    // of the text stays in the content.
    if (!line.end.empty() && !line.content.empty() && line.content.back() == '\r') {
      line.content.pop_back();
      line.end = "\r\n";
    }
    lines_.push_back(std::move(line));
  }
}

// Finds the key in any section of that name, but marks only the first such section as the place
// for a new key. Either result is npos when there is nothing to point at.
IniDocument::Located IniDocument::Locate(std::string_view section, std::string_view key) const {
  Located result;
  bool inSection = false;
  bool firstSectionSeen = false;  // the first matching section is where a new key goes
  bool inFirstSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& content = lines_[i].content;
    if (auto name = SectionName(content)) {
      inSection = EqualIgnoringCase(*name, section);
      inFirstSection = inSection && !firstSectionSeen;
      if (inSection && !firstSectionSeen) {
        firstSectionSeen = true;
        result.lastLineOfSection = i;
      }
      continue;
    }
    // Trailing blank lines do not count, so a new key lands above the gap. With "[A]", "x=1", "",
    // "[B]" the last line of A is 1, and Set inserts at 2.
    if (inFirstSection && !Blank(content)) result.lastLineOfSection = i;
    // Once a key line is found it stays, so the first of several duplicates wins.
    if (!inSection || result.keyLine != npos) continue;
    if (auto name = KeyName(content); name && EqualIgnoringCase(*name, key)) result.keyLine = i;
  }
  return result;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const Located at = Locate(section, key);
  if (at.keyLine == npos) return std::nullopt;
  const std::string& content = lines_[at.keyLine].content;
  // The value comes back untrimmed, including blanks right after the "=". KeyName accepted this
  // line, so the "=" is there.
  return content.substr(content.find('=') + 1);
}

std::string IniDocument::NewLineEnd() const {
  // Added lines take the first line end found, so a CRLF file stays CRLF.
  for (const Line& line : lines_) {
    if (!line.end.empty()) return line.end;
  }
  return "\n";
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!StorableName(section) || !StorableName(key)) return false;
  value = SingleLine(value);
  const Located at = Locate(section, key);
  if (at.keyLine != npos) {
    std::string& content = lines_[at.keyLine].content;
    // Keeps the key's spelling and the blanks before "=": setting "Color = red" to "blue" gives
    // "Color =blue".
    content.resize(content.find('=') + 1);
    content += value;
    return true;
  }
  const std::string end = NewLineEnd();
  Line keyLine{std::string(key) + "=" + std::string(value), end};
  if (at.lastLineOfSection != npos) {
    Line& previous = lines_[at.lastLineOfSection];
    // The last line of a file may lack a line end; without this the new key would be joined to it.
    if (previous.end.empty()) previous.end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.lastLineOfSection + 1), std::move(keyLine));
    return true;
  }
  if (!lines_.empty()) {
    if (lines_.back().end.empty()) lines_.back().end = end;
    // Separates the new section from the text above with one blank line, unless one is already
    // there.
    if (!Blank(lines_.back().content)) lines_.push_back(Line{"", end});
  }
  lines_.push_back(Line{"[" + std::string(section) + "]", end});
  lines_.push_back(std::move(keyLine));
  return true;
}

bool IniDocument::Remove(std::string_view section, std::string_view key) {
  const Located at = Locate(section, key);
  // A key that is not there counts as removed; the text stays the same, so ChangeProfile writes
  // nothing.
  if (at.keyLine != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at.keyLine));
  return true;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  bool inSection = false;
  for (const Line& line : lines_) {
    if (auto name = SectionName(line.content)) {
      inSection = EqualIgnoringCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    auto name = KeyName(line.content);
    if (!name || name->empty()) continue;
    bool known = false;
    // Repeated keys are listed once, ignoring case, in the spelling and place of the first.
    for (const std::string& k : keys) known = known || EqualIgnoringCase(k, *name);
    if (!known) keys.emplace_back(*name);
  }
  return keys;
}

std::string IniDocument::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.content + line.end;
  return text;
}

std::string ProfileFilePath(std::string_view fileName) {
  // A name containing "/" is used as a path unchanged; other names are looked up in the Windows
  // directory.
  if (fileName.find('/') != std::string_view::npos) return std::string(fileName);
  return ResolveDosPath(WindowsDirectory() + std::string(fileName));
}

std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                              int bufferSize, std::string_view fileName) {
  std::string value(defaultValue);
  if (std::optional<std::string> text = ReadWholeFile(ProfileFilePath(fileName))) {
    if (auto found = IniDocument(*text).Get(section, key)) value = std::move(*found);
  }
  // The size includes room for a terminating zero, as in the Windows call, so 5 allows 4
  // characters and 0 or less gives an empty string. The limit applies to the default value too.
  const std::size_t room = bufferSize > 0 ? static_cast<std::size_t>(bufferSize - 1) : 0;
  if (value.size() > room) value.resize(room);
  return value;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view fileName) {
  return ChangeProfile(fileName, [&](IniDocument& document) { return document.Set(section, key, value); });
}

bool DeleteProfileKey(std::string_view section, std::string_view key, std::string_view fileName) {
  return ChangeProfile(fileName, [&](IniDocument& document) { return document.Remove(section, key); });
}

std::vector<std::string> ReadProfileKeys(std::string_view section, std::string_view fileName) {
  std::optional<std::string> text = ReadWholeFile(ProfileFilePath(fileName));
  return text ? IniDocument(*text).Keys(section) : std::vector<std::string>{};
}

}  // namespace platform
