// The writing commands of the reader: the message list (500), a new message
// (601), a reply (602), a reply keeping the kludge lines (607), a netmail reply
// (608), changing a message (610) and forwarding one (603). The Writer is the
// core's ReaderEditor: each command prepares what the editor starts with, runs
// the editor (again, while an unsaved cancel asks for it), and does what a
// stored message needs afterwards: the answered message linked to its reply,
// the changed message's original deleted.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "msgbase/common/date_time.h"
#include "reader/core/composition.h"
#include "reader/core/editor_session.h"
#include "reader/core/ports.h"
#include "reader/core/reader.h"
#include "reader/core/writing_ports.h"

namespace reader {

struct WriterPorts {
  EditorWindow& editor;
  MessageListDialog& list;
  OriginDialog& origin;
  ForwardDialog& forward;
  FileOpenDialog& files;
  ReaderClock& clock;
  WaitWindows& wait;
  // The local time stored with a message; the system clock when empty.
  std::function<msgbase::DateTime()> now;
  // The offset from UTC in minutes of a local time; the system's zone rules when empty.
  std::function<int(const msgbase::DateTime&)> utcOffset;
};

// Why the forward dialog refuses an addressee, or nothing when it is fine.
std::optional<std::string> ForwardAddresseeProblem(const ForwardAddressee& addressee);

// Exit code when the clock cannot be started again after the editor.
inline constexpr int kNoClockExitCode = 1;

class Writer : public ReaderEditor {
 public:
  explicit Writer(WriterPorts ports);
  // The reader the commands work on; set before the first command.
  void Attach(Reader& reader) { reader_ = &reader; }

  void ListMessages() override;
  void NewMessage() override;
  void Reply(ReplyKind kind) override;
  void Forward() override;
  void ChangeMessage() override;

 private:
  enum class AfterSave { Nothing, LinkReply, DeleteOriginal };
  struct Command {
    EditBuffer buffer;
    AttributeFlags flags;
    SaveMode mode = SaveMode::NewOrChanged;
    bool netmailReply = false;
    bool editorOpen = true;  // run again after an unsaved cancel
    std::string charset;
    msgbase::MessageNumber shown = 0;  // the message shown when the command began
    std::string answeredMsgid;
    AfterSave after = AfterSave::Nothing;
  };

  void RunEditor(const Command& command);
  void RunEditorOnce(const Command& command);
  void LinkReply(msgbase::MessageNumber answered, msgbase::MessageNumber reply);
  void DeleteOriginal(msgbase::MessageNumber original);
  std::string QuotedBody(bool withKludges) const;
  std::string AnsweredCharset() const;
  std::string DecodeDefault(const std::string& bytes) const;
  const areas::AreaEntry& CurrentEntry() const;
  void Box(const std::string& text, const std::string& caption, platform::MessageBoxIcon icon);

  WriterPorts ports_;
  Reader* reader_ = nullptr;
  bool saved_ = false;
  msgbase::MessageNumber savedNumber_ = 0;
};

}  // namespace reader
