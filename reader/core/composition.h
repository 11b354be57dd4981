// Turning what the user wrote into a stored FidoNet message, and the two texts
// the reader generates for the user: the greeting at the top of a reply and the
// header block of a forwarded message.
//
// The message itself (header, flags, kludges, tear and origin lines, the
// character set) is composed and stored by the fidonet library
// (fidonet/composition.h), which wrmrmsg shares; this file turns the editor's
// draft and the target area into what that library takes, and tells the user
// when a store fails.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fidonet/composition.h"
#include "msgbase/common/date_time.h"
#include "msgbase/message_base.h"
#include "reader/core/reader.h"
#include "shared/area_record.h"

namespace reader {

// The longest body the editor and a forward hold (characters).
inline constexpr std::size_t kMaxBodyLength = 64000;

enum class SaveMode { NewOrChanged = 0, Reply = 1 };

// The message being written: the second MessageDisplay of the editor or the
// forward, with the attribute flags and the body. UTF-8 throughout.
struct Draft {
  std::string fromName;
  std::string toName;
  std::string subject;
  std::string fromAddress;  // as typed, e.g. "2:280/464.7"; rewritten in normal form by SaveMessage
  std::string toAddress;
  std::string replyTo;      // decimal number of the answered message (reply mode)
  std::string date;         // the date field the forward templates use (@TDate)
  AttributeFlags flags;
  std::string body;         // lines separated by CR LF (a lone LF is taken as a line end too)
};

// Where and when a message is stored.
struct SaveTarget {
  msgbase::MessageBase* base = nullptr;   // the target area's open base
  areas::AreaRecord area;                 // its entry: AreaName, MailType, MsgbaseStyle, OriginLine, Aka
  std::string charset = "CP437";          // iconv name of the set the message is stored in
  std::string recordCharset = "CP437";    // the settings' default set: area records and WRMR.ini
                                          // texts that are not UTF-8 are read in it
  std::function<msgbase::DateTime()> clock;  // local time now
  // A TZUTC kludge with the writer's offset from UTC ([Main] TzUtc).
  bool tzutc = true;
  // The offset from UTC in minutes of a local time; the system's zone rules when empty.
  std::function<int(const msgbase::DateTime&)> utcOffset;
};

struct SaveResult {
  bool saved = false;
  msgbase::MessageNumber number = 0;  // the stored message's number when saved
  msgbase::Status status = 0;         // WriteMessage's status when it failed
  // The area's last-read mark stood at its highest message and now stands at
  // the stored one (the user's own message is not new mail to them).
  bool lastReadMoved = false;
};

// A character of the draft that the chosen set cannot hold.
using fidonet::EncodingProblem;

// The first character of the draft (names, subject, body) or of the target's
// origin line that `charset` cannot hold, or nothing when all of it fits.
std::optional<EncodingProblem> CheckEncodable(const Draft& draft, const SaveTarget& target);

// The set a message is written in: the set the answered message named in its
// CHRS kludge (`answeredCharset`, empty for a new message), else the default of
// the settings. Both are iconv names.
std::string CharsetForWriting(const std::string& answeredCharset, const std::string& defaultCharset);

// Why the draft's addresses cannot be stored, in words that name the field, or
// nothing when they can. The from address is a full one (zone:net/node.point,
// an "@domain" allowed); the to address may leave out the zone, or zone and net,
// which are then the from address's ("464" from 2:280/1 is 2:280/464). Outside
// netmail a blank to address is fine.
std::optional<std::string> AddressProblem(const Draft& draft, const SaveTarget& target);

// Stores the edited message (new, changed or a reply). `netmailReply`: the reply
// goes to the netmail area and is not linked; `answeredMsgid` is the MSGID value
// of the answered message (MessageDisplay::msgid, without its ": "). The draft's
// fromAddress is rewritten in normal form. A failed store shows "Unable to save
// message " (caption "Error"), as do addresses AddressProblem refuses (nothing is
// stored then). The base is left unlocked.
SaveResult SaveMessage(const SaveTarget& target, Draft& draft, SaveMode mode, bool netmailReply,
                       const std::string& answeredMsgid);

// Stores a forwarded message (local, private in a netmail area, FLAGS
// DIR in a netmail area).
SaveResult SaveForward(const SaveTarget& target, Draft& draft);

// --- Generated texts ------------------------------------------------------------------

// The values of a reply greeting's macros.
struct GreetingValues {
  std::string userName;        // @Fname
  std::string answeredFrom;    // @Tname: the answered message's sender
  std::string areaName;        // @Aname
  std::uint8_t msgbaseStyle = 0;  // @Astyl
  std::string answeredDate;    // @TDate
};
// [Replytxt] Reply expanded, broken once when longer than 70 characters.
std::string BuildReplyGreeting(const std::string& replyTemplate, const GreetingValues& values);

// The values of a forward header line's macros.
struct ForwardValues {
  std::string fromName;        // @Fname: the forwarded message's sender
  std::string toName;          // @Tname: the new addressee
  std::string areaName;        // @Aname: the area the forwarded message lies in
  std::uint8_t msgbaseStyle = 0;  // @Astyl
  std::int16_t mailType = 0;      // @AEcho
  std::string date;            // @TDate
};
std::string ExpandForwardLine(const std::string& lineTemplate, const ForwardValues& values);

// The body of a forward: a line of 78 "-", the four [Forward] lines expanded, a
// line of 78 "-", an empty line, then the forwarded message's text from `source`
// (its current message) without its Ctrl-A lines, decoded from `sourceCharset`.
// A text longer than kMaxBodyLength is cut at a line end with a note saying so.
std::string BuildForwardText(msgbase::MessageBase& source, const std::string& sourceCharset,
                             const std::vector<std::string>& lineTemplates, const ForwardValues& values);

}  // namespace reader
