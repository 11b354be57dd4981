// Map: the forward dialog's check; the common frame of the editor commands;
// preparing each command; the steps after a save; the forward.
#include "reader/core/writer.h"

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/program_exit.h"
#include "reader/core/message_list.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using wrmrdll::STRIPBOTH;
using wrmrdll::UPPER;

constexpr std::size_t kNetmailArea = 1;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The MSGID field of a shown message holds ": 2:280/1 1a2b3c4d"; the REPLY
// kludge wants the value alone.
std::string MsgidValue(const std::string& field) {
  std::size_t start = 0;
  while (start < field.size() && (field[start] == ':' || field[start] == ' ')) ++start;
  return field.substr(start);
}

}  // namespace

std::optional<std::string> ForwardAddresseeProblem(const ForwardAddressee& a) {
  for (const char c : a.name) {
    if (static_cast<unsigned char>(c) < ' ') return "Invalid character in name";
  }
  for (const char c : a.aka) {
    if (c < '.' || c > ':') return "Invalid character in Aka";
  }
  // A forward is netmail: without a name or a node it reaches nobody.
  if (STRIPBOTH(a.name, ' ').empty()) return "Fill in the name to forward the message to";
  const std::size_t colon = a.aka.find(':');
  const std::size_t slash = a.aka.find('/');
  if (colon == std::string::npos || slash == std::string::npos || slash < colon || slash + 1 >= a.aka.size()) {
    return "The Aka must be a full address: zone:net/node, for example 2:280/464";
  }
  return std::nullopt;
}

Writer::Writer(WriterPorts ports) : ports_(std::move(ports)) {
  if (!ports_.now) ports_.now = [] { return msgbase::CurrentDateTime(); };
}

void Writer::Box(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
  platform::ShowMessageBox(reader_->Owner(), text, caption, MessageBoxButtons::Ok, icon);
}

const areas::AreaEntry& Writer::CurrentEntry() const {
  const ReaderState& s = reader_->State();
  return s.areas[s.currentArea];
}

std::string Writer::DecodeDefault(const std::string& bytes) const {
  return charset::TextToUtf8(bytes, reader_->State().defaultCharset);
}

std::string Writer::AnsweredCharset() const {
  const ReaderState& s = reader_->State();
  return CharsetForWriting(charset::CharsetFromKludges(s.rawBody), s.defaultCharset);
}

// --- The message list -------------------------------------------------------------

void Writer::ListMessages() { reader::ListMessages(*reader_, ports_.list, ports_.wait); }

// --- The common frame ---------------------------------------------------------------

void Writer::RunEditor(const Command& command) {
  ReaderState& s = reader_->State();
  saved_ = false;
  s.editorOpen = command.editorOpen;
  reader_->CloseCurrentArea();
  ports_.clock.StopClock();
  do {
    RunEditorOnce(command);
  } while (s.editorOpen);
  if (!ports_.clock.RestartClock()) platform::ExitProgram(kNoClockExitCode);
  reader_->OpenCurrentArea();
  if (saved_) {
    s.countsStale = true;
    // When the answered or changed message went while the editor was open, a
    // base that numbers from its highest message may have given the new one
    // the same number: never link a message to itself, never delete what was
    // just stored.
    if (command.shown != savedNumber_) {
      if (command.after == AfterSave::LinkReply) LinkReply(command.shown, savedNumber_);
      if (command.after == AfterSave::DeleteOriginal) DeleteOriginal(command.shown);
    }
    saved_ = false;
  }
  reader_->ShowLastRead();
}

void Writer::RunEditorOnce(const Command& command) {
  ReaderState& s = reader_->State();
  s.targetArea = command.netmailReply ? kNetmailArea : s.currentArea;
  areas::AreaEntry& target = s.areas[s.targetArea];
  std::unique_ptr<msgbase::MessageBase> base;
  (void)msgbase::OpenArea(msgbase::BuildAreaId(target), base);  // none: Save says so, the text is kept

  EditorSetup setup;
  setup.buffer = command.buffer;
  setup.flags = command.flags;
  // The number the message will get: the next one in the target area.
  setup.messageNumber = base ? wrmrdll::INTTOSTR(base->GetHighestNumber() + 1) : "";
  setup.target = &target;
  setup.base = base.get();
  setup.mode = command.mode;
  setup.netmailReply = command.netmailReply;
  setup.replyTo = command.mode == SaveMode::Reply ? wrmrdll::LONG2STR(command.shown) : "";
  setup.answeredMsgid = command.answeredMsgid;
  setup.charset = command.charset;
  setup.defaultCharset = s.defaultCharset;
  setup.clock = ports_.now;
  setup.tzutc = s.tzutc;
  setup.utcOffset = ports_.utcOffset;
  setup.owner = reader_->Owner();
  EditorSession session(std::move(setup), EditorSessionPorts{ports_.origin, ports_.files}, s.editorOpen);
  ports_.editor.Run(session);
  if (base) (void)msgbase::CloseArea(base);
  if (session.Saved()) {
    saved_ = true;
    savedNumber_ = session.SavedNumber();
  }
}

// --- Preparing the commands ------------------------------------------------------------

void Writer::NewMessage() {
  const ReaderState& s = reader_->State();
  Command c;
  c.buffer.fromName = DecodeDefault(s.userName);
  c.buffer.fromAddress = CurrentEntry().Aka;
  c.charset = CharsetForWriting("", s.defaultCharset);
  RunEditor(c);
}

std::string Writer::QuotedBody(bool withKludges) const {
  const ReaderState& s = reader_->State();
  std::string body;
  for (const std::string& line : s.rawBody) {
    if (!line.empty() && line[0] == msgbase::kCtrlA) {
      if (withKludges) body += "> @" + reader_->Decode(line.substr(1)) + "\n";
    } else {
      body += "> " + reader_->Decode(line) + "\n";
    }
  }
  return body;
}

void Writer::Reply(ReplyKind kind) {
  const ReaderState& s = reader_->State();
  if (s.boardEmpty || !s.base) return;
  const MessageDisplay& d = s.display;
  const areas::AreaEntry& area = CurrentEntry();
  Command c;
  c.mode = SaveMode::Reply;
  c.shown = wrmrdll::STR2LONG(d.number);
  c.answeredMsgid = MsgidValue(d.msgid);
  c.charset = AnsweredCharset();
  c.buffer.fromName = DecodeDefault(s.userName);
  c.buffer.toName = reader_->Decode(d.fromName);
  c.buffer.subject = reader_->Decode(d.subject);
  c.buffer.toAddress = d.fromAddress;
  if (kind == ReplyKind::Netmail) {
    // Into the netmail area, not linked to the message it answers.
    c.netmailReply = true;
    c.buffer.fromAddress = s.areas[kNetmailArea].Aka;
    c.buffer.body = "Replying to a message written in area : " + DecodeDefault(area.AreaName) + "\n" +
                    QuotedBody(false);
  } else {
    c.after = AfterSave::LinkReply;
    c.buffer.fromAddress = area.Aka;
    GreetingValues g;
    g.userName = DecodeDefault(s.userName);
    g.answeredFrom = reader_->Decode(d.fromName);
    g.areaName = DecodeDefault(area.AreaName);
    g.msgbaseStyle = area.MsgbaseStyle;
    g.answeredDate = reader_->Decode(d.date);
    const std::string greeting =
        BuildReplyGreeting(DecodeDefault(settings::Read(settings::reader::Reply)), g);
    c.buffer.body = charset::WithLineEnds(greeting, "\n") + "\n" + QuotedBody(kind == ReplyKind::WithHidden);
  }
  RunEditor(c);
}

void Writer::ChangeMessage() {
  const ReaderState& s = reader_->State();
  if (s.boardEmpty || !s.base) return;
  const MessageDisplay& d = s.display;
  if (UPPER(STRIPBOTH(d.fromName, ' ')) != UPPER(STRIPBOTH(s.userName, ' ')) &&
      platform::ShowMessageBox(reader_->Owner(), "Message was not written by You\r\nContinue anyway ???",
                               "Not By You", MessageBoxButtons::YesNo,
                               MessageBoxIcon::Exclamation) != MessageBoxAnswer::Yes) {
    return;
  }
  Command c;
  c.editorOpen = false;  // a change runs the editor once
  c.after = AfterSave::DeleteOriginal;
  c.shown = wrmrdll::STR2LONG(d.number);
  c.flags = s.attributes;
  c.charset = AnsweredCharset();
  c.buffer.fromName = reader_->Decode(d.fromName);
  c.buffer.toName = reader_->Decode(d.toName);
  c.buffer.subject = reader_->Decode(d.subject);
  c.buffer.fromAddress = d.fromAddress;
  c.buffer.toAddress = d.toAddress;
  // The text as written: what saving adds again (kludges, tear line, origin) left out.
  for (const std::string& line : s.rawBody) {
    if (StartsWith(line, "\x01") || StartsWith(line, "---") || StartsWith(line, " * Origin")) continue;
    c.buffer.body += reader_->Decode(line) + "\n";
  }
  // Saving ends the text with an empty line of its own: without this, every
  // change would add one more.
  while (c.buffer.body.size() >= 2 && c.buffer.body.compare(c.buffer.body.size() - 2, 2, "\n\n") == 0) {
    c.buffer.body.pop_back();
  }
  RunEditor(c);
}

// --- After saving ----------------------------------------------------------------------------

void Writer::LinkReply(msgbase::MessageNumber answered, msgbase::MessageNumber reply) {
  ReaderState& s = reader_->State();
  reader_->GoToNumber(answered);
  if (!s.base || s.boardEmpty || s.base->GetMessageNumber() != answered) return;  // it has gone meanwhile
  msgbase::MessageBase& b = *s.base;
  b.ReadHeader();
  b.SetFirstReply(reply);
  b.RewriteHeader();
  if (b.LastStatus() != 0) {
    Box("Your reply is saved as message " + wrmrdll::LONG2STR(reply) + ", but message " +
            wrmrdll::LONG2STR(answered) + " could not be linked to it (error " +
            wrmrdll::LONG2STR(b.LastStatus()) + ").",
        "Error", MessageBoxIcon::Exclamation);
  }
}

void Writer::DeleteOriginal(msgbase::MessageNumber original) {
  ReaderState& s = reader_->State();
  s.targetNumber = original;
  if (!s.base) return;
  msgbase::MessageBase& b = *s.base;
  b.SeekFirst(original);
  // SeekFirst finds the first message at or above the number: delete only the
  // message the change was made from, never the one after it.
  if (!b.SeekFound() || b.GetMessageNumber() != original) return;
  if (const msgbase::Status status = b.DeleteMessage(); status != 0) {
    Box("The changed message is saved, but message " + wrmrdll::LONG2STR(original) +
            " could not be deleted (error " + wrmrdll::LONG2STR(status) + ").",
        "Error", MessageBoxIcon::Exclamation);
  }
}

// --- Forward ---------------------------------------------------------------------------------

void Writer::Forward() {
  ReaderState& s = reader_->State();
  if (s.boardEmpty || !s.base) return;
  const MessageDisplay& d = s.display;
  s.targetArea = s.currentArea;
  if (platform::ShowMessageBox(reader_->Owner(), "Forward to another area ???\r\nWrenmoor", "Question",
                               MessageBoxButtons::YesNo, MessageBoxIcon::Exclamation) == MessageBoxAnswer::Yes) {
    if (const std::size_t chosen = reader_->PickArea(AreaPickKind::ChangeArea); chosen != 0) s.targetArea = chosen;
  }
  const std::optional<ForwardAddressee> addressee =
      ports_.forward.AskAddressee([this](const ForwardAddressee& a) {
        const std::optional<std::string> problem = ForwardAddresseeProblem(a);
        if (problem) Box(*problem, "Data error", MessageBoxIcon::Exclamation);
        return !problem;
      });
  if (!addressee) return;

  // The forwarded message is the one shown; the base may have been moved.
  const areas::AreaEntry& source = CurrentEntry();
  const msgbase::MessageNumber shown = wrmrdll::STR2LONG(d.number);
  s.base->SeekFirst(shown);
  if (!s.base->SeekFound() || s.base->GetMessageNumber() != shown) {
    Box("Message " + wrmrdll::LONG2STR(shown) + " is not in this area (any more).", "Error",
        MessageBoxIcon::Exclamation);
    reader_->ShowLastRead();
    return;
  }
  s.base->ReadHeader();
  ForwardValues v;
  v.fromName = reader_->Decode(d.fromName);
  v.toName = addressee->name;
  v.areaName = DecodeDefault(source.AreaName);
  v.msgbaseStyle = source.MsgbaseStyle;
  v.mailType = source.MailType;
  v.date = reader_->Decode(d.date);
  std::vector<std::string> templates;
  for (int n = 1; n <= settings::kForwardLineCount; ++n) {
    templates.push_back(DecodeDefault(settings::Read(settings::reader::ForwardLine(n))));
  }
  Draft draft;
  draft.body = BuildForwardText(*s.base, d.charset.empty() ? s.defaultCharset : d.charset, templates, v);
  draft.toName = addressee->name;
  draft.toAddress = addressee->aka;
  draft.fromName = DecodeDefault(s.userName);
  draft.subject = reader_->Decode(d.subject);
  draft.date = reader_->Decode(d.date);
  const std::string charset = AnsweredCharset();

  reader_->CloseCurrentArea();
  areas::AreaEntry& target = s.areas[s.targetArea];
  draft.fromAddress = target.Aka;
  std::unique_ptr<msgbase::MessageBase> base;
  if (!msgbase::OpenArea(msgbase::BuildAreaId(target), base)) {
    Box("Unable to save message \r\nThe message base of " + DecodeDefault(target.AreaName) + " cannot be opened.",
        "Error", MessageBoxIcon::Stop);
  } else {
    SaveTarget t;
    t.base = base.get();
    t.area = target;
    t.charset = charset;
    t.recordCharset = s.defaultCharset;
    t.clock = ports_.now;
    t.tzutc = s.tzutc;
    t.utcOffset = ports_.utcOffset;
    if (const std::optional<EncodingProblem> problem = CheckEncodable(draft, t)) {
      Box("The forwarded message holds a character (U+" + [&] {
            char hex[16];
            (void)std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(problem->character));
            return std::string(hex);
          }() + ", in the " + problem->field + ") that the character set " + charset +
              " cannot hold.\r\nThe message is not forwarded.",
          "error", MessageBoxIcon::Stop);
    } else {
      (void)SaveForward(t, draft);  // a failed store says "Unable to save message " itself
    }
    (void)msgbase::CloseArea(base);
  }
  reader_->OpenCurrentArea();
  s.countsStale = true;
  reader_->ShowLastRead();
}

}  // namespace reader
