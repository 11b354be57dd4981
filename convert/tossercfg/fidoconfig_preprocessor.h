// The line layer of fidoconfig: comments, conditionals, variables, includes.
// It hands each line that counts to the statement parser as a keyword and the
// rest, with the file and line it came from.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "convert/tossercfg/config_file.h"
#include "convert/tossercfg/fidoconfig.h"
#include "convert/tossercfg/tosser_config.h"

namespace tossercfg {

struct FidoStatement {
  std::string file;
  int line = 0;
  std::string keyword;  // as written
  std::string rest;     // expanded, without leading blanks
};

// Bounds against hostile input, far beyond real setups.
inline constexpr int kMaxIncludeDepth = 32;
inline constexpr std::size_t kMaxIncludedFiles = 1000;
inline constexpr std::size_t kMaxTotalConfigBytes = 64u << 20;
inline constexpr std::size_t kMaxExpandedLine = 1u << 20;
inline constexpr std::size_t kMaxVariableValue = 64u << 10;
inline constexpr std::size_t kMaxConditionalDepth = 256;

class FidoPreprocessor {
 public:
  using Sink = std::function<void(const FidoStatement&)>;

  // `workingDirectory` ends with '/'.
  FidoPreprocessor(const FidoEnvironment& environment, std::string workingDirectory, std::vector<ReportLine>& report);

  // Reads `path` and what it includes, handing every statement to `sink` in
  // order. False when `path` itself cannot be read (reported).
  bool Run(const std::string& path, const Sink& sink);

 private:
  struct Conditional {
    bool parentActive = true;
    bool branchTaken = false;  // some branch so far was true
    bool active = true;
    bool sawElse = false;
    std::string file;
    int line = 0;
  };
  struct OpenFile {
    FileIdentity identity;
    std::string path;
  };

  bool ReadFile(const std::string& path, const std::string& fromFile, int fromLine);
  void Line(const std::string& raw);
  bool HandleConditional(const std::string& line);
  bool Condition(const std::string& text, bool& value);
  void Set(const std::string& rest);
  void Include(const std::string& rest);
  void CommentChar(const std::string& rest);
  // Expands [variables] and escapes in one pass. False (reported) when the
  // text needs a `command` or grows past the limit.
  bool Expand(const std::string& text, std::string& out);
  const std::string* Lookup(const std::string& name) const;
  bool Active() const { return tooDeep_ == 0 && (conditions_.empty() || conditions_.back().active); }
  void Report(const std::string& text);

  const FidoEnvironment& environment_;
  std::string workingDirectory_;
  std::vector<ReportLine>& report_;
  const Sink* sink_ = nullptr;

  std::map<std::string, std::string> variables_;  // set lines, names lower-cased
  char commentChar_ = '#';
  std::vector<Conditional> conditions_;
  std::size_t tooDeep_ = 0;  // ifs past kMaxConditionalDepth: false blocks, only counted
  std::vector<OpenFile> open_;         // the include chain
  std::vector<FileIdentity> seen_;     // every file read so far
  std::size_t totalBytes_ = 0;
  std::string file_;
  int line_ = 0;
};

}  // namespace tossercfg
