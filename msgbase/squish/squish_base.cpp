// SquishBase: opening and creating the base, the lock, the header and index in
// memory, navigation, name search, last-read, and the header's getters/setters.
//
// Sections: path and files · open/close/create · loading and refreshing ·
// the lock · navigation · name search · counts and last-read · header fields.
#include "msgbase/squish/squish_base.h"

#include <algorithm>
#include <unordered_set>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/text_helpers.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"

namespace msgbase {

std::unique_ptr<MessageBase> CreateSquishBase() { return std::make_unique<squish::SquishBase>(); }

namespace squish {

using platform::kDosOk;
namespace mh = message_header;

namespace {

// The names of a base's three files differ only in their extension.
bool HasSquishExtension(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  return platform::EqualIgnoringCase(tail, ".sqd") || platform::EqualIgnoringCase(tail, ".sqi") ||
         platform::EqualIgnoringCase(tail, ".sql");
}

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Squish bases kept by programs on this platform are spelled in lower case
// ("ru.linux.sqd"); the reader's area ids are upper case ("PUBLIC.SQD"). A new
// file follows the case of its base name. Opening finds either spelling.
bool NameIsLowerCase(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const bool lower = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  const bool upper = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  return lower && !upper;
}

// Opens an existing base file for reading and writing; a base on read-only
// media or without write permission is still readable.
platform::DosStatus OpenShared(platform::File& file, const std::string& name) {
  platform::DosStatus status = file.Open(name, platform::OpenMode::ReadWrite);
  if (status == platform::kDosAccessDenied) status = file.Open(name, platform::OpenMode::ReadOnly);
  return status;
}

}  // namespace

Status SquishBase::Damaged(Status status, const std::string& file, std::uint64_t offset) {
  damageFile_ = file;
  damageOffset_ = offset;
  return NoteDamage(status, file, offset);
}

SquishBase::~SquishBase() { (void)CloseBase(); }  // a destructor has no one to tell; callers close first

// --- Path and files ----------------------------------------------------------------

void SquishBase::SetBasePath(const std::string& location) {
  // Only a Squish extension is cut: any other "." belongs to the name here
  // ("ru.linux", "~/.fido/"), and no length limit of DOS applies.
  std::string path = location;
  if (HasSquishExtension(path)) path.resize(path.size() - 4);
  location_ = path;
  basePath_ = path.empty() || EndsWithSeparator(path) ? std::string() : platform::ResolveDosPath(path);
}

std::string SquishBase::FileName(const char* upperExtension) const {
  std::string extension = upperExtension;
  if (NameIsLowerCase(basePath_)) {
    for (char& c : extension) c = LowerChar(c);
  }
  return basePath_ + "." + extension;
}

Status SquishBase::ReadAt(platform::File& file, std::uint64_t offset, void* buffer, std::size_t count) {
  Status status = file.Seek(offset);
  std::size_t got = 0;
  if (status == kDosOk) status = file.Read(buffer, count, &got);
  if (status == kDosOk && got != count) status = platform::kDosReadFault;
  return status;
}

FileStamp SquishBase::IndexStamp() const {
  FileStamp stamp;
  (void)msgbase::StampOf(sqi_, &stamp);  // an index that cannot be asked gives an empty stamp
  return stamp;
}

// --- Open, close, create -------------------------------------------------------------

Status SquishBase::OpenBase() {
  (void)CloseBase();  // a base still open is given up for the one opened now
  status_ = 0;
  ForgetDamage();
  if (basePath_.empty()) return status_ = kIndexNotOpened;
  if (OpenShared(sqi_, FileName("SQI")) != kDosOk) return status_ = kIndexNotOpened;
  Status status = OpenShared(sqd_, FileName("SQD"));
  if (status == kDosOk) status = LoadBase();
  if (status != kDosOk) {
    (void)sqd_.Close();  // only read so far; the open's failure is reported
    (void)sqi_.Close();
    index_.clear();
    return status_ = status;
  }
  position_ = 0;
  return 0;
}

Status SquishBase::CloseBase() {
  Status status = 0;
  if (locked_) status = ReleaseLock();
  const Status sqdClosed = sqd_.Close();
  const Status sqiClosed = sqi_.Close();
  if (status == 0) status = sqdClosed;
  if (status == 0) status = sqiClosed;
  index_.clear();
  header_ = BaseHeader{};
  position_ = 0;
  ForgetData();
  freeFrames_.clear();
  freeLoaded_ = false;
  return status;
}

Status SquishBase::CreateBase(std::uint16_t maxMessages, std::uint16_t maxAgeDays) {
  if (IsOpen()) return status_ = kBaseIsOpen;
  if (basePath_.empty()) return status_ = platform::kDosPathNotFound;
  // An existing data file holds somebody's mail: creating over it would lose it.
  if (platform::FileExists(FileName("SQD"))) return status_ = platform::kDosFileExists;
  const std::vector<std::uint8_t> header = NewBaseHeader(location_, maxMessages, maxAgeDays);
  platform::File file;
  Status status = file.Create(FileName("SQD"));
  std::size_t put = 0;
  if (status == kDosOk) status = file.Write(header.data(), header.size(), &put);
  const Status closed = file.Close();
  if (status == kDosOk) status = closed;
  // An index or last-read file without a data file belongs to no base.
  for (const char* extension : {"SQI", "SQL"}) {
    if (status != kDosOk) break;
    status = file.Create(FileName(extension));
    const Status done = file.Close();
    if (status == kDosOk) status = done;
  }
  return status_ = status;
}

bool SquishBase::BaseExists() { return !basePath_.empty() && platform::FileExists(FileName("SQD")); }

// --- Loading and refreshing ----------------------------------------------------------

Status SquishBase::ReadBaseHeader(BaseHeader& header) {
  std::uint64_t size = 0;
  Status status = sqd_.Size(&size);
  if (status != kDosOk) return status;
  // The base header's first word is its own length.
  if (size < 2) return Damaged(kBadBaseHeader, FileName("SQD"), 0);
  std::uint8_t firstTwo[2];
  status = ReadAt(sqd_, 0, firstTwo, sizeof firstTwo);
  if (status != kDosOk) return status;
  const std::size_t length = BaseHeaderLength(firstTwo);
  if (length == 0 || size < length) return Damaged(kBadBaseHeader, FileName("SQD"), 0);
  std::vector<std::uint8_t> raw(length);
  status = ReadAt(sqd_, 0, raw.data(), raw.size());
  if (status != kDosOk) return status;
  return DecodeBaseHeader(raw, header) ? Status{0} : Damaged(kBadBaseHeader, FileName("SQD"), 0);
}

Status SquishBase::LoadIndex() {
  index_.clear();
  fileIndex_.clear();
  indexFromFrames_ = false;
  indexAgrees_ = false;
  std::uint64_t size = 0;
  Status status = sqi_.Size(&size);
  if (status != kDosOk) return status;
  fileEntries_ = size / index_entry::kSize;
  // The header's count rules. Up to two entries behind it are what a change
  // that did not finish left (ClassifyLeftover); fewer entries than counted is
  // a damaged index, and the messages are then read through the frames.
  indexComplete_ = fileEntries_ >= header_.numMsg;
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(fileEntries_, std::uint64_t{header_.numMsg} + 2));
  // Read in blocks and decoded as they come: the index of 100,000 messages is
  // 1.2 MB, and opening the area should not hold it twice.
  constexpr std::size_t kBlockEntries = 4096;
  std::vector<std::uint8_t> block(std::min(count, kBlockEntries) * index_entry::kSize);
  fileIndex_.reserve(count);
  if (count > 0) status = sqi_.Seek(0);
  for (std::size_t done = 0; status == kDosOk && done < count;) {
    const std::size_t entries = std::min(count - done, kBlockEntries);
    std::size_t got = 0;
    status = sqi_.Read(block.data(), entries * index_entry::kSize, &got);
    if (status == kDosOk && got != entries * index_entry::kSize) status = platform::kDosReadFault;
    if (status == kDosOk) AppendIndexEntries(std::span(block).first(got), fileIndex_);
    done += entries;
  }
  if (status != kDosOk) {
    fileIndex_.clear();
    return status;
  }
  indexStamp_ = IndexStamp();

  // The header's first and last frame are not asked for here: an index whose
  // own entries hold together is read as it is (a store checks the ends).
  std::vector<IndexEntry> withoutDeleted;
  std::span<const IndexEntry> view;
  if (ClassifyLeftover() == Leftover::kDelete) {
    // Another writer is half way through a deletion (or was stopped there): the
    // message it takes out is gone already.
    withoutDeleted = WithoutDeleted();
    view = withoutDeleted;
  } else if (indexComplete_) {
    view = std::span(fileIndex_).first(header_.numMsg);
  }
  indexAgrees_ = indexComplete_ && IndexAgrees(view, false);
  if (indexAgrees_) {
    index_.assign(view.begin(), view.end());
  } else {
    indexFromFrames_ = true;
    status = IndexFromChain(index_);
    if (status != kDosOk) return status;
  }
  indexSorted_ = true;  // both ways of building it give ascending numbers
  indexLowest_ = 0xFFFFFFFFu;
  indexHighest_ = 0;
  for (const IndexEntry& entry : index_) {
    indexLowest_ = std::min(indexLowest_, entry.offset);
    indexHighest_ = std::max(indexHighest_, entry.offset);
  }
  return 0;
}

bool SquishBase::IndexAgrees(std::span<const IndexEntry> view, bool ends) const {
  const std::uint64_t smallest = std::uint64_t{header_.frameHeaderSize} + mh::kSize;
  std::uint32_t previous = 0;
  // Frames written one behind the other lie in the order of their numbers:
  // offsets that ascend are distinct without a sort.
  bool ascending = true;
  for (std::size_t i = 0; i < view.size(); ++i) {
    const IndexEntry& entry = view[i];
    if (!SaneUmsgid(entry.umsgid) || entry.umsgid <= previous) return false;
    if (entry.offset < header_.length || entry.offset + smallest > header_.endFrame) return false;
    previous = entry.umsgid;
    if (i > 0 && entry.offset <= view[i - 1].offset) ascending = false;
  }
  if (!ascending) {
    std::vector<std::uint32_t> offsets;
    offsets.reserve(view.size());
    for (const IndexEntry& entry : view) offsets.push_back(entry.offset);
    std::sort(offsets.begin(), offsets.end());
    if (std::adjacent_find(offsets.begin(), offsets.end()) != offsets.end()) return false;
  }
  return !ends || EndsAgree(view);
}

bool SquishBase::EndsAgree(std::span<const IndexEntry> view) const {
  if (view.empty()) return header_.beginFrame == 0 && header_.lastFrame == 0;
  return view.front().offset == header_.beginFrame && view.back().offset == header_.lastFrame;
}

SquishBase::Leftover SquishBase::ClassifyLeftover() const {
  const std::uint64_t counted = header_.numMsg;
  if (fileEntries_ <= counted) return Leftover::kNone;
  if (fileEntries_ > counted + 2 || fileIndex_.size() != fileEntries_) return Leftover::kUnknown;
  const IndexEntry& last = fileIndex_.back();
  const auto committed = fileIndex_.begin() + static_cast<std::ptrdiff_t>(counted);
  const bool named = std::any_of(fileIndex_.begin(), committed,
                                 [&](const IndexEntry& e) { return e.offset == last.offset; });
  if (fileEntries_ == counted + 2) {
    // The moved last entry, then the deleted one, both behind the count.
    const bool repeated = counted > 0 && fileIndex_[counted] == fileIndex_[counted - 1];
    return repeated && !named && last.umsgid < header_.uid ? Leftover::kDeleteDone : Leftover::kUnknown;
  }
  if (counted > 0 && last == fileIndex_[counted - 1]) return Leftover::kDelete;  // the last message
  if (counted >= 2 && fileIndex_[counted - 1] == fileIndex_[counted - 2] && !named && last.umsgid < header_.uid) {
    return Leftover::kDelete;
  }
  const bool above = counted == 0 || last.umsgid > fileIndex_[counted - 1].umsgid;
  return !named && above ? Leftover::kStore : Leftover::kUnknown;
}

std::vector<IndexEntry> SquishBase::WithoutDeleted() const {
  const IndexEntry deleted = fileIndex_.back();
  std::vector<IndexEntry> view;
  for (std::size_t i = 0; i < header_.numMsg && i < fileIndex_.size(); ++i) {
    if (fileIndex_[i].offset == deleted.offset) continue;
    if (!view.empty() && view.back() == fileIndex_[i]) continue;
    view.push_back(fileIndex_[i]);
  }
  return view;
}

Status SquishBase::IndexFromChain(std::vector<IndexEntry>& out) {
  out.clear();
  // What the index says of a frame, where its number is a number at all.
  std::vector<IndexEntry> known;
  for (std::size_t i = 0; i < fileIndex_.size() && i < header_.numMsg; ++i) {
    if (SaneUmsgid(fileIndex_[i].umsgid)) known.push_back(fileIndex_[i]);
  }
  std::sort(known.begin(), known.end(),
            [](const IndexEntry& a, const IndexEntry& b) { return a.offset < b.offset; });
  std::uint64_t size = 0;
  if (const Status status = SqdSize(size); status != kDosOk) return status;
  // Each frame takes at least a frame header and a message header: a chain
  // longer than the file can hold loops.
  const std::uint64_t most = size / (std::uint64_t{header_.frameHeaderSize} + mh::kSize);
  std::unordered_set<std::uint32_t> seen;
  std::uint32_t previous = 0;
  for (std::uint32_t at = header_.beginFrame; at != 0 && out.size() < most;) {
    if (seen.count(at) != 0) break;
    FrameHeader frame;
    if (ReadMessageFrame(at, frame) != kDosOk) break;
    seen.insert(at);
    MessageHeader msg{};
    if (ReadData(std::uint64_t{at} + header_.frameHeaderSize, msg.data(), msg.size()) != kDosOk) break;
    ByteReader in(msg);
    const auto it = std::lower_bound(known.begin(), known.end(), at,
                                     [](const IndexEntry& e, std::uint32_t o) { return e.offset < o; });
    const bool indexed = it != known.end() && it->offset == at;
    // The frame's own number, where its writer set one, is what the index was
    // made from; else the index's number for this frame, or for its place when
    // the entry's offset is what is damaged. An index number above the next
    // entry's is itself damage: taking it would hide every message after it.
    const std::size_t place = out.size();
    const bool placed = place < fileIndex_.size() && place < header_.numMsg;
    std::uint32_t number = indexed ? it->umsgid : placed ? fileIndex_[place].umsgid : 0;
    if (placed && number == fileIndex_[place].umsgid &&
        NumberPastItsFollower(fileIndex_, place, header_.numMsg, previous)) {
      number = 0;
    }
    if ((in.U32(mh::kAttr) & kAttrUmsgidValid) != 0 && SaneUmsgid(in.U32(mh::kUmsgid)) &&
        in.U32(mh::kUmsgid) > previous) {
      number = in.U32(mh::kUmsgid);
    }
    if (!SaneUmsgid(number) || number <= previous) number = previous + 1;
    if (!SaneUmsgid(number)) break;
    const bool received = (in.U32(mh::kAttr) & kAttrReceived) != 0;
    const std::uint32_t hash =
        indexed ? it->hash : received ? 0 : SquishHash(in.ZeroText(mh::kTo, mh::kNameSize));
    out.push_back(IndexEntry{at, number, hash});
    previous = number;
    at = frame.next;
  }
  return 0;
}

Status SquishBase::LoadBase() {
  ForgetData();
  BaseHeader header;
  const Status status = ReadBaseHeader(header);
  if (status != kDosOk) {
    header_ = BaseHeader{};
    index_.clear();
    return status;
  }
  header_ = std::move(header);
  return LoadIndex();
}

// The base header tells whether messages came or went; the index file's size and
// time tell whether another program changed an entry. Either reads both again:
// one small read per seek instead of the whole index.
bool SquishBase::RefreshIfChanged() {
  if (!IsOpen() || locked_) return false;
  ForgetData();
  BaseHeader header;
  const Status status = ReadBaseHeader(header);
  if (status != kDosOk) {
    status_ = status;
    return false;
  }
  if (header.raw == header_.raw && IndexStamp() == indexStamp_) return false;
  header_ = std::move(header);
  status_ = LoadIndex();
  return true;
}

std::size_t SquishBase::FindIndexOf(std::uint32_t umsgid) const {
  if (indexSorted_) {
    const auto it = std::lower_bound(index_.begin(), index_.end(), umsgid,
                                     [](const IndexEntry& e, std::uint32_t id) { return e.umsgid < id; });
    if (it != index_.end() && it->umsgid == umsgid) return static_cast<std::size_t>(it - index_.begin());
    return index_.size();
  }
  const auto it =
      std::find_if(index_.begin(), index_.end(), [&](const IndexEntry& e) { return e.umsgid == umsgid; });
  return static_cast<std::size_t>(it - index_.begin());
}

// --- The lock ------------------------------------------------------------------------
// Byte 0 of .SQD, as every Squish program locks it. What we hold in memory may be
// stale by then, so the header and the index are read again under the lock.

Status SquishBase::TakeLock() {
  if (!IsOpen()) return kNoIndex;
  if (locked_) return 0;
  Status status = platform::LockRegionRetry(sqd_, 0, 1);
  if (status != kDosOk) return status;
  locked_ = true;
  freeLoaded_ = false;
  ForgetData();
  // The header always; the index again when the header or the index file shows
  // a change (every store or delete of another program changes the header).
  BaseHeader header;
  status = ReadBaseHeader(header);
  if (status == kDosOk && (header.raw != header_.raw || IndexStamp() != indexStamp_)) {
    header_ = std::move(header);
    status = LoadIndex();
  }
  if (status != kDosOk) {
    header_ = BaseHeader{};  // so that the next look reads both again
    index_.clear();
    (void)platform::UnlockRegion(sqd_, 0, 1);  // the refresh's failure is what the caller hears
    locked_ = false;
  }
  return status;
}

Status SquishBase::ReleaseLock() {
  if (!locked_) return 0;
  // Every change is written when it is made; noting the index file's state
  // before letting go keeps our own writes from looking like another program's.
  indexStamp_ = IndexStamp();
  locked_ = false;
  return platform::UnlockRegion(sqd_, 0, 1);
}

bool SquishBase::LockBase() {
  if (locked_) return false;
  status_ = TakeLock();
  return status_ == 0;
}

bool SquishBase::UnlockBase() {
  if (!locked_) return false;
  status_ = ReleaseLock();
  return status_ == 0;
}

bool SquishBase::LockedByWriter() {
  if (IsOpen()) return RegionLockedByOther(sqd_, 0, 1);
  return !basePath_.empty() && RegionLockedByOther(FileName("SQD"), 0, 1);
}

// --- Navigation ----------------------------------------------------------------------

void SquishBase::SeekFirst(MessageNumber number) {
  SeekFirstNumber(number < 0 ? 0 : static_cast<std::uint32_t>(number));
}

void SquishBase::SeekFirstNumber(std::uint32_t target) {
  status_ = 0;
  RefreshIfChanged();
  if (indexSorted_) {
    const auto it = std::lower_bound(index_.begin(), index_.end(), target,
                                     [](const IndexEntry& e, std::uint32_t id) { return e.umsgid < id; });
    position_ = static_cast<std::size_t>(it - index_.begin()) + 1;
    return;
  }
  position_ = 1;
  while (position_ <= index_.size() && index_[position_ - 1].umsgid < target) ++position_;
}

void SquishBase::SeekNext() {
  if (position_ <= index_.size()) ++position_;
}

void SquishBase::SeekPrior() {
  if (position_ > index_.size() + 1) position_ = index_.size() + 1;
  position_ = position_ < 2 ? 0 : position_ - 1;
}

bool SquishBase::SeekFound() { return GetMessageNumber() >= 0; }

MessageNumber SquishBase::GetMessageNumber() {
  return HaveCurrent() ? static_cast<MessageNumber>(index_[position_ - 1].umsgid) : -1;
}

std::uint32_t SquishBase::GetPosition() { return static_cast<std::uint32_t>(GetMessageNumber()); }

// A position is a UMSGID; the one of "no message" (all bits set) stays past the end.
void SquishBase::SetPosition(std::uint32_t position) { SeekFirstNumber(position); }

MessageNumber SquishBase::GetDisplayNumber() {
  return HaveCurrent() ? static_cast<MessageNumber>(position_) : 0;
}

MessageNumber SquishBase::GetHighestNumber() {
  // The next UMSGID less one; never below the last number in the index, whatever
  // the header says, and never a number a damaged header makes up.
  std::uint32_t highest = header_.uid > 0 && header_.uid - 1 <= kHighestUmsgid ? header_.uid - 1 : 0;
  if (!index_.empty()) highest = std::max(highest, index_.back().umsgid);
  return static_cast<MessageNumber>(highest);
}

// The frame of the current message. Another program may have deleted or moved
// the message since we read the index: when its frame no longer checks out, the
// index is read again (if the files changed) and the message looked up by its
// number once more.
Status SquishBase::ReadCurrentFrame(IndexEntry& entry, FrameHeader& frame) {
  if (!HaveCurrent()) return kNoSuchMessage;
  entry = index_[position_ - 1];
  const Status status = ReadMessageFrame(entry.offset, frame);
  if (status == kDosOk || locked_) return status;
  // Nothing changed on disk: the frame itself is damaged.
  if (!RefreshIfChanged()) return status;
  const std::size_t at = FindIndexOf(entry.umsgid);
  if (at >= index_.size()) return kNoSuchMessage;
  position_ = at + 1;
  entry = index_[at];
  return ReadMessageFrame(entry.offset, frame);
}

void SquishBase::ReadHeader() {
  status_ = 0;
  ForgetDamage();
  ClearHeader();
  written_ = {};
  IndexEntry entry;
  FrameHeader frame;
  Status status = ReadCurrentFrame(entry, frame);
  if (status == kDosOk) {
    status = ReadData(std::uint64_t{entry.offset} + header_.frameHeaderSize, msg_.data(), msg_.size());
  }
  if (status != kDosOk) {
    ClearHeader();
    status_ = status;
    return;
  }
  haveHeader_ = true;
  frameOffset_ = entry.offset;
  currentUid_ = entry.umsgid;
}

void SquishBase::ClearHeader() {
  msg_.fill(0);
  haveHeader_ = false;
  frameOffset_ = 0;
  currentUid_ = 0;
}

// --- Name search -----------------------------------------------------------------------
// The index keeps a hash of each to name, so only messages whose hash matches
// have their header read.

void SquishBase::FindFirstTo(const std::string& name, const std::string& secondName) {
  status_ = 0;
  position_ = 0;
  RefreshIfChanged();
  const std::string names[2] = {name, secondName};
  for (int i = 0; i < 2; ++i) {
    const std::string cut = names[i].substr(0, mh::kNameSize - 1);
    findNames_[i] = UpperText(cut);
    findHashes_[i] = SquishHash(cut);
  }
  FindNextTo();
}

void SquishBase::FindNextTo() {
  while (position_ <= index_.size()) {
    ++position_;
    if (!HaveCurrent()) break;
    const std::uint32_t hash = index_[position_ - 1].hash & ~kHashReadBit;
    bool candidate = false;
    for (int i = 0; i < 2; ++i) {
      // An empty name (no second name given) looks for nobody.
      if (!findNames_[i].empty() && hash == findHashes_[i]) candidate = true;
    }
    if (!candidate) continue;
    const std::size_t at = position_;
    ReadHeader();
    // A reread index may place the message elsewhere; the search goes on forward.
    position_ = std::max(position_, at);
    if (!haveHeader_ || IsReceived()) continue;
    const std::string to = UpperText(GetToName());
    if (to == findNames_[0] || to == findNames_[1]) return;
  }
}

bool SquishBase::FoundTo() { return HaveCurrent(); }

// --- Counts and last-read --------------------------------------------------------------

std::uint32_t SquishBase::CountMessages() {
  // From the file each time: another program may have stored or deleted since.
  if (!sqd_.IsOpen()) return 0;
  std::uint8_t bytes[4];
  if (ReadAt(sqd_, base_header::kNumMsg, bytes, sizeof bytes) != kDosOk) return 0;
  return ByteReader(bytes).U32(0);
}

// Numbers are UMSGIDs, which the index holds in ascending order (a damaged
// index that does not is counted through).
std::uint32_t SquishBase::CountMessagesAbove(MessageNumber number) {
  RefreshIfChanged();
  if (number < 0) return static_cast<std::uint32_t>(index_.size());
  const auto above = [number](const IndexEntry& e) { return e.umsgid > static_cast<std::uint32_t>(number); };
  if (indexSorted_) {
    const auto it = std::find_if(std::lower_bound(index_.begin(), index_.end(), static_cast<std::uint32_t>(number),
                                                  [](const IndexEntry& e, std::uint32_t id) { return e.umsgid < id; }),
                                 index_.end(), above);
    return static_cast<std::uint32_t>(index_.end() - it);
  }
  return static_cast<std::uint32_t>(std::count_if(index_.begin(), index_.end(), above));
}

MessageNumber SquishBase::GetLastRead(std::uint32_t user) {
  status_ = 0;
  if (basePath_.empty()) return 0;
  std::uint8_t bytes[kLastReadSize];
  const Status status =
      ReadFileBlock(FileName("SQL"), bytes, sizeof bytes, std::uint64_t{user} * kLastReadSize);
  // A missing or shorter file simply has no entry for this user yet.
  if (status == kFileMissing || status == platform::kDosReadFault) return 0;
  if (status != kDosOk) {
    status_ = status;
    return 0;
  }
  return static_cast<MessageNumber>(ByteReader(bytes).U32(0));
}

void SquishBase::SetLastRead(std::uint32_t user, MessageNumber number) {
  status_ = 0;
  if (basePath_.empty()) {
    status_ = kNoIndex;
    return;
  }
  const std::uint64_t offset = std::uint64_t{user} * kLastReadSize;
  std::uint8_t bytes[kLastReadSize];
  ByteWriter(bytes).U32(0, static_cast<std::uint32_t>(number));
  status_ = ExtendFile(FileName("SQL"), offset + kLastReadSize);
  if (status_ == kDosOk) status_ = WriteFileBlock(FileName("SQL"), bytes, sizeof bytes, offset);
}

// --- Header fields -----------------------------------------------------------------------

void SquishBase::SetAttribute(std::uint32_t bit, bool on) {
  std::uint32_t attr = Attributes();
  attr = on ? (attr | bit) : (attr & ~bit);
  ByteWriter(msg_).U32(mh::kAttr, attr);
}

std::uint32_t SquishBase::Attributes() const { return ByteReader(msg_).U32(mh::kAttr); }

bool SquishBase::HasAttribute(std::uint32_t bit) const { return (Attributes() & bit) != 0; }

bool SquishBase::IsUnsent() { return haveHeader_ && !HasAttribute(kAttrScanned); }

void SquishBase::SetDestAddress(const MessageAddress& address) {
  ByteWriter out(msg_);
  out.Address(mh::kDest, address);
}

void SquishBase::SetOrigAddress(const MessageAddress& address) {
  ByteWriter out(msg_);
  out.Address(mh::kOrig, address);
}

void SquishBase::GetOrigAddress(MessageAddress& address) {
  ByteReader in(msg_);
  address = in.Address(mh::kOrig);
}

void SquishBase::GetDestAddress(MessageAddress& address) {
  ByteReader in(msg_);
  address = in.Address(mh::kDest);
}

namespace {

void PutField(MessageHeader& msg, std::size_t offset, std::size_t size, const std::string& text) {
  std::fill(msg.begin() + static_cast<std::ptrdiff_t>(offset),
            msg.begin() + static_cast<std::ptrdiff_t>(offset + size), 0);
  ByteWriter(msg).ZeroText(offset, size - 1, text);
}

}  // namespace

void SquishBase::SetFromName(const std::string& name) { PutField(msg_, mh::kFrom, mh::kNameSize, name); }

void SquishBase::SetToName(const std::string& name) { PutField(msg_, mh::kTo, mh::kNameSize, name); }

void SquishBase::SetSubject(const std::string& subject) {
  PutField(msg_, mh::kSubject, mh::kSubjectSize, subject);
}

std::string SquishBase::GetFromName() { return ByteReader(msg_).ZeroText(mh::kFrom, mh::kNameSize); }

std::string SquishBase::GetToName() { return ByteReader(msg_).ZeroText(mh::kTo, mh::kNameSize); }

std::string SquishBase::GetSubject() { return ByteReader(msg_).ZeroText(mh::kSubject, mh::kSubjectSize); }

void SquishBase::SetReplyTo(MessageNumber number) {
  ByteWriter(msg_).U32(mh::kReplyTo, static_cast<std::uint32_t>(number));
}

void SquishBase::SetFirstReply(MessageNumber number) {
  ByteWriter(msg_).U32(mh::kReplies, static_cast<std::uint32_t>(number));
}

MessageNumber SquishBase::GetReplyTo() { return static_cast<MessageNumber>(ByteReader(msg_).U32(mh::kReplyTo)); }

MessageNumber SquishBase::GetFirstReply() {
  return static_cast<MessageNumber>(ByteReader(msg_).U32(mh::kReplies));
}

namespace {

// Date written, stored as the DOS date word followed by the DOS time word (the
// order of the Opus stamps that Squish took over).
std::uint32_t StampAt(const MessageHeader& msg, std::size_t offset) {
  ByteReader in(msg);
  return JoinDosWords(in.U16(offset), in.U16(offset + 2));
}

}  // namespace

// The stored stamp of the current message (zero: none); a message being built
// has none until it is stored, and answers the date it was given (none after a
// read).
DateTime SquishBase::GetWritten() {
  const std::uint32_t stamp = StampAt(msg_, mh::kDateWritten);
  return stamp != 0 ? UnpackDosDateTime(stamp) : written_;
}

}  // namespace squish
}  // namespace msgbase
