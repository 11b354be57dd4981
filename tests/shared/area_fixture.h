// Area file fixtures: records built field by field, files written record by record.
#pragma once

#include <string>
#include <vector>

#include "shared/area_record.h"
#include "tests/support/test_support.h"

namespace areatest {

inline areas::AreaRecord Echo(const std::string& tag, std::uint8_t style = areas::kStyleJam) {
  areas::AreaRecord r;
  r.BoardName = tag;
  r.Path = "C:\\FD\\JAM\\";
  r.AreaName = tag;
  r.Description = "Echo " + tag;
  r.OriginLine = "A point in the moor";
  r.MailType = areas::kEchoMail;
  r.Aka = "2:280/1.7";
  r.MsgbaseStyle = style;
  return r;
}

inline std::string Bytes(const areas::AreaRecord& record) {
  const areas::AreaRecordBytes bytes = areas::EncodeAreaRecord(record);
  return std::string(bytes.begin(), bytes.end());
}

inline void WriteAreaFile(const std::string& path, const std::vector<areas::AreaRecord>& records,
                          const std::string& tail = "") {
  std::string text;
  for (const auto& r : records) text += Bytes(r);
  testsupport::WriteFileBytes(path, text + tail);
}

// The records of the area file as they are on disk now (a partial record at
// the end is left out; tests that care check the size themselves).
inline std::vector<areas::AreaRecord> ReadAreaFile(const std::string& path) {
  const std::string bytes = testsupport::ReadFileBytes(path);
  std::vector<areas::AreaRecord> records;
  for (std::size_t at = 0; at + areas::kAreaRecordSize <= bytes.size(); at += areas::kAreaRecordSize) {
    records.push_back(areas::DecodeAreaRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
  }
  return records;
}

inline std::vector<areas::AreaRecord> Numbered(int count) {
  std::vector<areas::AreaRecord> records;
  for (int i = 1; i <= count; ++i) records.push_back(Echo("AREA" + std::to_string(i)));
  return records;
}

}  // namespace areatest
