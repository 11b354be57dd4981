/*
 * Loads the area file into a numbered in-memory list. Append and Remove both keep an entry's
 * RecordNumber equal to its position counted from 1.
 */
#include "shared/area_table.h"

#include <algorithm>

namespace areas {

bool AreaTable::Append(const AreaRecord& record) {
  if (Full()) return false;
  AreaEntry entry;
  static_cast<AreaRecord&>(entry) = record;
  entry.RecordNumber = static_cast<std::uint32_t>(entries_.size() + 1);
  entries_.push_back(std::move(entry));
  return true;
}

void AreaTable::Remove(std::size_t n) {
  if (n < 1 || n > entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(n - 1));
  // Renumbering starts at the slot just vacated: after removing 2 of 4, the old records 3 and 4
  // become 2 and 3.
  for (std::size_t i = n - 1; i < entries_.size(); ++i) entries_[i].RecordNumber = static_cast<std::uint32_t>(i + 1);
}

AreaTable LoadAreaTable(AreaFile& file) {
  const bool editor = file.User() == AreaFileUser::AreaEditor;
  AreaTable table(editor ? kEditorAreaCapacity : kReaderAreaCapacity);
  if (file.OpenAreaFile(AreaFilePath(file.User()), editor) != RecordFileError::None) return table;
  if (editor && file.RecordCount() == 0 &&
      file.WriteAreaRecord(1, NetmailTemplateRecord()) != RecordFileError::None) {
    return table;
  }
  // With 350 records in the file the reader loads 200 and the editor all 350, so Append below
  // never meets a full table.
  const std::uint32_t last = static_cast<std::uint32_t>(std::min<std::size_t>(file.RecordCount(), table.Capacity()));
  for (std::uint32_t n = 1; n <= last; ++n) {
    AreaRecord record;
    // Stopping, rather than skipping the record, keeps table positions equal to file record
    // numbers.
    if (file.ReadAreaRecord(n, record) != RecordFileError::None) break;
    table.Append(record);
  }
  if (!editor) file.CloseAreaFile();
  return table;
}

}  // namespace areas
