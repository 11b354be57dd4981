// SquishBase: a Squish message area (.SQD, .SQI, .SQL) behind MessageBase.
//
// Message numbers are the UMSGIDs of the index; the number shown to the user is
// the position in the index. The index is held in memory and read again when the
// files change on disk (another program may append meanwhile) and always after
// taking the lock.
//
// Where the code lives:
//   squish_base.cpp   opening, creating, the lock, loading and refreshing the
//                     header and index, navigation, name search, last-read,
//                     the header getters and setters
//   squish_store.cpp  WriteMessage, DeleteMessage, RewriteHeader: the frame
//                     chains, free frames and purging, each change one
//                     transaction that puts the base back as it was when a
//                     write fails
//   squish_repair.cpp CheckBase and RepairBase: the structure checked, the
//                     index, links and header rebuilt around every message
//                     frame that reads
//   squish_text.cpp   the text of the current message (control information
//                     handed out as Ctrl-A lines) and of the message being built
//                     (its leading kludges stored as control information, where
//                     Squish tossers look for MSGID and REPLY)
//
// Every length, count and offset read from the files is checked against the
// files before it is used; a damaged base answers a status and is never written.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "msgbase/common/file_window.h"
#include "msgbase/common/write_transaction.h"
#include "msgbase/message_base.h"
#include "msgbase/squish/squish_layout.h"
#include "platform/file.h"

namespace msgbase::squish {

// The format's own status codes in words (squish_status.cpp).
std::span<const StatusTextEntry> SquishStatusTexts();

class SquishBase final : public MessageBase {
 public:
  SquishBase() { SetStatusTexts(SquishStatusTexts()); }
  ~SquishBase() override;

  void SetBasePath(const std::string& location) override;
  [[nodiscard]] Status OpenBase() override;
  [[nodiscard]] Status CloseBase() override;
  [[nodiscard]] Status CreateBase(std::uint16_t maxMessages, std::uint16_t maxAgeDays) override;
  bool BaseExists() override;
  bool LockBase() override;
  bool UnlockBase() override;
  bool LockedByWriter() override;

  void SetDestAddress(const MessageAddress& address) override;
  void SetOrigAddress(const MessageAddress& address) override;
  void SetFromName(const std::string& name) override;
  void SetToName(const std::string& name) override;
  void SetSubject(const std::string& subject) override;
  void SetReplyTo(MessageNumber number) override;
  void SetFirstReply(MessageNumber number) override;
  void SetWritten(const DateTime& when) override { written_ = when; }
  void SetLocal(bool on) override { SetAttribute(kAttrLocal, on); }
  void SetReceived(bool on) override { SetAttribute(kAttrReceived, on); }
  void SetPrivate(bool on) override { SetAttribute(kAttrPrivate, on); }
  void SetCrash(bool on) override { SetAttribute(kAttrCrash, on); }
  void SetKillSent(bool on) override { SetAttribute(kAttrKillSent, on); }
  void SetSent(bool on) override { SetAttribute(kAttrSent, on); }
  void SetFileAttach(bool on) override { SetAttribute(kAttrFileAttach, on); }
  void SetReceiptRequest(bool on) override { SetAttribute(kAttrReceiptRequest, on); }
  void SetAuditRequest(bool on) override { SetAttribute(kAttrAuditRequest, on); }
  void SetIsReceipt(bool on) override { SetAttribute(kAttrIsReceipt, on); }
  void SetFileRequest(bool on) override { SetAttribute(kAttrFileRequest, on); }

  void PutText(const std::string& text) override;
  void PutChar(char c) override;
  void PutLine(const std::string& text) override;
  [[nodiscard]] Status WriteMessage() override;

  char GetChar() override;
  bool EndOfText() override;
  void ReadLine(std::string& line, std::uint16_t maxLength) override;
  void ReadLeadingKludges(std::string& lines) override;

  std::string GetFromName() override;
  std::string GetToName() override;
  std::string GetSubject() override;
  DateTime GetWritten() override;
  // Squish shows the seconds of its stamps.
  bool TimeTextWithSeconds() const override { return true; }
  MessageNumber GetReplyTo() override;
  MessageNumber GetFirstReply() override;
  MessageNumber GetMessageNumber() override;
  void GetOrigAddress(MessageAddress& address) override;
  void GetDestAddress(MessageAddress& address) override;
  bool IsLocal() override { return HasAttribute(kAttrLocal); }
  bool IsCrash() override { return HasAttribute(kAttrCrash); }
  bool IsKillSent() override { return HasAttribute(kAttrKillSent); }
  bool IsSent() override { return HasAttribute(kAttrSent); }
  bool IsFileAttach() override { return HasAttribute(kAttrFileAttach); }
  bool IsReceiptRequest() override { return HasAttribute(kAttrReceiptRequest); }
  bool IsAuditRequest() override { return HasAttribute(kAttrAuditRequest); }
  bool IsReceipt() override { return HasAttribute(kAttrIsReceipt); }
  bool IsFileRequest() override { return HasAttribute(kAttrFileRequest); }
  bool IsReceived() override { return HasAttribute(kAttrReceived); }
  bool IsPrivate() override { return HasAttribute(kAttrPrivate); }
  // Squish has no deleted bit: a deleted message leaves the index.
  bool IsDeleted() override { return false; }
  bool IsUnsent() override;

  std::uint32_t GetPosition() override;
  void SetPosition(std::uint32_t position) override;
  void ReadHeader() override;
  void StartText() override;
  void StartNewMessage() override;
  void SeekFirst(MessageNumber number) override;
  void SeekNext() override;
  void SeekPrior() override;
  bool SeekFound() override;
  void FindFirstTo(const std::string& name, const std::string& secondName) override;
  void FindNextTo() override;
  bool FoundTo() override;
  MessageNumber GetHighestNumber() override;
  // Mail kind and cost have no place in a Squish header.
  void SetMailKind(std::uint8_t) override {}
  std::uint16_t GetBoardNumber() override { return 0; }
  void RewriteHeader() override;
  [[nodiscard]] Status DeleteMessage() override;
  void SetUnsent(bool unsent) override { SetAttribute(kAttrScanned, !unsent); }
  std::uint32_t CountMessages() override;
  std::uint32_t CountMessagesAbove(MessageNumber number) override;
  MessageNumber GetLastRead(std::uint32_t user) override;
  void SetLastRead(std::uint32_t user, MessageNumber number) override;
  MessageNumber GetDisplayNumber() override;
  std::uint32_t GetTextPosition() override;
  void SetTextPosition(std::uint32_t position) override;

  std::vector<std::string> BaseFiles() override;
  std::vector<std::string> MessageFiles() override;
  [[nodiscard]] Status CheckBase(CheckReport& report) override;
  [[nodiscard]] Status RepairBase(RepairReport& report) override;

  // For tests: the base path without extension, as the files are named.
  const std::string& BasePath() const { return basePath_; }

 private:
  struct FreeFrame {
    std::uint32_t offset = 0;
    std::uint32_t frameLength = 0;
    std::uint32_t prev = 0;
    std::uint32_t next = 0;
  };
  // What the index file holds behind the header's count, as a change that did
  // not finish leaves it (squish_store.cpp explains the write orders):
  //   kStore        one entry: the new message's, written before anything else
  //                 of a store; the store is rolled back.
  //   kDelete       one entry: the deleted message's, written with the moved
  //                 entries before its frame is touched; the deletion is
  //                 finished.
  //   kDeleteDone   two entries (the moved last one and the deleted one): the
  //                 header counts the deletion already, only the cut is left.
  //   kUnknown      anything else behind the count: ignored by readers.
  enum class Leftover { kNone, kStore, kDelete, kDeleteDone, kUnknown };

  // squish_base.cpp
  // NoteDamage, with the place kept for a change that turns it into
  // kNeedsRepair.
  Status Damaged(Status status, const std::string& file, std::uint64_t offset);
  std::string FileName(const char* upperExtension) const;
  // The base's files of these extensions that exist, by their names on disk.
  std::vector<std::string> ExistingFiles(std::initializer_list<const char*> upperExtensions) const;
  bool IsOpen() const { return sqd_.IsOpen() && sqi_.IsOpen(); }
  [[nodiscard]] Status ReadAt(platform::File& file, std::uint64_t offset, void* buffer, std::size_t count);
  [[nodiscard]] Status ReadBaseHeader(BaseHeader& header);
  [[nodiscard]] Status LoadBase();
  [[nodiscard]] Status LoadIndex();
  // Whether `view` can stand for the frames without reading them: UMSGIDs
  // ascending within 1..2^31-1, offsets distinct and inside the frames' space,
  // and (with `ends`) the first and last the header's first and last frame.
  bool IndexAgrees(std::span<const IndexEntry> view, bool ends) const;
  bool EndsAgree(std::span<const IndexEntry> view) const;
  // The messages as the message chain gives them, numbered by the index where
  // its numbers fit, else by the frame's own UMSGID, else one above the one
  // before.
  [[nodiscard]] Status IndexFromChain(std::vector<IndexEntry>& out);
  Leftover ClassifyLeftover() const;
  // The index without the message a deletion was taking out (and without the
  // moved last entry it repeats).
  std::vector<IndexEntry> WithoutDeleted() const;
  // True when the files had changed and the header and index were read again.
  bool RefreshIfChanged();
  // What the index file looks like now (an invalid stamp when it cannot be asked).
  FileStamp IndexStamp() const;
  [[nodiscard]] Status TakeLock();
  [[nodiscard]] Status ReleaseLock();
  bool HaveCurrent() const { return position_ >= 1 && position_ <= index_.size(); }
  std::size_t FindIndexOf(std::uint32_t umsgid) const;
  [[nodiscard]] Status ReadCurrentFrame(IndexEntry& entry, FrameHeader& frame);
  void SeekFirstNumber(std::uint32_t target);
  void SetAttribute(std::uint32_t bit, bool on);
  bool HasAttribute(std::uint32_t bit) const;
  std::uint32_t Attributes() const;
  void ClearHeader();

  // squish_store.cpp
  [[nodiscard]] Status SqdSize(std::uint64_t& size) const;
  // Reads of frames and texts go through a window of the data file, so that a
  // listing costs a read per window rather than several per message. The window
  // and the known size of the file are dropped whenever the files may have
  // changed (a look for changes, the lock, our own writes).
  [[nodiscard]] Status ReadData(std::uint64_t offset, void* buffer, std::size_t count);
  bool InsideData(std::uint64_t end);
  void ForgetData();
  [[nodiscard]] Status ReadFrame(std::uint32_t offset, FrameHeader& frame);
  [[nodiscard]] Status ReadMessageFrame(std::uint32_t offset, FrameHeader& frame);
  // Writes within a change (write_transaction.h): what they overwrite is
  // remembered first, so that the change's rollback can put it back.
  [[nodiscard]] Status WriteSqd(WriteTransaction& tx, std::uint64_t offset, std::span<const std::uint8_t> data,
                  std::size_t undoBytes);
  [[nodiscard]] Status WriteSqi(WriteTransaction& tx, std::uint64_t offset, std::span<const std::uint8_t> data,
                                bool undo);
  [[nodiscard]] Status WriteFrameLink(WriteTransaction& tx, std::uint32_t frame, std::size_t field,
                                      std::uint32_t value);
  [[nodiscard]] Status WriteHeaderToFile(WriteTransaction& tx);
  // Puts back what the change wrote since its last commit and reads the base
  // again, under the lock.
  void UndoChange(WriteTransaction& tx);
  // The lock of every change: byte 0 of .SQD, unless LockBase holds it already.
  BaseLock WriterLock();
  [[nodiscard]] Status CheckWritable();
  // Under the lock, before a change: finishes or rolls back what a store or a
  // deletion that was stopped half way left (Leftover), and unlinks a frame
  // that the last frame names as its next but nothing counts.
  [[nodiscard]] Status Recover(WriteTransaction& tx);
  // The free chain walked from its first frame, its back pointers set to the
  // frame before and its end to the last frame that is free; `members` the
  // frames in it.
  [[nodiscard]] Status NormaliseFreeChain(WriteTransaction& tx, std::vector<std::uint32_t>& members);
  // A frame nothing references (a store's frame rolled back, a deleted
  // message's frame) onto the end of the free chain, keeping its length.
  [[nodiscard]] Status ReturnToFreeChain(WriteTransaction& tx, std::uint32_t offset,
                                         std::vector<std::uint32_t>& members);
  [[nodiscard]] Status CutIndexFile(std::size_t entries);

  // squish_repair.cpp
  // Header, index and both chains against each other, under the lock.
  [[nodiscard]] Status CheckStructure(CheckReport& report);
  // The repair proper, with the files open and locked.
  [[nodiscard]] Status RebuildLocked(RepairReport& report);
  [[nodiscard]] Status LoadFreeFrames();
  // Stores a new frame of 238 + control + text bytes; `text` ends with its NUL.
  [[nodiscard]] Status StoreMessage(WriteTransaction& tx, const std::string& control, const std::string& text,
                      std::uint32_t& umsgid);
  [[nodiscard]] Status UnlinkFree(WriteTransaction& tx, const FreeFrame& chosen);
  [[nodiscard]] Status DeleteAt(WriteTransaction& tx, std::size_t at);
  // Takes the lock unless held, checks the base, runs `change` as one
  // transaction; on a failure puts back every byte it overwrote. Releases the
  // lock if it took it.
  [[nodiscard]] Status RunChange(const std::function<Status(WriteTransaction&)>& change);
  [[nodiscard]] Status WriteMessageLocked(WriteTransaction& tx);
  void FillDates();

  // squish_text.cpp
  [[nodiscard]] Status LoadText();
  // The message being built as it is stored: its leading kludges as control
  // information ("\1MSGID: ...\1PID: ...\0", empty when there are none) and
  // the rest as text (without its closing NUL).
  void SplitNewMessage(std::string& control, std::string& text) const;

  std::string location_;   // as given, extension cut (the base name field)
  std::string basePath_;   // full path without extension
  platform::File sqd_;
  platform::File sqi_;
  bool locked_ = false;

  BaseHeader header_;
  std::vector<IndexEntry> index_;
  // The index file as read: the entries the header counts and up to two
  // behind them (what an unfinished change leaves), and how many it holds.
  std::vector<IndexEntry> fileIndex_;
  std::uint64_t fileEntries_ = 0;
  // The index disagrees with the frames: the messages are read through the
  // message chain and nothing is written until a repair.
  bool indexFromFrames_ = false;
  // index_ was found to hold together (IndexAgrees without the ends) when it
  // was read, and every change since kept it so: a store need not check all of
  // it again.
  bool indexAgrees_ = false;
  std::string damageFile_;
  std::uint64_t damageOffset_ = 0;
  bool indexSorted_ = true;   // UMSGIDs ascending: seeks may search by halves
  bool indexComplete_ = true; // .SQI holds as many entries as the header counts
  FileStamp indexStamp_;
  // The lowest and highest frame offsets indexed (bounds only: a deletion may
  // leave them wider than the entries), checked against the end of file before
  // every change.
  std::uint32_t indexLowest_ = 0;
  std::uint32_t indexHighest_ = 0;

  std::size_t position_ = 0;  // 1-based; 0 = before the first
  // The current message (ReadHeader) or the message being built.
  bool haveHeader_ = false;
  std::uint32_t frameOffset_ = 0;
  std::uint32_t currentUid_ = 0;
  MessageHeader msg_{};
  // The date written of the message being built (the stored stamp counts for a
  // message read).
  DateTime written_;
  std::string outText_;

  // The readable text of the current message: its control information as
  // Ctrl-A lines, then the text up to its first NUL.
  std::string text_;
  std::string stored_;  // the frame's bytes behind the message header, as read
  std::size_t textPos_ = 0;
  bool textEnd_ = true;

  std::string findNames_[2];
  std::uint32_t findHashes_[2] = {0, 0};

  std::vector<std::uint8_t> window_;
  std::uint64_t windowStart_ = 0;
  std::uint64_t dataSize_ = 0;  // 0: not known

  std::vector<FreeFrame> freeFrames_;
  bool freeLoaded_ = false;
};

}  // namespace msgbase::squish

namespace msgbase {
// A new Squish base object, not yet given a location: the format's factory.
std::unique_ptr<MessageBase> CreateSquishBase();
}  // namespace msgbase
