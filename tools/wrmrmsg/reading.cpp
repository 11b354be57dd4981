// Map: attributes by name; reading the whole current message (kludges, text,
// addresses, character set); list; show as text and as JSON.
#include "tools/wrmrmsg/reading.h"

#include <ostream>
#include <vector>

#include "fidonet/composition.h"
#include "fidonet/shown_addresses.h"
#include "msgbase/common/address.h"
#include "msgbase/common/text_helpers.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "tools/wrmrmsg/json_text.h"

namespace wrmrmsg {
namespace {

using msgbase::MessageBase;
using msgbase::MessageNumber;

// Lines are read whole: a kludge or a paragraph is never cut for a screen.
constexpr std::uint16_t kWholeLine = 0xFFFF;

struct Attribute {
  bool (MessageBase::*is)();
  const char* shortName;  // list and show
  const char* name;       // JSON
};

const Attribute kAttributes[] = {
    {&MessageBase::IsPrivate, "Pvt", "private"},
    {&MessageBase::IsCrash, "Cra", "crash"},
    {&MessageBase::IsReceived, "Rcv", "received"},
    {&MessageBase::IsSent, "Snt", "sent"},
    {&MessageBase::IsFileAttach, "Att", "fileAttach"},
    {&MessageBase::IsKillSent, "K/s", "killSent"},
    {&MessageBase::IsLocal, "Loc", "local"},
    {&MessageBase::IsFileRequest, "Frq", "fileRequest"},
    {&MessageBase::IsReceiptRequest, "Rrq", "receiptRequest"},
    {&MessageBase::IsReceipt, "Cpt", "isReceipt"},
    {&MessageBase::IsAuditRequest, "Arq", "auditRequest"},
    {&MessageBase::IsDeleted, "Del", "deleted"},
};

std::string ShortAttributes(MessageBase& base) {
  std::string text;
  for (const Attribute& a : kAttributes) {
    if (!(base.*a.is)()) continue;
    if (!text.empty()) text += ' ';
    text += a.shortName;
  }
  return text;
}

// A Ctrl-A shown as "^A", so that a terminal shows kludges as text.
std::string Visible(const std::string& line) {
  std::string shown;
  for (const char c : line) {
    if (c == msgbase::kCtrlA) {
      shown += "^A";
    } else {
      shown += c;
    }
  }
  return shown;
}

// The current message's text, read whole, with what its kludges say.
struct FullText {
  std::vector<std::string> kludges;  // without their Ctrl-A
  std::vector<std::string> lines;    // the other lines
  std::string charset;               // iconv name: the CHRS kludge's, else the settings' default
  fidonet::ShownAddress from;
  fidonet::ShownAddress to;
  std::optional<int> utcOffset;      // TZUTC, in minutes
  msgbase::Status status = 0;        // the first failure reading the text; 0 when it was read whole
};

FullText ReadFullText(MessageBase& base) {
  msgbase::MessageAddress orig, dest;
  base.GetOrigAddress(orig);
  base.GetDestAddress(dest);
  fidonet::AddressScan scan(orig, dest);
  FullText full;
  std::vector<std::string> stored;
  base.StartText();
  full.status = base.LastStatus();
  while (!base.EndOfText()) {
    std::string line = base.GetLine(kWholeLine);
    if (full.status == 0) full.status = base.LastStatus();
    scan.Feed(line);
    if (!line.empty() && line[0] == msgbase::kCtrlA) {
      if (!full.utcOffset && line.rfind("\x01TZUTC", 0) == 0) {
        full.utcOffset = fidonet::ParseTzutc(msgbase::ExtractWord(line, 2));
      }
      full.kludges.push_back(line.substr(1));
    } else {
      full.lines.push_back(line);
    }
    stored.push_back(std::move(line));
  }
  full.charset = charset::CharsetFromKludges(stored);
  if (full.charset.empty()) full.charset = charset::DefaultCharset(settings::Read(settings::reader::Charset));
  full.from = scan.From();
  full.to = scan.To();
  return full;
}

// The current message (header read) as one JSON object on one line.
// `failure`, when given, gets the first failure reading the text.
std::string JsonObject(MessageBase& base, msgbase::Status* failure = nullptr) {
  const FullText full = ReadFullText(base);
  if (failure != nullptr) *failure = full.status;
  const auto text = [&](const std::string& bytes) { return JsonString(charset::DecodeToUtf8(bytes, full.charset)); };
  std::string o = "{\"number\":" + std::to_string(base.GetMessageNumber());
  o += ",\"from\":" + text(base.GetFromName());
  o += ",\"fromAddress\":" + JsonString(msgbase::AddressToText(full.from.value));
  o += ",\"to\":" + text(base.GetToName());
  o += ",\"toAddress\":" + JsonString(msgbase::AddressToText(full.to.value));
  o += ",\"subject\":" + text(base.GetSubject());
  const msgbase::DateTime written = base.GetWritten();
  o += ",\"date\":" + JsonString(msgbase::IsoDateText(written));
  o += ",\"time\":" + JsonString(msgbase::TimeText(written, base.TimeTextWithSeconds()));
  o += ",\"tzutc\":" + (full.utcOffset ? JsonString(fidonet::TzutcValue(*full.utcOffset)) : std::string("null"));
  o += ",\"attributes\":[";
  bool first = true;
  for (const Attribute& a : kAttributes) {
    if (!(base.*a.is)()) continue;
    o += (first ? "" : ",") + JsonString(a.name);
    first = false;
  }
  o += "],\"replyTo\":" + std::to_string(base.GetReplyTo());
  o += ",\"firstReply\":" + std::to_string(base.GetFirstReply());
  o += ",\"nextReply\":" + std::to_string(base.GetNextReply());
  o += ",\"charset\":" + JsonString(full.charset);
  o += ",\"kludges\":[";
  for (std::size_t i = 0; i < full.kludges.size(); ++i) o += (i ? "," : "") + text(full.kludges[i]);
  std::string body;
  for (const std::string& line : full.lines) body += line + "\n";
  o += "],\"text\":" + text(body) + "}";
  return o;
}

}  // namespace

bool SelectMessage(MessageBase& base, MessageNumber number) {
  base.SeekFirst(number);
  if (!base.SeekFound() || base.GetMessageNumber() != number) return false;
  base.ReadHeader();
  return true;
}

std::string MsgidOf(MessageBase& base) {
  base.StartText();
  while (!base.EndOfText()) {
    const std::string line = base.GetLine(kWholeLine);
    if (line.rfind("\x01MSGID:", 0) == 0) return msgbase::TrimBoth(line.substr(7), ' ');
  }
  return {};
}

int ListMessages(MessageBase& base, const CommandLine& line, std::ostream& out, std::ostream& err) {
  MessageNumber user = 0;
  if (const auto u = line.Option("--user"); u && !ParseNumber(*u, user)) {
    err << "wrmrmsg: bad user number " << *u << "\n";
    return kExitUsage;
  }
  // --new: after the user's last-read mark; numbers only grow, so a seek finds them.
  const MessageNumber from = line.Flag("--new") ? base.GetLastRead(static_cast<std::uint32_t>(user)) + 1 : 1;
  const bool json = line.Flag("--json");
  for (base.SeekFirst(from); base.SeekFound(); base.SeekNext()) {
    base.ReadHeader();
    if (json) {
      out << JsonObject(base) << '\n';
      continue;
    }
    out << base.GetMessageNumber() << '\t' << base.GetFromName() << '\t' << base.GetToName() << '\t'
        << base.GetSubject() << '\t' << base.GetDateText() << '\t' << base.GetTimeText() << '\t'
        << ShortAttributes(base) << '\n';
  }
  return kExitOk;
}

int ShowMessage(MessageBase& base, const CommandLine& line, std::ostream& out, std::ostream& err) {
  MessageNumber number = 0;
  if (line.positional.size() < 3 || !ParseNumber(line.positional[2], number)) {
    err << Usage("show");
    return kExitUsage;
  }
  if (!SelectMessage(base, number)) {
    err << "wrmrmsg: no message " << number << "\n";
    return kExitNoSuchMessage;
  }
  // A message the base cannot read whole (a damaged header or text) is shown as
  // far as it goes; the reason follows on standard error and the exit code says
  // the read failed.
  msgbase::Status failure = base.LastStatus();
  const auto finish = [&](msgbase::Status textFailure) {
    if (failure == 0) failure = textFailure;
    if (failure == 0) return kExitOk;
    err << "wrmrmsg: message " << number << " cannot be read whole: " << Described(base, failure) << "\n";
    return kExitFailed;
  };
  if (line.Flag("--json")) {
    msgbase::Status textFailure = 0;
    out << JsonObject(base, &textFailure) << "\n";
    return finish(textFailure);
  }
  const FullText full = ReadFullText(base);
  std::string date = base.GetDateText() + " " + base.GetTimeText();
  if (full.utcOffset) date += " " + fidonet::UtcOffsetText(*full.utcOffset);
  out << "Number:  " << base.GetMessageNumber() << "\n"
      << "From:    " << base.GetFromName() << " (" << msgbase::AddressToText(full.from.value) << ")\n"
      << "To:      " << base.GetToName() << " (" << msgbase::AddressToText(full.to.value) << ")\n"
      << "Subject: " << base.GetSubject() << "\n"
      << "Date:    " << date << "\n"
      << "Attr:    " << ShortAttributes(base) << "\n"
      << "Reply:   to " << base.GetReplyTo() << ", first " << base.GetFirstReply() << ", next "
      << base.GetNextReply() << "\n\n";
  base.StartText();
  if (line.Flag("--raw")) {
    const msgbase::Status textFailure = base.LastStatus();
    // A format may end its text with the last character or when GetChar finds
    // nothing (answering 0); either way no stored byte is lost.
    std::string bytes;
    while (!base.EndOfText()) {
      const std::uint32_t before = base.GetTextPosition();
      const char c = base.GetChar();
      if (c == '\0' && base.EndOfText() && base.GetTextPosition() == before) break;
      bytes += c;
    }
    while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    out << bytes;
    return finish(textFailure != 0 ? textFailure : base.LastStatus());
  }
  while (!base.EndOfText()) out << Visible(base.GetLine(msgbase::kScreenLineLength)) << "\n";
  return finish(full.status);
}

std::string Described(const MessageBase& base, msgbase::Status status) {
  return base.StatusText(status) + " (status " + std::to_string(status) + ")";
}

}  // namespace wrmrmsg
