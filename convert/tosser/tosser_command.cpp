/*
 * Builds the command line that makes a tosser toss and scan with a given configuration file, and
 * stores it in the reader's settings if none is set there. The file's path is split into directory
 * and name, the name is quoted into the command, and a result too long for the settings becomes
 * nothing, which OfferTosserCommand reports to the user.
 */
#include "convert/tosser/tosser_command.h"

#include <filesystem>
#include <system_error>

#include "shared/command_line.h"
#include "shared/settings.h"

namespace convert {
namespace {

namespace fs = std::filesystem;

struct Where {
  std::string directory;  // with '/' at its end
  std::string name;
};

// Normalizing works on the text alone and does not follow links. In the current directory
// /etc/ftn, "fido.cfg" gives "/etc/ftn/" and "fido.cfg"; a file in the root keeps the single "/".
Where WhereIs(const std::string& configFile) {
  std::error_code error;
  fs::path path = fs::absolute(configFile, error);
  if (error) path = configFile;
  path = path.lexically_normal();
  std::string directory = path.parent_path().string();
  if (directory.empty() || directory.back() != '/') directory += '/';
  return {directory, path.filename().string()};
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The command run in the file's directory, naming the file from there: the
// shortest form, and the one a tosser's relative paths expect.
std::optional<TosserCommand> Fitting(const Where& where, const std::string& before, const std::string& after) {
  const std::string command = before + commandline::QuoteWord(where.name) + after;
  // Lengths count after quoting and with the final '/'. Crashmail's fixed words take 29 of the 78
  // characters, which leaves 49 for the quoted name.
  if (where.directory.size() > kTosserSettingLength || command.size() > kTosserSettingLength) return std::nullopt;
  return TosserCommand{where.directory, command};
}

}  // namespace

std::optional<TosserCommand> CrashmailCommand(const std::string& configFile) {
  return Fitting(WhereIs(configFile), "crashmail SETTINGS ", " TOSS SCAN");
}

std::optional<TosserCommand> HptCommand(const std::string& configFile) {
  return Fitting(WhereIs(configFile), "hpt -c ", " toss scan");
}

std::vector<std::string> OfferTosserCommand(const std::optional<TosserCommand>& command) {
  if (!command) {
    return {"", "No tosser command is set for the reader's Toss and Scan: the configuration's directory or name is "
                "longer than the settings hold. Set one in wrmrcfg: Tosser, Tosser Parameters."};
  }
  const std::string& where = command->directory;
  const std::string current = Trimmed(settings::Read(settings::config::Tosparam));
  // The same command is already set, so there is nothing to write or to tell.
  if (current == command->commandLine) return {};
  if (!current.empty()) {
    return {"", "The reader's Toss and Scan keeps your tosser command: " + current,
            "For this configuration it would be: " + command->commandLine + " (in " + where +
                "); wrmrcfg sets it: Tosser, Tosser Parameters."};
  }
  // The directory goes first because Tosparam is what marks a command as set: if the directory
  // cannot be written, Tosparam stays empty and the next run makes the offer again.
  const bool written = settings::Write(settings::config::TossDirectory.key, command->directory) &&
                       settings::Write(settings::config::Tosparam.key, command->commandLine);
  if (!written) return {"", "The tosser command could not be written into WRMR.ini: " + command->commandLine};
  return {"", "The reader's Toss and Scan (Ctrl+T) now runs: " + command->commandLine + " (in " + where + ")."};
}

}  // namespace convert
