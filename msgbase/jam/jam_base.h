// JamBase: a message area in the JAM format, four files sharing one base name:
// .JHR (base header, then message headers with their subfields), .JDT (texts),
// .JDX (one index record per message number) and .JLR (last-read records).
//
// The files are shared with tossers and other readers while we have them open.
// Reading goes through caches that are dropped when a file's stamp changes
// (msgbase/common/file_window.h). Every change takes the lock other JAM programs take (byte 0 of
// .JHR) and works only on what it re-reads from disk under that lock; what was
// read without the lock is never written back blindly.
//
// Sections of the implementation:
//   jam_base.cpp      opening, creating, locking, header getters and setters,
//                     seeking, the name search
//   jam_write.cpp     building and storing a message, rewriting and deleting
//   jam_text.cpp      reading the text (kludge lines first, SEEN-BY, PATH and
//                     Via behind it) by position
//   jam_trailing_lines.cpp  the SEEN-BY, PATH and Via lines at the end of a
//                     text being built, kept for their subfields
//   jam_lastread.cpp  the .JLR records
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "msgbase/base_check.h"
#include "msgbase/common/date_time.h"
#include "msgbase/common/write_transaction.h"
#include "msgbase/common/file_window.h"
#include "msgbase/jam/jam_layout.h"
#include "msgbase/jam/jam_subfields.h"
#include "msgbase/jam/jam_trailing_lines.h"
#include "msgbase/message_base.h"
#include "platform/file.h"

namespace msgbase::jam_detail {

// The format's own status codes in words (jam_status.cpp).
std::span<const StatusTextEntry> JamStatusTexts();

// Lower-case extensions, as the JAM programs on this system name their files;
// an existing base is found whatever the case of its names.
inline constexpr const char* kHeaderExt = ".jhr";
inline constexpr const char* kTextExt = ".jdt";
inline constexpr const char* kIndexExt = ".jdx";
inline constexpr const char* kLastReadExt = ".jlr";

// Texts up to this size are built in memory; a longer one is spooled through a
// temporary file in the base's directory.
inline constexpr std::size_t kTextBufferSize = 4000;

class JamBase final : public MessageBase {
 public:
  JamBase();
  ~JamBase() override;

  void SetBasePath(const std::string& location) override;
  [[nodiscard]] Status OpenBase() override;
  [[nodiscard]] Status CloseBase() override;
  [[nodiscard]] Status CreateBase(std::uint16_t maxMessages, std::uint16_t maxAgeDays) override;
  bool BaseExists() override;
  bool LockBase() override;
  bool UnlockBase() override;
  bool LockedByWriter() override;

  void SetDestAddress(const MessageAddress& address) override { dest_ = address; }
  void SetOrigAddress(const MessageAddress& address) override { orig_ = address; }
  void SetFromName(const std::string& name) override;
  void SetToName(const std::string& name) override;
  void SetSubject(const std::string& subject) override;
  void SetCost(std::uint16_t cost) override { header_.cost = cost; }
  void SetReplyTo(MessageNumber number) override { header_.replyTo = static_cast<std::uint32_t>(number); }
  void SetFirstReply(MessageNumber number) override { header_.reply1st = static_cast<std::uint32_t>(number); }
  void SetWritten(const DateTime& when) override { written_ = when; }
  void SetLocal(bool on) override { SetAttribute(attr::kLocal, on); }
  void SetReceived(bool on) override { SetAttribute(attr::kRead, on); }
  void SetPrivate(bool on) override { SetAttribute(attr::kPrivate, on); }
  void SetCrash(bool on) override { SetAttribute(attr::kCrash, on); }
  void SetKillSent(bool on) override { SetAttribute(attr::kKillSent, on); }
  void SetSent(bool on) override { SetAttribute(attr::kSent, on); }
  void SetFileAttach(bool on) override { SetAttribute(attr::kFileAttach, on); }
  void SetReceiptRequest(bool on) override { SetAttribute(attr::kReceiptRequest, on); }
  void SetAuditRequest(bool on) override { SetAttribute(attr::kConfirmRequest, on); }
  void SetIsReceipt(bool on) override { isReceipt_ = on; }
  void SetFileRequest(bool on) override { SetAttribute(attr::kFileRequest, on); }

  void PutText(const std::string& text) override;
  void PutChar(char c) override;
  void PutLine(const std::string& text) override;
  void PutKludgeLine(const std::string& text) override;
  [[nodiscard]] Status WriteMessage() override;

  char GetChar() override;
  bool EndOfText() override;
  void ReadLine(std::string& line, std::uint16_t maxLength) override;

  std::string GetFromName() override { return fromName_; }
  std::string GetToName() override { return toName_; }
  std::string GetSubject() override { return subject_; }
  std::uint16_t GetCost() override { return static_cast<std::uint16_t>(header_.cost & 0xFFFF); }
  DateTime GetWritten() override { return written_; }
  MessageNumber GetReplyTo() override { return static_cast<MessageNumber>(header_.replyTo); }
  MessageNumber GetFirstReply() override { return static_cast<MessageNumber>(header_.reply1st); }
  MessageNumber GetNextReply() override { return static_cast<MessageNumber>(header_.replyNext); }
  void SetNextReply(MessageNumber number) override { header_.replyNext = static_cast<std::uint32_t>(number); }
  MessageNumber GetMessageNumber() override { return messageNumber_; }
  void GetOrigAddress(MessageAddress& address) override { address = orig_; }
  void GetDestAddress(MessageAddress& address) override { address = dest_; }
  bool IsLocal() override { return HasAttribute(attr::kLocal); }
  bool IsCrash() override { return HasAttribute(attr::kCrash); }
  bool IsKillSent() override { return HasAttribute(attr::kKillSent); }
  bool IsSent() override { return HasAttribute(attr::kSent); }
  bool IsFileAttach() override { return HasAttribute(attr::kFileAttach); }
  bool IsReceiptRequest() override { return HasAttribute(attr::kReceiptRequest); }
  bool IsAuditRequest() override { return HasAttribute(attr::kConfirmRequest); }
  bool IsReceipt() override { return isReceipt_; }
  bool IsFileRequest() override { return HasAttribute(attr::kFileRequest); }
  bool IsReceived() override { return HasAttribute(attr::kRead); }
  bool IsPrivate() override { return HasAttribute(attr::kPrivate); }
  bool IsDeleted() override { return HasAttribute(attr::kDeleted); }
  // JAM keeps no export mark of its own: tossers export local messages not yet
  // sent, so every message counts as waiting.
  bool IsUnsent() override { return true; }

  std::uint32_t GetPosition() override { return static_cast<std::uint32_t>(messageNumber_); }
  void SetPosition(std::uint32_t position) override;
  void ReadHeader() override;
  void StartText() override;
  void ReadLeadingKludges(std::string& lines) override;
  void StartNewMessage() override;
  void SeekFirst(MessageNumber number) override;
  void SeekNext() override;
  void SeekPrior() override;
  bool SeekFound() override;
  void FindFirstTo(const std::string& name, const std::string& secondName) override;
  void FindNextTo() override;
  bool FoundTo() override;
  MessageNumber GetHighestNumber() override;
  void SetMailKind(std::uint8_t kind) override { mailKind_ = kind; }
  std::uint16_t GetBoardNumber() override { return 0; }
  void RewriteHeader() override;
  [[nodiscard]] Status DeleteMessage() override;
  std::uint32_t CountMessages() override;
  std::uint32_t CountMessagesAbove(MessageNumber number) override;
  MessageNumber GetLastRead(std::uint32_t user) override;
  void SetLastRead(std::uint32_t user, MessageNumber number) override;
  std::uint32_t GetTextPosition() override { return static_cast<std::uint32_t>(textPos_); }
  void SetTextPosition(std::uint32_t position) override;

  // Checking and repairing (jam_check.cpp).
  std::vector<std::string> BaseFiles() override;
  std::vector<std::string> MessageFiles() override;
  [[nodiscard]] Status CheckBase(CheckReport& report) override;
  [[nodiscard]] Status RepairBase(RepairReport& report) override;

 private:
  // Opens .JHR on its own and takes the writers' lock on it, as a store does.
  [[nodiscard]] Status TakeCheckLock(platform::File& jhr, bool& locked);

  std::string FileName(const char* extension) const { return basePath_ + extension; }
  void SetAttribute(std::uint32_t bit, bool on) {
    header_.attribute = on ? (header_.attribute | bit) : (header_.attribute & ~bit);
  }
  bool HasAttribute(std::uint32_t bit) const { return (header_.attribute & bit) != 0; }

  // --- Caches (jam_base.cpp) ---
  // Reloads the base header, and notes the index's size, when the files changed
  // on disk.
  [[nodiscard]] Status Refresh();
  [[nodiscard]] Status LoadIndex();
  // The index record of message `number` (in range), read through a window of
  // .JDX: opening an area of 100,000 messages reads one block of the index, not
  // all of it. A window read from disk first looks whether the files changed.
  [[nodiscard]] Status IndexRecordOf(std::int64_t number, IndexRecord& record);
  // Highest and lowest numbers of the index as last seen (lowest - 1 when empty).
  std::int64_t Lowest() const { return baseHeader_.baseMsgNum; }
  std::int64_t Highest() const { return Lowest() + static_cast<std::int64_t>(indexRecords_) - 1; }
  bool InRange(std::int64_t number) const { return number >= Lowest() && number <= Highest(); }
  // Deleted in its index record or, for writers that only mark the header, there.
  bool IsDeletedAt(std::int64_t number);
  // Reads the header of message `number` into the current header values.
  [[nodiscard]] Status LoadHeader(std::int64_t number);
  void ClearHeader();

  // --- Locking and writing (jam_base.cpp, jam_write.cpp) ---
  [[nodiscard]] Status Lock();
  bool Unlock();
  [[nodiscard]] Status WriteBaseHeaderIfChanged();
  // Every change runs as one transaction under Lock/Unlock (byte 0 of .JHR).
  BaseLock WriterLock();
  // The base header as it is in memory, written within a change: the bytes it
  // replaces are remembered for the change's rollback.
  [[nodiscard]] Status WriteBaseHeader(WriteTransaction& tx);
  [[nodiscard]] Status StoreMessage();
  [[nodiscard]] Status Rewrite();
  [[nodiscard]] Status Delete();
  void DiscardBuiltText();
  [[nodiscard]] Status SpillText();
  // Message text, past the lines held back for subfields.
  void AppendText(char c);
  void AppendReleasedText();

  // --- Text (jam_text.cpp) ---
  bool TextAt(std::int64_t position, char* c);
  void CheckTextExtent();
  std::size_t HeldIndex(std::int64_t position) const;
  std::int64_t HeldPosition(std::size_t index) const;

  std::string basePath_;
  platform::File jhr_, jdt_, jdx_;
  bool open_ = false;

  BaseHeader baseHeader_;
  bool baseHeaderChanged_ = false;
  FileStamp jhrStamp_, jdxStamp_, jdtStamp_;
  // Records in .JDX when its stamp was taken (a torn record at the end not counted).
  std::uint64_t indexRecords_ = 0;
  // Aligned blocks, so that stepping back through an area reads each block once.
  BlockReader indexReader_{16 * 1024, BlockReader::Aligned};
  BlockReader headerReader_{64 * 1024};
  BlockReader textReader_{64 * 1024};
  int lockCount_ = 0;

  // The current message, or the one being built.
  std::int64_t current_ = 0;
  MessageNumber messageNumber_ = 0;
  FixedHeader header_;
  FixedHeader headerAsRead_;     // as last read from the file, for a rewrite's merge
  std::uint32_t headerOffset_ = 0;
  bool headerLoaded_ = false;
  bool headerDamaged_ = false;  // read, but its subfields disagree with the file
  std::string fromName_, toName_, subject_;
  // Date written: seconds since 1970 in the header, so kept to the second.
  DateTime written_;
  MessageAddress orig_, dest_;
  bool isReceipt_ = false;
  std::string kludgeText_;
  std::string trailerText_;  // SEEN-BY, PATH and Via lines from the subfields, for behind the text
  DecodedTexts decoded_;     // the room LoadHeader decodes into
  std::uint8_t mailKind_ = kMailLocal;

  // Building.
  std::string subfields_;  // kludge subfields added by PutKludgeLine, encoded
  bool receiptWordPut_ = false;  // a FLAGS kludge put names IRR already
  TrailingLines trailingLines_;  // SEEN-BY, PATH and Via lines held back at the text's end
  std::string releasedText_;     // what trailingLines_ gave back as text, not yet appended
  std::string builtText_;  // characters not yet spooled
  std::uint64_t builtLength_ = 0;
  std::uint64_t spooledLength_ = 0;
  bool spoolBroken_ = false;  // the spool file failed: the rest stays in memory
  platform::File spool_;
  std::string spoolName_;

  // Reading the text: negative positions lie in the kludge text, positions from
  // textEnd_ to trailerEnd_ in the trailer (the SEEN-BY, PATH and Via lines).
  std::int64_t textPos_ = 0;
  std::int64_t textStart_ = 0;
  std::int64_t textEnd_ = 0;  // one past the last character in .JDT
  std::int64_t trailerEnd_ = 0;
  std::string trailer_;
  // The whole stream in memory (kludge lines, text, trailer), when textHeld_.
  bool textHeld_ = false;
  std::string held_;

  // Name search.
  std::string searchName_, searchSecond_;
};

}  // namespace msgbase::jam_detail

namespace msgbase {
// A new JAM base object, not yet given a location: the format's factory.
std::unique_ptr<MessageBase> CreateJamBase();
}  // namespace msgbase
