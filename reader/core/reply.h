// Replying to the shown message: 602 "&Reply current message", 607 "Reply with
// &Hidden info" (the Ctrl-A lines quoted with an "@") and 608 "Net&Mail Reply"
// (into the netmail area, without the greeting and unlinked). What the editor
// starts with: the greeting of [Replytxt] Reply, the quoted text, the sender as
// addressee; the reply is stored in the answered message's character set with
// a REPLY kludge naming its MSGID.
#pragma once

#include "reader/core/editor_job.h"
#include "reader/core/writing_commands.h"

namespace reader {

EditorJob PrepareReply(const WritingDesk& desk, ReplyKind kind);

// The set a reply or a change is written in: the one the shown message's CHRS
// kludge names, else the default.
std::string AnsweredCharset(const WritingContext& context);

}  // namespace reader
