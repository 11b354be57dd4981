// FidoBase: a *.MSG directory as a MessageBase.
//
// One FTS-0001 stored message per file, n.msg for message n, a last-read file
// "LastRead" beside them. The header getters and setters work on the current
// message file through a 4000-byte window (buffered_file.h): the stored message
// after ReadHeader, or the temporary file of a message being built, which takes
// its numbered name when it is stored. No lock: *.MSG programs take none; a new
// message never replaces a file, whoever made it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "msgbase/base_check.h"
#include "msgbase/fido/buffered_file.h"
#include "msgbase/fido/message_directory.h"
#include "msgbase/fido/msg_record.h"
#include "msgbase/message_base.h"

namespace msgbase::fido_detail {

// The format's own status codes in words (fido_status.cpp).
std::span<const StatusTextEntry> FidoStatusTexts();

// Status codes of the format (besides DOS errors).
inline constexpr Status kStatusNoMessageFile = 200;    // the current message has no file
inline constexpr Status kStatusBadMessageFile = 1000;  // it cannot be opened or is no message
inline constexpr Status kStatusNoTempName = 1001;      // no directory to build a message in
inline constexpr Status kStatusNoTempFile = 1002;      // the temporary file cannot be created

inline constexpr std::uint16_t kDefaultZone = 1;

class FidoBase final : public MessageBase {
 public:
  FidoBase() { SetStatusTexts(FidoStatusTexts()); }
  ~FidoBase() override;

  void SetBasePath(const std::string& location) override;
  [[nodiscard]] Status OpenBase() override;
  [[nodiscard]] Status CloseBase() override;
  [[nodiscard]] Status CreateBase(std::uint16_t maxMessages, std::uint16_t maxAgeDays) override;
  bool BaseExists() override;

  void SetDestAddress(const MessageAddress& address) override;
  void SetOrigAddress(const MessageAddress& address) override;
  void SetFromName(const std::string& name) override;
  void SetToName(const std::string& name) override;
  void SetSubject(const std::string& subject) override;
  void SetCost(std::uint16_t cost) override;
  void SetReplyTo(MessageNumber number) override;
  void SetFirstReply(MessageNumber number) override;
  void SetWritten(const DateTime& when) override;
  void SetLocal(bool on) override { SetFlag(attr::kLocal, on); }
  void SetReceived(bool on) override { SetFlag(attr::kReceived, on); }
  void SetPrivate(bool on) override { SetFlag(attr::kPrivate, on); }
  void SetCrash(bool on) override { SetFlag(attr::kCrash, on); }
  void SetKillSent(bool on) override { SetFlag(attr::kKillSent, on); }
  void SetSent(bool on) override { SetFlag(attr::kSent, on); }
  void SetFileAttach(bool on) override { SetFlag(attr::kFileAttach, on); }
  void SetReceiptRequest(bool on) override { SetFlag(attr::kReceiptRequest, on); }
  void SetAuditRequest(bool on) override { SetFlag(attr::kAuditRequest, on); }
  void SetIsReceipt(bool on) override { SetFlag(attr::kIsReceipt, on); }
  void SetFileRequest(bool on) override { SetFlag(attr::kFileRequest, on); }

  void PutText(const std::string& text) override;
  void PutChar(char c) override;
  void PutLine(const std::string& text) override;
  [[nodiscard]] Status WriteMessage() override;

  char GetChar() override;
  bool EndOfText() override { return endOfText_; }

  std::string GetFromName() override;
  std::string GetToName() override;
  std::string GetSubject() override;
  std::uint16_t GetCost() override;
  DateTime GetWritten() override { return written_; }
  MessageNumber GetReplyTo() override;
  MessageNumber GetFirstReply() override;
  MessageNumber GetMessageNumber() override { return current_; }
  void GetOrigAddress(MessageAddress& address) override { address = orig_; }
  void GetDestAddress(MessageAddress& address) override { address = dest_; }
  bool IsLocal() override { return GetFlag(attr::kLocal); }
  bool IsCrash() override { return GetFlag(attr::kCrash); }
  bool IsKillSent() override { return GetFlag(attr::kKillSent); }
  bool IsSent() override { return GetFlag(attr::kSent); }
  bool IsFileAttach() override { return GetFlag(attr::kFileAttach); }
  bool IsReceiptRequest() override { return GetFlag(attr::kReceiptRequest); }
  bool IsAuditRequest() override { return GetFlag(attr::kAuditRequest); }
  bool IsReceipt() override { return GetFlag(attr::kIsReceipt); }
  bool IsFileRequest() override { return GetFlag(attr::kFileRequest); }
  bool IsReceived() override { return GetFlag(attr::kReceived); }
  bool IsPrivate() override { return GetFlag(attr::kPrivate); }
  bool IsDeleted() override;
  // *.MSG has no export mark a reader could keep: the tosser decides by the
  // Sent bit and its own high-water mark.
  bool IsUnsent() override { return true; }

  std::uint32_t GetPosition() override { return static_cast<std::uint32_t>(current_); }
  void SetPosition(std::uint32_t position) override { current_ = static_cast<MessageNumber>(position); }
  void ReadHeader() override;
  void StartText() override;
  void StartNewMessage() override;
  void SeekFirst(MessageNumber number) override;
  void SeekNext() override;
  void SeekPrior() override;
  bool SeekFound() override { return current_ != 0; }
  void FindFirstTo(const std::string& name, const std::string& secondName) override;
  void FindNextTo() override;
  bool FoundTo() override { return SeekFound(); }
  MessageNumber GetHighestNumber() override;
  void SetMailKind(std::uint8_t) override {}
  std::uint16_t GetBoardNumber() override { return 0; }
  void RewriteHeader() override;
  [[nodiscard]] Status DeleteMessage() override;
  std::uint32_t CountMessages() override;
  std::uint32_t CountMessagesAbove(MessageNumber number) override;
  MessageNumber GetLastRead(std::uint32_t user) override;
  void SetLastRead(std::uint32_t user, MessageNumber number) override;
  std::uint32_t GetTextPosition() override { return textPosition_; }
  void SetTextPosition(std::uint32_t position) override;

  // Checking and repairing (fido_check.cpp).
  std::vector<std::string> BaseFiles() override;
  [[nodiscard]] Status CheckBase(CheckReport& report) override;
  [[nodiscard]] Status RepairBase(RepairReport& report) override;

 private:
  // The header bytes of the current file; false (and zeros) when none is open
  // or it cannot be read.
  bool ReadField(std::size_t offset, void* bytes, std::size_t size);
  std::uint16_t ReadWord(std::size_t offset);
  std::string ReadText(std::size_t offset, std::size_t fieldSize);
  void WriteField(std::size_t offset, const void* bytes, std::size_t size);
  void WriteWord(std::size_t offset, std::uint16_t value);
  void WriteText(std::size_t offset, std::size_t fieldSize, const std::string& text);
  void SetFlag(std::uint16_t mask, bool on);
  bool GetFlag(std::uint16_t mask);

  // Writes text of the message being built at the text position.
  void PutBytes(const char* bytes, std::size_t count);
  // A carriage return before a kludge line when text is already written.
  void BreakLineBeforeKludges();

  void CloseCurrent();
  void AbandonPending();
  void ClearHeaderState();
  // Takes the directory's list of messages up to date; a step of a walk takes
  // a look less than kRecheckMs old (MessageDirectory::Look::Recent).
  [[nodiscard]] Status RefreshNumbers(MessageDirectory::Look look = MessageDirectory::Look::Now);
  // The number's entry, listing the directory again when it is not known.
  const MessageDirectory::Entry* FindEntry(MessageNumber number,
                                          MessageDirectory::Look look = MessageDirectory::Look::Recent);
  bool ToNameMatches(const MessageDirectory::Entry& entry);
  void ResolveDirectory();

  std::string location_;   // as the area id gives it (a DOS or POSIX name)
  std::string directory_;  // resolved, ending in '/'; empty without a location
  MessageDirectory numbers_;
  BufferedFile file_;
  bool pending_ = false;  // file_ is a new message's temporary file
  std::string tempName_;
  platform::File tempGuard_;  // holds the lock that marks tempName_ as ours (stale_temp.h)
  Status buildStatus_ = 0;  // first failure writing the message being built

  MessageNumber current_ = 0;
  std::uint32_t textPosition_ = kTextOffset;
  std::uint32_t textEnd_ = kTextOffset;
  bool endOfText_ = true;
  // The date written as the header's date text holds it.
  DateTime written_;
  MessageAddress dest_;
  MessageAddress orig_;
  std::string findName_;
  std::string findSecondName_;
};

}  // namespace msgbase::fido_detail

namespace msgbase {
// A new *.MSG base object, not yet given a location: the format's factory.
std::unique_ptr<MessageBase> CreateFidoBase();
}  // namespace msgbase
