// The areas of AREAFS.FW held in memory, indexed by record number from 1
// (record 1 is the netmail area). The reader holds at most 200, the area editor
// at most 499; records behind a program's limit are not loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/area_file.h"
#include "shared/area_record.h"

namespace areas {

inline constexpr std::size_t kReaderAreaCapacity = 200;
inline constexpr std::size_t kEditorAreaCapacity = 499;

struct AreaEntry : AreaRecord {
  std::uint32_t RecordNumber = 0;
  std::uint8_t NewMail = 0;  // the reader's per-area new-mail mark, 0 on loading
};

class AreaTable {
 public:
  explicit AreaTable(std::size_t capacity = kReaderAreaCapacity) : capacity_(capacity) {}

  std::size_t Capacity() const { return capacity_; }
  std::size_t Count() const { return entries_.size(); }
  bool Full() const { return entries_.size() >= capacity_; }
  // n from 1 to Count().
  AreaEntry& operator[](std::size_t n) { return entries_.at(n - 1); }
  const AreaEntry& operator[](std::size_t n) const { return entries_.at(n - 1); }

  // Appends an entry as record Count() + 1; false when the table is full.
  bool Append(const AreaRecord& record);
  // Removes entry n; the entries behind it move down one number.
  void Remove(std::size_t n);
  std::vector<AreaEntry>& Entries() { return entries_; }
  const std::vector<AreaEntry>& Entries() const { return entries_; }

 private:
  std::size_t capacity_;
  std::vector<AreaEntry> entries_;
};

// Opens the area file at AreaFilePath(file.User()) and reads records 1 to
// min(record count, capacity) into a table of that program's capacity.
//   Reader: the file must exist; it is closed again afterwards.
//   Area editor: a missing (or empty) file is created with the netmail
//   template as record 1; the file stays open for the editor's dialog.
// Errors are reported through `file` as its program reports them.
AreaTable LoadAreaTable(AreaFile& file);

}  // namespace areas
