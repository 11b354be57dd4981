// HudsonBase: one board of a Hudson message base as a MessageBase.
//
// The object keeps the five base files open (shared with the tosser and other
// readers), a copy of MSGINFO.BBS, the current header record and the text of the
// current message. Reading never writes. Changes to the counters happen only
// while the lock is held (LockBase/UnlockBase); every read of a length, count or
// record number taken from a file is checked against the files' sizes.
//
// The code is split by concern:
//   hudson_base.cpp      opening, creating, closing, the lock, header fields
//   hudson_scan.cpp      the cached index, the seeks and the name search
//   hudson_text.cpp      reading text blocks and building a new text
//   hudson_write.cpp     storing, rewriting and deleting messages, export lists
//   hudson_layout.cpp    what part of the files a reader takes, and whether a
//                        writer may write (a store's cut-short tail, damage)
//   hudson_check.cpp     CheckBase, RepairBase, BaseFiles
//   hudson_lastread.cpp  LastRead.Bbs
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "msgbase/common/file_window.h"
#include "msgbase/common/write_transaction.h"
#include "msgbase/hudson/hudson_records.h"
#include "msgbase/message_base.h"
#include "platform/file.h"

namespace msgbase::hudson {

// The format's own status codes in words (hudson_status.cpp).
std::span<const StatusTextEntry> HudsonStatusTexts();

// The stamp of an open file now (file_window.h); an invalid stamp when it
// cannot be taken.
FileStamp CurrentStamp(const platform::File& file);

class HudsonBase final : public MessageBase {
 public:
  static constexpr std::uint8_t kForHeader = 1, kForText = 2;
  // Texts are short and stored one after the other: one read serves many.
  static constexpr std::size_t kTextWindow = 256 * 1024;

  HudsonBase() { SetStatusTexts(HudsonStatusTexts()); }
  ~HudsonBase() override;

  // --- The base -----------------------------------------------------------------
  void SetBasePath(const std::string& location) override;
  [[nodiscard]] Status OpenBase() override;
  [[nodiscard]] Status CloseBase() override;
  [[nodiscard]] Status CreateBase(std::uint16_t maxMessages, std::uint16_t maxAgeDays) override;
  // MSGINFO.BBS is in the directory (every board shares the one base).
  bool BaseExists() override;
  bool LockBase() override;
  bool UnlockBase() override;
  bool LockedByWriter() override;

  // --- Header setters -------------------------------------------------------------
  void SetDestAddress(const MessageAddress& address) override;
  void SetOrigAddress(const MessageAddress& address) override;
  void SetFromName(const std::string& name) override;
  void SetToName(const std::string& name) override;
  void SetSubject(const std::string& subject) override;
  void SetCost(std::uint16_t cost) override;
  void SetReplyTo(MessageNumber number) override;
  void SetFirstReply(MessageNumber number) override;
  void SetWritten(const DateTime& when) override;
  void SetLocal(bool on) override { SetMsgAttr(msgattr::kLocal, on); }
  void SetReceived(bool on) override { SetMsgAttr(msgattr::kReceived, on); }
  void SetPrivate(bool on) override { SetMsgAttr(msgattr::kPrivate, on); }
  void SetCrash(bool on) override { SetNetAttr(netattr::kCrash, on); }
  void SetKillSent(bool on) override { SetNetAttr(netattr::kKillSent, on); }
  void SetSent(bool on) override { SetNetAttr(netattr::kSent, on); }
  void SetFileAttach(bool on) override { SetNetAttr(netattr::kFileAttach, on); }
  void SetReceiptRequest(bool on) override { SetNetAttr(netattr::kReceiptRequest, on); }
  void SetAuditRequest(bool on) override { SetNetAttr(netattr::kAuditRequest, on); }
  void SetIsReceipt(bool on) override { SetNetAttr(netattr::kIsReceipt, on); }
  void SetFileRequest(bool on) override { SetNetAttr(netattr::kFileRequest, on); }

  // --- Building a text ----------------------------------------------------------
  void PutText(const std::string& text) override;
  void PutChar(char c) override;
  void PutLine(const std::string& text) override;
  [[nodiscard]] Status WriteMessage() override;

  // --- Reading a text -------------------------------------------------------------
  char GetChar() override;
  void ReadLine(std::string& line, std::uint16_t maxLength) override;
  bool EndOfText() override { return endOfText_; }
  void StartText() override;
  void ReadLeadingKludges(std::string& lines) override;
  std::uint32_t GetTextPosition() override;
  void SetTextPosition(std::uint32_t position) override;

  // --- Header getters -------------------------------------------------------------
  std::string GetFromName() override;
  std::string GetToName() override;
  std::string GetSubject() override;
  std::uint16_t GetCost() override;
  DateTime GetWritten() override;
  MessageNumber GetReplyTo() override;
  MessageNumber GetFirstReply() override;
  MessageNumber GetMessageNumber() override;
  void GetOrigAddress(MessageAddress& address) override;
  void GetDestAddress(MessageAddress& address) override;
  bool IsLocal() override { return MsgAttr(msgattr::kLocal); }
  bool IsCrash() override { return NetAttr(netattr::kCrash); }
  bool IsKillSent() override { return NetAttr(netattr::kKillSent); }
  bool IsSent() override { return NetAttr(netattr::kSent); }
  bool IsFileAttach() override { return NetAttr(netattr::kFileAttach); }
  bool IsReceiptRequest() override { return NetAttr(netattr::kReceiptRequest); }
  bool IsAuditRequest() override { return NetAttr(netattr::kAuditRequest); }
  bool IsReceipt() override { return NetAttr(netattr::kIsReceipt); }
  bool IsFileRequest() override { return NetAttr(netattr::kFileRequest); }
  bool IsReceived() override { return MsgAttr(msgattr::kReceived); }
  bool IsPrivate() override { return MsgAttr(msgattr::kPrivate); }
  bool IsDeleted() override { return MsgAttr(msgattr::kDeleted); }
  bool IsUnsent() override { return unsent_; }
  void SetUnsent(bool on) override { unsent_ = on; }

  // --- Moving between messages ----------------------------------------------------
  std::uint32_t GetPosition() override;
  void SetPosition(std::uint32_t position) override;
  void ReadHeader() override;
  void StartNewMessage() override;
  void SeekFirst(MessageNumber number) override;
  void SeekNext() override;
  void SeekPrior() override;
  bool SeekFound() override { return !notFound_; }
  void FindFirstTo(const std::string& name, const std::string& secondName) override;
  void FindNextTo() override;
  bool FoundTo() override { return found_; }
  MessageNumber GetHighestNumber() override;
  void SetMailKind(std::uint8_t kind) override { mailKind_ = kind; }
  std::uint16_t GetBoardNumber() override { return header_[hdr::kBoard]; }
  void RewriteHeader() override;
  [[nodiscard]] Status DeleteMessage() override;
  std::uint32_t CountMessages() override;
  std::uint32_t CountMessagesAbove(MessageNumber number) override;
  MessageNumber GetLastRead(std::uint32_t user) override;
  void SetLastRead(std::uint32_t user, MessageNumber number) override;

  // --- Checking and repairing (hudson_check.cpp) ----------------------------------
  // The base holds every board: a check or repair of one board's area covers the
  // files of all of them.
  std::vector<std::string> BaseFiles() override;
  std::vector<std::string> MessageFiles() override;
  [[nodiscard]] Status CheckBase(CheckReport& report) override;
  [[nodiscard]] Status RepairBase(RepairReport& report) override;

 private:
  // Record counts of the files as they are now on disk.
  struct Sizes {
    std::uint64_t info = 0, index = 0, toIndex = 0, header = 0, text = 0;
  };

  std::string FileName(const char* name) const { return directory_ + name; }
  // The five files' sizes by name, as an open finds them: how many are missing,
  // and whether any but MSGINFO.BBS holds bytes (a base with messages).
  struct Found {
    Sizes sizes;
    int missing = 0;
    bool messagesThere = false;
  };
  Found FindFiles() const;
  platform::File* Files(std::size_t i);
  [[nodiscard]] Status CurrentSizes(Sizes& sizes) const;
  static bool Consistent(const Sizes& sizes);
  bool ConsistentUnderWritersLock(Found& found);
  [[nodiscard]] Status ReadInfo();

  // hudson_layout.cpp: the part of the record files a reader takes. A store
  // writes text, header, MSGTOIDX, MSGIDX, export list and MSGINFO's counts in
  // that order; until the counts are written its records are a tail past what
  // MSGINFO.BBS counts, which readers leave alone and the next store (under the
  // lock) cuts off before it appends. Anything else that disagrees is damage:
  // read as far as the records are whole, never written until repaired.
  struct Layout {
    std::uint64_t whole = 0;    // records whole in MSGHDR, MSGIDX and MSGTOIDX alike
    std::uint64_t counted = 0;  // the records readers see
    bool tail = false;          // a cut-short store's records past `counted`
    bool damaged = false;       // writes refused until the base is repaired
    std::string file;           // where the damage was found
    std::uint64_t offset = 0;
  };
  Layout Assess(const Sizes& sizes, const std::vector<IndexEntry>& entries) const;
  // Under the lock, before a store or deletion: the base may be written.
  [[nodiscard]] Status WritableUnderLock();
  // Every counted header against its index record (number and board).
  [[nodiscard]] Status VerifyHeaders();
  // Cuts a cut-short store's records off again, export list entries first.
  [[nodiscard]] Status RollBackTail();
  [[nodiscard]] Status CutExportList(const char* fileName, std::uint64_t records);
  // Takes or releases the lock without writing the info record.
  bool TakeLock();
  [[nodiscard]] Status ReleaseLock();

  void SetMsgAttr(std::uint8_t mask, bool on);
  void SetNetAttr(std::uint8_t mask, bool on);
  bool MsgAttr(std::uint8_t mask) const { return (header_[hdr::kMsgAttr] & mask) != 0; }
  bool NetAttr(std::uint8_t mask) const { return (header_[hdr::kNetAttr] & mask) != 0; }
  void ClearHeader();
  void PutHeaderText(std::size_t offset, std::size_t maxLength, const std::string& text);

  // hudson_scan.cpp
  // How fresh the caches must be. Comparing the files' stamps costs a system
  // call per file, so a walk (the seeks, and the reads of the message a seek
  // landed on) compares at most every kRecheckMs; everything else, and every
  // read that goes to the disk anyway, compares now.
  enum class Check { Now, Recent };
  bool RefreshIndex(Check check = Check::Now);
  // RefreshIndex's comparison of the stamps, and what follows from it.
  bool CompareStamps();
  // Before reading the current message's header or text: the seek that landed
  // on it checked for this read already, or a recent check will do.
  bool RefreshForRead(std::uint8_t reader);
  void RefreshInfo();
  bool UsableEntry(std::size_t record) const;
  // The next usable record after the scan's; false (standing behind the last
  // record) when there is none.
  bool StepForward();
  void LandOn(std::size_t record);
  // `fresh`: from the file, not from the cached run (a change of another
  // program within one tick of the file clock keeps the stamp).
  [[nodiscard]] Status ReadHeaderRecord(std::uint64_t record, HeaderRecord& out, bool fresh = false);
  void DropCaches();
  // Drops what was read of headers and texts, and makes the next walk step
  // compare the stamps; the index stays until a comparison finds it stale.
  void ForgetReads();
  void NoteAppended(std::uint64_t record, std::uint16_t number);
  // Notes the files' stamps and the counters the cached index now stands for.
  void KeepIndexStamps(const FileStamp& index, const FileStamp& header, const FileStamp& toIndex,
                       const FileStamp& info);

  // hudson_text.cpp
  bool NormaliseTextPosition();
  // StartText for the first `limit` blocks of the text at most.
  void LoadTextBlocks(std::uint64_t limit);
  // The text position as an offset into text_ and back (a position just
  // behind the character at offset - 1, as GetChar leaves it).
  std::size_t TextOffset() const;
  void SetTextOffset(std::size_t offset);

  // hudson_write.cpp: each change one transaction (write_transaction.h).
  BaseLock WriterLock();
  [[nodiscard]] Status AppendMessage(const std::string& text);
  [[nodiscard]] Status AppendExportRecord(WriteTransaction& tx, platform::File& list, const char* fileName,
                                          std::uint16_t record);
  [[nodiscard]] Status RemoveExportRecord(WriteTransaction& tx, platform::File& list, const char* fileName,
                                          std::uint16_t record);
  [[nodiscard]] Status WriteRecordAt(platform::File& file, std::uint64_t offset, const std::uint8_t* bytes,
                                     std::size_t size);

  // --- The base ---
  std::string directory_;
  std::uint16_t board_ = 0;
  platform::File infoFile_, indexFile_, toIndexFile_, headerFile_, textFile_;
  bool open_ = false;
  bool locked_ = false;
  InfoRecord info_;
  bool infoWhole_ = true;  // MSGINFO.BBS is its one 406-byte record
  FileStamp infoStamp_;

  // --- Cached index (MSGIDX.BBS as far as the counted records go) ---
  std::vector<IndexEntry> index_;
  Layout layout_;
  std::array<std::uint32_t, kBoardCount> liveOnBoard_{};  // live index records by board
  std::uint16_t highestInIndex_ = 0;
  FileStamp indexStamp_;
  FileStamp indexHeaderStamp_;
  FileStamp indexToIndexStamp_;
  FileStamp indexInfoStamp_;
  // The counters the layout was assessed with: another writer's change under
  // the lock shows here even where it kept the files' stamps.
  InfoRecord assessedInfo_;
  bool assessedInfoWhole_ = true;
  // When the stamps were last compared, and which reads of the current message
  // that comparison still serves (kForHeader, kForText).
  LookTime checkedAt_;
  std::uint8_t checkServes_ = 0;
  // The header and index files as VerifyHeaders last found them agreeing.
  FileStamp verifiedHeaderStamp_, verifiedIndexStamp_;

  // --- Cached run of header records ---
  std::vector<std::uint8_t> headerChunk_;
  std::uint64_t headerChunkFirst_ = 0;
  FileStamp headerChunkStamp_;

  // --- Index scan ---
  std::int64_t scanPos_ = -1;     // record the scan stands on
  std::int64_t scanNumber_ = 0;   // message number it compares with
  bool notFound_ = true;
  bool scanAtEnd_ = false;        // a SeekNext ran past the last record
  std::int64_t currentRecord_ = -1;  // -1: no current message
  std::uint16_t currentNumber_ = 0;  // its number in MSGIDX.BBS

  // --- Header copy ---
  HeaderRecord header_{};
  std::int64_t headerRecord_ = -1;  // the record header_ was read from or stored as
  // The date written as last parsed, and the header's time and date texts it
  // was parsed from: a listing asks for the date and the time of each header
  // (GetDateText, GetTimeText), and both go through GetWritten.
  std::array<std::uint8_t, hdr::kToName - hdr::kTime> writtenTexts_{};
  DateTime written_;
  bool writtenKnown_ = false;
  std::uint16_t destPoint_ = 0, origPoint_ = 0;
  bool unsent_ = false;

  // --- MSGTXT.BBS: a read window, and its stamp at the last check ---
  BlockReader textWindow_{kTextWindow};
  FileStamp textStamp_;
  FileStamp textWindowStamp_;

  // --- Text being read ---
  std::vector<std::uint8_t> textBlocks_;  // the blocks as read
  std::string text_;  // the characters of every block, one after the other
  std::vector<std::uint8_t> blockLengths_;
  std::vector<std::size_t> blockStarts_;  // offset in text_ of each block
  std::size_t textBlock_ = 1;  // 1-based
  std::size_t textPos_ = 1;    // 1-based within the block
  bool endOfText_ = true;

  // --- Message being built ---
  std::string building_;
  bool buildingOverflow_ = false;
  std::uint8_t mailKind_ = kMailLocal;
  bool lastWasReturn_ = true;

  // --- Name search ---
  std::string findName_, findSecondName_;
  std::uint64_t findNext_ = 0;  // next MSGTOIDX record to look at
  bool found_ = false;
};

}  // namespace msgbase::hudson

namespace msgbase {
// A new Hudson base object, not yet given a location: the format's factory.
std::unique_ptr<MessageBase> CreateHudsonBase();
}  // namespace msgbase
