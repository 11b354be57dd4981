#include "reader/core/composition.h"

#include <algorithm>
#include <cstdio>

#include "msgbase/common/address.h"
#include "msgbase/common/text_helpers.h"
#include "platform/message_box.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using msgbase::MessageAddress;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

constexpr char kCtrlA = '\x01';
// Seconds from 1970-01-01 to 1978-01-01: MSGID serials count from 1978.
constexpr std::uint32_t kSerialEpoch = 252460800;
constexpr std::size_t kOriginTextLength = 79;
constexpr std::size_t kGreetingBreakLength = 70;
constexpr int kForwardPasses = 10;
constexpr int kGreetingPasses = 5;
constexpr msgbase::Status kStatusUnencodable = 13;  // DOS "invalid data"

std::string Trimmed(const std::string& text) { return wrmrdll::STRIPBOTH(text, ' '); }

// --- UTF-8 code points ---------------------------------------------------------------

// The byte offset of every code point of `text`, plus its size at the end.
std::vector<std::size_t> CodePointStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

// Each word begins with a capital and goes on in lower case; a character that
// is not a letter starts a new word. Letters outside ASCII count as letters
// and keep their case, so "josé muñoz" gives "José Muñoz".
std::string ProperName(const std::string& text) {
  std::string out = text;
  bool wordStart = true;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    const bool asciiLetter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (asciiLetter) {
      c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
      wordStart = false;
    } else if (u >= 0x80) {
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return out;
}

// --- Template expansion -------------------------------------------------------------

struct Macro {
  const char* name;  // six characters, "@" first
  std::string value;
};

// Passes over the text: each looks at the first "@" and tries the macros in
// order; a match is replaced and the next macro is tried at the next "@". The
// inserted values are taken literally: an "@" in a name is never a macro.
std::string Expand(const std::string& text, const std::vector<Macro>& macros, int passes) {
  std::string out = text;
  std::vector<bool> literal(out.size(), false);  // per byte: part of an inserted value
  const auto firstAt = [&](std::size_t from) {
    for (std::size_t i = from; i < out.size(); ++i) {
      if (out[i] == '@' && !literal[i]) return i;
    }
    return std::string::npos;
  };
  for (int pass = 0; pass < passes && firstAt(0) != std::string::npos; ++pass) {
    std::size_t at = firstAt(0);
    for (const Macro& m : macros) {
      if (at == std::string::npos) break;
      if (wrmrdll::UPPER(out.substr(at, 6)) == wrmrdll::UPPER(m.name)) {
        out.replace(at, 6, m.value);
        literal.erase(literal.begin() + static_cast<std::ptrdiff_t>(at),
                      literal.begin() + static_cast<std::ptrdiff_t>(std::min(at + 6, literal.size())));
        literal.insert(literal.begin() + static_cast<std::ptrdiff_t>(at), m.value.size(), true);
        at = firstAt(at + m.value.size());
      }
    }
  }
  if (charset::Utf8Length(out) > kGreetingBreakLength) {
    const std::vector<std::size_t> starts = CodePointStarts(out);  // n characters, n + 1 entries
    const std::size_t secondToLast = starts.size() - 3;
    for (std::size_t i = secondToLast + 1; i > 0; --i) {
      if (out[starts[i - 1]] == ' ') {
        out.replace(starts[i - 1], 1, "\r\n");
        break;
      }
    }
  }
  return out;
}

// --- Storing -------------------------------------------------------------------------

// FidoNet text lines end in CR; a line feed stored beside it shows as an
// empty line in some readers.
std::string WithCarriageReturns(const std::string& text) { return charset::WithLineEnds(text, "\r"); }

std::uint8_t MailKindOf(std::int16_t mailType) {
  switch (mailType) {
    case areas::kEchoMail: return msgbase::kMailEcho;
    case areas::kLocalMail: return msgbase::kMailLocal;
    default: return msgbase::kMailNet;
  }
}

std::string NodeText(const MessageAddress& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
}

MessageAddress ParsedAddress(const std::string& text) {
  MessageAddress address;
  (void)msgbase::ParseAddress(Trimmed(text), MessageAddress{}, address);  // missing parts stay 0
  return address;
}

bool HasHighBytes(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// What one store writes, in the message's own set.
struct Encoded {
  bool ok = true;
  std::string from, to, subject, text;
};

Encoded EncodeAll(const SaveTarget& target, const std::string& from, const std::string& to,
                  const std::string& subject, const std::string& text) {
  Encoded e;
  const auto encode = [&](const std::string& utf8, std::string& out) {
    const charset::EncodeResult r = charset::EncodeFromUtf8(utf8, target.charset);
    out = r.bytes;
    e.ok = e.ok && r.ok;
  };
  encode(from, e.from);
  encode(to, e.to);
  encode(subject, e.subject);
  encode(text, e.text);
  return e;
}

void ShowSaveFailure() {
  platform::ShowMessageBox(nullptr, "Unable to save message ", "Error", MessageBoxButtons::Ok, MessageBoxIcon::None);
}

// The parts of a store that differ between an edited message and a forward.
struct StoreRequest {
  std::string fromName, toName, subject;
  MessageAddress from, to;
  std::string msgidAddress;   // the address text in the MSGID line
  std::string originAddress;  // the address text in the origin line
  bool reply = false;
  msgbase::MessageNumber replyTo = 0;
  std::string answeredMsgid;
  AttributeFlags flags;
  bool forward = false;
  std::string body;  // UTF-8, CR line ends
};

SaveResult Store(const SaveTarget& target, const StoreRequest& r) {
  SaveResult result;
  msgbase::MessageBase& base = *target.base;
  const bool netmail = target.area.MailType == areas::kNetmail;
  const msgbase::DateTime now = target.clock ? target.clock() : msgbase::CurrentDateTime();

  // The text as stored: the body, the tear line and, outside netmail, the origin line.
  const std::string tearline = Trimmed(std::string("--- ") + kProductWord + " " + kProgramVersion);
  std::string text = r.body;
  if (!r.forward) text += "\r\r";
  if (netmail) {
    // A tear line glued to the last line of a forwarded text is no tear line.
    if (r.forward && !text.empty() && text.back() != '\r') text += "\r";
    text += tearline;
    if (!r.forward) text += "\r";
  } else {
    const std::string origin =
        charset::TextToUtf8(Trimmed(target.area.OriginLine), target.recordCharset);
    text += "\r" + tearline + "\r" +
            charset::Utf8Prefix(" * Origin: " + origin, kOriginTextLength) + " (" + r.originAddress + ")";
  }
  if (!r.forward) text += "\r";
  const Encoded e = EncodeAll(target, r.fromName, r.toName, r.subject, text);
  if (!e.ok) {
    ShowSaveFailure();
    result.status = kStatusUnencodable;
    return result;
  }

  base.SetMailKind(MailKindOf(target.area.MailType));
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetPrivate(r.flags.isPrivate);
  base.SetLocal(r.flags.local);
  base.SetCrash(r.flags.crash);
  base.SetFileAttach(r.flags.fileAttached);
  base.SetFileRequest(r.flags.fileRequest);
  base.SetKillSent(r.flags.killSent);
  base.SetSent(r.flags.sent);
  base.SetReceived(r.flags.received);
  base.SetFromName(e.from);
  base.SetToName(e.to);
  base.SetSubject(e.subject);
  base.SetDateText(msgbase::FormatDate("MM-DD-YY", now));
  char time[16];
  (void)std::snprintf(time, sizeof time, "%02u:%02u:%02u", now.hour % 100u, now.minute % 100u, now.second % 100u);
  base.SetTimeText(time);
  base.SetOrigAddress(r.from);
  base.SetDestAddress(r.to);
  if (r.reply) base.SetReplyTo(r.replyTo);

  // Every control line goes through the base's kludge route: *.MSG, Hudson,
  // Squish and Ezycom keep it as a Ctrl-A line of the text, JAM as the header
  // subfield its readers and tossers look for.
  if (netmail) {
    base.PutKludgeLine(std::string(1, kCtrlA) + "INTL " + NodeText(r.to) + " " + NodeText(r.from));
    if (r.from.point != 0) base.PutKludgeLine(std::string(1, kCtrlA) + "FMPT " + std::to_string(r.from.point));
    if (r.to.point != 0) base.PutKludgeLine(std::string(1, kCtrlA) + "TOPT " + std::to_string(r.to.point));
  }
  base.PutKludgeLine(std::string(1, kCtrlA) + "MSGID: " + r.msgidAddress + " " + MsgidSerial(now));
  base.PutKludgeLine(std::string(1, kCtrlA) + "PID: " + kProductWord + " " + kProgramVersion);
  if (r.reply && !r.answeredMsgid.empty()) base.PutKludgeLine(std::string(1, kCtrlA) + "REPLY: " + r.answeredMsgid);
  if (netmail) {
    std::string flags;
    if (r.forward) {
      flags = " DIR";
    } else {
      if (r.flags.deleteFileSent) flags += " KFS";
      if (r.flags.direct) flags += " DIR";
      if (r.flags.immediate) flags += " IMM";
      if (r.flags.exclusive) flags += " XMA";
    }
    if (!flags.empty()) base.PutKludgeLine(std::string(1, kCtrlA) + "FLAGS" + flags);
  }
  if (HasHighBytes(e.from) || HasHighBytes(e.to) || HasHighBytes(e.subject) || HasHighBytes(e.text)) {
    base.PutKludgeLine(std::string(1, kCtrlA) + "CHRS: " + charset::ChrsKludgeValue(target.charset));
  }
  for (const char c : e.text) base.PutChar(c);

  const msgbase::Status status = base.WriteMessage();
  if (status != 0) {
    ShowSaveFailure();
    result.status = status;
  } else {
    result.saved = true;
    result.number = base.GetMessageNumber();
  }
  base.UnlockBase();
  return result;
}

}  // namespace

// --- Public ---------------------------------------------------------------------------

std::string MsgidSerial(const msgbase::DateTime& t) {
  const std::uint32_t seconds = wrmrdll::UNIXTIME(t.year, t.month, t.day, t.hour, t.minute, t.second);
  char text[16];
  (void)std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(seconds - kSerialEpoch));
  return text;
}

std::string CharsetForWriting(const std::string& answeredCharset, const std::string& defaultCharset) {
  if (!answeredCharset.empty() && !charset::FidoNetCharsetToIconv(answeredCharset).empty()) {
    return charset::FidoNetCharsetToIconv(answeredCharset);
  }
  return charset::DefaultCharset(defaultCharset);
}

std::optional<EncodingProblem> CheckEncodable(const Draft& draft, const SaveTarget& target) {
  const auto check = [&](const std::string& field, const std::string& utf8) -> std::optional<EncodingProblem> {
    const charset::EncodeResult r = charset::EncodeFromUtf8(utf8, target.charset);
    if (r.ok) return std::nullopt;
    EncodingProblem p{field, r.failedCharacter, 0};
    if (field == "Text") {
      const std::string before = WithCarriageReturns(utf8.substr(0, r.failedOffset));
      p.line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\r')) + 1;
    }
    return p;
  };
  for (const auto& [field, text] : {std::pair<std::string, std::string>{"From", draft.fromName},
                                    {"To", draft.toName},
                                    {"Subject", draft.subject},
                                    {"Text", draft.body}}) {
    if (auto p = check(field, text)) return p;
  }
  if (target.area.MailType != areas::kNetmail) {
    return check("Origin", charset::TextToUtf8(target.area.OriginLine, target.recordCharset));
  }
  return std::nullopt;
}

SaveResult SaveMessage(const SaveTarget& target, Draft& draft, SaveMode mode, bool netmailReply,
                       const std::string& answeredMsgid) {
  StoreRequest r;
  r.from = ParsedAddress(draft.fromAddress);
  r.to = ParsedAddress(draft.toAddress);
  r.fromName = Trimmed(draft.fromName);
  r.toName = Trimmed(draft.toName);
  r.subject = Trimmed(draft.subject);
  r.reply = mode == SaveMode::Reply;
  r.replyTo = r.reply && !netmailReply ? wrmrdll::STR2LONG(draft.replyTo) : 0;
  r.answeredMsgid = Trimmed(answeredMsgid);
  r.flags = draft.flags;
  draft.fromAddress = msgbase::AddressToText(r.from);
  r.msgidAddress = draft.fromAddress;
  r.originAddress = draft.fromAddress;
  r.body = WithCarriageReturns(draft.body);
  return Store(target, r);
}

SaveResult SaveForward(const SaveTarget& target, Draft& draft) {
  StoreRequest r;
  r.forward = true;
  r.from = ParsedAddress(draft.fromAddress);
  r.to = ParsedAddress(draft.toAddress);
  r.fromName = ProperName(Trimmed(draft.fromName));
  r.toName = ProperName(Trimmed(draft.toName));
  r.subject = Trimmed(draft.subject);
  r.flags = AttributeFlags{};
  r.flags.isPrivate = true;
  r.flags.local = true;
  // The area's Aka as it stands (not put in normal form), without stray spaces.
  r.msgidAddress = Trimmed(draft.fromAddress);
  r.originAddress = r.msgidAddress;
  r.body = WithCarriageReturns(draft.body);
  return Store(target, r);
}

std::string BuildReplyGreeting(const std::string& replyTemplate, const GreetingValues& v) {
  static const char* const kStyles[] = {"[Fido *.msg]", "[Hudson]", "[Squish]", "[Ezycom]", "[Jam]"};
  std::vector<Macro> macros = {{"@Fname", Trimmed(v.userName)}, {"@Tname", Trimmed(v.answeredFrom)},
                               {"@Aname", v.areaName}};
  if (v.msgbaseStyle >= 1 && v.msgbaseStyle <= 5) macros.push_back({"@Astyl", kStyles[v.msgbaseStyle - 1]});
  macros.push_back({"@TDate", v.answeredDate});
  return Expand(replyTemplate, macros, kGreetingPasses);
}

std::string ExpandForwardLine(const std::string& lineTemplate, const ForwardValues& v) {
  static const char* const kStyles[] = {"[FIDO]", "[HUDSON]", "[SQUISH]", "[EZYCOM]", "[JAM]"};
  static const char* const kKinds[] = {"[ECHOMAIL]", "[LOCAL]", "[NETMAIL]"};
  std::vector<Macro> macros = {{"@Fname", Trimmed(v.fromName)}, {"@Tname", Trimmed(v.toName)},
                               {"@Aname", v.areaName}};
  if (v.msgbaseStyle >= 1 && v.msgbaseStyle <= 5) macros.push_back({"@Astyl", kStyles[v.msgbaseStyle - 1]});
  if (v.mailType >= 1 && v.mailType <= 3) macros.push_back({"@AEcho", kKinds[v.mailType - 1]});
  macros.push_back({"@TDate", charset::Utf8Prefix(v.date, 41)});
  return Expand(lineTemplate, macros, kForwardPasses);
}

std::string BuildForwardText(msgbase::MessageBase& source, const std::string& sourceCharset,
                             const std::vector<std::string>& lineTemplates, const ForwardValues& values) {
  const std::string rule = std::string(78, '-') + "\r\n";
  std::string body = rule;
  for (const std::string& line : lineTemplates) body += ExpandForwardLine(line, values) + "\r\n";
  body += rule;

  static const std::string kCutNote = "\r\n[The forwarded text was cut here: a message holds at most " +
                                      std::to_string(kMaxBodyLength) + " characters.]";
  std::size_t length = charset::Utf8Length(body);
  source.StartText();
  while (!source.EndOfText()) {
    const std::string stored = source.GetLine(80);
    if (!stored.empty() && stored[0] == kCtrlA) continue;
    const std::string line = "\r\n" + charset::DecodeToUtf8(stored, sourceCharset);
    const std::size_t lineLength = charset::Utf8Length(line);
    if (length + lineLength + charset::Utf8Length(kCutNote) > kMaxBodyLength) {
      body += kCutNote;
      break;
    }
    body += line;
    length += lineLength;
  }
  return body;
}

}  // namespace reader
