// Turns the areas of a tosser's configuration into the records of AREAFS.FW.
//
// Record 1 is the first netmail area (the reader opens record 1 as its netmail
// area); the other areas follow in the order of the configuration. An area
// without a message base of its own (pass-through, a template, unconfirmed) is
// left out, and so is one whose tag, path or address does not fit its field.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "convert/tossercfg/tosser_config.h"
#include "shared/area_record.h"

namespace tossercfg {

// The reader's table holds this many areas.
inline constexpr std::size_t kReaderAreaLimit = 200;

struct AreaConversion {
  std::vector<areas::AreaRecord> records;  // record 1 first
  // Everything the progress window lists: the configuration's own report
  // first, then the areas left out, shortened or shared, and the warnings.
  std::vector<ReportLine> report;
};

// `originLine` goes into every echo, local, bad and dupe area (netmail has no
// origin line).
AreaConversion ToAreaRecords(const TosserConfig& config, const std::string& originLine);

}  // namespace tossercfg
