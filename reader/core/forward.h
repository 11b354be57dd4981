// Forwarding the shown message (603): into the current area or, when the user
// asks, another one; to an addressee the forward dialog checks; with the
// [Forward] header lines above the forwarded text, stored as a local
// netmail-style message (composition.h), private when it is netmail. The editor
// is involved only when the user chooses to edit the forward first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/common/date_time.h"
#include "reader/core/editor_job.h"
#include "reader/core/writing_commands.h"
#include "reader/core/writing_ports.h"

namespace reader {

// Why the forward dialog refuses an addressee, or nothing when it is fine.
// The Aka is checked only for a netmail target (`akaAsked`); elsewhere a
// message has no addressee's address.
std::optional<std::string> ForwardAddresseeProblem(const ForwardAddressee& addressee, bool akaAsked);

// The forward dialog's OK check: true when the addressee is fine, else a box
// saying why (caption "Data error") over `owner`, and false: the dialog stays.
bool AcceptForwardAddressee(const ForwardAddressee& addressee, bool akaAsked, platform::WindowHandle owner);

// The clocks a stored message is dated with.
struct SaveClocks {
  std::function<msgbase::DateTime()> now;                  // the local time
  std::function<int(const msgbase::DateTime&)> utcOffset;  // minutes; the system's zone rules when empty
};

// Runs the editor on a prepared job (the Writer's common frame).
using EditorRun = std::function<WritingOutcome(const EditorJob&)>;

// Where a forward goes: the area and the addressee.
struct ForwardTarget {
  std::size_t area = 0;
  ForwardAddressee addressee;
};

// The question "Forward to another area ???", the area pick and the forward
// dialog: nothing when the dialog was cancelled.
std::optional<ForwardTarget> AskForwardTarget(WritingDesk& desk, ForwardDialog& dialog);

// The context's shown message forwarded to `target`: stored, or, with "Edit
// first", the editor on the composed forward. Failed (with a box saying why)
// when the message has gone or was not stored.
WritingOutcome ForwardTo(WritingDesk& desk, const ForwardTarget& target, const SaveClocks& clocks,
                         const EditorRun& edit);

// Messages `numbers` of the current area forwarded to one target, asked once
// (the marked messages): each stored as its own forward, or with "Edit first"
// each opened in the editor in turn. The outcome of the last stored one.
WritingOutcome ForwardMessages(WritingDesk& desk, const std::vector<msgbase::MessageNumber>& numbers,
                               ForwardDialog& dialog, const SaveClocks& clocks, const EditorRun& edit);

// The whole command: the question "Forward to another area ???", the area pick,
// the forward dialog, then the stored forward, or, when the user chose "Edit
// first", the editor on the composed forward. Cancelled when the dialog was;
// Failed (with a box saying why) when the message has gone or was not stored.
WritingOutcome ForwardShownMessage(WritingDesk& desk, ForwardDialog& dialog, const SaveClocks& clocks,
                                   const EditorRun& edit);

}  // namespace reader
