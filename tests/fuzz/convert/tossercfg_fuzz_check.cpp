/*
 * Gives fuzz targets a place for their input files and a judge for the result. A target writes its
 * bytes under the scratch directory, parses them and passes the configuration on to be converted
 * to area records, where the first broken property aborts. An abort skips exit handlers, so the
 * directory then stays on disk.
 */
#include "tests/fuzz/convert/tossercfg_fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "convert/tossercfg/area_records.h"
#include "msgbase/common/address.h"
#include "shared/area_record.h"

namespace tossercfg::fuzz {
namespace {

bool Clean(const std::string& text) {
  for (const char c : text) {
    // Where char is signed, 0xE9 would be negative and count as a control character; unsigned it
    // is 233 and passes.
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) return false;  // a quoted tab is text
  }
  return true;
}

}  // namespace

const std::string& ScratchDirectory() {
  // A plain array: the exit handler runs after static strings are destroyed.
  static char pattern[] = "/tmp/wrmr-fuzz-tossercfg-XXXXXX";
  static const std::string dir = [] {
    // mkdtemp fills in the X's in place, so the exit handler sees the real name.
    if (::mkdtemp(pattern) == nullptr) std::abort();
    const int registered = std::atexit([] {
      // rmdir needs an empty directory: a target writing another file name must add it here.
      for (const char* name : {"crashmail.prefs", "config", "a", "b"}) {
        ::unlink((std::string(pattern) + "/" + name).c_str());
      }
      ::rmdir(pattern);
    });
    if (registered != 0) std::abort();
    return std::string(pattern) + "/";
  }();
  return dir;
}

void WriteFile(const std::string& path, const char* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  // Buffered bytes may reach the disk only now, so a write error can first show here.
  if (std::fclose(file) != 0) std::abort();
}

void CheckConversion(const TosserConfig& config) {
  const AreaConversion out = ToAreaRecords(config, "origin");
  if (out.records.empty() || out.records[0].MailType != areas::kNetmail) std::abort();
  // Conversion may add report lines but not drop any: 3 in and 2 out aborts.
  if (out.report.size() < config.report.size()) std::abort();
  for (const areas::AreaRecord& record : out.records) {
    // Encoding cuts what does not fit: the converter must have decided first.
    if (areas::DecodeAreaRecord(areas::EncodeAreaRecord(record).data()) != record) std::abort();
    for (const std::string* text : {&record.AreaName, &record.Path, &record.BoardName, &record.Description, &record.Aka}) {
      if (!Clean(*text)) std::abort();
    }
    // An Aka is one the reader can send from, or none.
    if (!record.Aka.empty() && !msgbase::ParseTypedAddress(record.Aka, msgbase::AddressForm::Full)) std::abort();
    if (record.MsgbaseStyle != areas::kStyleFido && record.MsgbaseStyle != areas::kStyleSquish &&
        record.MsgbaseStyle != areas::kStyleJam) {
      std::abort();
    }
  }
  for (const ReportLine& line : out.report) {
    if (line.text.empty() || line.line < 0) std::abort();
  }
}

}  // namespace tossercfg::fuzz
