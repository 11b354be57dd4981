// AREAFS.FW, the list of message areas every program works with, and the way
// each program reports the area file's errors:
//
//   kind                 area editor (console line)       reader                       converters (box "Error")
//   1 cannot open/create "Error creating new data-File."  "AreasFS.FW Not found." 151  "Error creating new data-File."
//                         exit 1                                                        exit 1
//   2 short write        "Error writing Record to        "Error writing Record to      "Error writing Record to
//                         data-File." exit 2              data-File." 152              data-File." exit 2
//   3 no such record     none; record 1 is read instead  "Cannot read Record #n or     -
//                                                         does not exist" exit 3
//   4 short read         none, not fatal                 "Error Reading Record From    -
//                                                         data-File." 153
// The reader's numbered texts are the utility library's error box, which ends
// the program with the text's number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shared/area_record.h"
#include "shared/record_file.h"

namespace areas {

enum class AreaFileUser { Reader, AreaEditor, Converter };

inline constexpr const char* kAreaFileName = "AREAFS.FW";

// The system directory: WRMRpath of WRMR.ini (each program's own default) with a
// backslash added when missing.
std::string SystemDirectory(AreaFileUser user);
// SystemDirectory(user) + "AREAFS.FW".
std::string AreaFilePath(AreaFileUser user);

// Where the area editor's error lines go: its plain text window.
using ConsoleWriter = std::function<void(const std::string& line)>;

// Reports error `kind` the way `user` does. Where that report is fatal the
// program ends here (platform::ExitProgram); otherwise it returns.
void ReportAreaFileError(AreaFileUser user, RecordFileError kind, std::uint32_t recordNumber,
                         const ConsoleWriter& console);

// The text a converter shows for an error of the area file it writes
// (CannotOpen, ShortWrite); empty for the kinds a converter never meets.
std::string ConverterAreaFileErrorText(RecordFileError kind);

// The record file access of one program on AREAFS.FW: every error is reported
// as that program reports it before the operation returns.
class AreaFile {
 public:
  explicit AreaFile(AreaFileUser user) : user_(user) {}

  // The area editor's text window (standard error when none is set).
  void SetConsole(ConsoleWriter console) { console_ = std::move(console); }

  RecordFileError OpenAreaFile(const std::string& name, bool create);
  // In the area editor a missing record number reads record 1 instead (and
  // answers NoSuchRecord, with CurrentRecord() 1).
  RecordFileError ReadAreaRecord(std::uint32_t n, AreaRecord& record);
  RecordFileError WriteAreaRecord(std::uint32_t n, const AreaRecord& record);
  void CloseAreaFile() { file_.Close(); }

  bool IsOpen() const { return file_.IsOpen(); }
  std::uint32_t RecordCount() const { return file_.RecordCount(); }
  std::uint32_t CurrentRecord() const { return file_.CurrentRecord(); }
  AreaFileUser User() const { return user_; }

 private:
  RecordFileError Reported(RecordFileError kind, std::uint32_t n);

  AreaFileUser user_;
  ConsoleWriter console_;
  RecordFile file_{kAreaRecordSize};
};

}  // namespace areas
