// Helpers of the tosser-configuration tests: configurations written into a
// scratch directory, expected records built in one line, reports printed on a
// failure.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/tossercfg/area_records.h"
#include "convert/tossercfg/tosser_config.h"
#include "shared/area_record.h"
#include "tests/support/test_support.h"

namespace tossercfg::testing {

// Tests hand this to ToAreaRecords and Record puts it into the expected records, so both sides
// must use the same constant or comparisons fail on OriginLine.
inline constexpr const char* kOrigin = "Wrenmoor point";

// Builds the record a conversion is expected to give. Path and board are separate arguments
// because Jam and Squish bases are split at the last slash into directory and base name, while a
// Fido directory keeps its whole path and an empty board.
inline areas::AreaRecord Record(const std::string& tag, std::int16_t mailType, std::uint8_t style,
                                const std::string& path, const std::string& board, const std::string& aka,
                                const std::string& description = {}) {
  areas::AreaRecord r;
  r.AreaName = tag;
  r.MailType = mailType;
  r.MsgbaseStyle = style;
  r.Path = path;
  r.BoardName = board;
  r.Aka = aka;
  r.Description = description;
  // Netmail is expected without an origin line; echo and local mail carry kOrigin.
  r.OriginLine = mailType == areas::kNetmail ? "" : kOrigin;
  return r;
}

inline std::string Describe(const areas::AreaRecord& r) {
  return "{" + r.AreaName + " type " + std::to_string(r.MailType) + " style " + std::to_string(r.MsgbaseStyle) +
         " path '" + r.Path + "' board '" + r.BoardName + "' aka '" + r.Aka + "' desc '" + r.Description +
         "' origin '" + r.OriginLine + "'}";
}

inline std::string Describe(const std::vector<ReportLine>& report) {
  std::string text;
  for (const ReportLine& line : report) text += "  " + FormatReportLine(line) + "\n";
  return text.empty() ? "  (no report)\n" : text;
}

// Compares record by record so that a failure names the field that differs.
inline void ExpectRecords(const AreaConversion& got, const std::vector<areas::AreaRecord>& expected) {
  // Must come before the loop, which indexes got.records by the size of expected. A fatal failure
  // leaves only this helper, and the calling test goes on.
  ASSERT_EQ(got.records.size(), expected.size()) << Describe(got.report);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got.records[i], expected[i]) << "record " << i + 1 << "\n got      " << Describe(got.records[i])
                                           << "\n expected " << Describe(expected[i]);
  }
}

// The report lines that hold `part`, as "line:text".
inline std::vector<int> LinesReporting(const std::vector<ReportLine>& report, const std::string& part) {
  // A line number appears once for each matching report, in report order, so comparing the result
  // with a vector checks number, place and order together.
  std::vector<int> lines;
  for (const ReportLine& line : report) {
    if (line.text.find(part) != std::string::npos) lines.push_back(line.line);
  }
  return lines;
}

// Compares the tag with its exact case and returns the first match, or null. The pointer refers
// into config.areas, so the configuration must outlive it.
inline const ConfigArea* FindArea(const TosserConfig& config, const std::string& tag) {
  for (const ConfigArea& area : config.areas) {
    if (area.tag == tag) return &area;
  }
  return nullptr;
}

}  // namespace tossercfg::testing
