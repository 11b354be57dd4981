// Map: the options that every post reads; the text from standard input; a raw
// post; a composed post; linking the answered message; PostMessage.
#include "tools/wrmrmsg/posting.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "fidonet/composition.h"
#include "fidonet/msgid_serials.h"
#include "msgbase/common/address.h"
#include "msgbase/common/text_helpers.h"
#include "platform/profile.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "tools/wrmrmsg/reading.h"

namespace wrmrmsg {
namespace {

using msgbase::MessageBase;
using msgbase::MessageNumber;

// What every post takes from the command line.
struct PostOptions {
  std::uint8_t kind = msgbase::kMailEcho;
  msgbase::MessageAddress orig;
  msgbase::MessageAddress dest;
  bool haveOrig = false;
  MessageNumber replyTo = 0;
  msgbase::DateTime written;
  fidonet::Attributes attributes;
};

// The text has the form of `shape`: a digit for each '9', the other characters
// as they stand.
bool Shaped(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

// "MM-DD-YY" (below 80 is 20YY) into `when`, a real date only.
bool ParseDate(const std::string& text, msgbase::DateTime& when) {
  msgbase::DateTime date = when;
  if (!Shaped(text, "99-99-99")) return false;
  msgbase::ReadDateText(text, date);
  if (!msgbase::IsValidDate(date)) return false;
  when = date;
  return true;
}

// "HH:MM" or "HH:MM:SS" into `when`, a real time only.
bool ParseTime(const std::string& text, msgbase::DateTime& when) {
  msgbase::DateTime time = when;
  if (!Shaped(text, "99:99") && !Shaped(text, "99:99:99")) return false;
  msgbase::ReadTimeText(text, true, time);
  if (!msgbase::IsValidTime(time)) return false;
  when = time;
  return true;
}

bool ReadOptions(const CommandLine& line, PostOptions& o, std::ostream& err) {
  const std::string kind = line.Option("--kind").value_or("echo");
  if (kind == "net") {
    o.kind = msgbase::kMailNet;
  } else if (kind == "local") {
    o.kind = msgbase::kMailLocal;
  } else if (kind != "echo") {
    err << "wrmrmsg: --kind is echo, net or local\n";
    return false;
  }
  // The sender in full; the addressee may leave out the zone, or zone and net,
  // which are then the sender's. A part written must be a number in range.
  if (const auto a = line.Option("--orig")) {
    const auto orig = msgbase::ParseTypedAddress(*a, msgbase::AddressForm::Full);
    if (!orig) {
      err << "wrmrmsg: " << msgbase::NotAnAddressText("--orig", *a) << "\n";
      return false;
    }
    o.orig = orig->address;
    o.haveOrig = true;
  }
  if (const auto a = line.Option("--dest")) {
    const auto dest = msgbase::ParseTypedAddress(*a, msgbase::AddressForm::Relative, o.orig);
    if (!dest) {
      err << "wrmrmsg: " << msgbase::NotAnAddressText("--dest", *a) << "\n";
      return false;
    }
    o.dest = dest->address;
  }
  if (const auto r = line.Option("--reply-to"); r && !ParseNumber(*r, o.replyTo)) {
    err << "wrmrmsg: bad message number " << *r << "\n";
    return false;
  }
  o.written = msgbase::CurrentDateTime();
  if (const auto d = line.Option("--date"); d && !ParseDate(*d, o.written)) {
    err << "wrmrmsg: --date is MM-DD-YY, not " << *d << "\n";
    return false;
  }
  if (const auto t = line.Option("--time"); t && !ParseTime(*t, o.written)) {
    err << "wrmrmsg: --time is HH:MM or HH:MM:SS, not " << *t << "\n";
    return false;
  }
  o.attributes.local = !line.Flag("--not-local");
  o.attributes.isPrivate = line.Flag("--private");
  o.attributes.crash = line.Flag("--crash");
  o.attributes.killSent = line.Flag("--kill-sent");
  o.attributes.fileAttached = line.Flag("--file-attach");
  return true;
}

// Standard input: lines beginning with the two characters "^A" are kludges
// (given back with a real Ctrl-A), the rest is the text, lines ended by CR.
struct GivenText {
  std::vector<std::string> kludges;  // in front of the text
  std::string text;
};

GivenText ReadGivenText(std::istream& in, bool textKludgesStayInText) {
  GivenText given;
  std::string line;
  bool inText = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool kludge = line.rfind("^A", 0) == 0;
    if (kludge) line = msgbase::kCtrlA + line.substr(2);
    if (kludge && (!inText || !textKludgesStayInText)) {
      given.kludges.push_back(line);
    } else {
      given.text += line + "\r";
      inText = true;
    }
  }
  return given;
}

// --raw: the text and kludges as given, the date and time as given (or now).
fidonet::OutgoingMessage RawMessage(const CommandLine& line, const PostOptions& o, std::istream& in) {
  fidonet::OutgoingMessage m;
  m.kind = o.kind;
  m.fromName = line.Option("--from").value_or("");
  m.toName = line.Option("--to").value_or("All");
  m.subject = line.Option("--subject").value_or("");
  m.orig = o.orig;
  m.dest = o.dest;
  m.written = o.written;
  m.replyTo = o.replyTo;
  m.attributes = o.attributes;
  GivenText given = ReadGivenText(in, true);
  m.kludges = std::move(given.kludges);
  m.text = std::move(given.text);
  return m;
}

// A complete message: header, kludges, tear line and origin.
std::optional<fidonet::OutgoingMessage> ComposedMessage(const CommandLine& line, const PostOptions& o,
                                                         const std::string& replyMsgid, std::istream& in,
                                                         std::ostream& err) {
  fidonet::MessageToCompose m;
  m.kind = o.kind;
  m.fromName = line.Option("--from").value_or(settings::Read(settings::reader::Name));
  m.toName = line.Option("--to").value_or("All");
  m.subject = line.Option("--subject").value_or("");
  m.from = o.orig;
  m.to = o.dest;
  m.replyTo = o.replyTo;
  m.replyMsgid = replyMsgid;
  m.attributes = o.attributes;
  m.written = o.written;
  m.msgidSerial = fidonet::FreshMsgidSerial(msgbase::CurrentDateTime(), fidonet::DefaultSerialFile());
  const std::string defaultSet = charset::DefaultCharset(settings::Read(settings::reader::Charset));
  m.charset = defaultSet;
  if (const auto set = line.Option("--charset")) {
    m.charset = charset::FidoNetCharsetToIconv(*set);
    if (m.charset.empty()) {
      err << "wrmrmsg: unknown character set " << *set << "\n";
      return std::nullopt;
    }
  }
  if (const auto origin = line.Option("--origin")) {
    m.origin = *origin;
  } else {
    // The settings' first origin line as the user set it; none when unset.
    const std::string first = platform::ReadProfileString(settings::sections::kWriter, "Origin1", "", 80,
                                                          settings::kFileName);
    if (!msgbase::TrimBoth(first, ' ').empty()) m.origin = charset::TextToUtf8(first, defaultSet);
  }
  if (msgbase::TrimBoth(msgbase::UpperText(settings::Read(settings::reader::TzUtc)), ' ') != "NO") {
    m.utcOffsetMinutes = msgbase::LocalUtcOffsetMinutes(m.written);
  }
  GivenText given = ReadGivenText(in, false);
  m.extraKludges = std::move(given.kludges);
  m.body = given.text;
  while (!m.body.empty() && m.body.back() == '\r') m.body.pop_back();  // the ending adds the line ends

  if (const auto problem = fidonet::FindUnencodable(m)) {
    char code[16];
    (void)std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(problem->character));
    err << "wrmrmsg: " << (problem->line > 0 ? "line " + std::to_string(problem->line) + " of the text"
                                             : "the " + problem->field)
        << " holds " << code << " (" << charset::Utf8Of(problem->character) << "), which the character set "
        << m.charset << " cannot hold; nothing is stored\n";
    return std::nullopt;
  }
  return fidonet::Compose(m);
}

}  // namespace

int PostMessage(MessageBase& base, const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  PostOptions o;
  if (!ReadOptions(line, o, err)) return kExitUsage;
  const bool raw = line.Flag("--raw");
  if (!raw && !o.haveOrig) {
    err << "wrmrmsg: post needs --orig ADDRESS, the address the message comes from (or --raw)\n";
    return kExitUsage;
  }
  // The answered message must be there before anything is stored.
  std::string replyMsgid;
  if (o.replyTo != 0) {
    if (!SelectMessage(base, o.replyTo)) {
      err << "wrmrmsg: no message " << o.replyTo << " to reply to; nothing is stored\n";
      return kExitNoSuchMessage;
    }
    replyMsgid = MsgidOf(base);
  }
  std::optional<fidonet::OutgoingMessage> message;
  if (raw) {
    message = RawMessage(line, o, in);
  } else {
    message = ComposedMessage(line, o, replyMsgid, in, err);
  }
  if (!message) return kExitUsage;
  const fidonet::StoreResult stored = fidonet::StoreMessage(base, *message);
  if (stored.status != 0) {
    err << "wrmrmsg: storing failed: " << Described(base, stored.status) << "\n";
    return kExitFailed;
  }
  out << stored.number << "\n";

  // The answered message points at its reply, as the reader links them.
  if (o.replyTo != 0) {
    if (SelectMessage(base, o.replyTo)) {
      base.SetFirstReply(stored.number);
      base.RewriteHeader();
    }
    if (base.GetMessageNumber() != o.replyTo || base.LastStatus() != 0) {
      err << "wrmrmsg: message " << stored.number << " is stored, but message " << o.replyTo
          << " could not be linked to it: " << Described(base, base.LastStatus()) << "\n";
      return kExitFailed;
    }
  }
  return kExitOk;
}

}  // namespace wrmrmsg
