#include "reader/core/change_message.h"

#include "reader/core/reply.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using wrmrdll::STRIPBOTH;
using wrmrdll::UPPER;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<EditorJob> PrepareChange(const WritingContext& c) {
  const MessageDisplay& d = c.shown;
  if (UPPER(STRIPBOTH(d.fromName, ' ')) != UPPER(STRIPBOTH(c.userName, ' ')) &&
      platform::ShowMessageBox(c.owner, "Message was not written by You\r\nContinue anyway ???", "Not By You",
                               MessageBoxButtons::YesNo, MessageBoxIcon::Exclamation) != MessageBoxAnswer::Yes) {
    return std::nullopt;
  }
  EditorJob job;
  job.targetArea = c.currentArea;
  job.flags = c.attributes;
  job.charset = AnsweredCharset(c);
  job.buffer.fromName = c.Decode(d.fromName);
  job.buffer.toName = c.Decode(d.toName);
  job.buffer.subject = c.Decode(d.subject);
  job.buffer.fromAddress = d.fromAddress;
  job.buffer.toAddress = d.toAddress;
  // The text as written: what saving adds again (kludges, tear line, origin) left out.
  for (const std::string& line : c.lines) {
    if (StartsWith(line, "\x01") || StartsWith(line, "---") || StartsWith(line, " * Origin")) continue;
    job.buffer.body += c.Decode(line) + "\n";
  }
  // Saving ends the text with an empty line of its own: without this, every
  // change would add one more.
  while (job.buffer.body.size() >= 2 && job.buffer.body.compare(job.buffer.body.size() - 2, 2, "\n\n") == 0) {
    job.buffer.body.pop_back();
  }
  return job;
}

}  // namespace reader
