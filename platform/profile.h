// The profile (INI file) service: WRMR.ini and its kin, with the semantics of the
// Windows private profile functions the programs were written against:
//   - section and key names match without case; the first match in the file wins
//     (sections are searched in file order, a later section of the same name
//     is searched only when the earlier ones lack the key);
//   - the value is everything after the first "=" of the line, verbatim: no
//     trimming, so "Sound=On " reads "On " (the programs compare differently);
//   - a reader's buffer of n bytes receives at most n - 1 of them;
//   - a write changes only the line of its key and keeps every other byte of the
//     file as it was, creating the file, the section or the key when missing.
// A bare file name lies in the Windows directory (user_dirs.h); a name with a
// "/" is used as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Large enough for any single line a profile holds; callers pass their own
// buffer sizes (79, 180 …) to get the cut those buffers make.
inline constexpr int kMaxProfileBuffer = 4096;

std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                              int bufferSize, std::string_view fileName);

// False when the file could not be written (it is then left as it was), or when
// the section or key name could not be stored in an INI line. A value is a
// single line: it is cut at its first line break.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view fileName);

bool DeleteProfileKey(std::string_view section, std::string_view key, std::string_view fileName);

// The keys of `section` in file order, each spelling once.
std::vector<std::string> ReadProfileKeys(std::string_view section, std::string_view fileName);

// Where `fileName` lies (see above), matched without case in its directory.
std::string ProfileFilePath(std::string_view fileName);

// One INI text, kept byte for byte; the file functions above are built on it.
class IniDocument {
 public:
  explicit IniDocument(std::string_view text);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool Remove(std::string_view section, std::string_view key);
  std::vector<std::string> Keys(std::string_view section) const;
  std::string Text() const;

 private:
  struct Line {
    std::string content;  // without its line end
    std::string end;      // "\r\n", "\n" or "" (last line without one)
  };
  struct Located {
    std::size_t keyLine = npos;
    std::size_t lastLineOfSection = npos;  // last non-blank line of the first matching section
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  Located Locate(std::string_view section, std::string_view key) const;
  std::string NewLineEnd() const;

  std::vector<Line> lines_;
};

}  // namespace platform
