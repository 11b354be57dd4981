#include "shared/area_compaction.h"

#include <string>

#include "platform/file.h"
#include "platform/file_system.h"
#include "shared/area_file.h"
#include "shared/area_record.h"

namespace areas {
namespace {

using platform::DosStatus;
using platform::kDosOk;

DosStatus CopyKeptRecords(platform::File& from, platform::File& to) {
  AreaRecordBytes bytes{};
  for (;;) {
    std::size_t got = 0;
    if (const DosStatus status = from.Read(bytes.data(), bytes.size(), &got); status != kDosOk) return status;
    if (got < bytes.size()) return kDosOk;  // the end, or a partial record that was never a record
    if (IsErased(DecodeAreaRecord(bytes.data()))) continue;
    std::size_t put = 0;
    // The record's bytes are copied as they are, bytes behind the texts included.
    if (const DosStatus status = to.Write(bytes.data(), bytes.size(), &put); status != kDosOk) return status;
  }
}

}  // namespace

DosStatus CompactAreaFile() {
  const std::string dir = SystemDirectory(AreaFileUser::AreaEditor);
  const std::string areaFile = dir + "AREAFS.Fw";
  const std::string tempFile = dir + "AREAFS.Tmp";

  platform::File from;
  if (const DosStatus status = from.Open(areaFile, platform::OpenMode::ReadOnly); status != kDosOk) return status;
  platform::File to;
  if (const DosStatus status = to.Create(tempFile); status != kDosOk) return status;

  DosStatus status = CopyKeptRecords(from, to);
  if (status == kDosOk) status = to.Commit();
  const DosStatus closed = to.Close();
  if (status == kDosOk) status = closed;
  (void)from.Close();  // only read from: nothing to lose when its close fails
  if (status == kDosOk) status = platform::ReplaceFile(tempFile, areaFile);
  if (status != kDosOk) (void)platform::DeleteFile(tempFile);  // the first failure is the one reported
  return status;
}

}  // namespace areas
