#include "msgbase/ezycom/ezycom_files.h"

#include <array>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/ezycom/ezycom_records.h"
#include "platform/file.h"
#include "platform/file_system.h"

namespace msgbase::ezycom_detail {
namespace {

using platform::kDosOk;

// One LASTCOMB.BBS record: a combined-info word and 16 last-read words.
inline constexpr std::uint32_t kAreasPerCombined = 16;
inline constexpr std::uint32_t kCombinedSize = 2 + 2 * kAreasPerCombined;
static_assert(kCombinedSize == 34);

std::string AreaGroup(std::uint16_t area) { return NumberToText((area - 1) / 100 + 1); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The area's files under either naming: "MSGH" + 3 digits or "MH" + 5 digits.
std::string AreaFile(const Location& where, Naming naming, char kind) {
  const std::string number = NumberToText(where.area);
  if (naming == Naming::Classic) {
    return AreaDirectory(where) + "MSG" + kind + PadLeft(number, '0', 3) + ".BBS";
  }
  return AreaDirectory(where) + "M" + kind + PadLeft(number, '0', 5) + ".BBS";
}

}  // namespace

std::uint32_t MaxAreas(Naming naming) { return naming == Naming::Classic ? 1024 : kMaxAreaNumber; }

Location ParseLocation(const std::string& location) {
  Location where;
  const std::int32_t area = TextToNumber(location.substr(0, 4));
  if (area >= 1 && area <= kMaxAreaNumber) where.area = static_cast<std::uint16_t>(area);
  // The directory exactly as the area record stores it: DOS names of any length
  // are resolved without case by the file layer, so nothing is cut here.
  if (location.size() > 4) {
    where.baseDir = location.substr(4);
    if (!IsSeparator(where.baseDir.back())) where.baseDir += '\\';
  }
  return where;
}

std::string AreaDirectory(const Location& where) { return where.baseDir + "AREA" + AreaGroup(where.area) + "\\"; }

std::string HeaderFileName(const Location& where, Naming naming) { return AreaFile(where, naming, 'H'); }
std::string TextFileName(const Location& where, Naming naming) { return AreaFile(where, naming, 'T'); }

Naming ChooseNaming(const Location& where) {
  if (where.area > 999) return Naming::Later;
  if (platform::FileExists(HeaderFileName(where, Naming::Classic)) ||
      platform::FileExists(TextFileName(where, Naming::Classic))) {
    return Naming::Classic;
  }
  if (platform::FileExists(HeaderFileName(where, Naming::Later)) ||
      platform::FileExists(TextFileName(where, Naming::Later))) {
    return Naming::Later;
  }
  return Naming::Classic;
}

std::string FastFileName(const Location& where) { return where.baseDir + "MSGFAST.BBS"; }
std::string ExportFileName(const Location& where) { return where.baseDir + "MSGEXPRT.BBS"; }
std::string CountFileName(const Location& where) { return where.baseDir + "MSGCOUNT.BBS"; }
std::string LastReadFileName(const Location& where) { return where.baseDir + "LASTCOMB.BBS"; }

void CreateSharedFiles(const Location& where, Naming naming) {
  // Another program's files are never touched: each is made only when absent.
  if (!platform::FileExists(FastFileName(where))) {
    platform::File file;
    (void)file.OpenOrCreate(FastFileName(where));  // a failure shows when the file is first written
  }
  // Only a hint for other programs; a failure loses no mail
  if (!platform::FileExists(ExportFileName(where))) (void)ExtendFile(ExportFileName(where), MaxAreas(naming));
  // Only a hint for other programs; a failure loses no mail
  if (!platform::FileExists(CountFileName(where))) (void)ExtendFile(CountFileName(where), 2 * MaxAreas(naming));
}

Status AppendFastRecord(const Location& where, std::uint32_t toCrc, std::uint16_t number) {
  platform::File file;
  Status status = file.Open(FastFileName(where), platform::OpenMode::ReadWrite);
  std::uint64_t size = 0;
  if (status == kDosOk) status = file.Size(&size);
  // A torn record at the end (a writer that died) is overwritten, so that the
  // file stays a whole number of records for every reader.
  if (status == kDosOk) status = file.Seek(size - size % kFastSize);
  const auto record = EncodeFastRecord(toCrc, where.area, number);
  std::size_t put = 0;
  if (status == kDosOk) status = file.Write(record.data(), record.size(), &put);
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

Status MarkForExport(const Location& where) {
  platform::File file;
  Status status = file.Open(ExportFileName(where), platform::OpenMode::ReadWrite);
  if (status == kDosOk) status = file.Seek(where.area - 1u);
  const std::uint8_t one = 1;
  std::size_t put = 0;
  if (status == kDosOk) status = file.Write(&one, 1, &put);
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

Status CountStoredMessage(const Location& where) {
  platform::File file;
  Status status = file.Open(CountFileName(where), platform::OpenMode::ReadWrite);
  const std::uint64_t at = 2u * (where.area - 1u);
  std::array<std::uint8_t, 2> word{};
  std::size_t got = 0;
  if (status == kDosOk) status = file.Seek(at);
  if (status == kDosOk) status = file.Read(word.data(), word.size(), &got);
  // A file shorter than the area's word counts as 0 for it.
  if (got != word.size()) word.fill(0);
  ByteWriter(word).U16(0, static_cast<std::uint16_t>(ByteReader(word).U16(0) + 1));
  std::size_t put = 0;
  if (status == kDosOk) status = file.Seek(at);
  if (status == kDosOk) status = file.Write(word.data(), word.size(), &put);
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

std::uint64_t LastReadOffset(std::uint16_t area, std::uint32_t user, Naming naming) {
  const std::uint64_t userRecord = MaxAreas(naming) / kAreasPerCombined * kCombinedSize;
  const std::uint64_t a = area - 1u;
  const std::uint64_t word = a + a / kAreasPerCombined + 1;  // behind its group's combined-info word
  return user * userRecord + 2 * word;
}

}  // namespace msgbase::ezycom_detail
