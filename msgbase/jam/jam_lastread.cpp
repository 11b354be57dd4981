// Last-read records (.JLR): 16 bytes each, in any order, found by user number.
// The file is opened for each call, as other programs rewrite it freely.
#include "msgbase/common/byte_order.h"
#include "msgbase/jam/jam_base.h"
#include "platform/file_system.h"

namespace msgbase::jam_detail {

using platform::kDosOk;

namespace {

// All whole records of the file; `size` is the file's size. A missing file has none.
Status ReadLastReads(platform::File& file, std::string& bytes) {
  bytes.clear();
  Status status = file.Seek(0);
  if (status == kDosOk) status = file.ReadAll(bytes);
  return status;
}

// The last record of `user`, or -1.
std::int64_t FindUser(const std::string& bytes, std::uint32_t user) {
  std::int64_t found = -1;
  const std::size_t records = bytes.size() / kLastReadRecordSize;
  for (std::size_t i = 0; i < records; ++i) {
    const std::optional<LastReadRecord> r = DecodeLastReadRecord(AsBytes(bytes), i * kLastReadRecordSize);
    if (r && r->userId == user) found = static_cast<std::int64_t>(i);
  }
  return found;
}

}  // namespace

MessageNumber JamBase::GetLastRead(std::uint32_t user) {
  status_ = 0;
  if (basePath_.empty()) return 0;
  const std::string name = FileName(kLastReadExt);
  if (!platform::FileExists(name)) return 0;
  platform::File file;
  std::string bytes;
  Status status = file.Open(name, platform::OpenMode::ReadOnly);
  if (status == kDosOk) status = ReadLastReads(file, bytes);
  if (status != kDosOk) {
    status_ = status;
    return 0;
  }
  const std::int64_t at = FindUser(bytes, user);
  if (at < 0) return 0;
  const std::optional<LastReadRecord> r =
      DecodeLastReadRecord(AsBytes(bytes), static_cast<std::size_t>(at) * kLastReadRecordSize);
  return r ? static_cast<MessageNumber>(r->highRead) : 0;
}

void JamBase::SetLastRead(std::uint32_t user, MessageNumber number) {
  status_ = 0;
  if (basePath_.empty()) {
    status_ = platform::kDosFileNotFound;
    return;
  }
  platform::File file;
  std::string bytes;
  Status status = file.OpenOrCreate(FileName(kLastReadExt));
  if (status == kDosOk) status = ReadLastReads(file, bytes);
  if (status == kDosOk) {
    const std::int64_t at = FindUser(bytes, user);
    LastReadRecord record{user, user, static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(number)};
    std::uint64_t offset = bytes.size();
    if (at >= 0) {
      offset = static_cast<std::uint64_t>(at) * kLastReadRecordSize;
      if (const std::optional<LastReadRecord> stored = DecodeLastReadRecord(AsBytes(bytes), offset)) record = *stored;
      record.lastRead = record.highRead = static_cast<std::uint32_t>(number);
    } else if (bytes.size() % kLastReadRecordSize != 0) {
      // A record cut short by another writer: appending behind it would misalign
      // every record after it.
      status = kDamaged;
    }
    if (status == kDosOk) {
      const auto out = EncodeLastReadRecord(record);
      status = WriteAt(file, offset, out.data(), out.size());
    }
  }
  const Status closed = file.Close();
  status_ = status != kDosOk ? status : closed;
}

}  // namespace msgbase::jam_detail
