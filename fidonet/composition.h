// A complete FidoNet message from what a person wrote: the header, the kludge
// lines peers expect (INTL/FMPT/TOPT for netmail, MSGID with an 8-digit serial,
// PID, REPLY, FLAGS, CHRS when the text is not plain ASCII, TZUTC), the tear
// line and, outside netmail, the origin line, all in the message's character
// set. The reader's saves and `wrmrmsg post` compose through Compose and store
// through StoreMessage (outgoing_message.h).
//
// Texts come in as UTF-8 and are stored in the set the caller chose (an iconv
// name, see shared/charset.h). A character the set cannot hold is found by
// FindUnencodable before anything is stored; Compose refuses such a message
// rather than drop characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fidonet/outgoing_message.h"
#include "msgbase/common/date_time.h"

namespace fidonet {

// The program as peers see it in PID and tear lines.
inline constexpr const char* kProductWord = "WRMR";
inline constexpr const char* kProgramVersion = "0.04";

// The whole origin line, " * Origin: text (address)", takes at most this many
// characters, as tossers and readers expect of a line: the text is cut to make room.
inline constexpr std::size_t kOriginLineLength = 79;

// How the text ends. An edited message: an empty line between the body and the
// tear line, and a line end after the last line. A forward: the tear line right
// under the forwarded text, nothing after the last line.
enum class BodyEnding { Separated, Direct };

// The words of a netmail FLAGS kludge.
struct NetmailFlags {
  bool deleteFileSent = false;  // KFS
  bool direct = false;          // DIR
  bool immediate = false;       // IMM
  bool exclusive = false;       // XMA
};

struct MessageToCompose {
  std::uint8_t kind = msgbase::kMailEcho;  // msgbase::MailKind; netmail adds INTL/FMPT/TOPT
  // UTF-8.
  std::string fromName;
  std::string toName;
  std::string subject;
  msgbase::MessageAddress from;
  msgbase::MessageAddress to;
  // The address texts of the MSGID and origin lines; empty: `from` in normal form.
  std::string msgidAddress;
  std::string originAddress;
  // The text of the origin line after " * Origin: " (UTF-8); none: no origin line.
  // Netmail never has one.
  std::optional<std::string> origin;
  std::string replyMsgid;  // the answered message's MSGID value; empty: no REPLY line
  std::string msgidSerial;  // the MSGID's serial; empty: MsgidSerial(written)
  msgbase::MessageNumber replyTo = 0;
  Attributes attributes;
  NetmailFlags netmailFlags;
  // Kludges of the writer's own (each with its Ctrl-A): one whose keyword is one
  // that Compose writes (MSGID, PID …) stands in place of Compose's line, the
  // others follow Compose's lines.
  std::vector<std::string> extraKludges;
  std::string body;  // UTF-8; CR LF, CR or LF line ends
  BodyEnding ending = BodyEnding::Separated;
  std::string charset = "CP437";  // iconv name of the set the message is stored in
  msgbase::DateTime written;      // local time
  // The writer's offset from UTC in minutes at `written`: a TZUTC kludge; none: no kludge.
  std::optional<int> utcOffsetMinutes;
};

// A character the chosen set cannot hold.
struct EncodingProblem {
  std::string field;  // "From", "To", "Subject", "Text" or "Origin"
  char32_t character = 0;
  std::size_t line = 0;  // 1-based line of the body (0 outside the body)
};

// The first character of the names, subject, body or origin line that the
// message's set cannot hold; nothing when all of it fits.
std::optional<EncodingProblem> FindUnencodable(const MessageToCompose& message);

// The message as stored, or nothing when a character does not fit its set.
std::optional<OutgoingMessage> Compose(const MessageToCompose& message);

// The MSGID serial of a local time: seconds since 1978-01-01 00:00:00 as exactly
// eight lower-case hexadecimal digits.
std::string MsgidSerial(const msgbase::DateTime& localTime);

// The value of a TZUTC kludge (FTS-4008): four digits hhmm, a leading "-" west
// of Greenwich and no "+" east of it: 60 gives "0100", -300 gives "-0500".
std::string TzutcValue(int utcOffsetMinutes);

// A TZUTC value read from a message ("0100", "-0500", "+0200") in minutes;
// nothing when it is no offset.
std::optional<int> ParseTzutc(const std::string& value);

// An offset for people: "UTC+01:00", "UTC-05:00", "UTC+05:30".
std::string UtcOffsetText(int utcOffsetMinutes);

// "--- WRMR 0.04".
std::string Tearline();

}  // namespace fidonet
