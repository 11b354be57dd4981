// SquishBase: storing, deleting and rewriting messages.
//
// Sections: frame reads and checks · writes within a change · the change
// wrapper (lock, recovery, checks, roll back on failure) · recovering what a
// stopped change left · WriteMessage and the free frames · DeleteMessage and
// purging · RewriteHeader.
//
// Every change runs under the lock on a header and index just read again. Before
// anything is written the base is checked (counts, offsets, the frames the change
// touches and their links); a damaged base answers kNeedsRepair and stays as it
// was. Each change is one transaction (write_transaction.h): a write that fails
// puts back what was there.
//
// A writer may also be stopped between two writes (killed, the machine off), and
// then nothing is put back. The writes go in an order in which every prefix
// leaves a base that opens and reads every message it had, and in which the next
// change can tell what was left half done. The base header's counts are what
// make a change count; the index file holds, behind the count, the mark of a
// change in progress:
//
//   store   1. the new entry behind the count          (the mark)
//           2. a reused free frame out of the free chain (neighbours' links;
//              the header's free ends when it was at one)
//           3. the frame whole: frame header, message header, text
//           4. the last frame's next pointer
//           5. the base header: counts, next UMSGID, last frame, end of file
//   delete  1. the entries behind the deleted one moved down, the last one
//              again, and the deleted one behind them (the mark), one write
//           2. the neighbours' links around the frame
//           3. the frame made free, its back pointer on the free chain's end
//           4. the free chain's end pointing to it
//           5. the base header: counts, first/last frame, free ends
//           6. the index file cut to the count
//   rewrite the message header, then the index hash (each one write; either
//           order leaves a base that reads)
//
// Recover (under the lock, before every change) finds the mark: a store behind
// it is rolled back (the last frame's next cleared, a reused frame given back to
// the free chain), a deletion is finished. Readers in the meantime see the
// index without the message being deleted and without the one being stored.
#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_set>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/date_time.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/squish/squish_base.h"

namespace msgbase::squish {

using platform::kDosOk;
namespace fh = frame_header;
namespace mh = message_header;

namespace {

// Free frames kept in memory per lock; a longer free chain is simply not reused
// beyond them.
constexpr std::size_t kFreeFrameCache = 500;

}  // namespace

// --- Frame reads and checks ------------------------------------------------------------

Status SquishBase::SqdSize(std::uint64_t& size) const { return sqd_.Size(&size); }

namespace {

constexpr std::size_t kWindowSize = 64 * 1024;

}  // namespace

void SquishBase::ForgetData() {
  window_.clear();
  windowStart_ = 0;
  dataSize_ = 0;
}

// Whether the data file reaches `end`: the size known is asked again from the
// file before the answer is no (another program may have appended).
bool SquishBase::InsideData(std::uint64_t end) {
  if (end <= dataSize_) return true;
  if (SqdSize(dataSize_) != kDosOk) dataSize_ = 0;
  return end <= dataSize_;
}

Status SquishBase::ReadData(std::uint64_t offset, void* buffer, std::size_t count) {
  if (count > kWindowSize / 2) return ReadAt(sqd_, offset, buffer, count);
  const bool inside = !window_.empty() && offset >= windowStart_ && offset + count <= windowStart_ + window_.size();
  if (!inside) {
    window_.resize(kWindowSize);
    Status status = sqd_.Seek(offset);
    std::size_t got = 0;
    if (status == kDosOk) status = sqd_.Read(window_.data(), window_.size(), &got);
    window_.resize(status == kDosOk ? got : 0);
    windowStart_ = offset;
    if (status != kDosOk) return status;
    if (got < count) return platform::kDosReadFault;
  }
  std::copy_n(window_.data() + (offset - windowStart_), count, static_cast<std::uint8_t*>(buffer));
  return 0;
}

// A frame header inside the data file, behind the base header, with the frame
// identifier. The caller checks the type and links it expects.
Status SquishBase::ReadFrame(std::uint32_t offset, FrameHeader& frame) {
  if (offset < header_.length || !InsideData(std::uint64_t{offset} + header_.frameHeaderSize)) {
    return Damaged(kBadFrame, FileName("SQD"), offset);
  }
  std::uint8_t bytes[fh::kSize];
  if (const Status read = ReadData(offset, bytes, sizeof bytes); read != kDosOk) return read;
  const std::optional<FrameHeader> decoded = DecodeFrameHeader(bytes);
  if (!decoded || decoded->id != kFrameId) return Damaged(kBadFrame, FileName("SQD"), offset);
  frame = *decoded;
  return 0;
}

// A message frame whose header, control information and text all lie in the file.
Status SquishBase::ReadMessageFrame(std::uint32_t offset, FrameHeader& frame) {
  const Status status = ReadFrame(offset, frame);
  if (status != kDosOk) return status;
  const std::uint64_t needed = std::uint64_t{mh::kSize} + frame.ctrlLength;
  if (frame.type != kFrameMessage || frame.msgLength < needed || frame.msgLength > frame.frameLength ||
      !InsideData(std::uint64_t{offset} + header_.frameHeaderSize + frame.msgLength)) {
    return Damaged(kBadFrame, FileName("SQD"), offset);
  }
  return 0;
}

// --- Writes within a change ---------------------------------------------------------------

// The first `undoBytes` bytes of the range are remembered for the rollback; the
// rest lies in space that nothing references until the change counts.
Status SquishBase::WriteSqd(WriteTransaction& tx, std::uint64_t offset, std::span<const std::uint8_t> data,
                            std::size_t undoBytes) {
  if (undoBytes > 0) {
    if (const Status read = tx.Remember(sqd_, offset, std::min(undoBytes, data.size())); read != kDosOk) {
      return read;
    }
  }
  ForgetData();
  return tx.Write(sqd_, offset, data);
}

Status SquishBase::WriteSqi(WriteTransaction& tx, std::uint64_t offset, std::span<const std::uint8_t> data,
                            bool undo) {
  if (undo) {
    if (const Status read = tx.Remember(sqi_, offset, data.size()); read != kDosOk) return read;
  }
  return tx.Write(sqi_, offset, data);
}

Status SquishBase::WriteFrameLink(WriteTransaction& tx, std::uint32_t frame, std::size_t field, std::uint32_t value) {
  std::uint8_t bytes[4];
  ByteWriter(bytes).U32(0, value);
  return WriteSqd(tx, std::uint64_t{frame} + field, bytes, sizeof bytes);
}

// The base header goes last: it is what makes a change count.
Status SquishBase::WriteHeaderToFile(WriteTransaction& tx) {
  const std::vector<std::uint8_t> raw = EncodeBaseHeader(header_);
  const Status status = WriteSqd(tx, 0, raw, raw.size());
  if (status == kDosOk) header_.raw = raw;
  return status;
}

// After a rollback, what the files hold again is read again, still under the lock.
void SquishBase::UndoChange(WriteTransaction& tx) {
  ForgetData();
  tx.Rollback();
  freeLoaded_ = false;
  // The change's own failure is what the caller hears; a base that cannot be
  // read again now is read again by the next operation.
  (void)LoadBase();
}

BaseLock SquishBase::WriterLock() {
  BaseLock lock;
  lock.take = [this] { return TakeLock(); };
  lock.release = [this] { return ReleaseLock(); };
  lock.busy = kLockNotHeld;
  lock.held = locked_;
  return lock;
}

// --- The change wrapper --------------------------------------------------------------------

// What every change needs of the base before it writes: an index that agrees
// with the frames and the header, an end of file inside the file, frame chains
// whose ends agree with the message count, every indexed frame before the end of
// file (so that a new frame never lands on one), and a next UMSGID that is a
// number. Anything else is damage that a repair takes care of.
Status SquishBase::CheckWritable() {
  const std::string sqd = FileName("SQD");
  if (indexFromFrames_ || !indexComplete_ || index_.size() != header_.numMsg) {
    return Damaged(kNeedsRepair, FileName("SQI"), 0);
  }
  if (!(indexAgrees_ ? EndsAgree(index_) : IndexAgrees(index_, true))) return Damaged(kNeedsRepair, FileName("SQI"), 0);
  std::uint64_t size = 0;
  if (const Status status = SqdSize(size); status != kDosOk) return status;
  const BaseHeader& h = header_;
  if (h.endFrame < h.length || h.endFrame > size) return Damaged(kNeedsRepair, sqd, base_header::kEndFrame);
  if ((h.numMsg == 0) != (h.beginFrame == 0) || (h.beginFrame == 0) != (h.lastFrame == 0)) {
    return Damaged(kNeedsRepair, sqd, base_header::kBeginFrame);
  }
  if ((h.freeFrame == 0) != (h.lastFreeFrame == 0)) return Damaged(kNeedsRepair, sqd, base_header::kFreeFrame);
  const std::uint64_t smallest = std::uint64_t{h.frameHeaderSize} + mh::kSize;
  if (!index_.empty() && (indexLowest_ < h.length || indexHighest_ + smallest > h.endFrame)) {
    return Damaged(kNeedsRepair, FileName("SQI"), 0);
  }
  const std::uint32_t last = index_.empty() ? 0 : index_.back().umsgid;
  if (std::max<std::uint32_t>({h.uid, 1, last + 1}) > kHighestUmsgid) {
    return Damaged(kNeedsRepair, sqd, base_header::kUid);
  }
  return 0;
}

Status SquishBase::RunChange(const std::function<Status(WriteTransaction&)>& change) {
  if (!IsOpen()) return kNoIndex;
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return locked;
  Status status = Recover(tx);
  if (status == kDosOk) {
    tx.Commit();  // what the recovery finished stays, whatever the change does
    status = CheckWritable();
  }
  if (status == kDosOk) status = change(tx);
  // A change stopped by damage it met on its way is refused as a damaged base:
  // the caller is told to repair it (the place of the damage goes with it).
  if (status == kBadFrame || status == kIndexMismatch || status == kBadBaseHeader) {
    status = Damaged(kNeedsRepair, damageFile_, damageOffset_);
  }
  if (status != kDosOk) {
    const std::string file = damageFile_;
    const std::uint64_t offset = damageOffset_;
    UndoChange(tx);
    if (status == kNeedsRepair) (void)Damaged(kNeedsRepair, file, offset);
  } else {
    tx.Commit();
  }
  const Status released = tx.End();
  return status != kDosOk ? status : released;
}

// --- Recovering what a stopped change left ----------------------------------------------------

Status SquishBase::CutIndexFile(std::size_t entries) {
  const Status status = sqi_.SetSize(std::uint64_t{entries} * index_entry::kSize);
  if (status != kDosOk) return status;
  return LoadIndex();
}

Status SquishBase::NormaliseFreeChain(WriteTransaction& tx, std::vector<std::uint32_t>& members) {
  members.clear();
  std::unordered_set<std::uint32_t> seen;
  std::unordered_set<std::uint32_t> indexed;
  for (const IndexEntry& entry : index_) indexed.insert(entry.offset);
  std::uint32_t prev = 0;
  for (std::uint32_t at = header_.freeFrame; at != 0;) {
    FrameHeader frame;
    bool usable = seen.count(at) == 0 && indexed.count(at) == 0;
    if (usable) {
      const Status read = ReadFrame(at, frame);
      if (read != kDosOk && read != kBadFrame) return read;
      usable = read == kDosOk && frame.type == kFrameFree &&
               std::uint64_t{at} + header_.frameHeaderSize + frame.frameLength <= header_.endFrame;
    }
    if (!usable) {
      // The chain ends before what is not a free frame of ours.
      Status status = 0;
      if (prev != 0) {
        status = WriteFrameLink(tx, prev, fh::kNext, 0);
      } else {
        header_.freeFrame = 0;
      }
      if (status != kDosOk) return status;
      break;
    }
    if (frame.prev != prev) {
      if (const Status status = WriteFrameLink(tx, at, fh::kPrev, prev); status != kDosOk) return status;
    }
    seen.insert(at);
    members.push_back(at);
    prev = at;
    at = frame.next;
  }
  header_.lastFreeFrame = prev;
  return 0;
}

Status SquishBase::ReturnToFreeChain(WriteTransaction& tx, std::uint32_t offset, std::vector<std::uint32_t>& members) {
  if (offset < header_.length || std::find(members.begin(), members.end(), offset) != members.end()) return 0;
  if (std::any_of(index_.begin(), index_.end(), [&](const IndexEntry& e) { return e.offset == offset; })) return 0;
  FrameHeader frame;
  const Status read = ReadFrame(offset, frame);
  if (read == kBadFrame) return 0;  // not a frame (space behind the end of file): nothing to give back
  if (read != kDosOk) return read;
  // A frame appended behind the end of file is not the base's space yet.
  if (std::uint64_t{offset} + header_.frameHeaderSize + frame.frameLength > header_.endFrame) return 0;
  frame.type = kFrameFree;
  frame.prev = header_.lastFreeFrame;
  frame.next = 0;
  const auto encoded = EncodeFrameHeader(frame);
  Status status = WriteSqd(tx, offset, encoded, encoded.size());
  if (status == kDosOk) {
    if (header_.lastFreeFrame != 0) {
      status = WriteFrameLink(tx, header_.lastFreeFrame, fh::kNext, offset);
    } else {
      header_.freeFrame = offset;
    }
  }
  if (status != kDosOk) return status;
  header_.lastFreeFrame = offset;
  members.push_back(offset);
  return 0;
}

Status SquishBase::Recover(WriteTransaction& tx) {
  const Leftover leftover = ClassifyLeftover();
  const std::vector<std::uint8_t> headerBefore = EncodeBaseHeader(header_);
  std::vector<std::uint32_t> members;
  Status status = 0;
  std::uint32_t loose = 0;  // a frame that nothing may reference any more
  std::size_t count = header_.numMsg;

  if (leftover == Leftover::kDelete || leftover == Leftover::kDeleteDone) {
    const IndexEntry deleted = fileIndex_.back();
    loose = deleted.offset;
    const std::vector<IndexEntry> view = leftover == Leftover::kDelete ? WithoutDeleted() : index_;
    if (!IndexAgrees(view, false)) return Damaged(kNeedsRepair, FileName("SQI"), 0);
    // The neighbours in message order, linked around the deleted frame.
    const auto it = std::lower_bound(view.begin(), view.end(), deleted.umsgid,
                                     [](const IndexEntry& e, std::uint32_t id) { return e.umsgid < id; });
    const std::uint32_t prev = it == view.begin() ? 0 : std::prev(it)->offset;
    const std::uint32_t next = it == view.end() ? 0 : it->offset;
    FrameHeader frame;
    if (prev != 0) {
      status = ReadMessageFrame(prev, frame);
      if (status == kDosOk && frame.next != next) status = WriteFrameLink(tx, prev, fh::kNext, next);
    } else {
      header_.beginFrame = next;
    }
    if (status == kDosOk && next != 0) {
      status = ReadMessageFrame(next, frame);
      if (status == kDosOk && frame.prev != prev) status = WriteFrameLink(tx, next, fh::kPrev, prev);
    } else if (status == kDosOk) {
      header_.lastFrame = prev;
    }
    if (status != kDosOk) return status;
    index_ = view;
    indexAgrees_ = true;  // checked above
    count = view.size();
  } else if (leftover == Leftover::kStore) {
    loose = fileIndex_.back().offset;
  } else if (leftover == Leftover::kNone || indexFromFrames_) {
    // Nothing half done, or damage the check before the change refuses.
    if (leftover == Leftover::kNone && !indexFromFrames_ && header_.lastFrame != 0) {
      // The last frame names a next that nothing counts: a store that wrote its
      // link and no more (an older writer's order). The link goes.
      FrameHeader last;
      const Status read = ReadMessageFrame(header_.lastFrame, last);
      if (read != kDosOk) return read == kBadFrame ? Status{0} : read;
      const auto counted = [&] {
        return std::any_of(index_.begin(), index_.end(), [&](const IndexEntry& e) { return e.offset == last.next; });
      };
      if (last.next != 0 && !counted()) return WriteFrameLink(tx, header_.lastFrame, fh::kNext, 0);
    }
    return 0;
  }

  if (leftover == Leftover::kStore || leftover == Leftover::kUnknown) {
    // A store rolled back: the last frame ends the chain again.
    if (header_.lastFrame != 0) {
      FrameHeader last;
      status = ReadMessageFrame(header_.lastFrame, last);
      if (status != kDosOk) return status;
      const bool counted = std::any_of(index_.begin(), index_.end(),
                                       [&](const IndexEntry& e) { return e.offset == last.next; });
      if (last.next != 0 && counted) return Damaged(kNeedsRepair, FileName("SQD"), header_.lastFrame);
      if (last.next != 0) status = WriteFrameLink(tx, header_.lastFrame, fh::kNext, 0);
      if (status != kDosOk) return status;
    }
  }
  status = NormaliseFreeChain(tx, members);
  if (status == kDosOk && loose != 0) status = ReturnToFreeChain(tx, loose, members);
  if (status != kDosOk) return status;
  header_.numMsg = static_cast<std::uint32_t>(count);
  header_.highMsg = header_.numMsg;
  if (EncodeBaseHeader(header_) != headerBefore) status = WriteHeaderToFile(tx);
  if (status != kDosOk) return status;
  freeLoaded_ = false;
  // Entries behind the count are dead once the header is written.
  return CutIndexFile(count);
}

// --- WriteMessage and the free frames ------------------------------------------------------

namespace {

std::string TwoDigitText(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

// The date written as given (seconds in 2-second steps: a DOS stamp); a date
// or a time that is not valid falls back to now, each on its own, so no message
// is stored with a nonsense stamp. Date arrived is now.
void SquishBase::FillDates() {
  const DateTime now = CurrentDateTime();
  DateTime written = now;
  if (IsValidDate(written_)) {
    written.year = written_.year;
    written.month = written_.month;
    written.day = written_.day;
  }
  if (IsValidTime(written_)) {
    written.hour = written_.hour;
    written.minute = written_.minute;
    written.second = written_.second;
  }
  const std::uint32_t writtenStamp = PackDosDateTime(written);
  const std::uint32_t arrivedStamp = PackDosDateTime(now);
  ByteWriter out(msg_);
  out.U16(mh::kDateWritten, DosDateWord(writtenStamp));
  out.U16(mh::kDateWritten + 2, DosTimeWord(writtenStamp));
  out.U16(mh::kDateArrived, DosDateWord(arrivedStamp));
  out.U16(mh::kDateArrived + 2, DosTimeWord(arrivedStamp));
  // "DD Mon YY  HH:MM:SS", as FidoNet packets carry the date.
  const std::string ftsc = FormatDate("DD NNN YY  ", written) + TwoDigitText(written.hour) + ":" +
                           TwoDigitText(written.minute) + ":" + TwoDigitText(written.second);
  std::fill_n(msg_.data() + mh::kFtscDate, mh::kFtscDateSize, 0);
  out.ZeroText(mh::kFtscDate, mh::kFtscDateSize - 1, ftsc);
  out.U16(mh::kUtcOffset, 0);
  out.U32(mh::kUmsgid, 0);
}

// The free chain from its first frame, checked as it is walked: each frame free,
// its back pointer on the frame before, its space inside the end of file, and the
// chain ending where the header says.
Status SquishBase::LoadFreeFrames() {
  freeFrames_.clear();
  freeLoaded_ = false;
  std::uint32_t prev = 0;
  std::uint32_t offset = header_.freeFrame;
  while (offset != 0 && freeFrames_.size() < kFreeFrameCache) {
    FrameHeader frame;
    if (const Status status = ReadFrame(offset, frame); status != kDosOk) return status;
    // A back pointer that disagrees also catches every loop: a frame reached
    // twice would need two different predecessors.
    if (frame.type != kFrameFree || frame.prev != prev ||
        std::uint64_t{offset} + header_.frameHeaderSize + frame.frameLength > header_.endFrame) {
      return Damaged(kBadFrame, FileName("SQD"), offset);
    }
    freeFrames_.push_back(FreeFrame{offset, frame.frameLength, frame.prev, frame.next});
    prev = offset;
    offset = frame.next;
  }
  if (offset == 0 && header_.lastFreeFrame != prev) {
    return Damaged(kBadFrame, FileName("SQD"), base_header::kLastFreeFrame);
  }
  freeLoaded_ = true;
  return 0;
}

// Takes a free frame out of the free chain, relinking its neighbours.
Status SquishBase::UnlinkFree(WriteTransaction& tx, const FreeFrame& chosen) {
  Status status = 0;
  if (chosen.prev != 0) {
    status = WriteFrameLink(tx, chosen.prev, fh::kNext, chosen.next);
  } else {
    header_.freeFrame = chosen.next;
  }
  if (status == kDosOk) {
    if (chosen.next != 0) {
      status = WriteFrameLink(tx, chosen.next, fh::kPrev, chosen.prev);
    } else {
      header_.lastFreeFrame = chosen.prev;
    }
  }
  if (status != kDosOk) return status;
  for (FreeFrame& f : freeFrames_) {
    if (f.offset == chosen.prev) f.next = chosen.next;
    if (f.offset == chosen.next) f.prev = chosen.prev;
  }
  freeFrames_.erase(std::remove_if(freeFrames_.begin(), freeFrames_.end(),
                                   [&](const FreeFrame& f) { return f.offset == chosen.offset; }),
                    freeFrames_.end());
  return 0;
}

Status SquishBase::StoreMessage(WriteTransaction& tx, const std::string& control, const std::string& text,
                                std::uint32_t& umsgid) {
  const std::uint64_t needed64 = std::uint64_t{mh::kSize} + control.size() + text.size();
  const std::uint32_t frameSize = header_.frameHeaderSize;
  if (needed64 > 0xFFFFFFFFu - frameSize) return platform::kDosDiskFull;
  const auto needed = static_cast<std::uint32_t>(needed64);

  // UMSGIDs only grow: never below one, never at or below the last one indexed,
  // never beyond what a message number can carry (CheckWritable made sure).
  umsgid = std::max<std::uint32_t>(header_.uid, 1);
  if (!index_.empty() && index_.back().umsgid >= umsgid) umsgid = index_.back().umsgid + 1;
  if (!SaneUmsgid(umsgid)) return Damaged(kNeedsRepair, FileName("SQD"), base_header::kUid);

  // The smallest free frame that is longer than needed (header, control
  // information and text); the first of equals.
  if (header_.freeFrame != 0 && !freeLoaded_) {
    if (const Status status = LoadFreeFrames(); status != kDosOk) return status;
  }
  const FreeFrame* best = nullptr;
  for (const FreeFrame& f : freeFrames_) {
    if (f.frameLength > needed && (best == nullptr || f.frameLength < best->frameLength)) best = &f;
  }
  const bool reuse = best != nullptr;
  const FreeFrame chosen = reuse ? *best : FreeFrame{};
  // A free frame that the index names is a live message: a damaged free chain,
  // never a frame to write over.
  if (reuse && std::any_of(index_.begin(), index_.end(), [&](const IndexEntry& e) { return e.offset == chosen.offset; })) {
    return Damaged(kBadFrame, FileName("SQD"), chosen.offset);
  }
  const std::uint32_t offset = reuse ? chosen.offset : header_.endFrame;
  const std::uint32_t frameLength = reuse ? chosen.frameLength : needed;
  if (!reuse && std::uint64_t{offset} + frameSize + needed > 0xFFFFFFFFu) return platform::kDosDiskFull;

  // The last message frame gets the new one as its next: it must be a message
  // frame that ends the chain.
  const std::uint32_t oldLast = header_.lastFrame;
  if (oldLast != 0) {
    FrameHeader last;
    if (const Status status = ReadMessageFrame(oldLast, last); status != kDosOk) return status;
    if (last.next != 0) return Damaged(kBadFrame, FileName("SQD"), oldLast);
  }

  FrameHeader frame;
  frame.id = kFrameId;
  frame.next = 0;
  frame.prev = oldLast;
  frame.frameLength = frameLength;
  frame.msgLength = needed;
  frame.ctrlLength = static_cast<std::uint32_t>(control.size());
  frame.type = kFrameMessage;
  std::vector<std::uint8_t> bytes(frameSize, 0);
  const auto encoded = EncodeFrameHeader(frame);
  std::copy(encoded.begin(), encoded.end(), bytes.begin());
  bytes.insert(bytes.end(), msg_.begin(), msg_.end());
  bytes.insert(bytes.end(), control.begin(), control.end());
  bytes.insert(bytes.end(), text.begin(), text.end());

  // 1. The new entry behind the count: the mark of a store in progress.
  const IndexEntry entry{offset, umsgid, SquishHash(GetToName())};
  std::uint64_t indexSize = 0;
  Status status = tx.KeepSize(sqi_, &indexSize);
  if (status == kDosOk) {
    status = WriteSqi(tx, std::uint64_t{index_.size()} * index_entry::kSize, EncodeIndexEntry(entry), false);
  }
  // 2. A reused frame out of the free chain; the header's free ends now, when
  //    it was at one, so that its old links are not needed once it is written.
  if (status == kDosOk && reuse) {
    const std::uint32_t firstFree = header_.freeFrame;
    const std::uint32_t lastFree = header_.lastFreeFrame;
    status = UnlinkFree(tx, chosen);
    if (status == kDosOk && (header_.freeFrame != firstFree || header_.lastFreeFrame != lastFree)) {
      status = WriteHeaderToFile(tx);
    }
  }
  // 3. The frame whole. A reused frame's header is noted for the undo; appended
  //    space is nobody's.
  if (status == kDosOk) status = WriteSqd(tx, offset, bytes, reuse ? frameSize : 0);
  // What was written must read back as it was, or the store does not count.
  if (status == kDosOk) {
    std::vector<std::uint8_t> back(bytes.size());
    status = ReadAt(sqd_, offset, back.data(), back.size());
    if (status == kDosOk && back != bytes) status = platform::kDosWriteFault;
  }
  // 4. The link from the last frame.
  if (status == kDosOk) {
    if (oldLast != 0) {
      status = WriteFrameLink(tx, oldLast, fh::kNext, offset);
    } else {
      header_.beginFrame = offset;
    }
  }
  if (status != kDosOk) return status;
  // 5. The base header: now the message counts.
  header_.lastFrame = offset;
  if (!reuse) header_.endFrame = offset + frameSize + needed;
  header_.numMsg = static_cast<std::uint32_t>(index_.size() + 1);
  header_.highMsg = header_.numMsg;
  header_.uid = umsgid + 1;
  status = WriteHeaderToFile(tx);
  if (status != kDosOk) return status;
  // The index file now holds index_ and nothing behind it. fileIndex_ held the
  // same entries before (the recovery before every change leaves nothing
  // behind the count), so the new entry is all it lacks.
  index_.push_back(entry);
  fileIndex_.resize(index_.size() - 1);
  fileIndex_.push_back(entry);
  fileEntries_ = index_.size();
  indexLowest_ = index_.size() == 1 ? offset : std::min(indexLowest_, offset);
  indexHighest_ = index_.size() == 1 ? offset : std::max(indexHighest_, offset);
  // Whatever stood behind the new entry (dead entries of another writer) goes.
  if (indexSize > std::uint64_t{index_.size()} * index_entry::kSize) {
    (void)sqi_.SetSize(std::uint64_t{index_.size()} * index_entry::kSize);
  }
  return 0;
}

Status SquishBase::WriteMessageLocked(WriteTransaction& tx) {
  std::string control;
  std::string text;
  SplitNewMessage(control, text);
  text += '\0';  // the text ends with a NUL
  std::uint32_t umsgid = 0;
  const Status status = StoreMessage(tx, control, text, umsgid);
  if (status != kDosOk) return status;

  // Purging: beyond the maximum, the oldest messages after the kept ones at the
  // front go. The new message is stored either way; a failing purge is undone
  // and kept as the last status.
  tx.Commit();
  while (header_.maxMsg > 0 && header_.maxMsg > header_.skipMsg && index_.size() > header_.maxMsg) {
    const Status purged = DeleteAt(tx, header_.skipMsg);
    if (purged != kDosOk) {
      UndoChange(tx);
      status_ = purged;
      break;
    }
    tx.Commit();
  }
  const std::size_t at = FindIndexOf(umsgid);
  position_ = at < index_.size() ? at + 1 : index_.size();
  return 0;
}

Status SquishBase::WriteMessage() {
  status_ = 0;
  FillDates();
  const Status status = RunChange([this](WriteTransaction& tx) { return WriteMessageLocked(tx); });
  if (status != kDosOk) status_ = status;
  return status;
}

// --- DeleteMessage and purging ---------------------------------------------------------------

// Deletes the message at `at` (0-based): out of the index, out of the message
// chain, onto the end of the free chain. Every frame touched is checked first.
Status SquishBase::DeleteAt(WriteTransaction& tx, std::size_t at) {
  if (at >= index_.size()) return kNoSuchMessage;
  const std::uint32_t offset = index_[at].offset;
  FrameHeader frame;
  Status status = ReadMessageFrame(offset, frame);
  if (status != kDosOk) return status;
  const std::string sqd = FileName("SQD");
  FrameHeader neighbour;
  if (frame.prev != 0) {
    status = ReadFrame(frame.prev, neighbour);
    if (status == kDosOk && (neighbour.type != kFrameMessage || neighbour.next != offset)) {
      status = Damaged(kBadFrame, sqd, frame.prev);
    }
  } else if (header_.beginFrame != offset) {
    status = Damaged(kBadFrame, sqd, offset);
  }
  if (status == kDosOk && frame.next != 0) {
    status = ReadFrame(frame.next, neighbour);
    if (status == kDosOk && (neighbour.type != kFrameMessage || neighbour.prev != offset)) {
      status = Damaged(kBadFrame, sqd, frame.next);
    }
  } else if (status == kDosOk && header_.lastFrame != offset) {
    status = Damaged(kBadFrame, sqd, offset);
  }
  const std::uint32_t freeTail = header_.lastFreeFrame;
  if (status == kDosOk && freeTail != 0) {
    status = ReadFrame(freeTail, neighbour);
    if (status == kDosOk && (neighbour.type != kFrameFree || neighbour.next != 0)) {
      status = Damaged(kBadFrame, sqd, freeTail);
    }
  }
  if (status != kDosOk) return status;

  // 1. The index, in one write: the later entries one place down, the last one
  //    again in its place, the deleted one behind it (the mark of a deletion in
  //    progress; readers take the message as gone from here on).
  const std::size_t count = index_.size();
  std::vector<std::uint8_t> moved;
  moved.reserve((count - at + 1) * index_entry::kSize);
  auto add = [&moved](const IndexEntry& e) {
    const auto bytes = EncodeIndexEntry(e);
    moved.insert(moved.end(), bytes.begin(), bytes.end());
  };
  for (std::size_t i = at + 1; i < count; ++i) add(index_[i]);
  add(index_[count - 1]);
  add(index_[at]);
  const std::uint64_t movedAt = std::uint64_t{at} * index_entry::kSize;
  status = tx.KeepSize(sqi_, nullptr);
  if (status == kDosOk) status = tx.Remember(sqi_, movedAt, (count - at) * index_entry::kSize);
  if (status == kDosOk) status = WriteSqi(tx, movedAt, moved, false);
  // 2. Out of the message chain.
  if (status == kDosOk) {
    if (frame.prev != 0) {
      status = WriteFrameLink(tx, frame.prev, fh::kNext, frame.next);
    } else {
      header_.beginFrame = frame.next;
    }
  }
  if (status == kDosOk) {
    if (frame.next != 0) {
      status = WriteFrameLink(tx, frame.next, fh::kPrev, frame.prev);
    } else {
      header_.lastFrame = frame.prev;
    }
  }
  // 3. and 4. Onto the end of the free chain; the frame keeps its length.
  if (status == kDosOk) {
    frame.type = kFrameFree;
    frame.prev = freeTail;
    frame.next = 0;
    const auto encoded = EncodeFrameHeader(frame);
    status = WriteSqd(tx, offset, encoded, encoded.size());
  }
  if (status == kDosOk) {
    if (freeTail != 0) {
      status = WriteFrameLink(tx, freeTail, fh::kNext, offset);
    } else {
      header_.freeFrame = offset;
    }
  }
  if (status != kDosOk) return status;
  header_.lastFreeFrame = offset;
  // 5. The base header counts one message less.
  header_.numMsg = static_cast<std::uint32_t>(count - 1);
  header_.highMsg = header_.numMsg;
  status = WriteHeaderToFile(tx);
  if (status != kDosOk) return status;
  index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(at));
  fileIndex_.assign(index_.begin(), index_.end());
  fileEntries_ = index_.size();
  // 6. The entries behind the count are dead now; a failing cut leaves them to
  //    the next change's recovery.
  (void)sqi_.SetSize(std::uint64_t{index_.size()} * index_entry::kSize);
  freeLoaded_ = false;
  if (position_ > at + 1) --position_;
  return 0;
}

Status SquishBase::DeleteMessage() {
  status_ = 0;
  if (!IsOpen()) return status_ = kNoIndex;
  if (!HaveCurrent()) return status_ = kNoSuchMessage;
  const std::uint32_t umsgid = index_[position_ - 1].umsgid;
  status_ = RunChange([this, umsgid](WriteTransaction& tx) {
    // The index was read again under the lock: find the message by its number.
    const std::size_t at = FindIndexOf(umsgid);
    if (at >= index_.size()) return kNoSuchMessage;
    const Status status = DeleteAt(tx, at);
    if (status == kDosOk) position_ = at + 1;
    return status;
  });
  return status_;
}

// --- RewriteHeader -----------------------------------------------------------------------------

// Writes the 238-byte message header of the message ReadHeader read back over
// it, and its index hash (0 once received). The frame header is left alone: its
// links may have changed since we read it. The control information and the text
// behind the header are never touched, so a stored message's kludges stay where
// its writer put them.
void SquishBase::RewriteHeader() {
  status_ = 0;
  if (!haveHeader_) {
    status_ = kNoSuchMessage;
    return;
  }
  const std::uint32_t umsgid = currentUid_;
  const std::uint32_t offset = frameOffset_;
  status_ = RunChange([this, umsgid, offset](WriteTransaction& tx) {
    const std::size_t at = FindIndexOf(umsgid);
    if (at >= index_.size() || index_[at].offset != offset) return kNoSuchMessage;
    FrameHeader frame;
    Status status = ReadMessageFrame(offset, frame);
    if (status == kDosOk) {
      status = WriteSqd(tx, std::uint64_t{offset} + header_.frameHeaderSize, msg_, msg_.size());
    }
    if (status != kDosOk) return status;
    const std::uint32_t hash = IsReceived() ? 0 : SquishHash(GetToName());
    if (hash != index_[at].hash) {
      std::uint8_t bytes[4];
      ByteWriter(bytes).U32(0, hash);
      status = WriteSqi(tx, std::uint64_t{at} * index_entry::kSize + index_entry::kHash, bytes, true);
      if (status != kDosOk) return status;
      index_[at].hash = hash;
    }
    return Status{0};
  });
}

}  // namespace msgbase::squish
