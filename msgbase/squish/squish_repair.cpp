// SquishBase: checking a base for damage and repairing it.
//
// Sections: the files · reading the frames (chain walks and the scan of the
// data file) · the check · the repair.
//
// What a Squish base keeps twice can be derived: the index (.SQI) from the
// message frames, the header's counts, ends and end of file from the chains,
// the chains' links from the order of the messages. The messages themselves
// (frame header, message header, control information, text) live only in their
// frames. A check reads both chains, the index and the header against each other
// and then every message; a repair keeps every message frame that reads, found
// through the message chain, the index or a scan of the data file frame by
// frame, and writes the links, the index and the header anew around them.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "msgbase/base_check.h"
#include "msgbase/common/byte_order.h"
#include "msgbase/squish/squish_base.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"

namespace msgbase::squish {

using platform::kDosOk;
namespace fh = frame_header;
namespace mh = message_header;

namespace {

std::string Hex(std::uint32_t value) {
  static const char* const digits = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
  return text;
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

// A frame header as found in the data file, and whether it holds a message that
// reads: frame identifier, type message, lengths inside the frame and the file.
struct Found {
  std::uint32_t offset = 0;
  FrameHeader frame;
  bool message = false;
  bool clipped = false;  // its frame length was cut to the end of the file
  std::string why;  // when not a message: what is wrong
};

Found Inspect(const std::vector<std::uint8_t>& data, std::uint32_t offset, std::size_t headerLength,
              std::size_t frameSize) {
  Found found;
  found.offset = offset;
  const std::uint64_t end = std::uint64_t{offset} + frameSize;
  if (offset < headerLength || end > data.size()) {
    found.why = "lies outside the frames of the data file (" + Number(data.size()) + " bytes)";
    return found;
  }
  const std::optional<FrameHeader> frame = DecodeFrameHeader(data, offset);
  if (!frame || frame->id != kFrameId) {
    found.why = "has no frame identifier";
    return found;
  }
  found.frame = *frame;
  if (frame->type != kFrameMessage) {
    found.why = frame->type == kFrameFree ? "is a free frame" : "is a frame of type " + Number(frame->type);
    return found;
  }
  if (frame->msgLength < mh::kSize + std::uint64_t{frame->ctrlLength} || frame->msgLength > frame->frameLength) {
    found.why = "has a message length (" + Number(frame->msgLength) + ") that does not fit its frame";
    return found;
  }
  if (end + frame->msgLength > data.size()) {
    found.why = "reaches past the end of the data file";
    return found;
  }
  // A frame whose space reaches past the file keeps its message; its length
  // is cut to the file (the repair writes it so).
  if (end + frame->frameLength > data.size()) {
    found.frame.frameLength = static_cast<std::uint32_t>(data.size() - end);
    found.clipped = true;
  }
  found.message = true;
  return found;
}

// The spans of the data file that frames take, to keep a frame found by the scan
// from being taken for a message where another frame lies.
class Spans {
 public:
  bool Overlaps(std::uint64_t at, std::uint64_t end) const {
    auto it = spans_.upper_bound(at);
    if (it != spans_.begin() && std::prev(it)->second > at) return true;
    return it != spans_.end() && it->first < end;
  }
  void Add(std::uint64_t at, std::uint64_t end) { spans_[at] = end; }

 private:
  std::map<std::uint64_t, std::uint64_t> spans_;
};

}  // namespace

// --- The files ---------------------------------------------------------------------------

std::vector<std::string> SquishBase::BaseFiles() { return ExistingFiles({"SQD", "SQI", "SQL"}); }

std::vector<std::string> SquishBase::ExistingFiles(std::initializer_list<const char*> extensions) const {
  std::vector<std::string> files;
  if (basePath_.empty()) return files;
  for (const char* extension : extensions) {
    const std::string name = platform::ResolveDosPath(FileName(extension));
    if (platform::FileExists(name)) files.push_back(name);
  }
  return files;
}

// The frames and their index; .SQL changes as mail is read.
std::vector<std::string> SquishBase::MessageFiles() {
  if (IsOpen()) return {sqd_.Path(), sqi_.Path()};
  return ExistingFiles({"SQD", "SQI"});
}

// --- The check -----------------------------------------------------------------------------

Status SquishBase::CheckBase(CheckReport& report) {
  (void)CloseBase();  // a check reads the files as they are on disk
  const std::string sqd = platform::ResolveDosPath(FileName("SQD"));
  const std::string sqi = platform::ResolveDosPath(FileName("SQI"));
  if (basePath_.empty() || !platform::FileExists(sqd)) {
    report.damage.push_back(BaseFinding{sqd, 0, 0, "the data file is missing"});
    return 0;
  }
  Status status = OpenBase();
  if (status == kIndexNotOpened) {
    report.damage.push_back(BaseFinding{sqi, 0, 0, "the index file is missing or cannot be opened"});
    return 0;
  }
  if (status == kBadBaseHeader) {
    report.damage.push_back(BaseFinding{sqd, 0, 0, "the base header is unusable (its length or frame header size)"});
    return 0;
  }
  if (status != kDosOk) {
    report.damage.push_back(BaseFinding{sqd, 0, 0, "the base does not open: " + StatusText(status)});
    return 0;
  }
  // Under the writers' lock, waited for as a store waits: nobody changes the
  // base while it is read.
  status = TakeLock();
  if (status != kDosOk) {
    (void)CloseBase();
    return status == platform::kDosLockViolation ? kLockNotHeld : status;
  }
  status = CheckStructure(report);
  if (status == kDosOk) {
    const std::size_t before = report.damage.size();
    CheckMessages(*this, report);
    // A message that does not read lies in the data file, at its frame.
    for (std::size_t i = before; i < report.damage.size(); ++i) {
      BaseFinding& finding = report.damage[i];
      if (!finding.file.empty()) continue;
      finding.file = sqd;
      const std::size_t at = FindIndexOf(static_cast<std::uint32_t>(finding.message));
      if (at < index_.size()) finding.offset = index_[at].offset;
    }
  }
  const Status closed = CloseBase();
  return status != kDosOk ? status : closed;
}

// Header, index, message chain and free chain against each other.
Status SquishBase::CheckStructure(CheckReport& report) {
  const std::string sqd = platform::ResolveDosPath(FileName("SQD"));
  const std::string sqi = platform::ResolveDosPath(FileName("SQI"));
  auto add = [&report](const std::string& file, std::uint64_t offset, std::uint32_t message, std::string what) {
    report.damage.push_back(
        BaseFinding{file, offset, SaneUmsgid(message) ? static_cast<MessageNumber>(message) : 0, std::move(what)});
  };
  std::uint64_t sqdSize = 0;
  std::uint64_t sqiSize = 0;
  if (const Status status = SqdSize(sqdSize); status != kDosOk) return status;
  if (const Status status = sqi_.Size(&sqiSize); status != kDosOk) return status;
  const BaseHeader& h = header_;
  const std::uint64_t frameSize = h.frameHeaderSize;

  // The header.
  if (h.endFrame < h.length || h.endFrame > sqdSize) {
    add(sqd, base_header::kEndFrame, 0,
        "the header's end of file (" + Number(h.endFrame) + ") lies outside the file (" + Number(sqdSize) + " bytes)");
  }
  if (h.highMsg != h.numMsg) {
    add(sqd, base_header::kHighMsg, 0,
        "the header's highest message (" + Number(h.highMsg) + ") differs from its count (" + Number(h.numMsg) + ")");
  }
  // The index file against the count.
  if (sqiSize % index_entry::kSize != 0) {
    add(sqi, sqiSize - sqiSize % index_entry::kSize, 0,
        "the index is " + Number(sqiSize) + " bytes, not a whole number of 12-byte entries");
  }
  const std::uint64_t entries = sqiSize / index_entry::kSize;
  if (entries < h.numMsg) {
    add(sqi, sqiSize, 0,
        "the header counts " + Number(h.numMsg) + " messages, the index has " + Number(entries) + " entries");
  } else if (entries > h.numMsg) {
    const Leftover leftover = ClassifyLeftover();
    const std::string what =
        leftover == Leftover::kStore ? "a store that did not finish left the entry of message " +
                                           Number(fileIndex_.back().umsgid) + " behind the count; the next store or a repair rolls it back"
        : leftover == Leftover::kUnknown
            ? Number(entries - h.numMsg) + " entries stand behind the header's count of " + Number(h.numMsg)
            : "a deletion of message " + Number(fileIndex_.back().umsgid) +
                  " did not finish; the next change or a repair finishes it";
    add(sqi, std::uint64_t{h.numMsg} * index_entry::kSize, 0, what);
  }
  // The index entries the header counts.
  const std::size_t counted = static_cast<std::size_t>(std::min<std::uint64_t>(entries, h.numMsg));
  std::uint32_t previous = 0;
  std::unordered_map<std::uint32_t, std::size_t> entryOf;
  for (std::size_t i = 0; i < counted && i < fileIndex_.size(); ++i) {
    const IndexEntry& e = fileIndex_[i];
    const std::uint64_t at = std::uint64_t{i} * index_entry::kSize;
    if (!SaneUmsgid(e.umsgid)) {
      add(sqi, at + index_entry::kUmsgid, 0,
          "index entry " + Number(i + 1) + " holds " + Number(e.umsgid) + ", which is not a message number");
    } else if (e.umsgid <= previous) {
      add(sqi, at + index_entry::kUmsgid, e.umsgid,
          "index entry " + Number(i + 1) + " numbers its message " + Number(e.umsgid) + ", not above the one before (" +
              Number(previous) + ")");
    }
    if (SaneUmsgid(e.umsgid)) previous = std::max(previous, e.umsgid);
    if (e.offset < h.length || e.offset + frameSize + mh::kSize > h.endFrame) {
      add(sqi, at, e.umsgid,
          "index entry " + Number(i + 1) + " names a frame at offset " + Number(e.offset) +
              ", outside the frames (they end at " + Number(h.endFrame) + ")");
    } else if (!entryOf.emplace(e.offset, i).second) {
      add(sqi, at, e.umsgid,
          "index entry " + Number(i + 1) + " names the frame at offset " + Number(e.offset) + " that entry " +
              Number(entryOf[e.offset] + 1) + " names too");
    }
  }
  if (SaneUmsgid(previous) && h.uid <= previous) {
    add(sqd, base_header::kUid, 0,
        "the header's next message number (" + Number(h.uid) + ") is not above the last one (" + Number(previous) + ")");
  } else if (h.uid > kHighestUmsgid + 1u) {
    add(sqd, base_header::kUid, 0, "the header's next message number (" + Number(h.uid) + ") is not a message number");
  }

  // The message chain, walked from its first frame.
  std::vector<std::uint32_t> chain;
  std::unordered_set<std::uint32_t> seen;
  const std::uint64_t most = sqdSize / (frameSize + mh::kSize) + 1;
  std::uint32_t prev = 0;
  for (std::uint32_t at = h.beginFrame; at != 0;) {
    if (seen.count(at) != 0 || chain.size() > most) {
      add(sqd, prev, 0, "the message chain loops: the frame at offset " + Number(prev) + " leads back to " + Number(at));
      break;
    }
    FrameHeader frame;
    const Status read = ReadMessageFrame(at, frame);
    if (read != kDosOk) {
      if (read != kBadFrame) return read;
      const auto it = entryOf.find(at);
      add(sqd, at, it == entryOf.end() ? 0 : fileIndex_[it->second].umsgid,
          "the message chain leads to offset " + Number(at) + ", where no message frame is (reached from " +
              (prev == 0 ? std::string("the header") : "the frame at offset " + Number(prev)) + ")");
      break;
    }
    if (std::uint64_t{at} + frameSize + frame.frameLength > h.endFrame) {
      add(sqd, base_header::kEndFrame, 0,
          "the message frame at offset " + Number(at) + " reaches past the header's end of file (" +
              Number(h.endFrame) + ")");
    }
    if (frame.prev != prev) {
      add(sqd, at + fh::kPrev, 0,
          "the message frame at offset " + Number(at) + " points back to " + Number(frame.prev) + ", not to " +
              Number(prev));
    }
    seen.insert(at);
    chain.push_back(at);
    prev = at;
    at = frame.next;
  }
  if (prev != h.lastFrame) {
    add(sqd, base_header::kLastFrame, 0,
        "the header's last frame (" + Number(h.lastFrame) + ") is not where the message chain ends (" + Number(prev) +
            ")");
  }
  if (chain.size() != h.numMsg) {
    add(sqd, base_header::kNumMsg, 0,
        "the header counts " + Number(h.numMsg) + " messages, the message chain holds " + Number(chain.size()));
  }
  for (std::size_t i = 0; i < counted && i < chain.size() && i < fileIndex_.size(); ++i) {
    if (fileIndex_[i].offset != chain[i]) {
      add(sqi, std::uint64_t{i} * index_entry::kSize, fileIndex_[i].umsgid,
          "index entry " + Number(i + 1) + " names the frame at offset " + Number(fileIndex_[i].offset) +
              ", the message chain has the frame at offset " + Number(chain[i]) + " there");
      break;  // one shift makes every later entry differ: the first says it
    }
  }
  // Each indexed message's hash is its to name's (0 once received; bit 31 is
  // another program's "read" mark).
  for (std::size_t i = 0; i < counted && i < fileIndex_.size(); ++i) {
    const IndexEntry& e = fileIndex_[i];
    FrameHeader frame;
    if (!seen.count(e.offset) || ReadMessageFrame(e.offset, frame) != kDosOk) continue;
    MessageHeader msg{};
    if (ReadData(std::uint64_t{e.offset} + frameSize, msg.data(), msg.size()) != kDosOk) continue;
    const std::uint32_t hash = e.hash & ~kHashReadBit;
    if (hash != 0 && hash != SquishHash(ByteReader(msg).ZeroText(mh::kTo, mh::kNameSize))) {
      add(sqi, std::uint64_t{i} * index_entry::kSize + index_entry::kHash, e.umsgid,
          "index entry " + Number(i + 1) + " holds the hash " + Hex(e.hash) + ", not its to name's");
    }
  }

  // The free chain.
  prev = 0;
  seen.clear();
  std::size_t freeCount = 0;
  for (std::uint32_t at = h.freeFrame; at != 0; ++freeCount) {
    if (seen.count(at) != 0 || freeCount > most) {
      add(sqd, prev, 0, "the free chain loops: the frame at offset " + Number(prev) + " leads back to " + Number(at));
      break;
    }
    FrameHeader frame;
    const Status read = ReadFrame(at, frame);
    if (read != kDosOk && read != kBadFrame) return read;
    if (read != kDosOk || frame.type != kFrameFree ||
        std::uint64_t{at} + frameSize + frame.frameLength > h.endFrame) {
      add(sqd, at, 0,
          "the free chain leads to offset " + Number(at) + ", where no free frame inside the end of file is");
      break;
    }
    if (frame.prev != prev) {
      add(sqd, at + fh::kPrev, 0,
          "the free frame at offset " + Number(at) + " points back to " + Number(frame.prev) + ", not to " + Number(prev));
    }
    seen.insert(at);
    prev = at;
    at = frame.next;
  }
  if (prev != h.lastFreeFrame) {
    add(sqd, base_header::kLastFreeFrame, 0,
        "the header's last free frame (" + Number(h.lastFreeFrame) + ") is not where the free chain ends (" +
            Number(prev) + ")");
  }
  return 0;
}

// --- The repair ----------------------------------------------------------------------------

Status SquishBase::RepairBase(RepairReport& report) {
  (void)CloseBase();
  if (basePath_.empty() || !platform::FileExists(FileName("SQD"))) return platform::kDosFileNotFound;
  // A change that was stopped half way is finished or rolled back first, as the
  // next store would: what it wrote is not taken for damage below.
  if (OpenBase() == kDosOk) {
    (void)RunChange([](WriteTransaction&) { return Status{0}; });  // damage is what the rebuild is for
  }
  (void)CloseBase();
  ForgetDamage();

  const std::string sqdName = platform::ResolveDosPath(FileName("SQD"));
  const std::string sqiName = platform::ResolveDosPath(FileName("SQI"));
  Status status = sqd_.Open(sqdName, platform::OpenMode::ReadWrite);
  if (status != kDosOk) return status;
  if (!platform::FileExists(sqiName)) report.rebuilt.push_back("the missing index file " + sqiName);
  status = sqi_.OpenOrCreate(FileName("SQI"));
  if (status == kDosOk) status = platform::LockRegionRetry(sqd_, 0, 1);
  if (status != kDosOk) {
    (void)CloseBase();
    return status == platform::kDosLockViolation ? kLockNotHeld : status;
  }
  locked_ = true;
  status = RebuildLocked(report);
  const Status closed = CloseBase();
  if (status != kDosOk) return status;
  if (closed != kDosOk) return closed;

  // What reads whole now is what was kept.
  CheckReport after;
  if (OpenBase() == kDosOk) {
    CheckMessages(*this, after);
    for (BaseFinding& finding : after.damage) {
      finding.file = sqdName;
      report.lost.push_back(finding);
    }
  }
  report.kept = after.messages;
  return CloseBase();
}

Status SquishBase::RebuildLocked(RepairReport& report) {
  const std::string sqdName = platform::ResolveDosPath(FileName("SQD"));
  const std::string sqiName = platform::ResolveDosPath(FileName("SQI"));
  std::uint64_t size64 = 0;
  Status status = SqdSize(size64);
  if (status != kDosOk) return status;
  if (size64 > 0xFFFFFFFFu) size64 = 0xFFFFFFFFu;  // offsets are 32-bit: nothing behind can be referenced
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size64));
  if (!data.empty()) status = ReadAt(sqd_, 0, data.data(), data.size());
  if (status != kDosOk) return status;

  // The header: as read, or anew around the bytes that are there when its
  // length or frame header size is unusable.
  BaseHeader header;
  // A header made anew is written even where its bytes equal what the file
  // holds: the file may be shorter than the header (the padding is only here).
  bool headerMadeAnew = false;
  if (ReadBaseHeader(header) != kDosOk) {
    headerMadeAnew = true;
    std::vector<std::uint8_t> raw = NewBaseHeader(location_, 0, 0);
    for (std::size_t i = base_header::kNumMsg; i < raw.size() && i < data.size(); ++i) {
      if (i != base_header::kFrameHeaderSize && i != base_header::kFrameHeaderSize + 1) raw[i] = data[i];
    }
    ByteWriter(raw).U16(base_header::kFrameHeaderSize, static_cast<std::uint16_t>(fh::kSize));
    if (!DecodeBaseHeader(raw, header)) return kBadBaseHeader;
    report.rebuilt.push_back("the base header's length and frame header size (" + sqdName + ")");
    if (data.size() < raw.size()) data.resize(raw.size(), 0);
  }
  ForgetDamage();
  header_ = header;
  const std::vector<std::uint8_t> headerBefore = EncodeBaseHeader(header_);
  const std::size_t length = header_.length;
  const std::size_t frameSize = header_.frameHeaderSize;
  auto inspect = [&](std::uint32_t at) { return Inspect(data, at, length, frameSize); };
  auto endOf = [&](const Found& f) { return std::uint64_t{f.offset} + frameSize + f.frame.frameLength; };

  // What the index file says of each frame (every entry in it: the count may be
  // what is damaged).
  std::uint64_t sqiSize = 0;
  status = sqi_.Size(&sqiSize);
  if (status != kDosOk) return status;
  std::vector<std::uint8_t> indexBytes(static_cast<std::size_t>(sqiSize / index_entry::kSize * index_entry::kSize));
  if (!indexBytes.empty()) status = ReadAt(sqi_, 0, indexBytes.data(), indexBytes.size());
  if (status != kDosOk) return status;
  std::vector<IndexEntry> oldIndex;
  for (std::size_t at = 0; at + index_entry::kSize <= indexBytes.size(); at += index_entry::kSize) {
    oldIndex.push_back(*DecodeIndexEntry(indexBytes, at));
  }

  // Message frames from the chain, in its order; then those the index names.
  std::vector<Found> kept;
  Spans spans;
  std::unordered_set<std::uint32_t> taken;
  auto keep = [&](const Found& f) {
    if (!f.message || taken.count(f.offset) != 0 || spans.Overlaps(f.offset, endOf(f))) return false;
    taken.insert(f.offset);
    spans.Add(f.offset, endOf(f));
    kept.push_back(f);
    return true;
  };
  std::vector<std::uint32_t> chainOrder;
  {
    std::unordered_set<std::uint32_t> seen;
    for (std::uint32_t at = header_.beginFrame; at != 0 && seen.insert(at).second;) {
      const Found f = inspect(at);
      if (!keep(f)) break;
      chainOrder.push_back(at);
      at = f.frame.next;
    }
  }
  std::uint64_t referencedEnd = 0;
  for (const Found& f : kept) referencedEnd = std::max(referencedEnd, endOf(f));
  for (std::size_t i = 0; i < oldIndex.size(); ++i) {
    const IndexEntry& e = oldIndex[i];
    if (taken.count(e.offset) != 0) continue;
    const Found f = inspect(e.offset);
    if (keep(f)) {
      referencedEnd = std::max(referencedEnd, endOf(f));
    } else if (i < header_.numMsg) {
      report.lost.push_back(BaseFinding{sqiName, std::uint64_t{i} * index_entry::kSize,
                                        SaneUmsgid(e.umsgid) ? static_cast<MessageNumber>(e.umsgid) : 0,
                                        "index entry " + Number(i + 1) + " names offset " + Number(e.offset) +
                                            " of the data file, whose frame " +
                                            (f.message ? std::string("lies over another message") : f.why)});
    }
  }

  // The scan: frame after frame from the header to the end of the base's space,
  // picking up the frame identifier again behind anything that is not a frame.
  // Space behind the end of file and behind every frame referenced is not the
  // base's (a store that was rolled back wrote there).
  const std::uint64_t oldEnd = header_.endFrame >= length && header_.endFrame <= data.size() ? header_.endFrame : 0;
  const std::uint64_t limit = std::min<std::uint64_t>(data.size(), std::max(oldEnd, referencedEnd));
  std::vector<Found> freeFrames;
  std::uint8_t id[4];
  ByteWriter(id).U32(0, kFrameId);
  for (std::uint64_t at = length; at + frameSize <= limit;) {
    const Found f = inspect(static_cast<std::uint32_t>(at));
    const std::optional<FrameHeader> frame = DecodeFrameHeader(data, at);
    const bool isFrame = frame && frame->id == kFrameId && at + frameSize + frame->frameLength <= limit;
    if (isFrame) {
      if (f.message) {
        keep(f);
      } else if (frame->type == kFrameFree) {
        Found free = f;
        free.frame = *frame;
        freeFrames.push_back(free);
      } else if (!spans.Overlaps(at, at + frameSize + frame->frameLength)) {
        report.lost.push_back(
            BaseFinding{sqdName, at, 0, "the frame at offset " + Number(at) + " " + f.why + " and was left out"});
      }
      at += frameSize + frame->frameLength;
      continue;
    }
    const auto next = std::search(data.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                  data.begin() + static_cast<std::ptrdiff_t>(limit), id, id + 4);
    at = static_cast<std::uint64_t>(next - data.begin());
  }
  std::vector<Found> freeKept;
  for (const Found& f : freeFrames) {
    if (spans.Overlaps(f.offset, endOf(f))) continue;
    spans.Add(f.offset, endOf(f));
    freeKept.push_back(f);
  }

  // Message order and numbers: a frame's own number, else the one the index
  // gave it where that is a number and unique; frames in chain order keep
  // their place behind the numbered frame before them; frames found elsewhere
  // without a number go last, in file order.
  std::unordered_map<std::uint32_t, IndexEntry> indexed;
  {
    std::set<std::uint32_t> used;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < oldIndex.size(); ++i) {
      const IndexEntry& e = oldIndex[i];
      if (taken.count(e.offset) == 0 || indexed.count(e.offset) != 0 || !SaneUmsgid(e.umsgid)) continue;
      if (NumberPastItsFollower(oldIndex, i, oldIndex.size(), previous)) continue;
      if (!used.insert(e.umsgid).second) continue;
      indexed.emplace(e.offset, e);
      previous = e.umsgid;
    }
  }
  struct Placed {
    std::uint64_t key1;
    std::uint64_t key2;
    std::uint32_t number;  // 0: none known
    std::uint32_t offset;
  };
  std::vector<Placed> placed;
  std::unordered_set<std::uint32_t> inChain(chainOrder.begin(), chainOrder.end());
  // A frame's own number, where its writer set one, is what the index was made
  // from: it outranks an index entry that may be what is damaged.
  auto knownNumber = [&](std::uint32_t at) -> std::uint32_t {
    ByteReader in(std::span<const std::uint8_t>(data).subspan(at + frameSize, mh::kSize));
    const std::uint32_t own = in.U32(mh::kUmsgid);
    if ((in.U32(mh::kAttr) & kAttrUmsgidValid) != 0 && SaneUmsgid(own)) return own;
    const auto it = indexed.find(at);
    return it != indexed.end() ? it->second.umsgid : 0;
  };
  {
    std::uint64_t lastKnown = 0;
    std::uint64_t sub = 0;
    for (const std::uint32_t at : chainOrder) {
      const std::uint32_t number = knownNumber(at);
      if (number != 0) {
        lastKnown = number;
        sub = 0;
      }
      placed.push_back(Placed{lastKnown, number != 0 ? 0 : ++sub, number, at});
    }
  }
  for (const Found& f : kept) {
    if (inChain.count(f.offset) != 0) continue;
    const std::uint32_t number = knownNumber(f.offset);
    placed.push_back(number != 0 ? Placed{number, 0, number, f.offset}
                                 : Placed{std::uint64_t{1} << 40, f.offset, 0, f.offset});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.key1 != b.key1 ? a.key1 < b.key1 : a.key2 < b.key2;
  });
  std::unordered_map<std::uint32_t, const Found*> byOffset;
  for (const Found& f : kept) byOffset[f.offset] = &f;

  std::vector<IndexEntry> index;
  std::uint32_t previous = 0;
  for (const Placed& p : placed) {
    std::uint32_t number = p.number > previous ? p.number : previous + 1;
    if (!SaneUmsgid(number)) {
      report.lost.push_back(BaseFinding{sqdName, p.offset, 0, "no message number is left for the frame at offset " +
                                                                  Number(p.offset)});
      continue;
    }
    ByteReader in(std::span<const std::uint8_t>(data).subspan(p.offset + frameSize, mh::kSize));
    const std::uint32_t nameHash = SquishHash(in.ZeroText(mh::kTo, mh::kNameSize));
    const bool received = (in.U32(mh::kAttr) & kAttrReceived) != 0;
    std::uint32_t hash = received ? 0 : nameHash;
    // Another program's hash is kept where it is this name's (with its "read" bit).
    const auto it = indexed.find(p.offset);
    if (it != indexed.end() && ((it->second.hash & ~kHashReadBit) == nameHash || (received && it->second.hash == 0))) {
      hash = it->second.hash;
    }
    index.push_back(IndexEntry{p.offset, number, hash});
    previous = number;
  }

  // The links, the index and the header written anew where they differ.
  bool linksChanged = false;
  auto writeLinks = [&](std::uint32_t at, std::uint32_t prev, std::uint32_t next) -> Status {
    const FrameHeader& now = byOffset.count(at) != 0 ? byOffset[at]->frame : *DecodeFrameHeader(data, at);
    if (now.prev == prev && now.next == next) return 0;
    linksChanged = true;
    std::uint8_t bytes[8];
    ByteWriter(bytes).U32(0, next);
    ByteWriter(bytes).U32(4, prev);
    Status written = sqd_.Seek(std::uint64_t{at} + fh::kNext);
    std::size_t put = 0;
    if (written == kDosOk) written = sqd_.Write(bytes, sizeof bytes, &put);
    if (written == kDosOk && put != sizeof bytes) written = platform::kDosWriteFault;
    return written;
  };
  for (std::size_t i = 0; i < index.size() && status == kDosOk; ++i) {
    status = writeLinks(index[i].offset, i == 0 ? 0 : index[i - 1].offset,
                        i + 1 < index.size() ? index[i + 1].offset : 0);
  }
  if (status == kDosOk && linksChanged) report.rebuilt.push_back("the message chain's links (" + sqdName + ")");
  bool freeChanged = false;
  std::sort(freeKept.begin(), freeKept.end(), [](const Found& a, const Found& b) { return a.offset < b.offset; });
  for (std::size_t i = 0; i < freeKept.size() && status == kDosOk; ++i) {
    const bool before = linksChanged;
    linksChanged = false;
    status = writeLinks(freeKept[i].offset, i == 0 ? 0 : freeKept[i - 1].offset,
                        i + 1 < freeKept.size() ? freeKept[i + 1].offset : 0);
    freeChanged = freeChanged || linksChanged;
    linksChanged = before;
  }
  const std::uint32_t firstFree = freeKept.empty() ? 0 : freeKept.front().offset;
  const std::uint32_t lastFree = freeKept.empty() ? 0 : freeKept.back().offset;
  if (firstFree != header_.freeFrame || lastFree != header_.lastFreeFrame) freeChanged = true;
  if (status == kDosOk && freeChanged) {
    report.rebuilt.push_back("the free chain from " + Number(freeKept.size()) + " free frames (" + sqdName + ")");
  }

  std::vector<std::uint8_t> newIndex;
  for (const IndexEntry& e : index) {
    const auto bytes = EncodeIndexEntry(e);
    newIndex.insert(newIndex.end(), bytes.begin(), bytes.end());
  }
  if (status == kDosOk && newIndex != indexBytes) {
    std::size_t put = 0;
    status = sqi_.Seek(0);
    if (status == kDosOk && !newIndex.empty()) status = sqi_.Write(newIndex.data(), newIndex.size(), &put);
    if (status == kDosOk && put != newIndex.size()) status = platform::kDosWriteFault;
    report.rebuilt.push_back("the index from the message frames: " + Number(index.size()) + " entries (" + sqiName +
                             ")");
  }
  if (status == kDosOk && sqiSize != newIndex.size()) status = sqi_.SetSize(newIndex.size());
  if (status != kDosOk) return status;

  for (const Found& f : kept) {
    if (!f.clipped || status != kDosOk) continue;
    std::uint8_t bytes[4];
    ByteWriter(bytes).U32(0, f.frame.frameLength);
    std::size_t put = 0;
    status = sqd_.Seek(std::uint64_t{f.offset} + fh::kFrameLength);
    if (status == kDosOk) status = sqd_.Write(bytes, sizeof bytes, &put);
    if (status == kDosOk && put != sizeof bytes) status = platform::kDosWriteFault;
    if (status == kDosOk) {
      report.rebuilt.push_back("the length of the frame at offset " + Number(f.offset) + ", cut to the file's end (" +
                               sqdName + ")");
    }
  }
  if (status != kDosOk) return status;
  std::uint64_t end = std::max<std::uint64_t>(oldEnd, length);
  for (const Found& f : kept) end = std::max(end, endOf(f));
  for (const Found& f : freeKept) end = std::max(end, endOf(f));
  header_.numMsg = static_cast<std::uint32_t>(index.size());
  header_.highMsg = header_.numMsg;
  header_.beginFrame = index.empty() ? 0 : index.front().offset;
  header_.lastFrame = index.empty() ? 0 : index.back().offset;
  header_.freeFrame = firstFree;
  header_.lastFreeFrame = lastFree;
  header_.endFrame = static_cast<std::uint32_t>(end);
  const std::uint32_t last = index.empty() ? 0 : index.back().umsgid;
  if (!SaneUmsgid(header_.uid) || header_.uid <= last) header_.uid = last + 1;
  const std::vector<std::uint8_t> raw = EncodeBaseHeader(header_);
  if (headerMadeAnew || raw != headerBefore || data.size() < raw.size() ||
      !std::equal(raw.begin(), raw.end(), data.begin())) {
    std::size_t put = 0;
    status = sqd_.Seek(0);
    if (status == kDosOk) status = sqd_.Write(raw.data(), raw.size(), &put);
    if (status == kDosOk && put != raw.size()) status = platform::kDosWriteFault;
    if (status != kDosOk) return status;
    header_.raw = raw;
    report.rebuilt.push_back("the base header's counts, ends and next message number (" + sqdName + ")");
  }
  // A repair's result is on the disk before the lock goes.
  status = sqi_.Commit();
  const Status synced = sqd_.Commit();
  return status != kDosOk ? status : synced;
}

}  // namespace msgbase::squish
