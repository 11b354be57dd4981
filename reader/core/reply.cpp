#include "reader/core/reply.h"

#include "reader/core/quoting.h"
#include "shared/charset.h"
#include "shared/settings.h"

namespace reader {
namespace {

// The MSGID field of a shown message holds ": 2:280/1 1a2b3c4d"; the REPLY
// kludge wants the value alone.
std::string MsgidValue(const std::string& field) {
  std::size_t start = 0;
  while (start < field.size() && (field[start] == ':' || field[start] == ' ')) ++start;
  return field.substr(start);
}

// The shown message quoted in the settings' custom, its lines decoded, and an
// empty line after it: the reply is written below, apart from the quote.
std::string QuotedBody(const WritingContext& c, bool withHidden) {
  const QuoteStyle style = c.quoteInitials ? QuoteStyle::Initials : QuoteStyle::Plain;
  std::vector<std::string> lines;
  lines.reserve(c.lines.size());
  for (const std::string& line : c.lines) lines.push_back(c.Decode(line));
  return QuoteLines(lines, QuotePrefix(c.Decode(c.shown.fromName), style), style, withHidden) + "\n";
}

}  // namespace

std::string AnsweredCharset(const WritingContext& c) {
  return CharsetForWriting(charset::CharsetFromKludges(c.lines), c.defaultCharset);
}

EditorJob PrepareReply(const WritingDesk& desk, ReplyKind kind) {
  const WritingContext& c = desk.Context();
  const MessageDisplay& d = c.shown;
  const areas::AreaEntry& area = desk.Area(c.currentArea);
  const auto decodeDefault = [&c](const std::string& bytes) { return charset::TextToUtf8(bytes, c.defaultCharset); };
  EditorJob job;
  job.mode = SaveMode::Reply;
  job.start = EditorStart{EditField::Body, true};  // below the greeting and the quote
  job.targetArea = c.currentArea;
  job.answered = d.messageNumber;
  job.answeredMsgid = MsgidValue(d.msgid);
  job.charset = AnsweredCharset(c);
  job.buffer.fromName = decodeDefault(c.userName);
  job.buffer.toName = c.Decode(d.fromName);
  job.buffer.subject = c.Decode(d.subject);
  job.buffer.toAddress = d.fromAddress;
  if (kind == ReplyKind::Netmail) {
    // Into the netmail area, not linked to the message it answers.
    job.netmailReply = true;
    job.targetArea = kNetmailArea;
    job.buffer.fromAddress = desk.Area(kNetmailArea).Aka;
    job.buffer.body = "Replying to a message written in area : " + decodeDefault(area.AreaName) + "\n" +
                      QuotedBody(c, false);
  } else {
    job.buffer.fromAddress = area.Aka;
    GreetingValues g;
    g.userName = decodeDefault(c.userName);
    g.answeredFrom = c.Decode(d.fromName);
    g.areaName = decodeDefault(area.AreaName);
    g.msgbaseStyle = area.MsgbaseStyle;
    g.answeredDate = c.Decode(d.date);
    const std::string greeting = BuildReplyGreeting(decodeDefault(settings::Read(settings::reader::Reply)), g);
    job.buffer.body = charset::WithLineEnds(greeting, "\n") + "\n" + QuotedBody(c, kind == ReplyKind::WithHidden);
  }
  return job;
}

}  // namespace reader
