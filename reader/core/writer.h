// The writing commands of the reader (writing_commands.h): the message list
// (500, message_list.h), a new message (601, here), the replies (602, 607, 608,
// reply.h), a change (610, change_message.h) and a forward (603, forward.h).
// Each editor command prepares what the editor starts with (an EditorJob), and
// the Writer runs the editor on it, again while an unsaved cancel asks for it,
// with the main window's clock stopped and the current area's base closed; it
// returns what was stored. What a stored message needs afterwards (the
// answered message linked, the changed message's original deleted) the reader
// does with the outcome.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "msgbase/common/date_time.h"
#include "reader/core/editor_job.h"
#include "reader/core/ports.h"
#include "reader/core/writing_commands.h"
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

// Exit code when the clock cannot be started again after the editor.
inline constexpr int kNoClockExitCode = 1;

class Writer : public ReaderEditor {
 public:
  explicit Writer(WriterPorts ports);

  ListAnswer ListMessages(const ListRequest& request) override;
  WritingOutcome NewMessage(WritingDesk& desk) override;
  WritingOutcome Reply(WritingDesk& desk, ReplyKind kind) override;
  WritingOutcome Forward(WritingDesk& desk) override;
  WritingOutcome ForwardMarked(WritingDesk& desk, const std::vector<msgbase::MessageNumber>& numbers) override;
  WritingOutcome ChangeMessage(WritingDesk& desk) override;

 private:
  WritingOutcome RunEditor(WritingDesk& desk, const EditorJob& job);
  // One run of the editor window over `target` (the writer's copy of the
  // target area, whose origin line the user may change): whether a message was
  // stored, its number, and whether the area's last-read mark moved on to it.
  SaveResult RunEditorOnce(const WritingContext& context, const EditorJob& job, areas::AreaEntry& target);

  WriterPorts ports_;
};

}  // namespace reader
