// Map: the message list and a new message; the common frame of the editor
// commands (the clock, the runs of the editor, the outcome).
#include "reader/core/writer.h"

#include <memory>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/program_exit.h"
#include "reader/core/change_message.h"
#include "reader/core/forward.h"
#include "reader/core/message_list.h"
#include "reader/core/reply.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace reader {

Writer::Writer(WriterPorts ports) : ports_(std::move(ports)) {
  if (!ports_.now) ports_.now = [] { return msgbase::CurrentDateTime(); };
}

ListAnswer Writer::ListMessages(const ListRequest& request) {
  return ChooseFromMessageList(request, ports_.list, ports_.wait);
}

WritingOutcome Writer::NewMessage(WritingDesk& desk) {
  const WritingContext& c = desk.Context();
  EditorJob job;
  job.targetArea = c.currentArea;
  job.buffer.fromName = charset::TextToUtf8(c.userName, c.defaultCharset);
  job.buffer.fromAddress = desk.Area(c.currentArea).Aka;
  // A new message starts in "To :"; in an echo the usual addressee is proposed.
  if (desk.Area(c.currentArea).MailType == areas::kEchoMail) job.buffer.toName = "All";
  job.start.field = EditField::ToName;
  job.charset = CharsetForWriting("", c.defaultCharset);
  return RunEditor(desk, job);
}

WritingOutcome Writer::Reply(WritingDesk& desk, ReplyKind kind) { return RunEditor(desk, PrepareReply(desk, kind)); }

WritingOutcome Writer::ChangeMessage(WritingDesk& desk) {
  const std::optional<EditorJob> job = PrepareChange(desk.Context());
  if (!job) return {};
  return RunEditor(desk, *job);
}

WritingOutcome Writer::Forward(WritingDesk& desk) {
  return ForwardShownMessage(desk, ports_.forward, SaveClocks{ports_.now, ports_.utcOffset},
                             [this, &desk](const EditorJob& job) { return RunEditor(desk, job); });
}

WritingOutcome Writer::ForwardMarked(WritingDesk& desk, const std::vector<msgbase::MessageNumber>& numbers) {
  return ForwardMessages(desk, numbers, ports_.forward, SaveClocks{ports_.now, ports_.utcOffset},
                         [this, &desk](const EditorJob& job) { return RunEditor(desk, job); });
}

// --- The common frame ---------------------------------------------------------------

WritingOutcome Writer::RunEditor(WritingDesk& desk, const EditorJob& job) {
  WritingOutcome outcome;
  // An origin line chosen in one run stays for the next, and then for the
  // rest of the program: the reader takes it from the outcome.
  areas::AreaEntry target = desk.Area(job.targetArea);
  const std::string originLine = target.OriginLine;
  desk.WithCurrentAreaClosed([&] {
    ports_.clock.StopClock();
    if (const SaveResult saved = RunEditorOnce(desk.Context(), job, target); saved.saved) {
      outcome.result = WritingResult::Saved;
      outcome.savedNumber = saved.number;
      outcome.savedArea = job.targetArea;
      outcome.lastReadMoved = saved.lastReadMoved;
    }
    if (!ports_.clock.RestartClock()) platform::ExitProgram(kNoClockExitCode);
  });
  if (target.OriginLine != originLine) outcome.origin = WritingOutcome::Origin{job.targetArea, target.OriginLine};
  return outcome;
}

SaveResult Writer::RunEditorOnce(const WritingContext& context, const EditorJob& job, areas::AreaEntry& target) {
  std::unique_ptr<msgbase::MessageBase> base;
  std::string openProblem;
  (void)msgbase::OpenArea(msgbase::BuildAreaId(target), base, &openProblem);  // none: Save says so, the text is kept

  EditorSetup setup;
  setup.buffer = job.buffer;
  setup.start = job.start;
  setup.flags = job.flags;
  // The number the message will get: the next one in the target area.
  setup.messageNumber = base ? wrmrdll::INTTOSTR(base->GetHighestNumber() + 1) : "";
  setup.target = &target;
  setup.base = base.get();
  if (!base) setup.openProblem = openProblem;
  setup.mode = job.mode;
  setup.netmailReply = job.netmailReply;
  setup.replyTo = job.mode == SaveMode::Reply ? job.answered : 0;
  setup.answeredMsgid = job.answeredMsgid;
  setup.charset = job.charset;
  setup.defaultCharset = context.defaultCharset;
  setup.clock = ports_.now;
  setup.tzutc = context.tzutc;
  setup.utcOffset = ports_.utcOffset;
  setup.owner = context.owner;
  EditorSession session(std::move(setup), EditorSessionPorts{ports_.origin, ports_.files});
  ports_.editor.Run(session);
  if (base) (void)msgbase::CloseArea(base);  // the store was answered on its own: nothing is left to lose
  SaveResult result;
  result.saved = session.Saved();
  result.number = session.SavedNumber();
  result.lastReadMoved = session.LastReadMoved();
  return result;
}

}  // namespace reader
