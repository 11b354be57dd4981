/*
 * Converts the configuration of a tosser into area records, with one class serving both tossers:
 * the factory functions pair a parser with the function that builds the tosser's command. Open
 * parses the file and converts all areas at once into converted_, Next only hands these records
 * out one by one, and Report puts what was left out together with the outcome of the command
 * offer.
 */
#include "convert/tosser/tosser_conversion.h"

#include "convert/core/controls.h"
#include "convert/tossercfg/crashmail_prefs.h"
#include "convert/tossercfg/fidoconfig.h"

namespace convert {
namespace {

ConverterProfile TosserProfile(const std::string& programName, const std::string& fileName,
                               const std::string& initialPath) {
  ConverterProfile profile;
  profile.programName = programName;
  profile.pathDialogText = "Where is your " + fileName;
  profile.notFoundText = " not found";
  profile.iconName = programName;
  // The dialog asks for the configuration file itself, so Open gets a file name here and not a
  // directory.
  profile.pathIsFile = true;
  profile.initialPath = initialPath;
  profile.asksOriginLine = true;
  profile.pathDialogCaption = fileName;
  return profile;
}

}  // namespace

ConverterProfile CrashmailProfile() {
  return TosserProfile("CM2WRMR", "crashmail.prefs", tossercfg::DefaultCrashmailPrefsPath());
}

ConverterProfile FidoconfigProfile() {
  return TosserProfile("FC2WRMR", "fidoconfig", tossercfg::DefaultFidoconfigPath());
}

TosserConversion TosserConversion::Crashmail() {
  return TosserConversion([](const std::string& path) { return tossercfg::ParseCrashmailPrefs(path); },
                          CrashmailCommand);
}

TosserConversion TosserConversion::Fidoconfig() {
  const Parser parse = [](const std::string& path) {
    return tossercfg::ParseFidoconfig(path, tossercfg::FidoEnvironment::FromProcess());
  };
  return TosserConversion(parse, HptCommand);
}

// Must run before Report, which appends the lines kept in offer_. Without a command function the
// offer stays empty.
void TosserConversion::Written() {
  offer_ = command_ ? OfferTosserCommand(command_(configFile_)) : std::vector<std::string>{};
}

std::variant<std::monostate, Failure> TosserConversion::Open(const std::string& configFile,
                                                             ProgressReport& progress) {
  configFile_ = configFile;
  progress.ShowProgress(kStartCaption, "Reading", configFile);
  const tossercfg::TosserConfig config = parse_(configFile);
  if (!config.opened) {
    std::string why;
    // The parser's own report lines tell why the file could not be opened, so they go into the
    // failure text, each on a new line.
    for (const tossercfg::ReportLine& line : config.report) why += "\r\n" + tossercfg::FormatReportLine(line);
    return Failure{"Cannot read " + configFile + why, 255};
  }
  // An origin line set on the conversion wins over the configuration's default.
  const std::string origin = originLine_.empty() ? config.defaultOrigin : originLine_;
  converted_ = tossercfg::ToAreaRecords(config, origin);
  next_ = 0;
  return {};
}

Step TosserConversion::Next(ProgressReport& progress) {
  // An empty configuration ends at the first call. Open sets next_ back to 0, so the records can
  // be walked again after another Open.
  if (next_ >= converted_.records.size()) return EndOfAreas{};
  const areas::AreaRecord& record = converted_.records[next_++];
  progress.ShowProgress(kConvertingCaption, kStartLine101, record.AreaName);
  return record;
}

std::vector<std::string> TosserConversion::Report() const {
  std::vector<std::string> lines;
  // With neither report lines nor an offer the result is empty. The count is of the records
  // converted in Open, not of those Next has handed out.
  if (!converted_.report.empty()) {
    lines = {std::to_string(converted_.records.size()) + " records written from " + configFile_ +
                 ". Left out or not understood:",
             ""};
    for (const tossercfg::ReportLine& line : converted_.report) lines.push_back(tossercfg::FormatReportLine(line));
  } else if (!offer_.empty()) {
    lines = {std::to_string(converted_.records.size()) + " records written from " + configFile_ + "."};
  }
  lines.insert(lines.end(), offer_.begin(), offer_.end());
  return lines;
}

}  // namespace convert
