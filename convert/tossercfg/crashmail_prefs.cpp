/*
 * Reads crashmail.prefs line by line into a TosserConfig, applying crashmail's own rules for
 * quoting, text lengths and addresses. The order of lines matters: an area must use an address
 * from an AKA line above it, and DESCRIPTION, GROUP and UNCONFIRMED lines change the area line
 * before them. A line that cannot be used is reported and skipped, and parsing goes on; only a
 * file that cannot be read at all leaves the configuration marked as not opened.
 */
#include "convert/tossercfg/crashmail_prefs.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "convert/tossercfg/config_file.h"
#include "convert/tossercfg/config_text.h"
#include "convert/tossercfg/ftn_address.h"

namespace tossercfg {
namespace {

// crashmail's buffers: 80 bytes for a tag, path or description, 36 for SYSOP.
constexpr std::size_t kTextLimit = 79;
constexpr std::size_t kSysopLimit = 35;

// Keywords crashmail knows that say nothing about a reader's areas. A keyword
// outside this list and the area keywords makes crashmail refuse the file.
constexpr std::string_view kOtherKeywords[] = {
    "ADDNODE", "ADDTID", "ALLOWKILLSENT", "ALLOWRESCAN", "ANSWERAUDIT", "ANSWERRECEIPT", "AREAFIXHELP",
    "AREAFIXINFO", "AREAFIXMAXLINES", "AREAFIXNAME", "AREAFIXREMOVE", "AREALIST", "AUTOADD", "BANNED",
    "BEFOREPACK", "BEFORETOSS", "BOUNCE", "BOUNCEHEADER", "BOUNCEHEADERONLY", "BOUNCEMSG", "BOUNCEPOINTS",
    "CHANGE", "CHECKPKTDEST", "CHECKSEENBY", "COPY", "CRASH", "CREATEPKTDIR", "DEFAULTGROUP", "DEFAULTZONE",
    "DEFREADONLY", "DIRECT", "DOMAIN", "DUPEFILE", "DUPEMODE", "EXECUTE", "EXPORT", "FILEATTACH", "FILTER",
    "FLOWCRLF", "FORCEINTL", "FORWARDPASSTHRU", "FORWARDREQ", "GROUPNAME", "HOLD", "IGNOREDUPES",
    "IGNORESEENBY", "IMPORT", "IMPORTAREAFIX", "IMPORTEMPTYNETMAIL", "IMPORTSEENBY", "INBOUND",
    "INCLUDEFORWARD", "JAM_HIGHWATER", "JAM_LINK", "JAM_MAXOPEN", "JAM_QUICKLINK", "KEEPDAYS", "KEEPNUM",
    "KILL", "LOGFILE", "LOGLEVEL", "LOOPMODE", "MANDATORY", "MAXBUNDLESIZE", "MAXPKTSIZE", "MSG_HIGHWATER",
    "MSG_WRITEBACK", "NODE", "NODELIST", "NODIRECTATTACH", "NOEXPORTNETMAIL", "NOMAXOUTBOUNDZONE", "NOROUTE",
    "NOSEENBY", "NOTIFY", "OUTBOUND", "PACKER", "PACKETDIR", "PACKNETMAIL", "PASSIVE", "PATH3D", "PKTFROM",
    "REMAPMSG", "REMNODE", "REMOTEAF", "REMOTESYSOP", "REMOVEWHENFEED", "ROUTE", "SENDAREAFIX", "SENDTEXT",
    "STATSFILE", "STRIPRE", "TEMPDIR", "TINYSEENBY", "TWIT", "WEEKDAYNAMING", "WRITEBAD", "WRITELOG",
};

// Tells a keyword that is merely of no interest here, which is passed over silently, from an
// unknown one, which is reported. The list has to stay in upper case, because the keyword is
// raised before the comparison.
bool IsOtherKeyword(std::string_view keyword) {
  const std::string upper = UpperAscii(keyword);
  for (const std::string_view known : kOtherKeywords) {
    if (upper == known) return true;
  }
  return false;
}

// Splits a line the way crashmail does: "quoted" tokens may hold blanks, and a
// backslash takes the next character as it is (so "C:\x" reads "C:x").
std::vector<std::string> Tokenize(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string token;
    // A quote has this meaning only at the start of a token; inside an unquoted one it is an
    // ordinary character, so a"b c" splits into a"b and c". An empty pair of quotes gives an empty
    // token, which is why callers test tokens for being empty as well as for being there.
    const bool quoted = line[i] == '"';
    if (quoted) ++i;
    while (i < line.size()) {
      const char c = line[i];
      if (quoted ? c == '"' : IsBlank(c)) break;
      if (c == '\\') {
        ++i;
        // The character after a backslash is consumed here, before the end test can see it, so an
        // escaped quote or blank does not end the token. A backslash at the very end of the line
        // adds nothing.
        if (i < line.size()) token += line[i++];
        continue;
      }
      token += c;
      ++i;
    }
    // A quoted token that is never closed runs to the end of the line, and then there is no quote
    // to step over.
    if (quoted && i < line.size()) ++i;  // the closing quote
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Takes the lines in file order through Line(). Between lines it remembers the addresses seen so
// far (akas_) and what became of the latest area line (last_), on which the lines that follow
// depend.
class CrashmailParser {
 public:
  CrashmailParser(TosserConfig& config, std::string workingDirectory)
      : config_(config), workingDirectory_(std::move(workingDirectory)) {}

  void Line(int number, const std::string& text) {
    line_ = number;
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == ';') return;
    // Tested before the line is split, so no tag, description or path taken from it can hold a
    // control character.
    if (HasControlCharacter(trimmed)) {
      Report("holds control characters; the line is not understood");
      return;
    }
    std::vector<std::string> tokens = Tokenize(trimmed);
    // front() is valid because the trimmed line is not empty and starts with a character that is
    // not blank, so there is at least one token.
    const std::string keyword = UpperAscii(tokens.front());
    if (keyword == "SYSOP") {
      if (tokens.size() > 1) config_.sysop = Cut(tokens[1], kSysopLimit, "SYSOP");
    } else if (keyword == "AKA") {
      Aka(tokens);
    } else if (keyword == "AREA" || keyword == "NETMAIL" || keyword == "LOCALAREA") {
      Area(keyword, tokens);
    } else if (keyword == "DESCRIPTION") {
      // Passing true makes CurrentArea() return null unless tokens[1] exists and is not empty, so
      // it can be used here without another check.
      if (ConfigArea* area = CurrentArea(keyword, tokens, true)) area->description = Cut(tokens[1], kTextLimit, "description");
    } else if (keyword == "GROUP") {
      // Only the first character counts as the group, in upper case: "fido" is stored as "F".
      if (ConfigArea* area = CurrentArea(keyword, tokens, true)) area->group = UpperAscii(tokens[1].substr(0, 1));
    } else if (keyword == "UNCONFIRMED") {
      if (ConfigArea* area = CurrentArea(keyword, tokens, false)) area->unconfirmed = true;
    } else if (!IsOtherKeyword(keyword)) {
      Report("\"" + Shortened(tokens.front(), 40) + "\" is no crashmail keyword (crashmail refuses such a file); the line is not understood");
    }
  }

 private:
  // The fate of the latest area line: none seen yet, left out, or kept as the last element of
  // config_.areas.
  enum class Last { None, Skipped, Kept };

  void Report(const std::string& text) { AddReport(config_.report, {line_, config_.file, text}); }

  std::string Cut(const std::string& text, std::size_t limit, const std::string& what) {
    if (text.size() <= limit) return text;
    Report("crashmail reads only the first " + std::to_string(limit) + " characters of the " + what + " \"" +
           Shortened(text, 40) + "\"");
    return text.substr(0, limit);
  }

  void Aka(const std::vector<std::string>& tokens) {
    FtnAddress address;
    if (tokens.size() < 2 || !ParseFtnAddress(tokens[1], address)) {
      Report("AKA \"" + Shortened(tokens.size() < 2 ? "" : tokens[1], 40) + "\" is not an address; the line is not understood");
      return;
    }
    if (!address.domain.empty()) {
      Report("crashmail refuses an AKA with a domain (\"" + Shortened(tokens[1], 40) + "\"); taken as " +
             Address4D(address));
      // Stored without its domain, in the form Area() needs, since that refuses an address with a
      // domain.
      address.domain.clear();
    }
    // The first AKA line that holds an address supplies the main address; later ones only join the
    // list that areas are checked against.
    if (config_.mainAddress.empty()) config_.mainAddress = Address4D(address);
    akas_.push_back(address);
  }

  void Area(const std::string& keyword, const std::vector<std::string>& tokens) {
    // Set before any check, so that each early return below leaves it so. Otherwise the
    // DESCRIPTION or GROUP lines of a refused area would change the area kept before it.
    last_ = Last::Skipped;
    if (tokens.size() < 3 || tokens[1].empty()) {
      Report(keyword + " needs a tag and an address; the area is left out");
      return;
    }
    ConfigArea area;
    area.file = config_.file;
    area.line = line_;
    area.tag = Cut(tokens[1], kTextLimit, "tag");
    area.kind = keyword == "NETMAIL" ? AreaKind::Netmail : keyword == "LOCALAREA" ? AreaKind::Local : AreaKind::Echo;
    // Applies to the AREA keyword alone: a LOCALAREA or NETMAIL with the tag BAD keeps its own
    // kind.
    if (area.kind == AreaKind::Echo && EqualsNoCase(area.tag, "BAD")) area.kind = AreaKind::Bad;
    const std::string upperTag = UpperAscii(area.tag);
    // rfind() with position 0 tests for a leading match only: "DEFAULT" and "DEFAULT_A" are
    // templates, "DEFAULTS" and "MY_DEFAULT_A" are not.
    area.isTemplate = upperTag == "DEFAULT" || upperTag.rfind("DEFAULT_", 0) == 0;

    FtnAddress address;
    if (!ParseFtnAddress(tokens[2], address) || !address.domain.empty()) {
      Report("area " + area.tag + ": \"" + Shortened(tokens[2], 40) + "\" is not an address; the area is left out");
      return;
    }
    bool known = false;
    // Only AKA lines already read are in the list, so an address declared further down does not
    // count.
    for (const FtnAddress& aka : akas_) known = known || Same4D(aka, address);
    if (!known) {
      Report("area " + area.tag + ": " + Address4D(address) + " is not one of the AKA lines above it; the area is left out");
      return;
    }
    area.address = Address4D(address);

    // A line that stops after the address, such as AREA TEST 2:5030/1, has three tokens and
    // declares a pass-through area.
    if (tokens.size() < 4) {
      if (area.kind != AreaKind::Echo && area.kind != AreaKind::Bad) {
        Report(keyword + " " + area.tag + " has no message base (only AREA may be pass-through); the area is left out");
        return;
      }
      area.style = BaseStyle::Passthrough;
      area.passthrough = true;
    } else {
      const std::string base = UpperAscii(tokens[3]);
      if (base == "MSG") {
        area.style = BaseStyle::Msg;
      } else if (base == "JAM") {
        area.style = BaseStyle::Jam;
      } else {
        Report("area " + area.tag + ": crashmail knows no message base \"" + Shortened(tokens[3], 20) +
               "\" (only MSG and JAM); the area is left out");
        return;
      }
      if (tokens.size() < 5 || tokens[4].empty()) {
        Report("area " + area.tag + " names no path for its " + base + " base; the area is left out");
        return;
      }
      // The limit applies to the path as written; the resolved path may be longer. The check above
      // ensures that Path() gets a text that is not empty, which its front() needs.
      area.path = Path(Cut(tokens[4], kTextLimit, "path"));
    }
    if (config_.areas.size() >= kMaxAreas) {
      Report("more than " + std::to_string(kMaxAreas) + " areas; this one and those after it are left out");
      return;
    }
    config_.areas.push_back(std::move(area));
    // Set only after the area is stored, so that Kept guarantees that areas.back() exists and is
    // the right area.
    last_ = Last::Kept;
  }

  // Both kinds of relative path are resolved alike and differ only in the report. From "/etc/cm/",
  // "jam/general" becomes "/etc/cm/jam/general" and "~/jam" becomes "/etc/cm/~/jam".
  std::string Path(const std::string& written) {
    if (IsAbsolutePath(written)) return written;
    std::string resolved = ResolveFrom(workingDirectory_, written);
    if (written.front() == '~') {
      Report("crashmail does not expand ~: the path \"" + written + "\" is taken as " + resolved);
    } else {
      Report("the relative path \"" + written + "\" is taken from " + workingDirectory_ + ": " + resolved);
    }
    return resolved;
  }

  // The area that a DESCRIPTION, GROUP … line changes; null when there is none
  // (reported) or when its area line was left out (reported there already).
  ConfigArea* CurrentArea(const std::string& keyword, const std::vector<std::string>& tokens, bool needsArgument) {
    if (last_ == Last::None) {
      Report(keyword + " comes before any area line; the line is not understood");
      return nullptr;
    }
    if (last_ == Last::Skipped) return nullptr;
    if (needsArgument && (tokens.size() < 2 || tokens[1].empty())) {
      Report(keyword + " needs a value; the line is not understood");
      return nullptr;
    }
    // The pointer holds only until the next area is added, so callers use it at once and do not
    // keep it.
    return &config_.areas.back();
  }

  TosserConfig& config_;
  std::string workingDirectory_;
  std::vector<FtnAddress> akas_;
  Last last_ = Last::None;
  int line_ = 0;
};

}  // namespace

std::string DefaultCrashmailPrefsPath() {
  const char* named = std::getenv("CMCONFIGFILE");
  // A variable that is set but empty counts as not set. A name from the variable is returned as it
  // stands, without a directory put before it.
  if (named != nullptr && *named != '\0') return named;
  return CurrentDirectory() + "crashmail.prefs";
}

TosserConfig ParseCrashmailPrefs(const std::string& path, const std::string& workingDirectory) {
  TosserConfig config;
  config.file = path;
  ConfigLines file;
  std::string problem;
  if (!ReadConfigLines(path, file, problem)) {
    // opened is still false here, which tells the caller that the report explains a failure.
    AddReport(config.report, {0, path, "the configuration " + problem});
    return config;
  }
  config.opened = true;
  std::string directory = workingDirectory;
  // Without a given working directory, relative paths start from the directory of the
  // configuration file. The path is made absolute first: a bare "crashmail.prefs" would give an
  // empty directory, and back() below needs at least one character.
  if (directory.empty()) directory = DirectoryOf(ResolveFrom(CurrentDirectory(), path));
  if (directory.back() != '/') directory += '/';

  CrashmailParser parser(config, directory);
  // Lines are counted from 1, as an editor shows them; 0 is used for notes about the file as a
  // whole.
  for (std::size_t i = 0; i < file.lines.size(); ++i) parser.Line(static_cast<int>(i + 1), file.lines[i]);
  return config;
}

}  // namespace tossercfg
