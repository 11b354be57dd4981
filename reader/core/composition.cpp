#include "reader/core/composition.h"

#include <algorithm>
#include <cstdio>

#include "msgbase/common/address.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/format_registry.h"
#include "platform/message_box.h"
#include "reader/core/quoting.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using msgbase::MessageAddress;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

constexpr char kCtrlA = '\x01';
constexpr std::size_t kGreetingBreakLength = 70;
constexpr int kForwardPasses = 10;
constexpr int kGreetingPasses = 5;
constexpr msgbase::Status kStatusUnencodable = 13;  // DOS "invalid data"
constexpr msgbase::Status kStatusNotAnAddress = 13;  // likewise: the draft, not the base, is at fault

std::string Trimmed(const std::string& text) { return wrmrdll::STRIPBOTH(text, ' '); }

// Each word begins with a capital and goes on in lower case; a character that
// is not a letter starts a new word. Letters outside ASCII count as letters
// and keep their case, so "josé muñoz" gives "José Muñoz".
std::string ProperName(const std::string& text) {
  // Capitals inside a word are lost, and digits and punctuation count as word breaks: "McDONALD"
  // gives "Mcdonald", "o'neil" gives "O'Neil".
  std::string out = text;
  bool wordStart = true;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    const bool asciiLetter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (asciiLetter) {
      c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
      wordStart = false;
    } else if (u >= 0x80) {
      // Clearing the flag here keeps the letter after an accented one small; otherwise "josé"
      // followed directly by "s" would end in a capital.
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
  // Must stay the same length as the text while macros are replaced: each replacement below erases
  // six entries and inserts one per byte of the value.
  std::vector<bool> literal(out.size(), false);  // per byte: part of an inserted value
  const auto firstAt = [&](std::size_t from) {
    for (std::size_t i = from; i < out.size(); ++i) {
      if (out[i] == '@' && !literal[i]) return i;
    }
    return std::string::npos;
  };
  for (int pass = 0; pass < passes && firstAt(0) != std::string::npos; ++pass) {
    // Macros are tried in list order, so with Fname listed before Tname, "@Fname, @Tname" is done
    // in one pass, while "@Tname, @Fname" needs a second pass for the name that comes later.
    std::size_t at = firstAt(0);
    for (const Macro& m : macros) {
      if (at == std::string::npos) break;
      // The comparison ignores case, so "@FNAME" works like "@Fname".
      if (wrmrdll::UPPER(out.substr(at, 6)) == wrmrdll::UPPER(m.name)) {
        out.replace(at, 6, m.value);
        literal.erase(literal.begin() + static_cast<std::ptrdiff_t>(at),
                      literal.begin() + static_cast<std::ptrdiff_t>(std::min(at + 6, literal.size())));
        literal.insert(literal.begin() + static_cast<std::ptrdiff_t>(at), m.value.size(), true);
        at = firstAt(at + m.value.size());
      }
    }
  }
  // A text over 70 characters gets one line break, at its last space; a space that is the very
  // last character is passed over. Length is counted in characters, not bytes, so accented names
  // do not cause an early break.
  if (charset::Utf8Length(out) > kGreetingBreakLength) {
    const std::vector<std::size_t> starts = charset::Utf8CharacterStarts(out);  // n characters, n + 1 entries
    // With 75 characters there are 76 entries, which gives 73, the position of the second-to-last
    // character. The length test above rules out an underflow.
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

// Mail types other than echo and local, unknown values included, are composed as netmail.
std::uint8_t MailKindOf(std::int16_t mailType) {
  switch (mailType) {
    case areas::kEchoMail: return msgbase::kMailEcho;
    case areas::kLocalMail: return msgbase::kMailLocal;
    default: return msgbase::kMailNet;
  }
}

// A typed address, its domain dropped (a stored header has no room for one); the
// zone and net a netmail addressee leaves out are the sender's. The editor and
// the forward have refused what is not an address (AddressProblem), so all
// zeros is only what a blank echomail or local addressee stores.
MessageAddress ParsedAddress(const std::string& text, const MessageAddress& defaults = {}) {
  const auto typed = msgbase::ParseTypedAddress(text, msgbase::AddressForm::Relative, defaults);
  return typed ? typed->address : MessageAddress{};
}

bool IsBlank(const std::string& text) { return Trimmed(text).empty(); }

// `why`: the base's reason in words, when the base refused the store.
void ShowSaveFailure(const std::string& why = {}) {
  platform::ShowMessageBox(nullptr, "Unable to save message " + (why.empty() ? why : "\r\n" + why), "Error",
                           MessageBoxButtons::Ok, MessageBoxIcon::None);
}

// The delete-file-sent, direct, immediate and exclusive flags are not part of these attributes;
// ToCompose passes them on separately as netmailFlags.
fidonet::Attributes StoredAttributes(const AttributeFlags& f) {
  fidonet::Attributes a;
  a.isPrivate = f.isPrivate;
  a.local = f.local;
  a.crash = f.crash;
  a.fileAttached = f.fileAttached;
  a.fileRequest = f.fileRequest;
  a.killSent = f.killSent;
  a.sent = f.sent;
  a.received = f.received;
  return a;
}

// The draft as the fidonet library composes it, for the target area.
fidonet::MessageToCompose ToCompose(const SaveTarget& target, const Draft& draft) {
  fidonet::MessageToCompose m;
  m.kind = MailKindOf(target.area.MailType);
  m.fromName = Trimmed(draft.fromName);
  m.toName = Trimmed(draft.toName);
  m.subject = Trimmed(draft.subject);
  m.from = ParsedAddress(draft.fromAddress);
  m.to = ParsedAddress(draft.toAddress, m.from);
  if (target.area.MailType != areas::kNetmail) {
    m.origin = charset::TextToUtf8(Trimmed(target.area.OriginLine), target.recordCharset);
  }
  m.attributes = StoredAttributes(draft.flags);
  m.netmailFlags = {draft.flags.deleteFileSent, draft.flags.direct, draft.flags.immediate, draft.flags.exclusive};
  m.body = WithCarriageReturns(draft.body);
  m.charset = target.charset;
  m.written = target.clock ? target.clock() : msgbase::CurrentDateTime();
  if (target.tzutc) {
    m.utcOffsetMinutes = target.utcOffset ? target.utcOffset(m.written) : msgbase::LocalUtcOffsetMinutes(m.written);
  }
  return m;
}

// The editor and the forward ask first; a draft that slips past them is still
// not stored with an address nobody typed. The refusal, or nothing.
std::optional<SaveResult> RefusedForItsAddresses(const SaveTarget& target, const Draft& draft) {
  const std::optional<std::string> problem = AddressProblem(draft, target);
  if (!problem) return std::nullopt;
  ShowSaveFailure(*problem);
  SaveResult refused;
  refused.status = kStatusNotAnAddress;
  return refused;
}

SaveResult Store(const SaveTarget& target, const fidonet::MessageToCompose& message) {
  SaveResult result;
  const std::optional<fidonet::OutgoingMessage> composed = fidonet::Compose(message);
  if (!composed) {
    ShowSaveFailure();
    result.status = kStatusUnencodable;
    return result;
  }
  // A message the user writes is not new mail to them: a last-read mark that
  // stood at the area's highest message moves on to it.
  const bool readToTheEnd = target.base->GetLastRead(0) >= target.base->GetHighestNumber();
  const fidonet::StoreResult stored = fidonet::StoreMessage(*target.base, *composed);
  if (stored.status != 0) {
    ShowSaveFailure(target.base->StatusText(stored.status) + " (status " + std::to_string(stored.status) + ")");
    result.status = stored.status;
  } else {
    result.saved = true;
    result.number = stored.number;
    if (readToTheEnd) {
      target.base->SetLastRead(0, stored.number);
      result.lastReadMoved = true;
    }
  }
  return result;
}

}  // namespace

// --- Public ---------------------------------------------------------------------------

std::string CharsetForWriting(const std::string& answeredCharset, const std::string& defaultCharset) {
  // An answer keeps the charset of the message it answers when that charset's name is known; an
  // empty or unknown name falls back to the default.
  if (!answeredCharset.empty() && !charset::FidoNetCharsetToIconv(answeredCharset).empty()) {
    return charset::FidoNetCharsetToIconv(answeredCharset);
  }
  return charset::DefaultCharset(defaultCharset);
}

std::optional<EncodingProblem> CheckEncodable(const Draft& draft, const SaveTarget& target) {
  return fidonet::FindUnencodable(ToCompose(target, draft));
}

std::optional<std::string> AddressProblem(const Draft& draft, const SaveTarget& target) {
  const auto from = msgbase::ParseTypedAddress(draft.fromAddress, msgbase::AddressForm::Full);
  if (!from) return msgbase::NotAnAddressText("From address", draft.fromAddress);
  // Netmail goes nowhere without an addressee; elsewhere the field may stay
  // blank, but what is written in it must be an address.
  if (target.area.MailType != areas::kNetmail && IsBlank(draft.toAddress)) return std::nullopt;
  if (!msgbase::ParseTypedAddress(draft.toAddress, msgbase::AddressForm::Relative, from->address)) {
    return msgbase::NotAnAddressText("To address", draft.toAddress);
  }
  return std::nullopt;
}

SaveResult SaveMessage(const SaveTarget& target, Draft& draft, SaveMode mode, bool netmailReply,
                       const std::string& answeredMsgid) {
  if (const std::optional<SaveResult> refused = RefusedForItsAddresses(target, draft)) return *refused;
  fidonet::MessageToCompose m = ToCompose(target, draft);
  const bool reply = mode == SaveMode::Reply;
  m.replyTo = reply && !netmailReply ? wrmrdll::STR2LONG(draft.replyTo) : 0;
  if (reply) m.replyMsgid = Trimmed(answeredMsgid);
  draft.fromAddress = msgbase::AddressToText(m.from);
  return Store(target, m);
}

SaveResult SaveForward(const SaveTarget& target, Draft& draft) {
  if (const std::optional<SaveResult> refused = RefusedForItsAddresses(target, draft)) return *refused;
  fidonet::MessageToCompose m = ToCompose(target, draft);
  m.fromName = ProperName(m.fromName);
  m.toName = ProperName(m.toName);
  m.attributes = fidonet::Attributes{};
  // Private as netmail is; in an echo a private message is hidden from all but
  // its addressee on many systems.
  m.attributes.isPrivate = target.area.MailType == areas::kNetmail;
  m.attributes.local = true;
  m.netmailFlags = fidonet::NetmailFlags{};
  m.netmailFlags.direct = true;
  // The area's Aka as it stands (not put in normal form), without stray spaces.
  m.msgidAddress = Trimmed(draft.fromAddress);
  m.originAddress = m.msgidAddress;
  m.ending = fidonet::BodyEnding::Direct;
  return Store(target, m);
}

std::string BuildReplyGreeting(const std::string& replyTemplate, const GreetingValues& v) {
  // The user is the "from" side of the greeting and the author of the answered message the "to"
  // side.
  std::vector<Macro> macros = {{"@Fname", Trimmed(v.userName)}, {"@Tname", Trimmed(v.answeredFrom)},
                               {"@Aname", v.areaName}};
  if (const msgbase::MessageBaseFormat* format = msgbase::FormatByStyle(v.msgbaseStyle)) {
    macros.push_back({"@Astyl", format->greetingLabel});
  }
  macros.push_back({"@TDate", v.answeredDate});
  return Expand(replyTemplate, macros, kGreetingPasses);
}

std::string ExpandForwardLine(const std::string& lineTemplate, const ForwardValues& v) {
  static const char* const kKinds[] = {"[ECHOMAIL]", "[LOCAL]", "[NETMAIL]"};
  std::vector<Macro> macros = {{"@Fname", Trimmed(v.fromName)}, {"@Tname", Trimmed(v.toName)},
                               {"@Aname", v.areaName}};
  if (const msgbase::MessageBaseFormat* format = msgbase::FormatByStyle(v.msgbaseStyle)) {
    macros.push_back({"@Astyl", format->forwardLabel});
  }
  // The type is a 1-based index: 1 gives "[ECHOMAIL]" and 3 gives "[NETMAIL]". Outside that range
  // the macro is not offered, and "@AEcho" stays in the text.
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
    const std::string stored = source.GetLine(kLineWidth);
    if (!stored.empty() && stored[0] == kCtrlA) continue;
    // The forwarded message's tear line, origin and SEEN-BY would stand in the
    // middle of the new one, where a tosser or reader takes them for its own.
    const std::string decoded = charset::DecodeToUtf8(stored, sourceCharset);
    if (IsControlLine(decoded)) continue;
    const std::string line = "\r\n" + decoded;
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
