/*
 * Reads and writes area records by number and turns failures into what the running program shows
 * its user: the reader, the area editor or a converter. AreaFile moves raw bytes through its
 * record file, encodes or decodes them, and passes the outcome to ReportAreaFileError, which picks
 * the reporter by user. Several reports end the program with the error kind as exit code, so
 * callers cannot count on getting control back after a failure.
 */
#include "shared/area_file.h"

#include <cstdio>

#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace areas {
namespace {

constexpr const char* kCreateErrorText = "Error creating new data-File.";
constexpr const char* kWriteErrorText = "Error writing Record to data-File.";

// The utility library's numbered texts the reader shows.
constexpr std::uint16_t kReaderNotFoundText = 151;
constexpr std::uint16_t kReaderWriteErrorText = 152;
constexpr std::uint16_t kReaderReadErrorText = 153;

// The case for a missing record has no break and relies on ExitProgram not returning; otherwise
// the read error would be shown too.
void ReportInReader(RecordFileError kind, std::uint32_t recordNumber) {
  switch (kind) {
    case RecordFileError::CannotOpen: wrmrdll::SHOWERROR(nullptr, kReaderNotFoundText, true); break;
    case RecordFileError::ShortWrite: wrmrdll::SHOWERROR(nullptr, kReaderWriteErrorText, true); break;
    case RecordFileError::NoSuchRecord:
      platform::ShowMessageBox(nullptr,
                               "Cannot read Record #" + std::to_string(recordNumber) + " or does not exist",
                               "Wrenmoor", platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop);
      platform::ExitProgram(static_cast<int>(kind));
    case RecordFileError::ShortRead: wrmrdll::SHOWERROR(nullptr, kReaderReadErrorText, true); break;
    case RecordFileError::None: break;
  }
}

void ReportInAreaEditor(RecordFileError kind, const ConsoleWriter& console) {
  const char* line = kind == RecordFileError::CannotOpen   ? kCreateErrorText
                     : kind == RecordFileError::ShortWrite ? kWriteErrorText
                                                           : nullptr;
  if (line == nullptr) return;  // kinds 3 and 4 pass without a word in the editor
  // Without a console callback the line goes to stderr; either way the program then ends.
  if (console) {
    console(line);
  } else {
    (void)std::fprintf(stderr, "%s\n", line);
  }
  platform::ExitProgram(static_cast<int>(kind));
}

void ReportInConverter(RecordFileError kind) {
  const std::string text = ConverterAreaFileErrorText(kind);
  if (text.empty()) return;  // converters only create and write
  // Every box of the converters carries the exclamation icon.
  platform::ShowMessageBox(nullptr, text, "Error", platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Exclamation);
  platform::ExitProgram(static_cast<int>(kind));
}

}  // namespace

// Kinds other than a failed open or a short write give an empty text, which ReportInConverter
// takes as nothing to report.
std::string ConverterAreaFileErrorText(RecordFileError kind) {
  return kind == RecordFileError::CannotOpen   ? kCreateErrorText
         : kind == RecordFileError::ShortWrite ? kWriteErrorText
                                               : "";
}

// Converters share the area editor's setting; only the reader has its own. The trailing backslash
// lets callers append a file name directly.
std::string SystemDirectory(AreaFileUser user) {
  const settings::Setting& setting =
      user == AreaFileUser::Reader ? settings::reader::WRMRpath : settings::areaEditor::WRMRpath;
  return wrmrdll::WITHBACKSLASH(settings::Read(setting));
}

// The name is not cut to 80 characters as DOS needed: on this system a
// directory name is easily longer, and a cut name would be another file.
std::string AreaFilePath(AreaFileUser user) { return SystemDirectory(user) + kAreaFileName; }

void ReportAreaFileError(AreaFileUser user, RecordFileError kind, std::uint32_t recordNumber,
                         const ConsoleWriter& console) {
  // Success returns at once, so AreaFile can pass each outcome here unchecked.
  if (kind == RecordFileError::None) return;
  switch (user) {
    case AreaFileUser::Reader: ReportInReader(kind, recordNumber); break;
    case AreaFileUser::AreaEditor: ReportInAreaEditor(kind, console); break;
    case AreaFileUser::Converter: ReportInConverter(kind); break;
  }
}

RecordFileError AreaFile::Reported(RecordFileError kind, std::uint32_t n) {
  ReportAreaFileError(user_, kind, n, console_);
  return kind;
}

RecordFileError AreaFile::OpenAreaFile(const std::string& name, bool create) {
  // Opening concerns no single record, hence number 0.
  return Reported(file_.Open(name, create), 0);
}

RecordFileError AreaFile::ReadAreaRecord(std::uint32_t n, AreaRecord& record) {
  AreaRecordBytes bytes{};
  RecordFileError kind = file_.Read(n, bytes.data());
  // The area editor gets record 1 in place of a missing one, but still the answer NoSuchRecord,
  // with nothing reported. Asking for 50 in a file of 12 fills the record from number 1; if that
  // fails too, the record stays as it was.
  if (kind == RecordFileError::NoSuchRecord && user_ == AreaFileUser::AreaEditor) {
    const RecordFileError first = file_.Read(1, bytes.data());
    if (first == RecordFileError::None) record = DecodeAreaRecord(bytes.data());
    return kind;
  }
  Reported(kind, n);
  // Decoded only after a full read, so a failure leaves the caller's record untouched.
  if (kind == RecordFileError::None) record = DecodeAreaRecord(bytes.data());
  return kind;
}

RecordFileError AreaFile::WriteAreaRecord(std::uint32_t n, const AreaRecord& record) {
  const AreaRecordBytes bytes = EncodeAreaRecord(record);
  return Reported(file_.Write(n, bytes.data()), n);
}

}  // namespace areas
