// The reader's Toss and Scan for the tosser whose configuration a converter
// read: the directory it runs in and its command line, as [Tossing] Directory
// and Tosparam keep them (78 characters each).
//
//   crashmail:  crashmail SETTINGS <file> TOSS SCAN   in the file's directory
//   hpt:        hpt -c <file> toss scan               in the file's directory
//
// Both toss the inbound and then scan the bases for what the user wrote, in
// one run of the tosser.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace convert {

struct TosserCommand {
  std::string directory;    // ends with '/'
  std::string commandLine;  // words quoted for commandline::SplitWords
};

// The longest value the two settings hold.
inline constexpr std::size_t kTosserSettingLength = 78;

// Nothing when the directory or the command would be longer than that.
std::optional<TosserCommand> CrashmailCommand(const std::string& configFile);
std::optional<TosserCommand> HptCommand(const std::string& configFile);

// Offers `command` to the reader: written into [Tossing] when no tosser command
// is set there yet; otherwise the one set stays. Answers the lines that tell
// the user which.
std::vector<std::string> OfferTosserCommand(const std::optional<TosserCommand>& command);

}  // namespace convert
