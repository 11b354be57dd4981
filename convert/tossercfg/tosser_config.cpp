/*
 * Bounds and prints the report that parsers fill, and picks the netmail areas out of their result.
 */
#include "convert/tossercfg/tosser_config.h"

#include <utility>

namespace tossercfg {

std::string FormatReportLine(const ReportLine& report) {
  if (report.line > 0) return report.file + "(" + std::to_string(report.line) + "): " + report.text;
  return report.file + ": " + report.text;
}

void AddReport(std::vector<ReportLine>& report, ReportLine line) {
  if (report.size() < kMaxReportLines) {
    report.push_back(std::move(line));
  } else if (report.size() == kMaxReportLines) {
    // With 1000 lines held, the next problem is replaced by this notice, which makes 1001; later
    // ones match neither test and are dropped.
    report.push_back({line.line, line.file, "more problems follow from here on; they are not listed"});
  }
}

std::vector<const ConfigArea*> TosserConfig::NetmailAreas() const {
  std::vector<const ConfigArea*> netmail;
  for (const ConfigArea& area : areas) {
    if (area.kind == AreaKind::Netmail) netmail.push_back(&area);
  }
  return netmail;
}

}  // namespace tossercfg
