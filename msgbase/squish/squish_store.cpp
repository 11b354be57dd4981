// SquishBase: storing, deleting and rewriting messages.
//
// Sections: frame reads and checks · writes within a change · the change
// wrapper (lock, checks, roll back on failure) · WriteMessage and the free
// frames · DeleteMessage and purging · RewriteHeader.
//
// Every change runs under the lock on a header and index just read again. Before
// anything is written the base is checked (counts, offsets, the frames the change
// touches and their links); a damaged base answers a status and stays as it was.
// Writes go in an order that keeps the base readable at every step: the new frame
// first (in space nobody references), then the links, the index entry, and the
// base header last. Each change is one transaction (write_transaction.h): every
// overwritten byte range is noted first, so a failing write puts back what was
// there and the base is as before the call.
#include <algorithm>
#include <cctype>
#include <functional>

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
    return NoteDamage(kBadFrame, FileName("SQD"), offset);
  }
  std::uint8_t bytes[fh::kSize];
  if (const Status read = ReadData(offset, bytes, sizeof bytes); read != kDosOk) return read;
  const std::optional<FrameHeader> decoded = DecodeFrameHeader(bytes);
  if (!decoded || decoded->id != kFrameId) return NoteDamage(kBadFrame, FileName("SQD"), offset);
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
    return NoteDamage(kBadFrame, FileName("SQD"), offset);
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

// What every change needs of the base before it writes: an index that matches
// the header, an end of file inside the file, frame chains whose ends agree with
// the message count, and every indexed frame before the end of file (so that a
// new frame never lands on one).
Status SquishBase::CheckWritable() {
  if (!indexComplete_ || index_.size() != header_.numMsg) return kIndexMismatch;
  std::uint64_t size = 0;
  if (const Status status = SqdSize(size); status != kDosOk) return status;
  const BaseHeader& h = header_;
  if (h.endFrame < h.length || h.endFrame > size) return kIndexMismatch;
  if ((h.numMsg == 0) != (h.beginFrame == 0) || (h.beginFrame == 0) != (h.lastFrame == 0)) return kBadFrame;
  if ((h.freeFrame == 0) != (h.lastFreeFrame == 0)) return kBadFrame;
  const std::uint64_t smallest = std::uint64_t{h.frameHeaderSize} + mh::kSize;
  if (!index_.empty() && (indexLowest_ < h.length || indexHighest_ + smallest > h.endFrame)) {
    return kIndexMismatch;
  }
  return 0;
}

Status SquishBase::RunChange(const std::function<Status(WriteTransaction&)>& change) {
  if (!IsOpen()) return kNoIndex;
  WriteTransaction tx(WriterLock());
  if (const Status locked = tx.Begin(); locked != kDosOk) return locked;
  Status status = CheckWritable();
  if (status == kDosOk) status = change(tx);
  if (status != kDosOk) {
    UndoChange(tx);
  } else {
    tx.Commit();
  }
  const Status released = tx.End();
  return status != kDosOk ? status : released;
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
      return kBadFrame;
    }
    freeFrames_.push_back(FreeFrame{offset, frame.frameLength, frame.prev, frame.next});
    prev = offset;
    offset = frame.next;
  }
  if (offset == 0 && header_.lastFreeFrame != prev) return kBadFrame;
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
  const std::uint32_t offset = reuse ? chosen.offset : header_.endFrame;
  const std::uint32_t frameLength = reuse ? chosen.frameLength : needed;
  if (!reuse && std::uint64_t{offset} + frameSize + needed > 0xFFFFFFFFu) return platform::kDosDiskFull;

  // The last message frame gets the new one as its next: it must be a message
  // frame that ends the chain.
  const std::uint32_t oldLast = header_.lastFrame;
  if (oldLast != 0) {
    FrameHeader last;
    if (const Status status = ReadMessageFrame(oldLast, last); status != kDosOk) return status;
    if (last.next != 0) return kBadFrame;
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

  Status status = 0;
  if (reuse) status = UnlinkFree(tx, chosen);
  // A reused frame's header is noted for the undo; appended space is nobody's.
  if (status == kDosOk) status = WriteSqd(tx, offset, bytes, reuse ? frameSize : 0);
  if (status == kDosOk) {
    if (oldLast != 0) {
      status = WriteFrameLink(tx, oldLast, fh::kNext, offset);
    } else {
      header_.beginFrame = offset;
    }
  }
  if (status != kDosOk) return status;
  header_.lastFrame = offset;
  if (!reuse) header_.endFrame = offset + frameSize + needed;

  // UMSGIDs only grow: never below one, never at or below the last one indexed.
  umsgid = std::max<std::uint32_t>(header_.uid, 1);
  if (!index_.empty() && index_.back().umsgid >= umsgid) umsgid = index_.back().umsgid + 1;
  const IndexEntry entry{offset, umsgid, SquishHash(GetToName())};
  status = WriteSqi(tx, std::uint64_t{index_.size()} * index_entry::kSize, EncodeIndexEntry(entry), false);
  if (status != kDosOk) return status;

  header_.numMsg = static_cast<std::uint32_t>(index_.size() + 1);
  header_.highMsg = header_.numMsg;
  header_.uid = umsgid + 1;
  status = WriteHeaderToFile(tx);
  if (status != kDosOk) return status;
  index_.push_back(entry);
  indexLowest_ = index_.size() == 1 ? offset : std::min(indexLowest_, offset);
  indexHighest_ = index_.size() == 1 ? offset : std::max(indexHighest_, offset);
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

// Deletes the message at `at` (0-based): out of the message chain, onto the end of
// the free chain, out of the index. Every frame touched is checked first.
Status SquishBase::DeleteAt(WriteTransaction& tx, std::size_t at) {
  if (at >= index_.size()) return kNoSuchMessage;
  const std::uint32_t offset = index_[at].offset;
  FrameHeader frame;
  Status status = ReadMessageFrame(offset, frame);
  if (status != kDosOk) return status;
  FrameHeader neighbour;
  if (frame.prev != 0) {
    status = ReadFrame(frame.prev, neighbour);
    if (status == kDosOk && (neighbour.type != kFrameMessage || neighbour.next != offset)) status = kBadFrame;
  } else if (header_.beginFrame != offset) {
    status = kBadFrame;
  }
  if (status == kDosOk && frame.next != 0) {
    status = ReadFrame(frame.next, neighbour);
    if (status == kDosOk && (neighbour.type != kFrameMessage || neighbour.prev != offset)) status = kBadFrame;
  } else if (status == kDosOk && header_.lastFrame != offset) {
    status = kBadFrame;
  }
  const std::uint32_t freeTail = header_.lastFreeFrame;
  if (status == kDosOk && freeTail != 0) {
    status = ReadFrame(freeTail, neighbour);
    if (status == kDosOk && (neighbour.type != kFrameFree || neighbour.next != 0)) status = kBadFrame;
  }
  if (status != kDosOk) return status;

  // Out of the message chain.
  if (frame.prev != 0) {
    status = WriteFrameLink(tx, frame.prev, fh::kNext, frame.next);
  } else {
    header_.beginFrame = frame.next;
  }
  if (status == kDosOk) {
    if (frame.next != 0) {
      status = WriteFrameLink(tx, frame.next, fh::kPrev, frame.prev);
    } else {
      header_.lastFrame = frame.prev;
    }
  }
  // Onto the end of the free chain; the frame keeps its length.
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

  // The later index entries move down one place; the file is cut after the header
  // counts one message less (an entry left behind it is ignored by every reader).
  const std::size_t count = index_.size();
  if (at + 1 < count) {
    std::vector<std::uint8_t> moved((count - at - 1) * index_entry::kSize);
    ByteWriter out(moved);
    for (std::size_t i = at + 1; i < count; ++i) {
      out.Bytes((i - at - 1) * index_entry::kSize, EncodeIndexEntry(index_[i]));
    }
    status = WriteSqi(tx, std::uint64_t{at} * index_entry::kSize, moved, true);
    if (status != kDosOk) return status;
  }
  header_.numMsg = static_cast<std::uint32_t>(count - 1);
  header_.highMsg = header_.numMsg;
  status = WriteHeaderToFile(tx);
  if (status != kDosOk) return status;
  index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(at));
  // The header's count is written: index entries past it are never read, so a
  // failing cut leaves only dead bytes.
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
