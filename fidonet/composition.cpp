// Map: small text helpers; the text with its tear and origin lines; the kludge
// lines; encoding; Compose and the public helpers.
#include "fidonet/composition.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "msgbase/common/address.h"
#include "msgbase/common/text_helpers.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace fidonet {
namespace {

using msgbase::MessageAddress;

// Kludge puts this byte in front, KludgeKeyword skips it, and KludgesOf tests for it so that a
// writer's line which brings its own does not get a second one.
constexpr char kCtrlA = '\x01';
// Seconds from 1970-01-01 to 1978-01-01: MSGID serials count from 1978.
constexpr std::uint32_t kSerialEpoch = 252460800;

std::string Trimmed(const std::string& text) { return wrmrdll::STRIPBOTH(text, ' '); }

std::string Kludge(const std::string& text) { return std::string(1, kCtrlA) + text; }

// Leaves the point out: KludgesOf writes nonzero points as FMPT and TOPT lines beside INTL.
std::string NodeText(const MessageAddress& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
}

// The keyword of a kludge line: its first word, without Ctrl-A and colon, upper-cased.
std::string KludgeKeyword(const std::string& line) {
  // "\x01MSGID: 2:280/1 0000003c" and "msgid 2:280/1" both give "MSGID", so neither the Ctrl-A,
  // the colon nor the letter case keeps two lines from matching.
  std::size_t from = !line.empty() && line[0] == kCtrlA ? 1 : 0;
  std::size_t to = from;
  while (to < line.size() && line[to] != ' ' && line[to] != ':') ++to;
  return wrmrdll::UPPER(line.substr(from, to - from));
}

bool IsNetmail(const MessageToCompose& m) { return m.kind == msgbase::kMailNet; }

std::string AddressOr(const std::string& text, const MessageAddress& address) {
  return text.empty() ? msgbase::AddressToText(address) : Trimmed(text);
}

// Meant for encoded bytes, not UTF-8. The cast matters where char is signed: byte 0x84 would be
// negative there and fail the comparison.
bool HasHighBytes(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// --- The text ---------------------------------------------------------------------------

std::string OriginLine(const MessageToCompose& m) {
  // m.origin must hold a value here, since it is dereferenced below; TextOf checks that first.
  const std::string address = " (" + AddressOr(m.originAddress, m.from) + ")";
  const std::size_t addressLength = charset::Utf8Length(address);
  // The address is kept whole and the text gives way. With originAddress "2:280/1.5" the bracketed
  // part takes 12 characters, which leaves 67: 11 for " * Origin: " and 56 for the text. The
  // comparison keeps the unsigned subtraction from wrapping when the address is longer than the
  // line.
  const std::size_t room = kOriginLineLength > addressLength ? kOriginLineLength - addressLength : 0;
  std::string text = " * Origin: " + Trimmed(*m.origin);
  if (charset::Utf8Length(text) > room) {
    text = charset::Utf8Prefix(text, room);
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  return text + address;
}

// The body (CR line ends), the tear line and, outside netmail, the origin line.
std::string TextOf(const MessageToCompose& m) {
  // In direct netmail the bodies "Hi" and "Hi\r" both end up as "Hi\r--- WRMR 0.04", with no line
  // end behind the tear line.
  const bool separated = m.ending == BodyEnding::Separated;
  std::string text = charset::WithLineEnds(m.body, "\r");
  if (separated) text += "\r\r";
  if (IsNetmail(m)) {
    // A tear line glued to the last line of a forwarded text is no tear line.
    if (!separated && !text.empty() && text.back() != '\r') text += "\r";
    text += Tearline();
    if (separated) text += "\r";
  } else {
    text += "\r" + Tearline();
    if (m.origin) text += "\r" + OriginLine(m);
  }
  if (separated) text += "\r";
  return text;
}

// --- Kludge lines ---------------------------------------------------------------------------

std::vector<std::string> KludgesOf(const MessageToCompose& m, bool highBytes) {
  std::vector<std::string> kludges;
  if (IsNetmail(m)) {
    kludges.push_back(Kludge("INTL " + NodeText(m.to) + " " + NodeText(m.from)));
    if (m.from.point != 0) kludges.push_back(Kludge("FMPT " + std::to_string(m.from.point)));
    if (m.to.point != 0) kludges.push_back(Kludge("TOPT " + std::to_string(m.to.point)));
  }
  // MsgidSerial depends on the time alone, so two messages written in the same second share a
  // serial unless the caller supplies one, for example from FreshMsgidSerial.
  const std::string serial = m.msgidSerial.empty() ? MsgidSerial(m.written) : m.msgidSerial;
  kludges.push_back(Kludge("MSGID: " + AddressOr(m.msgidAddress, m.from) + " " + serial));
  kludges.push_back(Kludge(std::string("PID: ") + kProductWord + " " + kProgramVersion));
  if (!m.replyMsgid.empty()) kludges.push_back(Kludge("REPLY: " + Trimmed(m.replyMsgid)));
  if (IsNetmail(m)) {
    // Each word brings its own leading space, so direct and immediate give "FLAGS DIR IMM"; with
    // no flag set the line is left out.
    std::string words;
    if (m.netmailFlags.deleteFileSent) words += " KFS";
    if (m.netmailFlags.direct) words += " DIR";
    if (m.netmailFlags.immediate) words += " IMM";
    if (m.netmailFlags.exclusive) words += " XMA";
    if (!words.empty()) kludges.push_back(Kludge("FLAGS" + words));
  }
  if (highBytes) kludges.push_back(Kludge("CHRS: " + charset::ChrsKludgeValue(m.charset)));
  // Tests whether an offset is present, not its value: an offset of 0 still writes "TZUTC: 0000".
  if (m.utcOffsetMinutes) kludges.push_back(Kludge("TZUTC: " + TzutcValue(*m.utcOffsetMinutes)));

  // The writer's own lines: in place of ours with the same keyword, else behind them.
  for (const std::string& extra : m.extraKludges) {
    const std::string line = !extra.empty() && extra[0] == kCtrlA ? extra : Kludge(extra);
    const std::string keyword = KludgeKeyword(line);
    // The search also covers extras added in earlier rounds, so of two extras with the same
    // keyword the later one stays, in the earlier one's position.
    const auto same = std::find_if(kludges.begin(), kludges.end(),
                                   [&](const std::string& k) { return KludgeKeyword(k) == keyword; });
    if (same != kludges.end()) {
      *same = line;
    } else {
      kludges.push_back(line);
    }
  }
  return kludges;
}

}  // namespace

// --- Public ------------------------------------------------------------------------------------

std::optional<EncodingProblem> FindUnencodable(const MessageToCompose& m) {
  const auto check = [&](const std::string& field, const std::string& utf8) -> std::optional<EncodingProblem> {
    const charset::EncodeResult r = charset::EncodeFromUtf8(utf8, m.charset);
    if (r.ok) return std::nullopt;
    EncodingProblem p{field, r.failedCharacter, 0};
    if (field == "Text") {
      const std::string before = charset::WithLineEnds(utf8.substr(0, r.failedOffset), "\r");
      p.line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\r')) + 1;
    }
    return p;
  };
  // The second half of each pair is a reference, so the body is not copied. The order decides
  // which problem is reported when several fields have one.
  for (const auto& [field, text] : {std::pair<std::string, const std::string&>{"From", m.fromName},
                                    {"To", m.toName},
                                    {"Subject", m.subject},
                                    {"Text", m.body}}) {
    if (auto p = check(field, text)) return p;
  }
  // A netmail origin is not checked because Compose discards it, so it must not block the message.
  if (!IsNetmail(m) && m.origin) return check("Origin", *m.origin);
  return std::nullopt;
}

std::optional<OutgoingMessage> Compose(const MessageToCompose& m) {
  OutgoingMessage out;
  bool ok = true;
  // One failure leaves ok false for good, so the four calls can run in a row and be judged once
  // after the last.
  const auto encode = [&](const std::string& utf8, std::string& bytes) {
    const charset::EncodeResult r = charset::EncodeFromUtf8(utf8, m.charset);
    bytes = r.bytes;
    ok = ok && r.ok;
  };
  MessageToCompose message = m;
  if (IsNetmail(message)) message.origin.reset();
  encode(Trimmed(message.fromName), out.fromName);
  encode(Trimmed(message.toName), out.toName);
  encode(Trimmed(message.subject), out.subject);
  encode(TextOf(message), out.text);
  if (!ok) return std::nullopt;

  out.kind = message.kind;
  out.orig = message.from;
  out.dest = message.to;
  out.written = message.written;
  out.replyTo = message.replyTo;
  out.attributes = message.attributes;
  out.unsent = true;
  // Decided from the encoded fields, so this has to follow the encode calls: a message of plain
  // ASCII gets no CHRS line, while one accented letter in a name is enough to add it.
  const bool highBytes =
      HasHighBytes(out.fromName) || HasHighBytes(out.toName) || HasHighBytes(out.subject) || HasHighBytes(out.text);
  out.kludges = KludgesOf(message, highBytes);
  return out;
}

// One minute into 1978 gives 60, written "0000003c". The subtraction is unsigned 32-bit, so the
// result fits eight digits even for an earlier time.
std::string MsgidSerial(const msgbase::DateTime& t) {
  const std::uint32_t seconds = wrmrdll::UNIXTIME(t.year, t.month, t.day, t.hour, t.minute, t.second);
  char text[16];
  (void)std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(seconds - kSerialEpoch));
  return text;
}

std::string TzutcValue(int minutes) {
  // The remainder by 6000 minutes keeps the hours below 100, and so at two digits. The sign is
  // written separately: -210 becomes 210 and gives "-0330".
  const int magnitude = std::abs(minutes) % (100 * 60);
  char text[16];
  (void)std::snprintf(text, sizeof text, "%s%02d%02d", minutes < 0 ? "-" : "", magnitude / 60, magnitude % 60);
  return text;
}

std::optional<int> ParseTzutc(const std::string& value) {
  std::string v = Trimmed(value);
  int sign = 1;
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
    sign = v[0] == '-' ? -1 : 1;
    v.erase(0, 1);
  }
  // The length is checked after one sign has been removed, so "100" and "+01000" are refused, and
  // "--100" fails on its second sign.
  if (v.size() != 4 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int hours = (v[0] - '0') * 10 + (v[1] - '0');
  const int minutes = (v[2] - '0') * 10 + (v[3] - '0');
  // "+0545" gives 345 and "-0330" gives -210, while "1500" and "0160" are refused as no offset.
  if (hours > 14 || minutes > 59) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

// Unlike TzutcValue it writes a sign in both directions: -90 gives "UTC-01:30" and 0 gives
// "UTC+00:00".
std::string UtcOffsetText(int minutes) {
  const int magnitude = std::abs(minutes);
  char text[24];
  (void)std::snprintf(text, sizeof text, "UTC%c%02d:%02d", minutes < 0 ? '-' : '+', magnitude / 60 % 100,
                      magnitude % 60);
  return text;
}

// Built from the same two constants as the PID kludge, so both lines name the same program and
// version.
std::string Tearline() { return Trimmed(std::string("--- ") + kProductWord + " " + kProgramVersion); }

}  // namespace fidonet
