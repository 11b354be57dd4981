// EzycomBase: one area (board) of an Ezycom message base.
//
// Messages are numbered by their record in the area's header file (message m is
// record m - 1); a new message is appended to the header and text files of its
// area and announced in the shared files of the base (ezycom_files.h). Deleting
// sets the deleted attribute; the record and its text stay until Ezycom's packer
// removes them, and seeks step over it.
//
//   ezycom_base.cpp   opening and creating, header getters and setters, seeks,
//                     the to-name search, header rewrite and deletion, last-read
//   ezycom_text.cpp   reading a text, building one and storing a message
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "msgbase/base_check.h"
#include "msgbase/common/file_window.h"
#include "msgbase/common/write_transaction.h"
#include "msgbase/ezycom/ezycom_files.h"
#include "msgbase/ezycom/ezycom_index.h"
#include "msgbase/ezycom/ezycom_records.h"
#include "msgbase/message_base.h"
#include "platform/file.h"

namespace msgbase::ezycom_detail {

// The format's own status codes in words (ezycom_status.cpp).
std::span<const StatusTextEntry> EzycomStatusTexts();

// Status values of this format besides the DOS errors.
inline constexpr Status kTextOutsideFile = 400;   // a text runs outside the text file
inline constexpr Status kBadArea = 401;           // no area number 1..1536 or no directory in the id
inline constexpr Status kNoCurrentMessage = 402;  // rewrite or delete without a current message read
inline constexpr Status kCannotAppend = 5;        // the text file cannot be opened for appending

// Writers of one area take turns on a region lock of one byte of the area's
// header file (MsgH<nnn>.Bbs): byte 2^31 - 1, past any header file the format can
// address, so a program that locks the records it rewrites is never stopped by
// it, and readers (which lock nothing) are never held up. Ezycom itself takes no
// lock; two of our own writers (the reader, wrmrmsg, a tosser built on this
// library) no longer append their texts and headers over each other.
inline constexpr std::uint64_t kWriterLockOffset = 0x7FFFFFFF;

class EzycomBase final : public MessageBase {
 public:
  EzycomBase() { SetStatusTexts(EzycomStatusTexts()); }
  ~EzycomBase() override;

  void SetBasePath(const std::string& location) override;
  [[nodiscard]] Status OpenBase() override;
  [[nodiscard]] Status CloseBase() override;
  [[nodiscard]] Status CreateBase(std::uint16_t maxMessages, std::uint16_t maxAgeDays) override;
  // The area's header file is there, in either naming.
  bool BaseExists() override;
  bool LockedByWriter() override;

  void SetDestAddress(const MessageAddress& address) override { header_.SetDestAddress(address); }
  void SetOrigAddress(const MessageAddress& address) override { header_.SetOrigAddress(address); }
  void SetFromName(const std::string& name) override { header_.SetFromName(name); }
  void SetToName(const std::string& name) override { header_.SetToName(name); }
  void SetSubject(const std::string& subject) override { header_.SetSubject(subject); }
  void SetCost(std::uint16_t cost) override { header_.SetCost(cost); }
  void SetReplyTo(MessageNumber number) override { header_.SetReplyTo(static_cast<std::uint16_t>(number)); }
  void SetFirstReply(MessageNumber number) override {
    header_.SetFirstReply(static_cast<std::uint16_t>(number));
  }
  void SetWritten(const DateTime& when) override { written_ = when; }
  void SetLocal(bool on) override { header_.SetMsgAttr(msg::kLocal, on); }
  void SetReceived(bool on) override { header_.SetMsgAttr(msg::kReceived, on); }
  void SetPrivate(bool on) override { header_.SetMsgAttr(msg::kPrivate, on); }
  void SetCrash(bool on) override { header_.SetNetAttr(net::kCrash, on); }
  void SetKillSent(bool on) override { header_.SetNetAttr(net::kKillSent, on); }
  void SetSent(bool on) override { header_.SetNetAttr(net::kSent, on); }
  void SetFileAttach(bool on) override { header_.SetNetAttr(net::kFileAttach, on); }
  void SetReceiptRequest(bool on) override { header_.SetNetAttr(net::kReceiptRequest, on); }
  void SetAuditRequest(bool on) override { header_.SetNetAttr(net::kAuditRequest, on); }
  void SetIsReceipt(bool on) override { header_.SetNetAttr(net::kIsReceipt, on); }
  void SetFileRequest(bool on) override { header_.SetNetAttr(net::kFileRequest, on); }

  void PutText(const std::string& text) override;
  void PutChar(char c) override;
  void PutLine(const std::string& text) override;
  [[nodiscard]] Status WriteMessage() override;

  char GetChar() override;
  bool EndOfText() override { return endOfText_; }
  void ReadLine(std::string& line, std::uint16_t maxLength) override;

  std::string GetFromName() override { return header_.FromName(); }
  std::string GetToName() override { return header_.ToName(); }
  std::string GetSubject() override { return header_.Subject(); }
  std::uint16_t GetCost() override { return header_.Cost(); }
  DateTime GetWritten() override;
  MessageNumber GetReplyTo() override { return header_.ReplyTo(); }
  MessageNumber GetFirstReply() override { return header_.FirstReply(); }
  MessageNumber GetMessageNumber() override { return current_; }
  void GetOrigAddress(MessageAddress& address) override { address = header_.OrigAddress(); }
  void GetDestAddress(MessageAddress& address) override { address = header_.DestAddress(); }
  bool IsLocal() override { return header_.MsgAttr() & msg::kLocal; }
  bool IsCrash() override { return header_.NetAttr() & net::kCrash; }
  bool IsKillSent() override { return header_.NetAttr() & net::kKillSent; }
  bool IsSent() override { return header_.NetAttr() & net::kSent; }
  bool IsFileAttach() override { return header_.NetAttr() & net::kFileAttach; }
  bool IsReceiptRequest() override { return header_.NetAttr() & net::kReceiptRequest; }
  bool IsAuditRequest() override { return header_.NetAttr() & net::kAuditRequest; }
  bool IsReceipt() override { return header_.NetAttr() & net::kIsReceipt; }
  bool IsFileRequest() override { return header_.NetAttr() & net::kFileRequest; }
  bool IsReceived() override { return header_.MsgAttr() & msg::kReceived; }
  bool IsPrivate() override { return header_.MsgAttr() & msg::kPrivate; }
  bool IsDeleted() override { return header_.MsgAttr() & msg::kDeleted; }
  bool IsUnsent() override;

  std::uint32_t GetPosition() override { return static_cast<std::uint32_t>(current_); }
  void SetPosition(std::uint32_t position) override;
  void ReadHeader() override;
  void StartText() override;
  void ReadLeadingKludges(std::string& lines) override;
  void StartNewMessage() override;
  void SeekFirst(MessageNumber number) override;
  void SeekNext() override;
  void SeekPrior() override;
  bool SeekFound() override { return found_; }
  void FindFirstTo(const std::string& name, const std::string& secondName) override;
  void FindNextTo() override;
  bool FoundTo() override { return found_; }
  MessageNumber GetHighestNumber() override;
  void SetMailKind(std::uint8_t kind) override { mailKind_ = kind; }
  std::uint16_t GetBoardNumber() override { return where_.area; }
  void RewriteHeader() override;
  [[nodiscard]] Status DeleteMessage() override;
  void SetUnsent(bool on) override;
  std::uint32_t CountMessages() override;
  std::uint32_t CountMessagesAbove(MessageNumber number) override;
  MessageNumber GetLastRead(std::uint32_t user) override;
  void SetLastRead(std::uint32_t user, MessageNumber number) override;
  std::uint32_t GetTextPosition() override { return static_cast<std::uint32_t>(textPosition_); }
  void SetTextPosition(std::uint32_t position) override;

  // Checking and repairing (ezycom_check.cpp).
  std::vector<std::string> BaseFiles() override;
  std::vector<std::string> MessageFiles() override;
  [[nodiscard]] Status CheckBase(CheckReport& report) override;
  [[nodiscard]] Status RepairBase(RepairReport& report) override;

 private:
  // Opens the area's header file on its own and takes the writer lock on it,
  // as a store does.
  [[nodiscard]] Status TakeCheckLock(platform::File& headers, bool& locked);

  // Moves to the next living message the index knows of; false when none.
  bool StepForward();
  // The area's writer lock (kWriterLockOffset) for one change: taken with the
  // retries of the other formats, released when the change is over.
  BaseLock WriterLock();
  // The header file's record count as it is now (0 when it cannot be told).
  std::uint32_t RecordsOnDisk() const;
  // Record `number` of the header file, from the block of records read last
  // when the file has not changed since, else from a new block.
  [[nodiscard]] Status ReadRecord(std::uint32_t number, HeaderRecord& record);
  void ClearText();
  // The text file's size as last looked at: looked at again when the header
  // index has changed since (every write, ours or a tosser's, changes it),
  // when the last look is kRecheckMs old, or with `now`. A look that finds the
  // file changed drops the read window.
  [[nodiscard]] Status TextFileSize(bool now, std::uint64_t* size);
  // Reads the current message's text [start, start + length) into text_ as far
  // as the file holds it.
  [[nodiscard]] Status ReadText(std::uint64_t start, std::uint64_t length, std::uint64_t size);

  Location where_;
  Naming naming_ = Naming::Classic;
  platform::File headers_;  // the area's header file, read/write (read-only on a read-only base)
  platform::File texts_;    // the area's text file, for reading
  // Reading the texts of an area in order costs one read per window rather
  // than a look at the file, a seek and a read per message.
  BlockReader textWindow_{64 * 1024};
  FileStamp textStamp_;
  LookTime textLooked_;
  std::uint64_t textGeneration_ = 0;
  HeaderIndex index_;
  // Header records read together, so that listing an area costs one read per
  // block rather than per message.
  std::vector<std::uint8_t> block_;
  std::uint32_t blockFirst_ = 0;  // record number of the block's first record
  std::uint32_t blockCount_ = 0;
  std::uint64_t blockGeneration_ = 0;

  HeaderRecord header_;
  // The record number that header_ was read from or stored as; 0 when it holds a
  // message being built. A rewrite goes only where the header came from.
  std::uint32_t headerNumber_ = 0;

  // The text of the current message (after StartText).
  std::string text_;
  std::size_t textEnd_ = 0;  // where GetChar stops: the first NUL or the end
  std::size_t textPosition_ = 0;
  bool endOfText_ = true;

  // The message being built.
  std::string newText_;
  std::uint8_t mailKind_ = kMailLocal;
  // The date written of the message being built (the stored stamp counts for a
  // message read).
  DateTime written_;
  bool lastWasReturn_ = false;

  std::int32_t current_ = 0;  // current message number, 0 = none
  bool found_ = false;
  std::string findName_;
  std::string findSecondName_;
};

}  // namespace msgbase::ezycom_detail

namespace msgbase {
// A new Ezycom base object, not yet given a location: the format's factory.
std::unique_ptr<MessageBase> CreateEzycomBase();
}  // namespace msgbase
