// wrmrmsg's command line: the options of each command and their usage texts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/message_base.h"

namespace wrmrmsg {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;         // the command line (or the text given) is wrong
inline constexpr int kExitCannotOpen = 2;    // the message base cannot be opened
inline constexpr int kExitNoSuchMessage = 3;
inline constexpr int kExitFailed = 4;        // the base refused a change

// Options "--name value" and flags "--name"; the rest are positional.
struct CommandLine {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::vector<std::string> flags;

  bool Flag(const std::string& name) const;
  std::optional<std::string> Option(const std::string& name) const;
};

// False (with the reason in `error`) when an option that takes a value has none.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The usage of one command ("list", "post" …), or of them all for any other word.
std::string Usage(const std::string& command);

// A message number or user number: decimal digits, at most 2147483647.
bool ParseNumber(const std::string& text, msgbase::MessageNumber& number);

}  // namespace wrmrmsg
