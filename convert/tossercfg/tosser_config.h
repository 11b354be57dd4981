// What the parsers of a Linux tosser's configuration (crashmail.prefs,
// fidoconfig) find in it: the message areas in the order they are written, and
// a report of every line that could not be taken over.
//
// The parsers never stop on bad input: a configuration is outside input, so
// each problem becomes a report line and the rest of the file is still read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tossercfg {

enum class AreaKind { Netmail, Echo, Local, Bad, Dupe };

// The message base behind an area; Passthrough has none (the tosser only
// forwards the mail).
enum class BaseStyle { Msg, Squish, Jam, Passthrough };

struct ConfigArea {
  AreaKind kind = AreaKind::Echo;
  std::string tag;  // as written, case kept
  std::string description;
  BaseStyle style = BaseStyle::Passthrough;
  // Where the base lies, as the tosser opens it: an absolute Linux path (relative
  // ones are resolved from the tosser's working directory). *.MSG: the
  // directory; Squish and JAM: the base name without extension.
  std::string path;
  std::string address;  // the area's own address as written ("2:280/1.7", maybe "@domain")
  std::string group;
  bool passthrough = false;  // no message base
  bool isTemplate = false;   // a pattern for areas created later, not an area
  bool unconfirmed = false;  // known to the tosser but not subscribed
  std::string file;          // where the area line is
  int line = 0;
};

// One line of the converter's report: `line` 0 when it concerns a whole file.
struct ReportLine {
  int line = 0;
  std::string file;
  std::string text;
  bool operator==(const ReportLine&) const = default;
};

// Bounds against hostile input (a file of a million broken lines), far beyond
// any real setup: the reader shows 200 areas, the area editor 499.
inline constexpr std::size_t kMaxReportLines = 1000;
inline constexpr std::size_t kMaxAreas = 5000;

// Adds `line` to a parser's report; past kMaxReportLines one last line says
// that the rest is not listed.
void AddReport(std::vector<ReportLine>& report, ReportLine line);

// "file(12): text", or "file: text" without a line number.
std::string FormatReportLine(const ReportLine& report);

struct TosserConfig {
  std::string file;     // the configuration that was read
  bool opened = false;  // false when the file itself could not be read
  std::vector<ConfigArea> areas;
  std::string sysop;
  std::string mainAddress;
  std::string defaultOrigin;  // empty when the file names none
  std::vector<ReportLine> report;

  // The netmail areas, in configuration order.
  std::vector<const ConfigArea*> NetmailAreas() const;
};

}  // namespace tossercfg
