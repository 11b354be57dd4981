// A MessageBase that is only a text: for the generic line reading, with both
// kinds of end of text a format may have (set with the last character, or when
// GetChar finds nothing).
#pragma once

#include <string>

#include "msgbase/message_base.h"

namespace msgbasetest {

// Plays back a fixed string one character at a time through the text reading calls of MessageBase.
// StartText rewinds, GetChar hands out a character and advances position_, and EndOfText reports
// the end_ flag that GetChar and SetTextPosition maintain between them. The eager mode decides
// whether that flag rises together with the last character or only at the next GetChar, which
// finds nothing. The remaining overrides ignore their arguments and answer with zero, false or an
// empty value.
class TextOnlyBase : public msgbase::MessageBase {
 public:
  // end_ starts false even when the text is empty and eager, so call StartText before reading; it
  // works out the flag for position 0.
  explicit TextOnlyBase(std::string text, bool eagerEnd = false) : text_(std::move(text)), eagerEnd_(eagerEnd) {}

  char GetChar() override {
    // In lazy mode the text "ab" gives 'a' and 'b' with end_ still false, and the third call
    // returns 0 and sets it. The 0 alone does not prove the end, since a text may hold a NUL;
    // EndOfText tells the two apart.
    if (position_ >= text_.size()) {
      end_ = true;
      return 0;
    }
    const char c = text_[position_++];
    // position_ has already moved past c, so this asks whether c was the last character. With "ab"
    // the second call returns 'b' while EndOfText is already true, so a reader must use the
    // character before it tests for the end.
    if (eagerEnd_ && position_ >= text_.size()) end_ = true;
    return c;
  }
  bool EndOfText() override { return end_; }
  // This is the index of the next character to read, so a saved value can go back to
  // SetTextPosition to resume there.
  std::uint32_t GetTextPosition() override { return static_cast<std::uint32_t>(position_); }
  void SetTextPosition(std::uint32_t p) override {
    // A position behind the text is accepted; the next GetChar then takes its end branch.
    position_ = p;
    // The flag is worked out anew, not just cleared. Moving to position 2 of "ab" is the end in
    // eager mode, while in lazy mode the flag stays false until GetChar runs into the end.
    end_ = eagerEnd_ && position_ >= text_.size();
  }
  void StartText() override { SetTextPosition(0); }

  // Everything else is not needed here.
  void SetBasePath(const std::string&) override {}
  msgbase::Status OpenBase() override { return 0; }
  msgbase::Status CloseBase() override { return 0; }
  msgbase::Status CreateBase(std::uint16_t, std::uint16_t) override { return 0; }
  void SetDestAddress(const msgbase::MessageAddress&) override {}
  void SetOrigAddress(const msgbase::MessageAddress&) override {}
  void SetFromName(const std::string&) override {}
  void SetToName(const std::string&) override {}
  void SetSubject(const std::string&) override {}
  void SetReplyTo(msgbase::MessageNumber) override {}
  void SetFirstReply(msgbase::MessageNumber) override {}
  void SetWritten(const msgbase::DateTime&) override {}
  void SetLocal(bool) override {}
  void SetReceived(bool) override {}
  void SetPrivate(bool) override {}
  void SetCrash(bool) override {}
  void SetKillSent(bool) override {}
  void SetSent(bool) override {}
  void SetFileAttach(bool) override {}
  void SetReceiptRequest(bool) override {}
  void SetAuditRequest(bool) override {}
  void SetIsReceipt(bool) override {}
  void SetFileRequest(bool) override {}
  void PutText(const std::string&) override {}
  void PutChar(char) override {}
  void PutLine(const std::string&) override {}
  msgbase::Status WriteMessage() override { return 0; }
  std::string GetFromName() override { return {}; }
  std::string GetToName() override { return {}; }
  std::string GetSubject() override { return {}; }
  msgbase::DateTime GetWritten() override { return {}; }
  msgbase::MessageNumber GetReplyTo() override { return 0; }
  msgbase::MessageNumber GetFirstReply() override { return 0; }
  msgbase::MessageNumber GetMessageNumber() override { return 0; }
  void GetOrigAddress(msgbase::MessageAddress&) override {}
  void GetDestAddress(msgbase::MessageAddress&) override {}
  bool IsLocal() override { return false; }
  bool IsCrash() override { return false; }
  bool IsKillSent() override { return false; }
  bool IsSent() override { return false; }
  bool IsFileAttach() override { return false; }
  bool IsReceiptRequest() override { return false; }
  bool IsAuditRequest() override { return false; }
  bool IsReceipt() override { return false; }
  bool IsFileRequest() override { return false; }
  bool IsReceived() override { return false; }
  bool IsPrivate() override { return false; }
  bool IsDeleted() override { return false; }
  bool IsUnsent() override { return false; }
  std::uint32_t GetPosition() override { return 0; }
  void SetPosition(std::uint32_t) override {}
  void ReadHeader() override {}
  void StartNewMessage() override {}
  void SeekFirst(msgbase::MessageNumber) override {}
  void SeekNext() override {}
  void SeekPrior() override {}
  bool SeekFound() override { return false; }
  void FindFirstTo(const std::string&, const std::string&) override {}
  void FindNextTo() override {}
  bool FoundTo() override { return false; }
  msgbase::MessageNumber GetHighestNumber() override { return 0; }
  void SetMailKind(std::uint8_t) override {}
  std::uint16_t GetBoardNumber() override { return 0; }
  void RewriteHeader() override {}
  msgbase::Status DeleteMessage() override { return 0; }
  std::uint32_t CountMessages() override { return 0; }
  msgbase::MessageNumber GetLastRead(std::uint32_t) override { return 0; }
  void SetLastRead(std::uint32_t, msgbase::MessageNumber) override {}

 private:
  std::string text_;
  bool eagerEnd_;
  std::size_t position_ = 0;
  bool end_ = false;
};

}  // namespace msgbasetest
