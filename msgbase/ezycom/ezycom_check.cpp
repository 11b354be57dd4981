// Checking an Ezycom area and rebuilding its part of the fast index.
//
// An area keeps its headers (one 186-byte record per message number) and its
// texts; MSGFAST.BBS, shared by all areas, keeps a record (to-name CRC, area,
// number) for each message not yet received, so that a mail check need not
// read every header file. What the headers say decides; a check names:
//   - a header file that ends in a part record (a store stopped while writing);
//   - a living message whose text runs past the text file's end;
//   - a fast-index record of this area naming a number past the header file,
//     or a living, unreceived message under another name's CRC;
//   - a living, unreceived message the fast index has no record of.
// Records for received or deleted messages are left alone: Ezycom clears them
// in its own time. A repair cuts off the part record, marks the messages whose
// text is gone as deleted (the record keeps its number, the backup its bytes)
// and writes this area's fast-index records anew, under the area's writer lock.
#include <algorithm>
#include <map>
#include <set>

#include "msgbase/ezycom/ezycom_base.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"

namespace msgbase::ezycom_detail {

using platform::kDosOk;

namespace {

// As a reader bounds a text (ezycom_text.cpp).
constexpr std::uint64_t kMaxTextBytes = 16u << 20;

std::string Number(std::uint64_t n) { return std::to_string(n); }

struct FastRecord {
  std::uint32_t toCrc = 0;
  std::uint16_t area = 0;
  std::uint16_t number = 0;
  auto operator<=>(const FastRecord&) const = default;
};

// The area's files as read under the writer lock.
struct AreaFiles {
  std::string headerName, textName, fastName;  // as the file system names them
  std::string headers;                         // the whole header file
  std::uint64_t textSize = 0;
  bool textThere = false, fastThere = false;
  std::vector<FastRecord> fast;  // every whole record of MSGFAST.BBS
  std::uint64_t fastPartial = 0;
  std::uint32_t Records() const { return static_cast<std::uint32_t>(headers.size() / kHeaderSize); }
  HeaderRecord Record(std::uint32_t number) const {
    HeaderRecord record;
    std::copy_n(headers.data() + static_cast<std::size_t>(number - 1) * kHeaderSize, kHeaderSize,
                reinterpret_cast<char*>(record.Data()));
    return record;
  }
};

Status ReadArea(const Location& where, Naming naming, platform::File& headers, AreaFiles& a) {
  a.headerName = platform::ResolveDosPath(HeaderFileName(where, naming));
  a.textName = platform::ResolveDosPath(TextFileName(where, naming));
  a.fastName = platform::ResolveDosPath(FastFileName(where));
  Status status = headers.Seek(0);
  if (status == kDosOk) status = headers.ReadAll(a.headers);
  if (status != kDosOk) return status;
  if (platform::FileExists(TextFileName(where, naming))) {
    platform::File text;
    status = text.Open(TextFileName(where, naming), platform::OpenMode::ReadOnly);
    if (status == kDosOk) status = text.Size(&a.textSize);
    (void)text.Close();  // only measured
    if (status != kDosOk) return status;
    a.textThere = true;
  }
  if (platform::FileExists(FastFileName(where))) {
    platform::File fast;
    std::string bytes;
    status = fast.Open(FastFileName(where), platform::OpenMode::ReadOnly);
    if (status == kDosOk) status = fast.ReadAll(bytes);
    (void)fast.Close();  // only read
    if (status != kDosOk) return status;
    a.fastThere = true;
    a.fastPartial = bytes.size() % kFastSize;
    ByteReader in(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    for (std::size_t at = 0; at + kFastSize <= bytes.size(); at += kFastSize) {
      a.fast.push_back(FastRecord{in.U32(at + fast::kToCrc), in.U16(at + fast::kArea), in.U16(at + fast::kNumber)});
    }
  }
  return kDosOk;
}

bool Living(const HeaderRecord& r) { return !(r.MsgAttr() & msg::kDeleted); }
bool Awaited(const HeaderRecord& r) { return Living(r) && !(r.MsgAttr() & msg::kReceived); }

// Why a living message's text does not read, or empty.
std::string TextTrouble(const AreaFiles& a, const HeaderRecord& r) {
  const std::uint64_t end = std::uint64_t{r.TextStart()} + r.TextLength();
  if (r.TextLength() > kMaxTextBytes) {
    return "its text length " + Number(r.TextLength()) + " is more than any message holds";
  }
  if (end > a.textSize) {
    return "its text (offset " + Number(r.TextStart()) + ", " + Number(r.TextLength()) + " bytes) runs past the end of " +
           a.textName + " (" + Number(a.textSize) + " bytes)";
  }
  return {};
}

// This area's fast-index records as the headers have them: those that stand
// (received or deleted messages' records included), and the living, unreceived
// messages that have none.
struct FastPlan {
  std::vector<std::pair<FastRecord, std::string>> dropped;  // with the reason
  std::vector<FastRecord> added;
  std::vector<FastRecord> kept;  // of this area, in their order
  bool Changes() const { return !dropped.empty() || !added.empty(); }
};

FastPlan PlanFast(const AreaFiles& a, std::uint16_t area, const std::set<std::uint32_t>& markedDeleted) {
  FastPlan plan;
  std::set<std::uint32_t> covered;
  for (const FastRecord& record : a.fast) {
    if (record.area != area) continue;
    if (record.number == 0 || record.number > a.Records()) {
      plan.dropped.emplace_back(record, "names message " + Number(record.number) + " of area " + Number(area) +
                                            ", the header file has " + Number(a.Records()) + " records");
      continue;
    }
    const HeaderRecord header = a.Record(record.number);
    if (Awaited(header) && markedDeleted.count(record.number) == 0 && record.toCrc != ToNameCrc(header.ToName())) {
      plan.dropped.emplace_back(record, "names message " + Number(record.number) + " of area " + Number(area) +
                                            " under a CRC that is not its to name's (\"" + header.ToName() + "\")");
      continue;
    }
    plan.kept.push_back(record);
    covered.insert(record.number);
  }
  for (std::uint32_t number = 1; number <= std::min<std::uint32_t>(a.Records(), 0xFFFF); ++number) {
    const HeaderRecord header = a.Record(number);
    if (!Awaited(header) || markedDeleted.count(number) != 0 || covered.count(number) != 0) continue;
    plan.added.push_back(FastRecord{ToNameCrc(header.ToName()), area, static_cast<std::uint16_t>(number)});
  }
  return plan;
}

}  // namespace

std::vector<std::string> EzycomBase::BaseFiles() {
  if (where_.area == 0 || where_.baseDir.empty()) return {};
  const Naming naming = ChooseNaming(where_);
  std::vector<std::string> files;
  for (const std::string& name : {HeaderFileName(where_, naming), TextFileName(where_, naming), FastFileName(where_)}) {
    if (platform::FileExists(name)) files.push_back(platform::ResolveDosPath(name));
  }
  return files;
}

bool EzycomBase::LockedByWriter() {
  if (headers_.IsOpen()) return RegionLockedByOther(headers_, kWriterLockOffset, 1);
  if (where_.area == 0 || where_.baseDir.empty()) return false;
  return RegionLockedByOther(HeaderFileName(where_, ChooseNaming(where_)), kWriterLockOffset, 1);
}

// The area's own header and text files. MsgFast.Bbs, the fast index of every
// area, changes with mail to any of them.
std::vector<std::string> EzycomBase::MessageFiles() {
  if (headers_.IsOpen() && texts_.IsOpen()) return {headers_.Path(), texts_.Path()};
  std::vector<std::string> files = BaseFiles();
  if (where_.area == 0 || where_.baseDir.empty()) return files;
  std::erase(files, platform::ResolveDosPath(FastFileName(where_)));
  return files;
}

Status EzycomBase::TakeCheckLock(platform::File& headers, bool& locked) {
  locked = false;
  naming_ = ChooseNaming(where_);
  Status status = headers.Open(HeaderFileName(where_, naming_), platform::OpenMode::ReadWrite);
  if (status == platform::kDosAccessDenied) {
    return headers.Open(HeaderFileName(where_, naming_), platform::OpenMode::ReadOnly);
  }
  if (status != kDosOk) return status;
  status = platform::LockRegionRetry(headers, kWriterLockOffset, 1);
  locked = status == kDosOk;
  return status;
}

Status EzycomBase::CheckBase(CheckReport& report) {
  (void)CloseBase();  // the check reads the files as they are on disk
  if (where_.area == 0 || where_.baseDir.empty()) return kBadArea;
  platform::File headers;
  bool locked = false;
  if (const Status status = TakeCheckLock(headers, locked); status != kDosOk) {
    if (status == platform::kDosFileNotFound || status == platform::kDosPathNotFound) {
      report.damage.push_back(BaseFinding{platform::ResolveDosPath(HeaderFileName(where_, naming_)), 0, 0,
                                          "the area's header file is missing"});
      return kDosOk;
    }
    return status;
  }
  AreaFiles a;
  const Status status = ReadArea(where_, naming_, headers, a);
  if (locked) (void)platform::UnlockRegion(headers, kWriterLockOffset, 1);  // closing gives it back all the same
  (void)headers.Close();  // only read
  if (status != kDosOk) return status;
  auto add = [&report](const std::string& file, std::uint64_t offset, MessageNumber message, std::string what) {
    report.damage.push_back(BaseFinding{file, offset, message, std::move(what)});
  };
  std::set<MessageNumber> named;
  if (a.headers.size() % kHeaderSize != 0) {
    add(a.headerName, std::uint64_t{a.Records()} * kHeaderSize, 0,
        "the header file ends in a part record (" + Number(a.headers.size() % kHeaderSize) + " bytes)");
  }
  if (!a.textThere) add(a.textName, 0, 0, "the area's text file is missing");
  for (std::uint32_t number = 1; number <= a.Records(); ++number) {
    const HeaderRecord header = a.Record(number);
    if (!Living(header)) continue;
    if (const std::string trouble = TextTrouble(a, header); !trouble.empty() && a.textThere) {
      add(a.textName, header.TextStart(), static_cast<MessageNumber>(number),
          "the message does not read whole: " + trouble);
      named.insert(static_cast<MessageNumber>(number));
    }
  }
  if (a.fastThere && a.fastPartial != 0) {
    add(a.fastName, a.fast.size() * kFastSize, 0,
        "the fast index ends in a part record (" + Number(a.fastPartial) + " bytes)");
  }
  const FastPlan plan = PlanFast(a, where_.area, {});
  if (a.fastThere) {
    for (const auto& [record, why] : plan.dropped) {
      const auto at = std::find(a.fast.begin(), a.fast.end(), record) - a.fast.begin();
      add(a.fastName, static_cast<std::uint64_t>(at) * kFastSize, record.number, "the fast index " + why);
    }
  }
  for (const FastRecord& record : plan.added) {
    add(a.fastName, 0, record.number,
        "message " + Number(record.number) + " of area " + Number(where_.area) +
            " is not received yet, and the fast index has no record of it");
  }

  // Every message as a reader reads it.
  if (OpenBase() == kDosOk) {
    CheckMessages(*this, report, a.headerName, named);
  }
  (void)CloseBase();  // only read
  return kDosOk;
}

Status EzycomBase::RepairBase(RepairReport& report) {
  (void)CloseBase();  // the repair works on the files as they are on disk
  if (where_.area == 0 || where_.baseDir.empty()) return kBadArea;
  platform::File headers;
  bool locked = false;
  if (const Status status = TakeCheckLock(headers, locked); status != kDosOk) return status;
  const auto release = [&] {
    if (locked) (void)platform::UnlockRegion(headers, kWriterLockOffset, 1);  // closing gives it back too
    locked = false;
  };
  AreaFiles a;
  Status status = headers.Writable() ? ReadArea(where_, naming_, headers, a) : platform::kDosAccessDenied;
  if (status != kDosOk) {
    release();
    return status;
  }
  if (!a.textThere) {
    platform::File text;
    status = text.OpenOrCreate(TextFileName(where_, naming_));
    (void)text.Close();  // created empty
    if (status == kDosOk) report.rebuilt.push_back("an empty text file " + a.textName + " in place of the missing one");
  }
  // A part record at the end is no message: the next store would write over it.
  if (status == kDosOk && a.headers.size() % kHeaderSize != 0) {
    status = headers.SetSize(std::uint64_t{a.Records()} * kHeaderSize);
    report.rebuilt.push_back("the header file " + a.headerName + " without the part record at its end (" +
                             Number(a.headers.size() % kHeaderSize) + " bytes)");
    a.headers.resize(std::uint64_t{a.Records()} * kHeaderSize);
  }
  // Messages whose text is gone: marked deleted, so that readers pass over them.
  std::set<std::uint32_t> markedDeleted;
  for (std::uint32_t number = 1; status == kDosOk && number <= a.Records(); ++number) {
    HeaderRecord header = a.Record(number);
    if (!Living(header)) continue;
    const std::string trouble = TextTrouble(a, header);
    if (trouble.empty()) continue;
    header.SetMsgAttr(msg::kDeleted, true);
    std::size_t put = 0;
    status = headers.Seek(std::uint64_t{number - 1} * kHeaderSize);
    if (status == kDosOk) status = headers.Write(header.Data(), kHeaderSize, &put);
    markedDeleted.insert(number);
    report.lost.push_back(BaseFinding{a.textName, header.TextStart(), static_cast<MessageNumber>(number),
                                      "marked deleted: " + trouble});
  }
  if (!markedDeleted.empty()) {
    report.rebuilt.push_back(Number(markedDeleted.size()) + " unreadable message(s) marked deleted in " +
                             a.headerName);
  }
  // This area's part of the fast index, the other areas' records as they are.
  const FastPlan plan = PlanFast(a, where_.area, markedDeleted);
  if (status == kDosOk && (plan.Changes() || a.fastPartial != 0 || !a.fastThere)) {
    std::string bytes;
    auto append = [&bytes](const FastRecord& r) {
      const auto record = EncodeFastRecord(r.toCrc, r.area, r.number);
      bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    };
    for (const FastRecord& r : a.fast) {
      if (r.area != where_.area) append(r);
    }
    for (const FastRecord& r : plan.kept) append(r);
    for (const FastRecord& r : plan.added) append(r);
    platform::File fast;
    status = fast.OpenOrCreate(FastFileName(where_));
    std::size_t put = 0;
    if (status == kDosOk) status = fast.Seek(0);
    if (status == kDosOk && !bytes.empty()) status = fast.Write(bytes.data(), bytes.size(), &put);
    if (status == kDosOk) status = fast.SetSize(bytes.size());
    const Status closed = fast.Close();
    if (status == kDosOk) status = closed;
    report.rebuilt.push_back("the fast index " + a.fastName + " for area " + Number(where_.area) +
                             " from its headers (" + Number(plan.kept.size() + plan.added.size()) + " records, " +
                             Number(plan.added.size()) + " added, " + Number(plan.dropped.size()) + " dropped)");
  }
  if (status == kDosOk) status = headers.Commit();
  release();
  (void)headers.Close();  // committed above
  if (status != kDosOk) return status;

  return ReadBackAfterRepair(*this, a.headerName, report);
}

}  // namespace msgbase::ezycom_detail
