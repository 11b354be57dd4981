/*
 * Sorts wrmrmsg's arguments into positional words, flags and options with values, and builds the
 * usage texts. ParseCommandLine fills a CommandLine, which the commands query through Flag and
 * Option; what a word means is left to them, so only a missing value is an error here. Positional
 * words keep their order, because the commands find the area id and the message number by
 * position. Usage ends its text with the id forms of the registered formats, so a newly registered
 * one appears without a change here.
 */
#include "tools/wrmrmsg/command_line.h"

#include <algorithm>

#include "msgbase/common/text_helpers.h"
#include "msgbase/format_registry.h"

namespace wrmrmsg {
namespace {

// A word listed here consumes the argument after it. If an option that takes a value were missing,
// it would be stored as a flag and its value would land among the positional words.
const std::vector<std::string> kValueOptions = {"--from",  "--to",     "--subject", "--kind",     "--orig",
                                                "--dest",  "--date",   "--time",    "--reply-to", "--user",
                                                "--charset", "--origin"};

struct CommandUsage {
  const char* command;
  const char* text;
};

// Usage skips the first two characters of a text to put the command right behind "usage: wrmrmsg
// ", so each text must begin with its two-space indent.
const CommandUsage kUsages[] = {
    {"list",
     "  list AREA-ID [--new] [--user K] [--json]\n"
     "      one line per message: number, from, to, subject, date, time, attributes\n"
     "      (tab-separated); --new: only those after user K's last-read mark (K 0);\n"
     "      --json: one JSON object per message and line, as show --json gives it\n"},
    {"show",
     "  show AREA-ID N [--raw | --json]\n"
     "      header and text of message number N; --raw: the text's bytes as stored;\n"
     "      --json: one JSON object (every header field, attributes by name, the\n"
     "      kludges as a list, the text decoded to UTF-8 from its CHRS kludge)\n"},
    {"post",
     "  post AREA-ID [OPTIONS] < TEXT\n"
     "      stores a new message marked for export and prints its number. TEXT is\n"
     "      UTF-8; lines that begin with ^A (the two characters) are kludges of\n"
     "      your own (one named like a kludge wrmrmsg writes stands in its place).\n"
     "      The message is complete: INTL (and FMPT/TOPT for points) on netmail,\n"
     "      MSGID, PID, REPLY, CHRS when the text is not ASCII, TZUTC, the tear\n"
     "      line and, on echomail and local mail, the origin line.\n"
     "      --from NAME ([Main] Name)   --to NAME (All)   --subject TEXT\n"
     "      --kind echo|net|local (echo)   --orig ADDRESS (needed)   --dest ADDRESS\n"
     "      --date MM-DD-YY --time HH:MM[:SS] (now)\n"
     "      --charset SET (the settings' set: [Main] Charset, CP437)\n"
     "      --origin TEXT (the settings' first origin line, else none)\n"
     "      --reply-to N: answers message N: its MSGID goes into REPLY and N is\n"
     "      linked to the new message\n"
     "      --private --crash --kill-sent --file-attach --not-local\n"
     "      --raw: exactly the given bytes and kludges, nothing added\n"},
    {"delete", "  delete AREA-ID N\n      deletes message number N\n"},
    {"lastread",
     "  lastread AREA-ID [N] [--user K]\n      shows, or sets to N, the last-read message of user K (0)\n"},
    {"create", "  create AREA-ID\n      creates an empty base\n"},
    {"check",
     "  check AREA-ID\n"
     "      reads the whole base and names what is damaged (file, offset, message);\n"
     "      exit 0: nothing is damaged, 5: something is\n"},
    {"repair",
     "  repair AREA-ID\n"
     "      copies the base's files beside them (NAME.bak-YYYYMMDD-HHMMSS), then\n"
     "      rebuilds what can be derived (indexes, counts) and keeps every message\n"
     "      that reads; names the copies, what it rebuilt and what it could not\n"
     "      keep (exit 5)\n"},
};

// "AREA-ID: F<dir> (*.MSG), H<board:3><dir> (Hudson), …": every format of the build.
std::string AreaIds() {
  std::string text = "AREA-ID:";
  std::size_t column = text.size();
  const auto& formats = msgbase::RegisteredFormats();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const std::string entry = std::string(" ") + formats[i]->idForm + " (" + formats[i]->name + ")" +
                              (i + 1 < formats.size() ? "," : "");
    // An entry carries its own leading space and comma, so its full width is tested: at column 70,
    // ten characters still fit, eleven start a new line. The eight spaces there match the width of
    // "AREA-ID:".
    if (column + entry.size() > 80) {
      text += "\n        ";
      column = 8;
    }
    text += entry;
    column += entry.size();
  }
  return text + "\n";
}

}  // namespace

bool CommandLine::Flag(const std::string& name) const {
  return std::find(flags.begin(), flags.end(), name) != flags.end();
}

// An option given an empty value yields an empty string, not nullopt, so a caller's value_or
// default applies only when the option is absent.
std::optional<std::string> CommandLine::Option(const std::string& name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      line.positional.push_back(a);
      continue;
    }
    const bool takesValue = std::find(kValueOptions.begin(), kValueOptions.end(), a) != kValueOptions.end();
    if (!takesValue) {
      line.flags.push_back(a);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: `--subject --new` makes "--new" the
      // subject. A repeated option keeps its last value.
      line.options[a] = args[++i];
    } else {
      error = a + " needs a value";
      return false;
    }
  }
  return true;
}

std::string Usage(const std::string& command) {
  for (const CommandUsage& u : kUsages) {
    if (command == u.command) return std::string("usage: wrmrmsg ") + (u.text + 2) + AreaIds();
  }
  std::string text = "usage: wrmrmsg COMMAND AREA-ID [ARGUMENTS]   (wrmrmsg COMMAND --help for one)\n";
  for (const CommandUsage& u : kUsages) text += u.text;
  return text + AreaIds();
}

bool ParseNumber(const std::string& text, msgbase::MessageNumber& number) {
  // Every number a base hands out (list prints them) up to 2^31-1, ten digits.
  if (text.empty() || !wrmrdll::ISNUMERIC(text) || text.size() > 10) return false;
  // Both strings have ten digits here, so text order equals number order: "2147483648" is refused
  // at its last digit. On refusal `number` keeps the caller's value.
  if (text.size() == 10 && text > "2147483647") return false;
  number = static_cast<msgbase::MessageNumber>(std::stoll(text));
  return true;
}

}  // namespace wrmrmsg
