/*
 * Builds a TosserConfig from the statements that a FidoPreprocessor delivers. ParseFidoconfig
 * joins the two: the preprocessor reads the files and calls FidoParser::Statement for the lines
 * that remain, and Statement picks the handler by keyword. Address and defaults lines change state
 * inside the parser, and the area lines read that state, so a defaults, group or address line
 * affects the areas after it and not those before it. Parser and preprocessor write to the same
 * report list, which keeps their messages in reading order.
 */
#include "convert/tossercfg/fidoconfig.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/tossercfg/config_file.h"
#include "convert/tossercfg/config_text.h"
#include "convert/tossercfg/fidoconfig_preprocessor.h"
#include "convert/tossercfg/ftn_address.h"

// POSIX leaves the declaration of environ to the program; FromProcess walks it up to its null
// entry.
extern char** environ;

namespace tossercfg {
namespace {

// Area options that take one argument a reader has no use for. Every other
// documented option is a bare switch.
constexpr std::string_view kOptionsWithArgument[] = {"p", "$m", "lr", "lw", "tooold", "toonew", "dupecheck",
                                                     "dupehistory", "scan"};

// Removes one pair of quotes, and only when both ends have one. The size test keeps a single quote
// character from counting as its own partner, so a lone " stays as it is.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// A link: "2:5020/1234", "2:*/*" … (starts with a digit or '*', has z:n/n).
bool LooksLikeLinkAddress(const std::string& token) {
  if (token.empty() || !((token[0] >= '0' && token[0] <= '9') || token[0] == '*')) return false;
  // The slash is looked for after the colon: "2:5020/1234" passes, "2/5020:1" does not.
  const std::size_t colon = token.find(':');
  return colon != std::string::npos && token.find('/', colon) != std::string::npos;
}

// What the options of an area line, or of a defaults line, say.
struct AreaOptions {
  // An unset optional means the option was not given. Area relies on this to lay the area's own
  // options over the defaults one field at a time.
  std::optional<BaseStyle> base;  // -b
  bool passthrough = false;       // -pass
  std::optional<std::string> address;
  std::optional<std::string> description;
  std::optional<std::string> group;
};

class FidoParser {
 public:
  // Keeps a reference to `config`, which must outlive the parser. `workingDirectory` must end with
  // '/', as ResolveFrom expects.
  FidoParser(TosserConfig& config, std::string workingDirectory)
      : config_(config), workingDirectory_(std::move(workingDirectory)) {}

  // The position is stored before anything else, because Report and Area take file and line from
  // these members. Keywords are compared in upper case, but the area handlers get the keyword as
  // written so that reports quote the user's spelling.
  void Statement(const FidoStatement& s) {
    file_ = s.file;
    line_ = s.line;
    const std::string keyword = UpperAscii(s.keyword);
    if (keyword == "SYSOP") {
      config_.sysop = Unquoted(s.rest);
    } else if (keyword == "ADDRESS") {
      AddressLine(s.rest);
    } else if (keyword == "ORIGIN") {
      config_.defaultOrigin = Unquoted(s.rest);
    } else if (keyword == "ECHOAREADEFAULTS") {
      EchoAreaDefaults(s.rest);
    } else if (keyword == "AREAGROUP") {
      AreaGroup(s.rest);
    } else if (keyword == "AREAGROUPDEFAULTS") {
      AreaGroupDefaults(s.rest);
    } else if (keyword == "NETMAILAREA" || keyword == "NETAREA") {
      Area(AreaKind::Netmail, s.keyword, s.rest);
    } else if (keyword == "ECHOAREA") {
      Area(AreaKind::Echo, s.keyword, s.rest);
    } else if (keyword == "LOCALAREA") {
      Area(AreaKind::Local, s.keyword, s.rest);
    } else if (keyword == "BADAREA") {
      Area(AreaKind::Bad, s.keyword, s.rest);
    } else if (keyword == "DUPEAREA") {
      Area(AreaKind::Dupe, s.keyword, s.rest);
    }
    // Every other keyword (links, routing, directories …) says nothing about
    // the areas a reader shows.
  }

 private:
  // AreaGroup and AreaGroupDefaults lines may name a group in either order, so one entry collects
  // both. Unset `defaults` makes DefaultsFor pass the group over, while an empty list still counts
  // as defaults and hides the EchoAreaDefaults.
  struct Group {
    std::string name;
    std::vector<std::string> patterns;
    std::optional<std::vector<std::string>> defaults;  // the EchoAreaDefaults then in force + its own
  };

  void Report(const std::string& text) { AddReport(config_.report, {line_, file_, text}); }

  void AddressLine(const std::string& rest) {
    const std::vector<std::string> tokens = SplitBlank(rest);
    FtnAddress address;
    if (tokens.empty() || !ParseFtnAddress(tokens[0], address)) {
      Report("Address \"" + Shortened(rest, 40) + "\" is not an address; the line is not understood");
      return;
    }
    // The first address that parses becomes the main one, used by areas without -a; later ones
    // join the list that -a is checked against.
    if (config_.mainAddress.empty()) config_.mainAddress = tokens[0];
    addresses_.push_back(tokens[0]);
  }

  void EchoAreaDefaults(const std::string& rest) {
    std::vector<std::string> tokens = SplitBlank(rest);
    // Set by an "off" line too, so from then on StyleOnDisk falls back to Msg for echo, bad and
    // dupe areas even when no defaults are left.
    defaultsRead_ = true;
    if (tokens.empty() || (tokens.size() == 1 && EqualsNoCase(tokens[0], "off"))) {
      echoDefaults_.clear();
      return;
    }
    // The parsed result is thrown away. The tokens themselves are kept, and Area parses them again
    // for each area that uses them, with reporting off. A new line replaces the earlier defaults
    // and adds nothing to them.
    AreaOptions checked;
    ParseOptions(tokens, 0, checked, true);  // reports its faults once, here
    echoDefaults_ = std::move(tokens);
  }

  void AreaGroup(const std::string& rest) {
    std::vector<std::string> tokens = SplitBlank(rest);
    if (tokens.size() < 2) {
      Report("AreaGroup needs a name and a tag pattern; the line is not understood");
      return;
    }
    Group& group = FindGroup(tokens[0]);
    // Further AreaGroup lines for the same name add patterns to those already there.
    group.patterns.insert(group.patterns.end(), tokens.begin() + 1, tokens.end());
  }

  void AreaGroupDefaults(const std::string& rest) {
    std::vector<std::string> tokens = SplitBlank(rest);
    if (tokens.empty()) {
      Report("AreaGroupDefaults needs a group name; the line is not understood");
      return;
    }
    AreaOptions checked;
    ParseOptions(tokens, 1, checked, true);
    // A copy of the defaults as they stand now; a later EchoAreaDefaults line does not change the
    // group. The group's own tokens go last because ParseOptions lets the later option win: "-b
    // jam" in force plus "-b squish" here gives Squish.
    std::vector<std::string> defaults = echoDefaults_;
    defaults.insert(defaults.end(), tokens.begin() + 1, tokens.end());
    FindGroup(tokens[0]).defaults = std::move(defaults);
  }

  // Finds the group without regard to case, or creates it. The reference points into `groups_` and
  // may dangle after the next group is added, so callers use it at once.
  Group& FindGroup(const std::string& name) {
    for (Group& group : groups_) {
      if (EqualsNoCase(group.name, name)) return group;
    }
    groups_.push_back({name, {}, std::nullopt});
    return groups_.back();
  }

  // The defaults an echo, bad or dupe area starts from: those of the first
  // group with defaults whose pattern the tag (as written) matches, else the
  // EchoAreaDefaults.
  const std::vector<std::string>& DefaultsFor(const std::string& rawTag, bool& fromGroup) const {
    // Groups are tried in the order they were first named, not by how closely they match: with R*
    // in the first group and RU.* in the second, RU.LINUX takes the first group's defaults. The
    // returned reference is into the parser's own lists.
    for (const Group& group : groups_) {
      if (!group.defaults) continue;
      for (const std::string& pattern : group.patterns) {
        if (WildcardMatchNoCase(rawTag, pattern)) {
          fromGroup = true;
          return *group.defaults;
        }
      }
    }
    fromGroup = false;
    return echoDefaults_;
  }

  // Reads options from tokens[start…]. With `report`, every fault is reported.
  void ParseOptions(const std::vector<std::string>& tokens, std::size_t start, AreaOptions& options, bool report) {
    const auto fault = [&](const std::string& text) {
      if (report) Report(text);
    };
    // A repeated option overwrites its earlier value, which is what makes appended defaults work
    // as overrides.
    for (std::size_t i = start; i < tokens.size(); ++i) {
      const std::string& token = tokens[i];
      if (token.size() > 1 && token[0] == '-') {
        std::string name = token.substr(1);
        for (char& c : name) c = LowerAscii(c);
        const bool hasArgument = i + 1 < tokens.size();
        // Moves `i` onto the value, so the loop does not take it for an option or a link on its
        // next turn. Without a value `i` stays put and the option is dropped.
        const auto argument = [&]() -> const std::string* {
          if (!hasArgument) {
            fault("the option " + token + " needs a value; it is skipped");
            return nullptr;
          }
          return &tokens[++i];
        };
        if (name == "b") {
          if (const std::string* value = argument()) {
            if (EqualsNoCase(*value, "squish")) {
              options.base = BaseStyle::Squish;
            } else if (EqualsNoCase(*value, "jam")) {
              options.base = BaseStyle::Jam;
            } else if (EqualsNoCase(*value, "msg")) {
              options.base = BaseStyle::Msg;
            } else {
              fault("\"-b " + Shortened(*value, 20) + "\" names no message base type (Squish, Jam, Msg); it is skipped");
            }
          }
        } else if (name == "pass") {
          options.passthrough = true;
        } else if (name == "a") {
          if (const std::string* value = argument()) options.address = *value;
        } else if (name == "g") {
          if (const std::string* value = argument()) options.group = *value;
        } else if (name == "d") {
          if (!hasArgument) {
            fault("the option -d needs a description; it is skipped");
            continue;
          }
          // Description moves `i` on to the last word it used. That is why -d does its own check
          // for a value instead of calling argument().
          options.description = Description(tokens, ++i);
        } else {
          // The value must be skipped here: in "-p 30" the 30 would otherwise be reported as
          // neither an option nor a link address. Names not in the list pass silently as switches.
          for (const std::string_view withArgument : kOptionsWithArgument) {
            if (name == withArgument) {
              if (hasArgument) ++i;
              break;
            }
          }
        }
      } else if (!LooksLikeLinkAddress(token)) {
        fault("\"" + Shortened(token, 40) + "\" is neither an option nor a link address; it is skipped");
      }
    }
  }

  // -d "several words": the words up to one that ends with a quote, joined by
  // single spaces (the line was split at every run of blanks).
  static std::string Description(const std::vector<std::string>& tokens, std::size_t& i) {
    // For -d "Linux talk" the tokens are "Linux and talk", which join to Linux talk without the
    // quotes. A first token that is a lone quote does not close itself, and without a closing
    // quote the description runs to the end of the line.
    if (tokens[i].empty() || tokens[i].front() != '"') return tokens[i];
    std::string text = tokens[i];
    while (!(text.size() >= 2 && text.back() == '"') && i + 1 < tokens.size()) text += " " + tokens[++i];
    text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    return text;
  }

  // Layers the settings of one area: defaults first, then the word after the tag, then the line's
  // own options. A line without a usable tag, or without a path or passthrough, is reported and
  // yields no area.
  void Area(AreaKind kind, const std::string& keyword, const std::string& rest) {
    const std::vector<std::string> tokens = SplitBlank(rest);
    if (tokens.empty()) {
      Report(keyword + " without a tag; the line is not understood");
      return;
    }
    ConfigArea area;
    area.kind = kind;
    area.file = file_;
    area.line = line_;
    area.tag = Unquoted(tokens[0]);
    if (area.tag.empty()) {
      Report(keyword + " with an empty tag; the line is not understood");
      return;
    }

    const bool takesDefaults = kind == AreaKind::Echo || kind == AreaKind::Bad || kind == AreaKind::Dupe;
    bool fromGroup = false;
    AreaOptions options;
    // Matches the tag as written, quotes included. Reporting is off because the faults of a
    // defaults line were reported when that line was read.
    if (takesDefaults) ParseOptions(DefaultsFor(tokens[0], fromGroup), 0, options, false);

    // `next` is the index of the first option. It stays 1 when the defaults already say
    // pass-through, as the path may then be missing: "EchoArea X -g a" is accepted in that case.
    std::size_t next = 1;
    std::string written;
    if (tokens.size() > 1 && tokens[1].find('/') != std::string::npos) {
      written = tokens[1];
      next = 2;
    } else if (tokens.size() > 1 && EqualsNoCase(tokens[1], "passthrough")) {
      options.passthrough = true;
      next = 2;
    } else if (!options.passthrough) {
      Report("area " + area.tag + ": the word after the tag must be its message base path (with a /) or " +
             "passthrough; the area is left out");
      return;
    }
    AreaOptions own;
    ParseOptions(tokens, next, own, true);
    if (own.base) options.base = own.base;
    // Pass-through is only ever switched on: an area line cannot undo a -pass from the defaults.
    options.passthrough = options.passthrough || own.passthrough;
    if (own.address) options.address = own.address;
    if (own.description) options.description = own.description;
    if (own.group) options.group = own.group;

    if (options.description) {
      area.description = *options.description;
    } else if (!takesDefaults) {
      // Netmail and local areas take no other defaults, but the description.
      AreaOptions defaults;
      ParseOptions(echoDefaults_, 0, defaults, false);
      if (defaults.description) area.description = *defaults.description;
    }
    area.group = options.group.value_or("");
    area.address = options.address.value_or(config_.mainAddress);
    // A foreign address is reported, but the area keeps it. The main address needs no check, since
    // it came from an Address line.
    if (options.address && !IsOneOfOurAddresses(*options.address)) {
      Report("area " + area.tag + ": its address " + *options.address + " is not among the Address lines");
    }

    if (options.passthrough) {
      area.passthrough = true;
      area.style = BaseStyle::Passthrough;
    } else {
      // `written` is not empty here: without pass-through, the word after the tag had to hold a
      // slash.
      area.path = Path(written);
      area.style = options.base ? *options.base : StyleOnDisk(area.path, takesDefaults && (defaultsRead_ || fromGroup));
    }
    Add(std::move(area), keyword);
  }

  bool IsOneOfOurAddresses(const std::string& text) {
    // Text that does not parse counts as not ours. The comparison is made on parsed addresses, not
    // on their spelling.
    FtnAddress wanted;
    if (!ParseFtnAddress(text, wanted)) return false;
    for (const std::string& known : addresses_) {
      FtnAddress address;
      if (ParseFtnAddress(known, address) && Same4D(address, wanted)) return true;
    }
    return false;
  }

  // Without -b hpt's versions disagree on the type; the files on the disk say
  // which the tosser has been writing. With nothing there yet: Squish, or *.MSG
  // for an area that takes its settings from a defaults line.
  static BaseStyle StyleOnDisk(const std::string& path, bool fromDefaultsLine) {
    // The order decides when several bases share a name: with both a .sqd and a .jhr file present
    // the area is Squish. A *.MSG area is a directory at the path itself.
    if (IsRegularFile(path + ".sqd")) return BaseStyle::Squish;
    if (IsRegularFile(path + ".jhr")) return BaseStyle::Jam;
    if (IsDirectory(path)) return BaseStyle::Msg;
    return fromDefaultsLine ? BaseStyle::Msg : BaseStyle::Squish;
  }

  std::string Path(const std::string& written) {
    if (IsAbsolutePath(written)) return written;
    std::string resolved = ResolveFrom(workingDirectory_, written);
    // ~ is treated as an ordinary character, so from /etc/fido/ the path "~/msg" becomes
    // /etc/fido/~/msg.
    if (written.front() == '~') {
      Report("hpt does not expand ~: the path \"" + written + "\" is taken as " + resolved);
    } else {
      Report("the relative path \"" + written + "\" is taken from " + workingDirectory_ + ": " + resolved);
    }
    return resolved;
  }

  // BadArea and DupeArea exist once: a second one replaces the first. Any other
  // tag must be new (tags are compared without case).
  void Add(ConfigArea area, const std::string& keyword) {
    if (config_.areas.size() >= kMaxAreas) {
      Report("more than " + std::to_string(kMaxAreas) + " areas; this one and those after it are left out");
      return;
    }
    // The old entry must go before the tag check below, or "BadArea bad /a" followed by "BadArea
    // bad /b" would fail as a duplicate. The report reads `it` before erase, and the break is
    // needed because erase invalidates it. The replacement goes to the end of the list, not to the
    // old position.
    for (auto it = config_.areas.begin(); it != config_.areas.end(); ++it) {
      if ((area.kind == AreaKind::Bad || area.kind == AreaKind::Dupe) && it->kind == area.kind) {
        Report(keyword + " " + area.tag + " replaces the one of " + it->file + "(" + std::to_string(it->line) + ")");
        config_.areas.erase(it);
        break;
      }
    }
    for (const ConfigArea& other : config_.areas) {
      if (EqualsNoCase(other.tag, area.tag)) {
        Report("area " + area.tag + " is defined before, at " + other.file + "(" + std::to_string(other.line) +
               "); this one is left out");
        return;
      }
    }
    config_.areas.push_back(std::move(area));
  }

  TosserConfig& config_;
  std::string workingDirectory_;
  std::vector<std::string> addresses_;
  std::vector<std::string> echoDefaults_;
  bool defaultsRead_ = false;
  std::vector<Group> groups_;
  std::string file_;
  int line_ = 0;
};

}  // namespace

FidoEnvironment FidoEnvironment::FromProcess() {
  FidoEnvironment environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // Splitting at the first '=' keeps any further '=' in the value; entries without a name are
    // skipped.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    environment.variables.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
  }
  return environment;
}

std::string DefaultFidoconfigPath() {
  const char* named = std::getenv("FIDOCONFIG");
  std::string fromEnvironment = named != nullptr ? named : "";
  if (!fromEnvironment.empty() && IsRegularFile(fromEnvironment)) return fromEnvironment;
  for (const char* candidate : {"/etc/fido/config", "/usr/local/etc/fido/config"}) {
    if (IsRegularFile(candidate)) return candidate;
  }
  // With no file found, the name from the environment is still returned, so the caller works with
  // the name the user set.
  if (!fromEnvironment.empty()) {
    std::string beside = DirectoryOf(fromEnvironment) + "config";
    if (IsRegularFile(beside)) return beside;
    return fromEnvironment;
  }
  return "/etc/fido/config";
}

TosserConfig ParseFidoconfig(const std::string& path, const FidoEnvironment& environment) {
  TosserConfig config;
  config.file = path;
  std::string directory = environment.workingDirectory;
  // The path is made absolute first, so that a bare "config" read from /etc/fido/ gives /etc/fido/
  // and not an empty directory.
  if (directory.empty()) directory = DirectoryOf(ResolveFrom(CurrentDirectory(), path));
  if (directory.back() != '/') directory += '/';

  FidoParser parser(config, directory);
  FidoPreprocessor preprocessor(environment, directory, config.report);
  // `opened` tells whether the main file was read. An include that fails is reported and leaves it
  // true.
  config.opened = preprocessor.Run(path, [&](const FidoStatement& statement) { parser.Statement(statement); });
  return config;
}

}  // namespace tossercfg
