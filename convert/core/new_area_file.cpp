#include "convert/core/new_area_file.h"

#include "platform/file_system.h"

namespace convert {

using areas::RecordFileError;

areas::RecordFileError NewAreaFile::Create(const std::string& areaFilePath) {
  Discard();
  areaFilePath_ = areaFilePath;
  const std::size_t slash = areaFilePath.find_last_of("\\/");
  const std::string directory = slash == std::string::npos ? std::string() : areaFilePath.substr(0, slash + 1);
  if (file_.CreateUnique(directory, &tempPath_) != platform::kDosOk) {
    tempPath_.clear();
    return RecordFileError::CannotOpen;
  }
  written_ = 0;
  // A unique file is made private; the area file is read by every program.
  if (file_.SetMode(platform::DefaultFileMode()) != platform::kDosOk) return RecordFileError::CannotOpen;
  return RecordFileError::None;
}

areas::RecordFileError NewAreaFile::Append(const areas::AreaRecord& record) {
  const areas::AreaRecordBytes bytes = areas::EncodeAreaRecord(record);
  std::size_t put = 0;
  if (file_.Write(bytes.data(), bytes.size(), &put) != platform::kDosOk || put != bytes.size()) {
    return RecordFileError::ShortWrite;
  }
  ++written_;
  return RecordFileError::None;
}

areas::RecordFileError NewAreaFile::Commit() {
  if (file_.Commit() != platform::kDosOk || file_.Close() != platform::kDosOk) return RecordFileError::ShortWrite;
  if (platform::ReplaceFile(tempPath_, areaFilePath_) != platform::kDosOk) return RecordFileError::CannotOpen;
  tempPath_.clear();
  return RecordFileError::None;
}

void NewAreaFile::Discard() {
  (void)file_.Close();  // thrown away: the area file itself was never touched
  if (!tempPath_.empty()) (void)platform::DeleteFile(tempPath_);  // a leftover temporary file replaces nothing
  tempPath_.clear();
}

}  // namespace convert
