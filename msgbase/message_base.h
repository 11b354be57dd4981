// MessageBase: one open message area of any of the five formats.
//
// The reader never touches a message file itself; it opens an area as a
// MessageBase (open_area.h) and works through these operations, which every
// format fills in the same order. A message is read by seeking (SeekFirst,
// SeekNext, SeekPrior, then SeekFound), ReadHeader, the getters, StartText and
// GetLine/GetChar until EndOfText. A message is written by SetMailKind,
// StartNewMessage, SetUnsent(true), the setters, the text (PutKludgeLine, PutText,
// PutLine, PutChar) and WriteMessage; GetMessageNumber then gives its number.
//
// Message text is 8-bit bytes. A line ends with a carriage return (13); line feed
// (10) and NUL carry no meaning when lines are read. Byte 141, the old "soft
// return", is read as a character: it is a letter in CP866 and CP437. A line
// that begins with Ctrl-A (1) is a kludge line (MSGID, REPLY, PID, INTL, FMPT,
// TOPT, FLAGS …); formats that keep kludges apart from the text hand them back as
// Ctrl-A lines in front of it, so readers see one stream.
//
// Status values: 0 success; otherwise a DOS error number, a code shared by the
// bases or a code of the format (the format's own numbers, which overlap between
// formats). StatusText gives any of them in words as this base means it.
// Operations without a result keep their last error in LastStatus(). Every
// operation that answers a status is [[nodiscard]]: a caller handles it or
// drops it with a cast and the reason why nothing is lost.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "msgbase/base_check.h"
#include "msgbase/common/address.h"
#include "msgbase/common/date_time.h"
#include "msgbase/common/file_helpers.h"
#include "msgbase/common/status_text.h"

namespace msgbase {

using MessageNumber = std::int32_t;

enum MailKind : std::uint8_t { kMailLocal = 0, kMailEcho = 1, kMailNet = 2 };

inline constexpr char kCtrlA = '\x01';
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kSoftReturn = '\x8D';
// A line of the 80-column screens FidoNet texts are written for, the last column
// left free: the width a text-mode view (wrmrmsg, the tests) asks GetLine for.
inline constexpr std::uint16_t kScreenLineLength = 79;

class MessageBase {
 public:
  MessageBase() = default;
  MessageBase(const MessageBase&) = delete;
  MessageBase& operator=(const MessageBase&) = delete;

  // Destroy: releases every buffer and open file of the implementation.
  virtual ~MessageBase() = default;

  // --- The base ------------------------------------------------------------
  virtual void SetBasePath(const std::string& location) = 0;
  [[nodiscard]] virtual Status OpenBase() = 0;
  [[nodiscard]] virtual Status CloseBase() = 0;
  // Creates an empty base at the location; the limits may be ignored.
  [[nodiscard]] virtual Status CreateBase(std::uint16_t maxMessages, std::uint16_t maxAgeDays) = 0;
  virtual bool BaseExists() { return false; }
  // Exclusive write access to the base (the format's region lock).
  virtual bool LockBase() { return false; }
  virtual bool UnlockBase() { return false; }
  // Another program holds the base's writers' lock at this moment (a tosser at
  // work): looked at once, without taking the lock and without waiting, so the
  // look never stands in a writer's way. The object need not be open. A
  // format without a lock answers false.
  virtual bool LockedByWriter() { return false; }

  // --- Header of the message being built, or of the current message ----------
  virtual void SetDestAddress(const MessageAddress& address) = 0;
  virtual void SetOrigAddress(const MessageAddress& address) = 0;
  virtual void SetFromName(const std::string& name) = 0;
  virtual void SetToName(const std::string& name) = 0;
  virtual void SetSubject(const std::string& subject) = 0;
  virtual void SetCost(std::uint16_t) {}
  virtual void SetReplyTo(MessageNumber number) = 0;
  virtual void SetFirstReply(MessageNumber number) = 0;
  // The date and time the message was written (local time). Each format keeps
  // it in its own stamp, with the seconds where the stamp has them (JAM to the
  // second, the DOS stamps of Squish, Ezycom and *.MSG in 2-second steps, the
  // *.MSG date text to the second, Hudson without seconds). What a format stores
  // for a date that is not valid (IsValid) is the format's own business: Squish,
  // JAM and Ezycom store the time of writing instead, Hudson and *.MSG keep the
  // numbers given in their texts.
  virtual void SetWritten(const DateTime& when) = 0;
  virtual void SetLocal(bool on) = 0;
  virtual void SetReceived(bool on) = 0;
  virtual void SetPrivate(bool on) = 0;
  virtual void SetCrash(bool on) = 0;
  virtual void SetKillSent(bool on) = 0;
  virtual void SetSent(bool on) = 0;
  virtual void SetFileAttach(bool on) = 0;
  virtual void SetReceiptRequest(bool on) = 0;
  virtual void SetAuditRequest(bool on) = 0;
  virtual void SetIsReceipt(bool on) = 0;
  virtual void SetFileRequest(bool on) = 0;

  // --- Text of the message being built ---------------------------------------
  virtual void PutText(const std::string& text) = 0;
  virtual void PutChar(char c) = 0;
  virtual void PutLine(const std::string& text) = 0;
  // One kludge line, its leading Ctrl-A included.
  virtual void PutKludgeLine(const std::string& text) { PutLine(text); }
  // Stores the message being built as a new message of the area; 0 = stored.
  [[nodiscard]] virtual Status WriteMessage() = 0;

  // --- Text of the current message -------------------------------------------
  virtual char GetChar() = 0;
  virtual bool EndOfText() = 0;
  // The next display line of at most `maxLength` characters, word-wrapped at the
  // last space (which stays at the line's end); see the algorithm in the .cpp.
  std::string GetLine(std::uint16_t maxLength) {
    std::string line;
    ReadLine(line, maxLength);
    return line;
  }
  // The same line into `line`, which it replaces (its capacity is kept): a
  // caller walking many texts reuses one string and allocates nothing per line.
  // This one reads a GetChar at a time; a format holding the text in memory
  // cuts the line from it whole (common/screen_line.h).
  virtual void ReadLine(std::string& line, std::uint16_t maxLength);
  virtual bool LineWasWrapped() { return lastLineWrapped_; }
  // After ReadHeader: the Ctrl-A lines at the head of the current message's
  // text, as StartText and ReadLine hand them out before its first other line
  // (whole, not wrapped), each ended by a carriage return, into `lines` (what it
  // held is replaced, its capacity kept). A thread view reads MSGID and REPLY
  // of every message of an area so: a format reads only what it needs for them.
  // JAM gives the kludges of its header only (its subfields, which hold MSGID
  // and REPLY), not a Ctrl-A line left at the top of its text. The text's read position is left
  // undefined: StartText again before reading the text. This one reads the
  // text's lines through ReadLine.
  virtual void ReadLeadingKludges(std::string& lines);

  // --- Header of the current message (after ReadHeader) -----------------------
  virtual std::string GetFromName() = 0;
  virtual std::string GetToName() = 0;
  virtual std::string GetSubject() = 0;
  virtual std::uint16_t GetCost() { return 0; }
  // The date written of the current message as its stamp holds it; after
  // StartNewMessage, of the message being built: what SetWritten gave, until
  // then what the format presets (the time of StartNewMessage; Hudson's blank
  // header has 00-00-00 00:00). DateTime{} when there is no message.
  virtual DateTime GetWritten() = 0;
  virtual MessageNumber GetReplyTo() = 0;
  virtual MessageNumber GetFirstReply() = 0;
  virtual MessageNumber GetNextReply() { return 0; }
  virtual void SetNextReply(MessageNumber) {}
  virtual MessageNumber GetMessageNumber() = 0;
  virtual void GetOrigAddress(MessageAddress& address) = 0;
  virtual void GetDestAddress(MessageAddress& address) = 0;
  virtual bool IsLocal() = 0;
  virtual bool IsCrash() = 0;
  virtual bool IsKillSent() = 0;
  virtual bool IsSent() = 0;
  virtual bool IsFileAttach() = 0;
  virtual bool IsReceiptRequest() = 0;
  virtual bool IsAuditRequest() = 0;
  virtual bool IsReceipt() = 0;
  virtual bool IsFileRequest() = 0;
  virtual bool IsReceived() = 0;
  virtual bool IsPrivate() = 0;
  virtual bool IsDeleted() = 0;
  // The message still waits to be exported by the tosser.
  virtual bool IsUnsent() = 0;

  // --- Moving between messages -----------------------------------------------
  // An opaque position of the current message that SetPosition accepts.
  virtual std::uint32_t GetPosition() = 0;
  virtual void SetPosition(std::uint32_t position) = 0;
  virtual void ReadHeader() = 0;
  virtual void StartText() = 0;
  virtual void StartNewMessage() = 0;
  // The first existing message whose number is at least `number`.
  virtual void SeekFirst(MessageNumber number) = 0;
  virtual void SeekNext() = 0;
  virtual void SeekPrior() = 0;
  virtual bool SeekFound() = 0;
  // Messages addressed to either name (without regard to case) and not received.
  virtual void FindFirstTo(const std::string& name, const std::string& secondName) = 0;
  virtual void FindNextTo() = 0;
  virtual bool FoundTo() = 0;
  virtual MessageNumber GetHighestNumber() = 0;
  virtual void SetMailKind(std::uint8_t kind) = 0;
  // The board of a Hudson or Ezycom area; 0 for the other formats.
  virtual std::uint16_t GetBoardNumber() = 0;
  virtual void RewriteHeader() = 0;
  [[nodiscard]] virtual Status DeleteMessage() = 0;
  virtual void SetUnsent(bool) {}
  virtual std::uint32_t CountMessages() = 0;
  // The messages numbered above `number`: the unread ones above a last-read
  // mark. Counted from what the format keeps of its index, without reading a
  // header and without moving the current message, so that counting every
  // area costs per area, not per message. This one walks the seeks and puts
  // the position back; each format counts its index instead.
  virtual std::uint32_t CountMessagesAbove(MessageNumber number);
  virtual MessageNumber GetLastRead(std::uint32_t user) = 0;
  virtual void SetLastRead(std::uint32_t user, MessageNumber number) = 0;
  virtual MessageNumber GetDisplayNumber() { return GetMessageNumber(); }
  virtual std::uint32_t GetTextPosition() = 0;
  virtual void SetTextPosition(std::uint32_t position) = 0;

  // --- Checking and repairing (base_check.h) ---------------------------------
  // The files that make up the base at its location, those that exist (a format
  // kept as a directory of message files answers the directory): what a repair
  // backs up before it touches anything.
  virtual std::vector<std::string> BaseFiles() { return {}; }
  // Those of them whose change means that messages arrived, went or were
  // rewritten: what a watcher looks at. The last-read records are left out,
  // since every reader rewrites them as it reads. An open base answers the
  // files it has open, by the names it opened them with (no name is looked up
  // again): a file renamed over one of them later is another file.
  virtual std::vector<std::string> MessageFiles() { return BaseFiles(); }
  // Reads the base at its location whole and reports its damage. The object
  // need not be open (damage may keep the base from opening) and is left closed.
  // This one opens the base and reads every message (CheckMessages); a format
  // adds what its files tell beyond that (an index that disagrees with the
  // headers, records past the counts). 0 when the check ran.
  [[nodiscard]] virtual Status CheckBase(CheckReport& report);
  // Rebuilds what the format derives from what it keeps, under the writers'
  // lock, keeping every message that reads; the object must not be open and is
  // left closed. This one has nothing to rebuild: it checks, and reports the
  // damaged messages as not kept. 0 when the repair ran.
  [[nodiscard]] virtual Status RepairBase(RepairReport& report);

  // Not one of the format's operations: the last error an operation without a
  // result left behind (0 when it went well).
  Status LastStatus() const { return status_; }

  // --- The date written as the old texts, for callers that hold texts ----------
  // Built on GetWritten and SetWritten; the texts are read and made by the
  // helpers of date_time.h. A time text carries seconds only in the formats
  // whose display shows them (TimeTextWithSeconds: Squish); elsewhere the seconds
  // of a given "HH:MM:SS" are dropped, as they always were.
  // "MM-DD-YY" into the date written; its time stays.
  void SetDateText(const std::string& mmddyy);
  // "HH:MM" (or "HH:MM:SS") into the date written; its date stays.
  void SetTimeText(const std::string& time);
  std::string GetDateText() { return DateText(GetWritten()); }
  std::string GetTimeText() { return TimeText(GetWritten(), TimeTextWithSeconds()); }
  // The time text of the format's display has seconds ("HH:MM:SS").
  virtual bool TimeTextWithSeconds() const { return false; }

  // A status this base answered, in words: the format's own text for its codes
  // ("the Squish index (.SQI) cannot be opened"), else the shared or DOS text
  // ("access denied"); where the base noted the place of the damage it found,
  // the place follows ("… at offset 4096 of ru.linux.jhr").
  std::string StatusText(Status status) const;

 protected:
  // The format's table of its own codes (the format's constructor sets it).
  void SetStatusTexts(std::span<const StatusTextEntry> texts) { statusTexts_ = texts; }
  // Where the base found the damage it answers `status` for: the file and the
  // offset in it. Answers `status`, so a format writes
  // `return NoteDamage(kDamaged, name, offset);`. The note holds until the next
  // one or ForgetDamage, and is shown only with that same status.
  Status NoteDamage(Status status, const std::string& file, std::uint64_t offset);
  void ForgetDamage() { damage_ = Damage{}; }

  // GetLine sets it when the line it returned ended without a carriage return.
  bool lastLineWrapped_ = false;
  Status status_ = 0;

 private:
  struct Damage {
    Status status = 0;  // 0: nothing noted
    std::string file;
    std::uint64_t offset = 0;
  };
  std::span<const StatusTextEntry> statusTexts_;
  Damage damage_;
};

}  // namespace msgbase
