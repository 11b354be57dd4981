// Checking a Hudson base for damage and repairing what the headers tell.
//
// MSGHDR.BBS and MSGTXT.BBS hold the messages; MSGIDX.BBS, MSGTOIDX.BBS and
// MSGINFO.BBS are derived from the headers (number and board, the to name or
// its mark, the numbers and counts of the live messages), and so are the record
// indexes in the tosser's export lists. A check reads the files whole under the
// writers' lock and names each place where they disagree; then it reads every
// message of every board that has records. A repair, under the same lock,
// writes the derived files again from the headers, drops the headers whose text
// lies wholly outside MSGTXT.BBS (and the part of a header at the end of the
// file), cuts the block count of a text that runs past it to what is there, and
// keeps every other message. The base holds every board: checking or repairing
// one board's area covers all of them.
//
//   1. the files as the check and the repair read them
//   2. BaseFiles, CheckBase
//   3. RepairBase
#include <algorithm>
#include <map>

#include "msgbase/hudson/hudson_base.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"

namespace msgbase::hudson {
namespace {

using platform::kDosOk;

std::string Num(std::uint64_t n) { return std::to_string(n); }

// ---------------------------------------------------------------------------
// 1. The files
// ---------------------------------------------------------------------------

struct Image {
  std::string directory;  // DOS name with its separator
  bool infoThere = false, indexThere = false, toIndexThere = false, headerThere = false, textThere = false;
  std::string info, index, toIndex, header;
  std::uint64_t textSize = 0;
  std::string echoList, netList;
  bool echoThere = false, netThere = false;

  std::string Path(const char* name) const { return platform::ResolveDosPath(directory + name); }
  std::uint64_t Headers() const { return header.size() / hdr::kSize; }
  std::span<const std::uint8_t> HeaderAt(std::uint64_t r) const {
    return AsBytes(header).subspan(r * hdr::kSize, hdr::kSize);
  }
  std::optional<InfoRecord> Info() const {
    if (info.size() < info::kSize) return std::nullopt;
    return DecodeInfo(AsBytes(info).subspan(0, info::kSize));
  }
};

Status ReadWhole(const std::string& name, bool& there, std::string& bytes) {
  there = platform::FileExists(name);
  bytes.clear();
  if (!there) return kDosOk;
  platform::File file;
  Status status = file.Open(name, platform::OpenMode::ReadOnly);
  if (status == kDosOk) status = file.ReadAll(bytes);
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

Status ReadImage(const std::string& directory, Image& image) {
  image.directory = directory;
  Status status = ReadWhole(directory + kInfoFile, image.infoThere, image.info);
  if (status == kDosOk) status = ReadWhole(directory + kIndexFile, image.indexThere, image.index);
  if (status == kDosOk) status = ReadWhole(directory + kToIndexFile, image.toIndexThere, image.toIndex);
  if (status == kDosOk) status = ReadWhole(directory + kHeaderFile, image.headerThere, image.header);
  if (status == kDosOk) status = ReadWhole(directory + kEchoMailFile, image.echoThere, image.echoList);
  if (status == kDosOk) status = ReadWhole(directory + kNetMailFile, image.netThere, image.netList);
  const auto textSize = platform::FileSizeByName(directory + kTextFile);
  image.textThere = textSize.has_value();
  image.textSize = textSize.value_or(0);
  return status;
}

std::string ToIndexString(const char* text) {
  const ToIndexRecord record = ToIndexText(text);
  return {reinterpret_cast<const char*>(record.data()), record.size()};
}

bool Deleted(std::span<const std::uint8_t> header) { return (header[hdr::kMsgAttr] & msgattr::kDeleted) != 0; }
std::uint16_t NumberOf(std::span<const std::uint8_t> header) { return ByteReader(header).U16(hdr::kNumber); }

// The writers' lock on MSGINFO.BBS, held while the files are read or written
// whole; none when there is no MSGINFO.BBS to lock.
class FilesLock {
 public:
  [[nodiscard]] Status Take(const std::string& infoName) {
    if (!platform::FileExists(infoName)) return kDosOk;
    if (const Status opened = info_.Open(infoName, platform::OpenMode::ReadWrite); opened != kDosOk) return opened;
    if (platform::LockRegionRetry(info_, kLockOffsetOwn, 1) != kDosOk) return kStatusLockFailed;
    own_ = true;
    if (platform::LockRegionRetry(info_, kLockOffsetPeer, 1) != kDosOk) return kStatusLockFailed;
    peer_ = true;
    return kDosOk;
  }
  ~FilesLock() { Release(); }
  void Release() {
    // Closing the file gives the bytes back as well; the unlock is a courtesy.
    if (peer_) (void)platform::UnlockRegion(info_, kLockOffsetPeer, 1);
    if (own_) (void)platform::UnlockRegion(info_, kLockOffsetOwn, 1);
    own_ = peer_ = false;
    (void)info_.Close();
  }

 private:
  platform::File info_;
  bool own_ = false, peer_ = false;
};

// Every place where the derived files disagree with the headers, and every
// header whose text lies outside MSGTXT.BBS.
void FindDamage(const Image& im, std::vector<BaseFinding>& out) {
  const auto add = [&](const char* name, std::uint64_t offset, MessageNumber message, std::string what) {
    out.push_back(BaseFinding{im.Path(name), offset, message, std::move(what)});
  };
  const std::pair<const char*, bool> files[] = {{kInfoFile, im.infoThere},     {kIndexFile, im.indexThere},
                                                {kToIndexFile, im.toIndexThere}, {kHeaderFile, im.headerThere},
                                                {kTextFile, im.textThere}};
  for (const auto& [name, there] : files) {
    if (!there) add(name, 0, 0, std::string(name) + " is missing");
  }

  if (im.infoThere && im.info.size() != info::kSize) {
    add(kInfoFile, std::min<std::uint64_t>(im.info.size(), info::kSize), 0,
        "MSGINFO.BBS is " + Num(im.info.size()) + " bytes; its one record is " + Num(info::kSize) + " bytes");
  }
  struct RecordFile {
    const char* name;
    const std::string& bytes;
    std::size_t record;
    bool there;
  };
  const RecordFile records[] = {{kHeaderFile, im.header, hdr::kSize, im.headerThere},
                                {kIndexFile, im.index, idx::kSize, im.indexThere},
                                {kToIndexFile, im.toIndex, toidx::kSize, im.toIndexThere}};
  const std::uint64_t headers = im.Headers();
  for (const RecordFile& f : records) {
    if (!f.there) continue;
    const std::uint64_t whole = f.bytes.size() / f.record;
    if (f.bytes.size() % f.record != 0) {
      add(f.name, whole * f.record, 0,
          std::string(f.name) + " ends in part of a record (" + Num(f.bytes.size() % f.record) + " bytes of " +
              Num(f.record) + ")");
    }
    if (f.record != hdr::kSize && whole != headers) {
      add(f.name, std::min(whole, headers) * f.record, 0,
          std::string(f.name) + " has " + Num(whole) + " records, MSGHDR.BBS has " + Num(headers));
    }
  }
  const std::uint64_t mostIndexed = std::max(im.index.size() / idx::kSize, im.toIndex.size() / toidx::kSize);
  if (im.headerThere && mostIndexed > headers) {
    add(kHeaderFile, headers * hdr::kSize, 0,
        "MSGHDR.BBS ends after " + Num(headers) + " headers; the indexes name " + Num(mostIndexed) + " messages");
  }

  // Each header against its index and name records.
  const std::uint64_t indexed = std::min<std::uint64_t>(headers, im.index.size() / idx::kSize);
  const std::uint64_t named = std::min<std::uint64_t>(headers, im.toIndex.size() / toidx::kSize);
  ByteReader index(AsBytes(im.index));
  const std::string deletedMark = ToIndexString(kDeletedMark);
  for (std::uint64_t r = 0; r < headers; ++r) {
    const auto h = im.HeaderAt(r);
    const std::uint16_t number = NumberOf(h);
    const bool deleted = Deleted(h);
    if (r < indexed) {
      const std::uint16_t indexNumber = index.U16(r * idx::kSize + idx::kNumber);
      const std::uint8_t board = index.U8(r * idx::kSize + idx::kBoard);
      if (indexNumber == kDeletedNumber && !deleted) {
        add(kIndexFile, r * idx::kSize, number,
            "MSGIDX.BBS marks record " + Num(r) + " deleted, its header in MSGHDR.BBS does not (a deletion cut short)");
      } else if (indexNumber != kDeletedNumber && deleted) {
        add(kIndexFile, r * idx::kSize, number,
            "MSGHDR.BBS marks record " + Num(r) + " deleted, MSGIDX.BBS does not");
      } else if (indexNumber != kDeletedNumber && indexNumber != number) {
        add(kIndexFile, r * idx::kSize, number,
            "MSGIDX.BBS names message " + Num(indexNumber) + " at record " + Num(r) + ", MSGHDR.BBS holds message " +
                Num(number) + " there");
      } else if (indexNumber != kDeletedNumber && board != h[hdr::kBoard]) {
        add(kIndexFile, r * idx::kSize, number,
            "MSGIDX.BBS puts message " + Num(number) + " on board " + Num(board) + ", its header on board " +
                Num(h[hdr::kBoard]));
      }
    }
    if (r < named) {
      const bool markedDeleted = im.toIndex.compare(r * toidx::kSize, toidx::kSize, deletedMark) == 0;
      if (deleted && !markedDeleted) {
        add(kToIndexFile, r * toidx::kSize, number, "MSGTOIDX.BBS does not mark deleted record " + Num(r) + " deleted");
      } else if (!deleted && markedDeleted &&
                 // a live message addressed to the mark's own text is named so
                 !std::equal(deletedMark.begin(), deletedMark.end(), h.begin() + hdr::kToName)) {
        add(kToIndexFile, r * toidx::kSize, number, "MSGTOIDX.BBS marks live record " + Num(r) + " deleted");
      }
    }
    // The text the header names.
    ByteReader in(h);
    const std::uint64_t first = in.U16(hdr::kFirstBlock), count = in.U16(hdr::kBlockCount);
    const std::uint64_t blocks = im.textSize / txt::kSize;
    if (count > 0 && first >= blocks) {
      add(kTextFile, first * txt::kSize, number,
          "the text of record " + Num(r) + " starts at block " + Num(first) + ", MSGTXT.BBS holds " + Num(blocks) +
              " blocks");
    } else if (count > 0 && first + count > blocks) {
      add(kTextFile, blocks * txt::kSize, number,
          "the text of record " + Num(r) + " runs past the end of MSGTXT.BBS (blocks " + Num(first) + " to " +
              Num(first + count - 1) + ", the file holds " + Num(blocks) + ")");
    }
  }

  // Readers move from message to message by ascending numbers: a live message
  // whose number does not follow the one before it is skipped.
  std::uint16_t before = 0;
  std::uint64_t beforeRecord = 0;
  for (std::uint64_t r = 0; r < headers; ++r) {
    const auto h = im.HeaderAt(r);
    if (Deleted(h)) continue;
    const std::uint16_t number = NumberOf(h);
    if (number == 0 || number == kDeletedNumber) {
      add(kHeaderFile, r * hdr::kSize, number,
          "record " + Num(r) + " carries message number " + Num(number) + ", which no reader reaches");
      continue;
    }
    if (number <= before) {
      add(kHeaderFile, r * hdr::kSize, number,
          "message " + Num(number) + " at record " + Num(r) + " does not follow message " + Num(before) +
              " at record " + Num(beforeRecord) + ": readers skip it");
      continue;
    }
    before = number;
    beforeRecord = r;
  }

  // Numbers and counts against MSGINFO.BBS.
  if (const std::optional<InfoRecord> info = im.Info()) {
    std::uint32_t total = 0;
    std::uint16_t lowestLive = 0;
    std::array<std::uint32_t, kBoardCount> onBoard{};
    for (std::uint64_t r = 0; r < headers; ++r) {
      const auto h = im.HeaderAt(r);
      const std::uint16_t number = NumberOf(h);
      // (0xFFFF is no number: a live header carrying it is named above.)
      if (number > info->highest && number != kDeletedNumber) {
        const bool lastOnly = r + 1 == headers;
        add(kHeaderFile, r * hdr::kSize, number,
            lastOnly ? "record " + Num(r) + " lies past what MSGINFO.BBS counts (highest number " +
                           Num(info->highest) + "): a store that did not finish; the next store writes over it"
                     : "MSGHDR.BBS holds message " + Num(number) + " at record " + Num(r) +
                           ", above the highest number MSGINFO.BBS counts (" + Num(info->highest) + ")");
        continue;
      }
      const bool liveInIndex = r >= indexed || index.U16(r * idx::kSize) != kDeletedNumber;
      if (Deleted(h) || !liveInIndex) continue;
      ++total;
      if (lowestLive == 0 || number < lowestLive) lowestLive = number;
      const std::uint8_t board = h[hdr::kBoard];
      if (board >= 1 && board <= kBoardCount) ++onBoard[board - 1];
    }
    // A lowest number above a live message hides it from programs that scan
    // from there; one below the first live message is only old (deletions
    // do not move it).
    if (lowestLive != 0 && (info->lowest == 0 || info->lowest > lowestLive)) {
      add(kInfoFile, info::kLowest, 0,
          "MSGINFO.BBS gives " + Num(info->lowest) + " as the lowest number, the headers hold message " +
              Num(lowestLive));
    }
    if (info->total != total) {
      add(kInfoFile, info::kTotal, 0,
          "MSGINFO.BBS counts " + Num(info->total) + " messages, the headers hold " + Num(total));
    }
    for (std::size_t b = 0; b < kBoardCount; ++b) {
      if (info->boards[b] != onBoard[b]) {
        add(kInfoFile, info::kBoardCounts + 2 * b, 0,
            "MSGINFO.BBS counts " + Num(info->boards[b]) + " messages on board " + Num(b + 1) +
                ", the headers hold " + Num(onBoard[b]));
      }
    }
  }

  // The tosser's export lists name header records.
  const std::pair<const char*, const std::string*> lists[] = {{kEchoMailFile, &im.echoList},
                                                              {kNetMailFile, &im.netList}};
  for (const auto& [name, bytes] : lists) {
    ByteReader words(AsBytes(*bytes));
    for (std::size_t at = 0; at + 1 < bytes->size(); at += 2) {
      if (words.U16(at) >= headers) {
        add(name, at, 0,
            std::string(name) + " names record " + Num(words.U16(at)) + ", MSGHDR.BBS has " + Num(headers) +
                " records");
      }
    }
    if (bytes->size() % 2 != 0) add(name, bytes->size() - 1, 0, std::string(name) + " ends in half an entry");
  }
}

// The boards that have a whole header in `header` (MSGHDR.BBS's bytes).
std::vector<std::uint16_t> BoardsOf(const std::string& header) {
  std::vector<std::uint16_t> boards;
  std::array<bool, kBoardCount> seen{};
  for (std::uint64_t r = 0; r < header.size() / hdr::kSize; ++r) {
    const auto b = static_cast<std::uint8_t>(header[r * hdr::kSize + hdr::kBoard]);
    if (b >= 1 && b <= kBoardCount && !seen[b - 1]) {
      seen[b - 1] = true;
      boards.push_back(b);
    }
  }
  std::sort(boards.begin(), boards.end());
  return boards;
}

std::string BoardLocation(std::uint16_t board, const std::string& directory) {
  std::string digits = std::to_string(board);
  return std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits + directory;
}

// Every message of every board in `boards`: those that read whole counted,
// the others added to `damage`.
void WalkBoards(const std::string& directory, const std::vector<std::uint16_t>& boards, CheckReport& walk) {
  for (const std::uint16_t board : boards) {
    HudsonBase base;
    base.SetBasePath(BoardLocation(board, directory));
    if (base.OpenBase() != kDosOk) continue;  // the structural findings say why
    CheckMessages(base, walk);
    (void)base.CloseBase();  // only read
  }
}

// Live messages whose numbers break the ascending order readers move by (or
// are 0 or the deletion mark) get another number; the longest ascending run of
// numbers stays as it is. A message gets a free number between its neighbours
// where there is one and keeps its place; otherwise a number above every other
// and its header moves behind the others. Should the numbers run out, every live
// message is numbered again from 1 in its place. Deleted headers keep theirs
// (readers skip them). Answers the order the headers are written in.
std::vector<std::size_t> RenumberOutOfOrder(std::vector<HeaderRecord>& headers, std::uint32_t highest,
                                            RepairReport& report) {
  std::vector<std::size_t> order(headers.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<std::size_t> live;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (!Deleted(headers[i])) live.push_back(i);
  }
  // Longest strictly ascending run (patience sorting), as positions in `live`.
  std::vector<std::size_t> tails, parent(live.size(), SIZE_MAX);
  for (std::size_t k = 0; k < live.size(); ++k) {
    const std::uint16_t n = NumberOf(headers[live[k]]);
    if (n == 0 || n == kDeletedNumber) continue;
    const auto at = std::lower_bound(tails.begin(), tails.end(), n, [&](std::size_t t, std::uint16_t v) {
      return NumberOf(headers[live[t]]) < v;
    });
    if (at != tails.end() && NumberOf(headers[live[*at]]) == n) continue;  // the earlier one keeps its number
    if (at != tails.begin()) parent[k] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(k);
    } else {
      *at = k;
    }
  }
  std::vector<bool> inRun(live.size(), false);
  for (std::size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = parent[k]) inRun[k] = true;

  const auto renumber = [&](HeaderRecord& h, std::uint32_t number, const char* how) {
    report.rebuilt.push_back("message " + Num(NumberOf(h)) + " numbered " + Num(number) + how);
    ByteWriter(h).U16(hdr::kNumber, static_cast<std::uint16_t>(number));
  };
  std::uint32_t last = 0;
  std::vector<std::size_t> moved;
  for (std::size_t k = 0; k < live.size(); ++k) {
    HeaderRecord& h = headers[live[k]];
    if (inRun[k]) {
      last = NumberOf(h);
      continue;
    }
    std::uint32_t next = kDeletedNumber;  // the next number of the run, or past every number
    for (std::size_t j = k + 1; j < live.size(); ++j) {
      if (inRun[j]) {
        next = NumberOf(headers[live[j]]);
        break;
      }
    }
    if (last + 1 < next) {
      renumber(h, ++last, ": its number broke the ascending order readers move by");
    } else {
      moved.push_back(live[k]);
    }
  }
  if (moved.empty()) return order;
  for (const HeaderRecord& h : headers) {
    if (NumberOf(h) != kDeletedNumber) highest = std::max<std::uint32_t>(highest, NumberOf(h));
  }
  if (highest + moved.size() < kDeletedNumber) {
    for (const std::size_t i : moved) {
      renumber(headers[i], ++highest, " and moved behind the others: its number broke the ascending order");
    }
    std::vector<bool> isMoved(headers.size(), false);
    for (const std::size_t i : moved) isMoved[i] = true;
    order.clear();
    for (std::size_t i = 0; i < headers.size(); ++i) {
      if (!isMoved[i]) order.push_back(i);
    }
    order.insert(order.end(), moved.begin(), moved.end());
    return order;
  }
  std::uint32_t number = 0;
  for (const std::size_t i : live) {
    if (NumberOf(headers[i]) != ++number) renumber(headers[i], number, ": the numbers ran out, all are given anew");
  }
  return order;
}

Status WriteFileWhole(const std::string& name, const std::string& bytes) {
  platform::File file;
  Status status = file.OpenOrCreate(name);
  std::size_t put = 0;
  if (status == kDosOk) status = file.Seek(0);
  if (status == kDosOk && !bytes.empty()) status = file.Write(bytes.data(), bytes.size(), &put);
  if (status == kDosOk && put != bytes.size()) status = platform::kDosWriteFault;
  if (status == kDosOk) status = file.SetSize(bytes.size());
  if (status == kDosOk) status = file.Commit();
  const Status closed = file.Close();
  return status != kDosOk ? status : closed;
}

}  // namespace

// ---------------------------------------------------------------------------
// 2. BaseFiles, CheckBase
// ---------------------------------------------------------------------------

// The export lists go with them: a repair rewrites their record indexes.
std::vector<std::string> HudsonBase::BaseFiles() {
  std::vector<std::string> files;
  if (directory_.empty()) return files;
  for (const char* name :
       {kInfoFile, kIndexFile, kToIndexFile, kHeaderFile, kTextFile, kLastReadFile, kEchoMailFile, kNetMailFile}) {
    if (platform::FileExists(FileName(name))) files.push_back(platform::ResolveDosPath(FileName(name)));
  }
  return files;
}

// The files that hold messages and their indexes; LastRead.Bbs and the export
// lists change as mail is read and sent, not as it arrives.
std::vector<std::string> HudsonBase::MessageFiles() {
  if (open_) return {infoFile_.Path(), indexFile_.Path(), toIndexFile_.Path(), headerFile_.Path(), textFile_.Path()};
  std::vector<std::string> files;
  if (directory_.empty()) return files;
  for (const char* name : {kInfoFile, kIndexFile, kToIndexFile, kHeaderFile, kTextFile}) {
    if (platform::FileExists(FileName(name))) files.push_back(platform::ResolveDosPath(FileName(name)));
  }
  return files;
}

Status HudsonBase::CheckBase(CheckReport& report) {
  if (open_) return kStatusBaseOpen;
  if (directory_.empty()) return kStatusBadBoard;
  Image image;
  {
    FilesLock lock;
    if (const Status locked = lock.Take(FileName(kInfoFile)); locked != kDosOk) return locked;
    if (const Status read = ReadImage(directory_, image); read != kDosOk) return read;
  }
  FindDamage(image, report.damage);
  if (image.infoThere && image.indexThere && image.toIndexThere && image.headerThere && image.textThere) {
    WalkBoards(directory_, BoardsOf(image.header), report);
  }
  return kDosOk;
}

// ---------------------------------------------------------------------------
// 3. RepairBase
// ---------------------------------------------------------------------------

Status HudsonBase::RepairBase(RepairReport& report) {
  if (open_) return kStatusBaseOpen;
  if (directory_.empty()) return kStatusBadBoard;
  if (!platform::FileExists(FileName(kInfoFile)) && !platform::FileExists(FileName(kHeaderFile))) {
    return platform::kDosFileNotFound;  // no base here to repair
  }
  Image im;
  std::vector<std::uint16_t> boards;
  {
    FilesLock lock;
    // A missing MSGINFO.BBS is made first, so that the repair holds the lock
    // other programs wait for; its record is written again below.
    if (!platform::FileExists(FileName(kInfoFile))) {
      if (const Status made = WriteFileWhole(FileName(kInfoFile), ""); made != kDosOk) return made;
    }
    if (const Status locked = lock.Take(FileName(kInfoFile)); locked != kDosOk) return locked;
    if (const Status read = ReadImage(directory_, im); read != kDosOk) return read;

    const auto lose = [&](const char* name, std::uint64_t offset, MessageNumber message, std::string what) {
      report.lost.push_back(BaseFinding{im.Path(name), offset, message, std::move(what)});
    };
    const std::uint64_t headers = im.Headers();
    if (im.header.size() % hdr::kSize != 0) {
      lose(kHeaderFile, headers * hdr::kSize, 0,
           "MSGHDR.BBS ended in part of a header (" + Num(im.header.size() % hdr::kSize) + " bytes): dropped");
    }
    const std::uint64_t blocks = im.textSize / txt::kSize;
    const std::optional<InfoRecord> oldInfo = im.Info();
    ByteReader oldIndex(AsBytes(im.index));
    const std::uint64_t oldIndexed = im.index.size() / idx::kSize;
    if (oldIndexed > headers) {
      lose(kIndexFile, headers * idx::kSize, 0,
           "MSGIDX.BBS named " + Num(oldIndexed - headers) +
               " messages past the last header of MSGHDR.BBS; without their headers they cannot be kept");
    }

    // Where each text begins: a block count that runs past the end of the file
    // is cut where the file ends or the next message's text begins, so no
    // message is given another's text.
    std::vector<std::uint64_t> starts;
    for (std::uint64_t r = 0; r < headers; ++r) {
      ByteReader in(im.HeaderAt(r));
      if (in.U16(hdr::kBlockCount) > 0) starts.push_back(in.U16(hdr::kFirstBlock));
    }
    std::sort(starts.begin(), starts.end());

    std::string header, index, toIndex;
    std::vector<HeaderRecord> kept;
    std::vector<std::uint64_t> oldRecordOf;  // kept header -> its record before
    std::map<std::uint64_t, std::uint64_t> newRecord;  // old header record -> new
    InfoRecord info;
    std::uint16_t highest = 0, lowest = 0;
    for (std::uint64_t r = 0; r < headers; ++r) {
      HeaderRecord h{};
      const auto bytes = im.HeaderAt(r);
      std::copy(bytes.begin(), bytes.end(), h.begin());
      const std::uint16_t number = NumberOf(h);
      const bool deleted = Deleted(h);
      ByteReader in(h);
      const std::uint64_t first = in.U16(hdr::kFirstBlock), count = in.U16(hdr::kBlockCount);
      if (count > 0 && first >= blocks) {
        lose(kHeaderFile, r * hdr::kSize, number,
             std::string(deleted ? "deleted message" : "message") + " dropped: its text starts at block " +
                 Num(first) + ", past the end of MSGTXT.BBS (" + Num(blocks) + " blocks)");
        continue;
      }
      if (count > 0 && first + count > blocks) {
        std::uint64_t end = blocks;
        if (const auto next = std::upper_bound(starts.begin(), starts.end(), first); next != starts.end()) {
          end = std::min(end, *next);
        }
        ByteWriter(h).U16(hdr::kBlockCount, static_cast<std::uint16_t>(end - first));
        lose(kTextFile, blocks * txt::kSize, number,
             "the text's blocks " + Num(blocks) + " to " + Num(first + count - 1) +
                 " lay past the end of MSGTXT.BBS; the message keeps its first " + Num(end - first));
      }
      if (!deleted && r < oldIndexed && oldIndex.U16(r * idx::kSize) == kDeletedNumber) {
        report.rebuilt.push_back("message " + Num(number) +
                                 " was marked deleted in MSGIDX.BBS only (a deletion cut short); its header keeps it, "
                                 "so it is back: delete it again if that was meant");
      }
      newRecord[r] = kept.size();
      oldRecordOf.push_back(r);
      kept.push_back(h);
    }
    const std::vector<std::size_t> order =
        RenumberOutOfOrder(kept, oldInfo && oldInfo->highest < kDeletedNumber - 1 ? oldInfo->highest : 0, report);
    std::vector<std::size_t> placeOf(order.size());
    for (std::size_t place = 0; place < order.size(); ++place) placeOf[order[place]] = place;
    for (auto& [from, to] : newRecord) to = placeOf[to];

    for (const std::size_t i : order) {
      const HeaderRecord& h = kept[i];
      const std::uint16_t number = NumberOf(h);
      const bool deleted = Deleted(h);
      header.append(reinterpret_cast<const char*>(h.data()), h.size());
      const std::uint64_t was = oldRecordOf[i];
      // An index record that already marks a deleted header deleted stays as
      // it is: the board byte of a deleted record is nobody's (other programs
      // leave what was there), and the check does not name it.
      if (deleted && was < oldIndexed && oldIndex.U16(was * idx::kSize + idx::kNumber) == kDeletedNumber) {
        index.append(im.index, was * idx::kSize, idx::kSize);
      } else {
        const auto indexRecord = EncodeIndex({deleted ? kDeletedNumber : number, h[hdr::kBoard]});
        index.append(reinterpret_cast<const char*>(indexRecord.data()), indexRecord.size());
      }
      // A name record that agrees with its header about deletion stays as it
      // is (other programs spell the names their own way); the others are
      // made from the header.
      const bool named = was < im.toIndex.size() / toidx::kSize;
      const bool markedDeleted =
          named && im.toIndex.compare(was * toidx::kSize, toidx::kSize, ToIndexString(kDeletedMark)) == 0;
      if (named && markedDeleted == deleted) {
        toIndex.append(im.toIndex, was * toidx::kSize, toidx::kSize);
      } else {
        ToIndexRecord name{};
        if (deleted) {
          name = ToIndexText(kDeletedMark);
        } else if (h[hdr::kMsgAttr] & msgattr::kReceived) {
          name = ToIndexText(kReceivedMark);
        } else {
          std::copy(h.begin() + hdr::kToName, h.begin() + hdr::kToName + toidx::kSize, name.begin());
        }
        toIndex.append(reinterpret_cast<const char*>(name.data()), name.size());
      }
      if (number != kDeletedNumber) highest = std::max(highest, number);
      if (deleted) continue;
      if (lowest == 0 || number < lowest) lowest = number;
      if (info.total < 0xFFFF) ++info.total;
      const std::uint8_t board = h[hdr::kBoard];
      if (board >= 1 && board <= kBoardCount && info.boards[board - 1] < 0xFFFF) ++info.boards[board - 1];
    }
    // Numbers are never given twice: a highest number above every header (the
    // messages above it packed away) stays, unless it leaves none to give.
    if (oldInfo && oldInfo->highest > highest && oldInfo->highest < kDeletedNumber - 1) highest = oldInfo->highest;
    info.highest = highest;
    // The lowest number stays as it was unless it hides a live message (the
    // check names that); a base without one keeps what it had.
    info.lowest = oldInfo ? oldInfo->lowest : 1;
    if (lowest != 0 && (info.lowest == 0 || info.lowest > lowest)) info.lowest = lowest;
    const auto infoBytes = EncodeInfo(info);
    const std::string infoText(reinterpret_cast<const char*>(infoBytes.data()), infoBytes.size());

    // Export lists: the same messages under their new record numbers.
    std::string echo, net;
    const std::pair<const std::string*, std::string*> lists[] = {{&im.echoList, &echo}, {&im.netList, &net}};
    for (const auto& [from, to] : lists) {
      ByteReader words(AsBytes(*from));
      for (std::size_t at = 0; at + 1 < from->size(); at += 2) {
        const auto moved = newRecord.find(words.U16(at));
        if (moved == newRecord.end()) continue;
        std::array<std::uint8_t, 2> word{};
        ByteWriter(word).U16(0, static_cast<std::uint16_t>(moved->second));
        to->append(reinterpret_cast<const char*>(word.data()), word.size());
      }
    }

    // The headers first, the counts last: a repair cut short is run again.
    struct Rewrite {
      const char* name;
      const std::string& bytes;
      bool there;
      const std::string& was;
      const char* what;
    };
    static const std::string kNothing;
    const Rewrite rewrites[] = {
        {kHeaderFile, header, im.headerThere, im.header, "MSGHDR.BBS without the headers it could not keep"},
        {kTextFile, kNothing, im.textThere, kNothing, "MSGTXT.BBS, missing, made empty"},
        {kToIndexFile, toIndex, im.toIndexThere, im.toIndex, "MSGTOIDX.BBS from the headers"},
        {kIndexFile, index, im.indexThere, im.index, "MSGIDX.BBS from the headers"},
        {kEchoMailFile, echo, im.echoThere, im.echoList, "ECHOMAIL.BBS with the records of the kept headers"},
        {kNetMailFile, net, im.netThere, im.netList, "NETMAIL.BBS with the records of the kept headers"},
        {kInfoFile, infoText, im.infoThere, im.info, "MSGINFO.BBS: the highest number and the counts from the headers"},
    };
    for (const Rewrite& w : rewrites) {
      if (w.name == kTextFile && w.there) continue;  // the text is never rewritten
      const bool list = w.name == kEchoMailFile || w.name == kNetMailFile;
      if (list && !w.there) continue;
      if (w.there && w.bytes == w.was) continue;
      if (const Status written = WriteFileWhole(FileName(w.name), w.bytes); written != kDosOk) return written;
      report.rebuilt.push_back(w.there || w.name == kTextFile ? std::string(w.what) : std::string(w.name) + " was missing: made from the headers");
    }
    boards = BoardsOf(header);
  }

  CheckReport walk;
  WalkBoards(directory_, boards, walk);
  report.kept = walk.messages;
  for (BaseFinding& finding : walk.damage) report.lost.push_back(std::move(finding));
  return kDosOk;
}

}  // namespace msgbase::hudson
