// Checking a JAM base for damage and rebuilding what the headers tell.
//
// What a JAM base keeps twice: the message headers in .JHR carry their own
// message number, receiver name and text place; the index (.JDX) only says
// which header belongs to which number, and the base header's counts only sum
// the index up. So the index and the counts can be rebuilt from the headers,
// and a check compares the three:
//   - the base header: its signature, and a first number inside 1..2^31-1;
//   - every index record: a header with the signature at its offset, inside .JHR;
//   - every living header: subfields that read whole, a text inside .JDT;
//   - every living header found walking .JHR that no index record lists (an
//     older copy of a header another program moved has the number of a listed
//     one and is passed over);
//   - the active count of the base header against the index.
//
// Both work under the writers' lock (byte 0 of .JHR) on files of their own, so
// a store waits for them and they wait for a store. The repair writes the index
// and the base header in place: readers that have the files open notice the
// change by the files' stamps, as they notice a tosser's store.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "msgbase/base_check.h"
#include "msgbase/common/date_time.h"
#include "msgbase/jam/jam_base.h"
#include "msgbase/jam/jam_subfields.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"

namespace msgbase::jam_detail {

using platform::kDosOk;

namespace {

constexpr std::uint64_t kHighestNumber = 0x7FFFFFFF;
// Between two headers' numbers a rebuilt index fills deleted records; a number
// further ahead than this is taken as damage, not as a gap a packer left.
constexpr std::uint64_t kLargestGap = 100000;

struct FoundHeader {
  std::uint32_t offset = 0;
  FixedHeader fixed;
  std::string toName;
  bool readsWhole = false;  // subfields whole and the text inside .JDT
  std::string why;          // when it does not
};

// The files of one base as read under the lock.
struct Snapshot {
  std::string jhrName, jdtName, jdxName;
  std::string jhr;  // the whole .JHR
  std::string jdx;  // the whole .JDX
  std::uint64_t jdtSize = 0;
  bool jdtThere = false, jdxThere = false;
  std::optional<BaseHeader> base;  // decoded when the 1024 bytes are there
};

std::string Number(std::uint64_t n) { return std::to_string(n); }

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The header at `offset` of .JHR, when its fixed part lies inside the file and
// starts with the signature.
std::optional<FoundHeader> HeaderAt(const Snapshot& s, std::uint64_t offset) {
  if (offset < kBaseHeaderSize || offset + kFixedHeaderSize > s.jhr.size()) return std::nullopt;
  const std::optional<FixedHeader> fixed = DecodeFixedHeader(Bytes(s.jhr), static_cast<std::size_t>(offset));
  if (!fixed || !fixed->signatureOk) return std::nullopt;
  FoundHeader found;
  found.offset = static_cast<std::uint32_t>(offset);
  found.fixed = *fixed;
  const std::uint64_t start = offset + kFixedHeaderSize;
  const std::uint64_t available = s.jhr.size() - start;
  // The same bounds a reader applies when it loads the header.
  const std::uint64_t length = std::min<std::uint64_t>({fixed->subfieldLen, available, kMaxSubfieldBytes});
  const DecodedTexts texts =
      DecodeSubfields(Bytes(s.jhr).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length)),
                      fixed->attribute);
  found.toName = texts.toName;
  if (length < fixed->subfieldLen || !texts.complete) {
    found.why = fixed->subfieldLen > available ? "its subfields run past the end of the file"
                                               : "its subfields do not read whole";
  } else if (std::uint64_t{fixed->textOffset} + fixed->textLength > s.jdtSize) {
    found.why = "its text (offset " + Number(fixed->textOffset) + ", " + Number(fixed->textLength) +
                " bytes) runs past the end of " + s.jdtName + " (" + Number(s.jdtSize) + " bytes)";
  } else {
    found.readsWhole = true;
  }
  return found;
}

// Every header found walking .JHR from the end of the base header: each one
// whole ends where the next begins; past bytes that are no header (a store cut
// short, damage) the walk looks for the next signature.
std::vector<FoundHeader> WalkHeaders(const Snapshot& s) {
  std::vector<FoundHeader> all;
  std::uint64_t at = kBaseHeaderSize;
  const std::string signature(reinterpret_cast<const char*>(kJamSignature.data()), kJamSignature.size());
  while (at + kFixedHeaderSize <= s.jhr.size()) {
    std::optional<FoundHeader> found = HeaderAt(s, at);
    if (found && at + kFixedHeaderSize + found->fixed.subfieldLen <= s.jhr.size()) {
      at += kFixedHeaderSize + found->fixed.subfieldLen;
      all.push_back(std::move(*found));
      continue;
    }
    const std::size_t next = s.jhr.find(signature, static_cast<std::size_t>(at) + 1);
    if (next == std::string::npos) break;
    at = next;
  }
  return all;
}

bool IsDeletedHeader(const FoundHeader& h) { return (h.fixed.attribute & attr::kDeleted) != 0; }

Status ReadWhole(const std::string& name, std::string& bytes, bool* there) {
  bytes.clear();
  *there = false;
  if (!platform::FileExists(name)) return kDosOk;
  platform::File file;
  Status status = file.Open(name, platform::OpenMode::ReadOnly);
  if (status == kDosOk) status = file.ReadAll(bytes);
  (void)file.Close();  // only read
  *there = status == kDosOk;
  return status;
}

// What an index record says, in the check's words.
struct IndexLook {
  std::uint64_t records = 0;
  std::uint64_t partial = 0;  // bytes of a part record at the end
  std::vector<IndexRecord> index;
};

IndexLook LookAtIndex(const Snapshot& s) {
  IndexLook look;
  look.records = s.jdx.size() / kIndexRecordSize;
  look.partial = s.jdx.size() % kIndexRecordSize;
  look.index.reserve(static_cast<std::size_t>(look.records));
  for (std::uint64_t i = 0; i < look.records; ++i) {
    look.index.push_back(
        DecodeIndexRecord(Bytes(s.jdx), static_cast<std::size_t>(i * kIndexRecordSize)).value_or(IndexRecord{}));
  }
  return look;
}

bool BaseNumberSane(const std::optional<BaseHeader>& base) {
  return base && base->signatureOk && base->baseMsgNum >= 1 && base->baseMsgNum <= kHighestNumber;
}

// The base's files, read whole under the writers' lock, which the caller holds
// when the header file is there.
Status TakeSnapshot(const std::string& basePath, Snapshot& s) {
  s.jhrName = platform::ResolveDosPath(basePath + kHeaderExt);
  s.jdtName = platform::ResolveDosPath(basePath + kTextExt);
  s.jdxName = platform::ResolveDosPath(basePath + kIndexExt);
  bool jhrThere = false;
  Status status = ReadWhole(basePath + kHeaderExt, s.jhr, &jhrThere);
  if (status == kDosOk) status = ReadWhole(basePath + kIndexExt, s.jdx, &s.jdxThere);
  if (status == kDosOk && platform::FileExists(basePath + kTextExt)) {
    platform::File jdt;
    status = jdt.Open(basePath + kTextExt, platform::OpenMode::ReadOnly);
    if (status == kDosOk) status = jdt.Size(&s.jdtSize);
    (void)jdt.Close();  // only measured
    s.jdtThere = status == kDosOk;
  }
  if (s.jhr.size() >= kBaseHeaderSize) s.base = DecodeBaseHeader(Bytes(s.jhr));
  return status;
}

// How many listed headers carry the number their index position gives them
// under the base header's first number, of how many listed headers read.
struct Agreement {
  std::uint32_t agree = 0, listed = 0;
};
Agreement NumbersAgree(const Snapshot& s, const IndexLook& look) {
  Agreement a;
  if (!BaseNumberSane(s.base)) return a;
  for (std::uint64_t i = 0; i < look.records; ++i) {
    const IndexRecord& record = look.index[static_cast<std::size_t>(i)];
    if (IndexRecordPointsNowhere(record)) continue;
    const std::optional<FoundHeader> header = HeaderAt(s, record.hdrOffset);
    if (!header) continue;
    ++a.listed;
    if (header->fixed.messageNumber == s.base->baseMsgNum + i) ++a.agree;
  }
  return a;
}

}  // namespace

std::vector<std::string> JamBase::BaseFiles() {
  std::vector<std::string> files;
  for (const char* extension : {kHeaderExt, kTextExt, kIndexExt, kLastReadExt}) {
    if (!basePath_.empty() && platform::FileExists(FileName(extension))) {
      files.push_back(platform::ResolveDosPath(FileName(extension)));
    }
  }
  return files;
}

// Headers, texts and index; .JLR changes as mail is read.
std::vector<std::string> JamBase::MessageFiles() {
  if (open_) return {jhr_.Path(), jdt_.Path(), jdx_.Path()};
  std::vector<std::string> files = BaseFiles();
  const std::string lastRead = platform::ResolveDosPath(FileName(kLastReadExt));
  std::erase(files, lastRead);
  return files;
}

// Opens .JHR for the writers' lock and waits for it as a store does. A file
// that cannot be written to (read-only media) is read without the lock: no
// writer of ours can change it either.
Status JamBase::TakeCheckLock(platform::File& jhr, bool& locked) {
  locked = false;
  Status status = jhr.Open(FileName(kHeaderExt), platform::OpenMode::ReadWrite);
  if (status == platform::kDosAccessDenied) return jhr.Open(FileName(kHeaderExt), platform::OpenMode::ReadOnly);
  if (status != kDosOk) return status;
  status = platform::LockRegionRetry(jhr, 0, 1);
  locked = status == kDosOk;
  return status;
}

Status JamBase::CheckBase(CheckReport& report) {
  (void)CloseBase();  // the check reads the files as they are on disk
  if (basePath_.empty()) return platform::kDosFileNotFound;
  platform::File lockFile;
  bool locked = false;
  if (const Status status = TakeCheckLock(lockFile, locked); status != kDosOk) {
    if (status == platform::kDosFileNotFound || status == platform::kDosPathNotFound) {
      report.damage.push_back(BaseFinding{platform::ResolveDosPath(FileName(kHeaderExt)), 0, 0,
                                          "the header file is missing"});
      return kDosOk;
    }
    return status;
  }
  Snapshot s;
  Status status = TakeSnapshot(basePath_, s);
  if (status != kDosOk) {
    if (locked) (void)platform::UnlockRegion(lockFile, 0, 1);  // closing gives it back all the same
    return status;
  }
  auto add = [&report](const std::string& file, std::uint64_t offset, MessageNumber message, std::string what) {
    report.damage.push_back(BaseFinding{file, offset, message, std::move(what)});
  };
  std::set<MessageNumber> named;

  // The base header.
  bool baseOk = false;
  if (s.jhr.size() < kBaseHeaderSize) {
    add(s.jhrName, 0, 0,
        "the file is " + Number(s.jhr.size()) + " bytes long, shorter than the 1024-byte base header");
  } else if (!s.base || !s.base->signatureOk) {
    add(s.jhrName, 0, 0, "the base header does not start with the JAM signature");
  } else if (!BaseNumberSane(s.base)) {
    add(s.jhrName, base_field::kBaseMsgNum, 0,
        "the base header names " + Number(s.base->baseMsgNum) + " as the first message number (not in 1.." +
            Number(kHighestNumber) + ")");
  } else {
    baseOk = true;
  }
  if (!s.jdtThere) add(s.jdtName, 0, 0, "the text file is missing");
  if (!s.jdxThere) add(s.jdxName, 0, 0, "the index file is missing");

  const IndexLook look = LookAtIndex(s);
  if (look.partial != 0) {
    add(s.jdxName, look.records * kIndexRecordSize, 0,
        "the index ends in a part record (" + Number(look.partial) + " bytes)");
  }
  const std::uint64_t first = baseOk ? s.base->baseMsgNum : 1;
  if (const Agreement a = NumbersAgree(s, look); baseOk && a.listed > 0 && a.agree == 0) {
    add(s.jhrName, base_field::kBaseMsgNum, 0,
        "the base header names " + Number(first) + " as the first message number; no listed header has the " +
            "number its place in the index gives it");
  }
  if (baseOk && first + look.records - 1 > kHighestNumber && look.records > 0) {
    add(s.jdxName, 0, 0,
        "the index has " + Number(look.records) + " records: from message " + Number(first) +
            " on, the last would be numbered past " + Number(kHighestNumber));
  }
  // Every index record, and the headers they name.
  std::set<std::uint32_t> listedOffsets;
  std::set<std::uint32_t> listedNumbers;
  std::map<std::uint32_t, MessageNumber> listedAt;  // header offset -> the first number listing it
  std::uint32_t living = 0;
  for (std::uint64_t i = 0; i < look.records; ++i) {
    const IndexRecord& record = look.index[static_cast<std::size_t>(i)];
    if (IndexRecordPointsNowhere(record)) continue;
    const std::uint64_t number64 = first + i;
    const auto number = static_cast<MessageNumber>(std::min(number64, kHighestNumber));
    const std::uint64_t at = i * kIndexRecordSize;
    const std::optional<FoundHeader> header = HeaderAt(s, record.hdrOffset);
    if (!header) {
      if (record.hdrOffset < kBaseHeaderSize || std::uint64_t{record.hdrOffset} + kFixedHeaderSize > s.jhr.size()) {
        add(s.jdxName, at, number,
            "the index names a header at offset " + Number(record.hdrOffset) + ", outside " + s.jhrName + " (" +
                Number(s.jhr.size()) + " bytes)");
      } else {
        add(s.jdxName, at, number,
            "the index names a header at offset " + Number(record.hdrOffset) + " of " + s.jhrName +
                ", where no message header starts");
      }
      named.insert(number);
      ++living;  // counted as the index counts it
      continue;
    }
    if (const auto [it, fresh] = listedAt.emplace(header->offset, number); !fresh) {
      add(s.jdxName, at, number,
          "the index names the header at offset " + Number(header->offset) + " for message " + Number(it->second) +
              " already");
      named.insert(number);
      continue;
    }
    listedOffsets.insert(header->offset);
    listedNumbers.insert(header->fixed.messageNumber);
    if (IsDeletedHeader(*header)) continue;
    ++living;
    if (!header->readsWhole) {
      const bool textPart = header->why.find("text") != std::string::npos;
      add(textPart ? s.jdtName : s.jhrName, textPart ? header->fixed.textOffset : header->offset, number,
          "the message does not read whole: " + header->why);
      named.insert(number);
    }
  }
  // Headers no index record lists.
  for (const FoundHeader& header : WalkHeaders(s)) {
    if (IsDeletedHeader(header) || listedOffsets.count(header.offset) != 0) continue;
    if (listedNumbers.count(header.fixed.messageNumber) != 0) continue;  // an older copy of a listed one
    add(s.jhrName, header.offset, 0,
        "a message header (numbered " + Number(header.fixed.messageNumber) + ", to \"" + header.toName +
            "\") that the index " + s.jdxName + " does not list");
  }
  if (baseOk && s.base->activeMsgs != living) {
    add(s.jhrName, base_field::kActiveMsgs, 0,
        "the base header counts " + Number(s.base->activeMsgs) + " active messages, the index lists " +
            Number(living));
  }

  // Every message as a reader reads it, where the base opens.
  if (locked) (void)platform::UnlockRegion(lockFile, 0, 1);  // reading takes no lock
  (void)lockFile.Close();  // only locked and read
  if (const Status opened = OpenBase(); opened == kDosOk) {
    CheckMessages(*this, report, s.jhrName, named);
    (void)CloseBase();  // only read
  } else if (report.damage.empty()) {
    add(s.jhrName, 0, 0, "the base does not open: " + StatusText(opened));
  }
  return kDosOk;
}

Status JamBase::RepairBase(RepairReport& report) {
  (void)CloseBase();  // the repair works on the files as they are on disk
  if (basePath_.empty()) return platform::kDosFileNotFound;
  platform::File jhr;
  bool locked = false;
  if (const Status status = TakeCheckLock(jhr, locked); status != kDosOk) return status;
  if (!jhr.Writable()) return platform::kDosAccessDenied;
  Snapshot s;
  Status status = TakeSnapshot(basePath_, s);
  platform::File jdx, jdt;
  if (status == kDosOk) status = jdx.OpenOrCreate(FileName(kIndexExt));
  if (status == kDosOk && !s.jdtThere) {
    status = jdt.OpenOrCreate(FileName(kTextExt));
    if (status == kDosOk) report.rebuilt.push_back("an empty text file " + s.jdtName + " in place of the missing one");
  }
  if (status != kDosOk) return status;

  // The base header: kept where it reads, its reserved bytes always.
  BaseHeader base = s.base && s.base->signatureOk ? *s.base : NewBaseHeader(DateTimeToUnixTime(CurrentDateTime()));
  if (s.base && !s.base->signatureOk) base.raw = s.base->raw;
  const bool baseRebuilt = !(s.base && s.base->signatureOk);
  const IndexLook look = LookAtIndex(s);

  // Which header each number belongs to. Where the base header's first number
  // reads and the listed headers agree with it (or there are none), the index
  // positions stand; otherwise the headers' own numbers decide.
  const Agreement a = NumbersAgree(s, look);
  const bool positionsStand = BaseNumberSane(s.base) && (a.listed == 0 || a.agree > 0) &&
                              s.base->baseMsgNum + look.records <= kHighestNumber + 1;
  const std::vector<FoundHeader> walked = WalkHeaders(s);
  std::uint64_t first = 1;
  if (positionsStand) {
    first = s.base->baseMsgNum;
  } else {
    std::uint64_t lowest = 0;
    for (const FoundHeader& h : walked) {
      const std::uint64_t n = h.fixed.messageNumber;
      if (n >= 1 && n <= kHighestNumber && (lowest == 0 || n < lowest)) lowest = n;
    }
    if (lowest != 0) first = lowest;
  }

  // number -> the header that has it, with the index record it had (if any).
  struct Slot {
    FoundHeader header;
    std::optional<IndexRecord> record;
  };
  std::map<std::uint64_t, Slot> slots;
  std::set<std::uint32_t> taken;  // header offsets given a number
  std::set<std::uint32_t> listedNumbers;
  std::uint64_t highest = first - 1;
  for (std::uint64_t i = 0; i < look.records; ++i) {
    const IndexRecord& record = look.index[static_cast<std::size_t>(i)];
    if (IndexRecordPointsNowhere(record) || HeaderAt(s, record.hdrOffset)) continue;
    report.lost.push_back(BaseFinding{s.jdxName, i * kIndexRecordSize, 0,
                                      "index record " + Number(i) + " named a header at offset " +
                                          Number(record.hdrOffset) + " of " + s.jhrName + ", where there is none"});
  }
  if (positionsStand) {
    // A header listed under two numbers keeps the one its own number names
    // (else the first); the other number is left to the walk below.
    std::map<std::uint32_t, std::uint64_t> owner;  // header offset -> index position
    for (std::uint64_t i = 0; i < look.records; ++i) {
      const IndexRecord& record = look.index[static_cast<std::size_t>(i)];
      if (IndexRecordPointsNowhere(record)) continue;
      const std::optional<FoundHeader> header = HeaderAt(s, record.hdrOffset);
      if (!header) continue;
      const auto [it, fresh] = owner.emplace(header->offset, i);
      if (!fresh && header->fixed.messageNumber == first + i) it->second = i;
    }
    for (std::uint64_t i = 0; i < look.records; ++i) {
      const IndexRecord& record = look.index[static_cast<std::size_t>(i)];
      if (IndexRecordPointsNowhere(record)) continue;
      std::optional<FoundHeader> header = HeaderAt(s, record.hdrOffset);
      if (!header || owner[header->offset] != i) continue;
      taken.insert(header->offset);
      listedNumbers.insert(header->fixed.messageNumber);
      slots[first + i] = Slot{std::move(*header), record};
      highest = first + i;
    }
  }
  for (const FoundHeader& header : walked) {
    if (taken.count(header.offset) != 0 || IsDeletedHeader(header)) continue;
    if (positionsStand && listedNumbers.count(header.fixed.messageNumber) != 0) continue;
    const std::uint64_t own = header.fixed.messageNumber;
    std::uint64_t number = highest + 1;
    if (own >= first && own <= kHighestNumber && own <= highest + kLargestGap && slots.count(own) == 0) {
      number = own;
    }
    if (number > kHighestNumber) {
      report.lost.push_back(BaseFinding{s.jhrName, header.offset, 0, "no message number is left for this header"});
      continue;
    }
    taken.insert(header.offset);
    slots[number] = Slot{header, std::nullopt};
    highest = std::max(highest, number);
  }

  // The index: a record per number from the first to the highest, those of no
  // header deleted; deleted records at the end stay, so their numbers are not
  // given out again.
  std::uint64_t records = highest + 1 - first;
  if (positionsStand) records = std::max(records, look.records);
  std::vector<IndexRecord> index(static_cast<std::size_t>(records), IndexRecord{kNoCrc, 0xFFFFFFFFu});
  if (positionsStand) {
    for (std::uint64_t i = 0; i < std::min(records, look.records); ++i) {
      if (IndexRecordPointsNowhere(look.index[static_cast<std::size_t>(i)])) {
        index[static_cast<std::size_t>(i)] = look.index[static_cast<std::size_t>(i)];
      }
    }
  }
  std::uint32_t active = 0;
  std::uint32_t markedDeleted = 0;
  for (auto& [number, slot] : slots) {
    IndexRecord record = slot.record.value_or(IndexRecord{JamCrc(slot.header.toName), slot.header.offset});
    const bool deleted = IsDeletedHeader(slot.header);
    if (!deleted && !slot.header.readsWhole) {
      // A message that does not read is marked deleted, header and index
      // record, as a deletion marks it: the reader passes over it and the
      // backup holds it as it was.
      report.lost.push_back(BaseFinding{s.jhrName, slot.header.offset, static_cast<MessageNumber>(number),
                                        "marked deleted: " + slot.header.why});
      FixedHeader marked = slot.header.fixed;
      marked.attribute |= attr::kDeleted;
      const auto bytes = EncodeFixedHeader(marked);
      if (status == kDosOk) status = WriteAt(jhr, slot.header.offset, bytes.data(), bytes.size());
      record.toCrc = kNoCrc;
      ++markedDeleted;
    } else if (!deleted) {
      ++active;
    } else {
      record.toCrc = kNoCrc;
    }
    index[static_cast<std::size_t>(number - first)] = record;
  }
  std::string indexBytes;
  indexBytes.reserve(index.size() * kIndexRecordSize);
  for (const IndexRecord& record : index) {
    const auto bytes = EncodeIndexRecord(record);
    indexBytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  if (status == kDosOk && indexBytes != s.jdx) {
    status = WriteAt(jdx, 0, indexBytes.data(), indexBytes.size());
    if (status == kDosOk) status = jdx.SetSize(indexBytes.size());
    report.rebuilt.push_back("the index " + s.jdxName + " from the message headers (" + Number(index.size()) +
                             " records, " + Number(active) + " messages)");
  }
  if (markedDeleted != 0) {
    report.rebuilt.push_back(Number(markedDeleted) + " unreadable message(s) marked deleted in " + s.jhrName);
  }
  const bool countsChanged = base.activeMsgs != active || base.baseMsgNum != first;
  if (status == kDosOk && (baseRebuilt || countsChanged)) {
    base.signatureOk = true;
    base.activeMsgs = active;
    base.baseMsgNum = static_cast<std::uint32_t>(first);
    ++base.modCounter;
    auto bytes = EncodeBaseHeader(base);
    std::copy(kJamSignature.begin(), kJamSignature.end(), bytes.begin());
    status = WriteAt(jhr, 0, bytes.data(), bytes.size());
    report.rebuilt.push_back(baseRebuilt ? "the base header of " + s.jhrName
                                         : "the base header's counts (" + Number(active) +
                                               " active messages, first number " + Number(first) + ")");
  } else if (status == kDosOk && indexBytes != s.jdx) {
    // Other programs notice a changed index by the modification counter.
    ++base.modCounter;
    const auto bytes = EncodeBaseHeader(base);
    status = WriteAt(jhr, 0, bytes.data(), bytes.size());
  }
  if (status == kDosOk) status = jdx.Commit();
  if (status == kDosOk) status = jhr.Commit();
  (void)jdx.Close();  // committed above
  (void)jdt.Close();  // created empty or not opened
  if (locked) (void)platform::UnlockRegion(jhr, 0, 1);  // closing gives it back all the same
  (void)jhr.Close();  // committed above
  if (status != kDosOk) return status;

  return ReadBackAfterRepair(*this, s.jhrName, report);  // what reads whole now, as a reader reads it
}

}  // namespace msgbase::jam_detail
