// The area file a converter writes: a new file beside AREAFS.FW that takes its
// place in one step only when the whole conversion succeeded. A failed run
// leaves the old area file as it was (the reader may be reading it), and a
// successful one leaves exactly the records converted, none of the old ones
// behind them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"
#include "shared/area_record.h"
#include "shared/record_file.h"

namespace convert {

class NewAreaFile {
 public:
  NewAreaFile() = default;
  // An uncommitted file is removed.
  ~NewAreaFile() { Discard(); }
  NewAreaFile(const NewAreaFile&) = delete;
  NewAreaFile& operator=(const NewAreaFile&) = delete;

  // Creates the new file in the directory of `areaFilePath` (a DOS name).
  // CannotOpen when that fails.
  areas::RecordFileError Create(const std::string& areaFilePath);
  // Appends `record` as the next record. ShortWrite when it does not reach the file.
  areas::RecordFileError Append(const areas::AreaRecord& record);
  // Flushes the new file and puts it in the area file's place. ShortWrite when
  // the data may not have reached the disk, CannotOpen when the area file could
  // not be replaced; the old area file stays in both cases.
  areas::RecordFileError Commit();
  // Removes the new file (nothing when there is none or it was committed).
  void Discard();

  std::uint32_t RecordsWritten() const { return written_; }

 private:
  std::string areaFilePath_;
  std::string tempPath_;
  platform::File file_;
  std::uint32_t written_ = 0;
};

}  // namespace convert
