// Map: area caption; small text helpers; the kludge lines that change the
// header; reading the body; LoadCurrentMessage; ShowEmptyBoard.
#include "reader/core/message_view.h"

#include <algorithm>
#include <optional>

#include "fidonet/composition.h"
#include "fidonet/shown_addresses.h"
#include "msgbase/common/address.h"
#include "msgbase/format_registry.h"
#include "reader/core/area_counts.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using wrmrdll::EXTRACTWORD;
using wrmrdll::LONG2STR;
using wrmrdll::STRIPBOTH;
using wrmrdll::UPPER;

constexpr std::size_t kCaptionNameLength = 55;
constexpr std::size_t kStoredLineLength = 255;
constexpr std::size_t kFromNameLength = 45;
constexpr std::size_t kQuoteColumns = 7;

const areas::AreaEntry* CurrentEntry(const ReaderState& s) {
  if (s.currentArea < 1 || s.currentArea > s.areas.Count()) return nullptr;
  return &s.areas[s.currentArea];
}

// Characters `from` to `to` (1-based, inclusive) of `line`, upper-cased.
std::string UpperPart(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < from) return {};
  return UPPER(line.substr(from - 1, to - from + 1));
}

// What the kludge lines say about the header while the text is read: the
// addresses (fidonet/shown_addresses.h) and the sender's time zone.
struct KludgeScan {
  fidonet::AddressScan addresses;
  std::optional<int> utcOffset;
};

// A line that carries header information. Only Ctrl-A lines are kludges: an
// ordinary text line such as " FLAGS of the world" must not turn attributes on.
void ExamineLine(const std::string& line, KludgeScan& scan, AttributeFlags& a) {
  scan.addresses.Feed(line);
  if (line.empty() || line[0] != msgbase::kCtrlA) return;
  if (UpperPart(line, 2, 6) == "FLAGS") {
    const std::uint16_t words = wrmrdll::WORDCOUNT(line);
    for (std::uint16_t i = 1; i <= words; ++i) {
      const std::string flag = UPPER(STRIPBOTH(EXTRACTWORD(line, i), ' '));
      if (flag == "TFS") a.deleteFileSent = true;
      if (flag == "DIR") a.direct = true;
      if (flag == "IMM") a.immediate = true;
      if (flag == "XMA") a.exclusive = true;
    }
  }
  // "^ATZUTC: 0100": the sender's offset from UTC when the message was written.
  if (!scan.utcOffset && UpperPart(line, 2, 6) == "TZUTC") scan.utcOffset = fidonet::ParseTzutc(EXTRACTWORD(line, 2));
}

void ClearMessage(ReaderState& s) {
  MessageDisplay& d = s.display;
  const MessageDisplay keep = d;  // the footer counts survive until recomputed
  d = MessageDisplay{};
  d.messageCount = keep.messageCount;
  d.highestNumber = keep.highestNumber;
  d.firstNumber = keep.firstNumber;
  d.unread = keep.unread;
  s.attributes = AttributeFlags{};
  s.rawBody.clear();
  s.body.clear();
  s.hiddenLines.clear();
}

AreaCounts& CurrentCounts(ReaderState& s) {
  if (s.counts.size() <= s.currentArea) s.counts.resize(s.currentArea + 1);
  return s.counts[s.currentArea];
}

// The footer's counts, and the area's, with the unread ones above `mark`:
// when none is given, the message the base stands on, which is being shown
// and becomes the last-read one.
void UpdateCounts(ReaderState& s, std::optional<msgbase::MessageNumber> mark = std::nullopt) {
  msgbase::MessageBase& b = *s.base;
  const msgbase::MessageNumber current = b.GetMessageNumber();
  AreaCounts& c = CurrentCounts(s);
  c = CountBaseAt(b, mark.value_or(current));
  s.display.messageCount = LONG2STR(static_cast<std::int32_t>(c.total));
  s.display.highestNumber = LONG2STR(c.highest);
  s.display.unread = UnreadText(c);
  b.SeekFirst(1);
  if (b.SeekFound()) {
    b.ReadHeader();
    s.display.firstNumber = LONG2STR(b.GetMessageNumber());
  }
  b.SeekFirst(current);
  s.countsStale = false;
  b.ReadHeader();
}

// The unread count as the message `shown` becomes the last-read one. The same
// message shown again keeps it, a step to the next or the previous message
// moves it by one; anything else counts the base's index again.
void CountShown(ReaderState& s, msgbase::MessageNumber shown) {
  AreaCounts& c = CurrentCounts(s);
  if (!c.known) {
    UpdateCounts(s);
  } else if (shown == c.mark) {
    // as counted
  } else if (s.countStep > 0) {
    c.unread = c.unread > 0 ? c.unread - 1 : 0;
  } else if (s.countStep < 0) {
    c.unread = std::min(c.unread + 1, c.total);
  } else {
    c.unread = s.base->CountMessagesAbove(shown);
  }
  c.mark = shown;
  s.countStep = 0;
  s.display.unread = UnreadText(c);
}

// The text as far as the base can read it; the status of the first failure.
msgbase::Status ReadBody(ReaderState& s, KludgeScan& scan) {
  msgbase::MessageBase& b = *s.base;
  b.StartText();
  msgbase::Status failure = b.LastStatus();
  bool cut = false;
  while (true) {
    if (s.rawBody.size() == kMaxBodyLines) {
      cut = !b.EndOfText();
      break;
    }
    std::string line = b.GetLine(kLineWidth);
    if (line.size() > kStoredLineLength) line.resize(kStoredLineLength);
    ExamineLine(line, scan, s.attributes);
    s.rawBody.push_back(std::move(line));
    if (failure == 0) failure = b.LastStatus();
    if (b.EndOfText()) break;
  }

  std::string set = charset::CharsetFromKludges(s.rawBody);
  if (set.empty()) set = s.defaultCharset.empty() ? std::string(charset::kFallbackCharset) : s.defaultCharset;
  s.display.charset = set;

  s.body.reserve(s.rawBody.size() + 1);
  for (const std::string& line : s.rawBody) {
    const LineKind kind = KindOfLine(line);
    if (kind == LineKind::Kludge) {
      if (s.hiddenLines.size() < kHiddenSlots) s.hiddenLines.push_back(line);
      if (s.display.msgid.empty() && line.compare(1, 5, "MSGID") == 0) s.display.msgid = line.substr(6);
    }
    s.body.push_back({charset::DecodeToUtf8(line, set), kind});
  }
  if (cut) {
    s.body.push_back({"[This message is longer than " + std::to_string(kMaxBodyLines) +
                          " lines; only the first " + std::to_string(kMaxBodyLines) + " are shown.]",
                      LineKind::Note});
  }
  return failure;
}

// The reader is user 0 of every base's last-read file (a Hudson board's word of
// LastRead.Bbs, JAM's .JLR, ...).
void StoreLastRead(ReaderState& s, msgbase::MessageNumber number) { s.base->SetLastRead(0, number); }

}  // namespace

std::string AreaCaption(const areas::AreaRecord& area) {
  std::string caption = area.AreaName.substr(0, kCaptionNameLength);
  static constexpr const char* kMailTypes[] = {"[ EchoMail ]", "[ Local Mail ]", "[ NetMail ]"};
  if (const msgbase::MessageBaseFormat* format = msgbase::FormatByStyle(area.MsgbaseStyle)) {
    caption += "  ";
    caption += format->captionLabel;
  }
  if (area.MailType >= 1 && area.MailType <= 3) {
    caption += "  ";
    caption += kMailTypes[area.MailType - 1];
  }
  return caption;
}

bool SameName(const std::string& a, const std::string& b) {
  const std::string left = UPPER(STRIPBOTH(a, ' '));
  return !left.empty() && left == UPPER(STRIPBOTH(b, ' '));
}

LineKind KindOfLine(const std::string& line) {
  if (!line.empty() && line[0] == msgbase::kCtrlA) return LineKind::Kludge;
  if (line.substr(0, kQuoteColumns).find('>') != std::string::npos) return LineKind::Quote;
  return LineKind::Text;
}

std::optional<std::string> LoadCurrentMessage(ReaderState& s) { return ReadMessage(s, true); }

std::optional<std::string> ReadCurrentMessage(ReaderState& s) { return ReadMessage(s, false); }

std::optional<std::string> ReadMessage(ReaderState& s, bool asShown) {
  // Showing the shown message again (after a dialog, a command on other
  // messages) reads nothing new: the last-read mark stays where it is.
  const msgbase::MessageNumber wasShown = s.shownArea == s.currentArea ? s.display.messageNumber : 0;
  ClearMessage(s);
  const areas::AreaEntry* area = CurrentEntry(s);
  if (area != nullptr) s.display.areaCaption = AreaCaption(*area);
  msgbase::MessageBase& b = *s.base;
  b.ReadHeader();
  msgbase::Status failure = b.LastStatus();
  if (s.countsStale) {
    UpdateCounts(s);
    s.countStep = 0;
  } else {
    CountShown(s, b.GetMessageNumber());
  }

  MessageDisplay& d = s.display;
  d.fromName = STRIPBOTH(wrmrdll::PADRIGHT(b.GetFromName(), ' ', kFromNameLength), ' ');
  d.toName = b.GetToName();
  d.subject = b.GetSubject();
  const msgbase::MessageNumber number = b.GetMessageNumber();
  d.number = LONG2STR(number).substr(0, 7);
  d.messageNumber = number;
  const msgbase::DateTime written = b.GetWritten();
  d.date = DateText(s.dateStyle, written);
  d.time = msgbase::TimeText(written, b.TimeTextWithSeconds());
  d.replyToNumber = b.GetReplyTo();
  d.firstReplyNumber = b.GetFirstReply();
  d.replyTo = LONG2STR(d.replyToNumber);
  d.firstReply = LONG2STR(d.firstReplyNumber);
  if (asShown && number != wasShown) StoreLastRead(s, number);
  if (asShown) s.shownArea = s.currentArea;

  msgbase::MessageAddress orig;
  msgbase::MessageAddress dest;
  b.GetOrigAddress(orig);
  b.GetDestAddress(dest);

  AttributeFlags& a = s.attributes;
  a.deleted = b.IsDeleted();
  a.isPrivate = b.IsPrivate();
  a.received = b.IsReceived();
  a.local = b.IsLocal();
  a.crash = b.IsCrash();
  a.killSent = b.IsKillSent();
  a.sent = b.IsSent();
  a.fileAttached = b.IsFileAttach();
  a.fileRequest = b.IsFileRequest();
  a.unsent = b.IsUnsent();

  KludgeScan scan{fidonet::AddressScan(orig, dest), std::nullopt};
  if (const msgbase::Status bodyFailure = ReadBody(s, scan); failure == 0) failure = bodyFailure;
  d.fromAddress = scan.addresses.From().text;
  d.toAddress = scan.addresses.To().text;
  if (scan.utcOffset) d.utcOffset = fidonet::UtcOffsetText(*scan.utcOffset);

  // A message to the user is marked received in its base the first time it is
  // shown; the mark then keeps it from being written again. A message the base
  // could not read whole is not written to: its header may be what is damaged.
  // Nor is one of an area whose files are changing under a tosser (live
  // arrival has not counted it since): a *.MSG tosser may still be writing
  // the very file. The mark is written when it is shown again.
  if (failure != 0) return b.StatusText(failure) + " (status " + std::to_string(failure) + ")";
  if (asShown && SameName(d.toName, s.userName)) {
    if (s.changingAreas.count(s.currentArea) != 0) return std::nullopt;
    if (!a.received) {
      b.SetReceived(true);
      b.RewriteHeader();
    }
    a.received = true;
  }
  return std::nullopt;
}

void RecountCurrentArea(ReaderState& s) {
  if (!s.base) return;
  if (s.boardEmpty) {
    CurrentCounts(s) = CountOpenBase(*s.base);
    return;
  }
  // From the mark itself: the user's own message may stand there, after the
  // one shown.
  UpdateCounts(s, s.base->GetLastRead(0));
}

void ShowEmptyBoard(ReaderState& s) {
  s.boardEmpty = true;
  s.display = MessageDisplay{};
  s.attributes = AttributeFlags{};
  s.rawBody.clear();
  s.body.clear();
  s.hiddenLines.clear();
  const areas::AreaEntry* area = CurrentEntry(s);
  if (area != nullptr) s.display.areaCaption = AreaCaption(*area);
  s.display.fromName = "Board is empty";
  s.display.replyTo = "0";
  s.display.firstReply = "0";
  s.display.charset = s.defaultCharset;
  s.countStep = 0;
  if (s.base) CurrentCounts(s) = CountOpenBase(*s.base);
}

}  // namespace reader
