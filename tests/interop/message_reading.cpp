/*
 * Reads messages through the MessageBase interface into plain ReadMessage values and turns packet
 * dates into the texts a base should give for them, so that tests can compare the two sides.
 * Seeking comes first, then the header, then the text line by line. The date helpers parse the
 * packet's date anew on each call and keep no state.
 */
#include "tests/interop/message_reading.h"

#include <cstdio>

#include "tests/interop/packet.h"

namespace interop {

// Reads the message the base stands on. The header is read before its fields are asked for, and
// StartText comes before the first line. Empty lines at the end are dropped, so their number never
// makes a comparison fail.
ReadMessage ReadCurrentMessage(msgbase::MessageBase& base, std::size_t maxLines) {
  ReadMessage m;
  base.ReadHeader();
  m.number = base.GetMessageNumber();
  m.from = base.GetFromName();
  m.to = base.GetToName();
  m.subject = base.GetSubject();
  m.dateText = base.GetDateText();
  m.timeText = base.GetTimeText();
  base.GetOrigAddress(m.orig);
  base.GetDestAddress(m.dest);
  m.isPrivate = base.IsPrivate();
  m.isCrash = base.IsCrash();
  m.isReceived = base.IsReceived();
  m.isSent = base.IsSent();
  m.isFileAttach = base.IsFileAttach();
  m.isKillSent = base.IsKillSent();
  m.isLocal = base.IsLocal();
  m.isFileRequest = base.IsFileRequest();
  m.isReceiptRequest = base.IsReceiptRequest();
  m.isReceipt = base.IsReceipt();
  m.isAuditRequest = base.IsAuditRequest();
  m.isDeleted = base.IsDeleted();
  base.StartText();
  while (!base.EndOfText()) {
    // Tested after EndOfText, so a message of exactly maxLines lines still counts as read to its
    // end.
    if (m.lines.size() == maxLines) {
      m.textEnded = false;
      break;
    }
    m.lines.push_back(base.GetLine(0xFFFF));
  }
  while (!m.lines.empty() && m.lines.back().empty()) m.lines.pop_back();
  return m;
}

bool ReadMessageNumber(msgbase::MessageBase& base, msgbase::MessageNumber number, ReadMessage& message) {
  base.SeekFirst(number);
  if (!base.SeekFound()) return false;
  message = ReadCurrentMessage(base);
  // A seek may stop at another number when the wanted one is missing; that counts as not found,
  // though message has been overwritten by then.
  return message.number == number;
}

std::string ExpectedDateText(const std::string& fidoDate) {
  FidoDate d;
  // The error text matches no real date, so the comparison fails and shows the input.
  if (!ParseFidoDate(fidoDate, d)) return "bad date " + fidoDate;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%02d", d.month, d.day, d.year);
  return buffer;
}

std::string ExpectedTimeText(const std::string& fidoDate) {
  FidoDate d;
  if (!ParseFidoDate(fidoDate, d)) return "bad date " + fidoDate;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", d.hour, d.minute);
  return buffer;
}

bool TimeTextMatches(const std::string& timeText, const std::string& fidoDate) {
  FidoDate d;
  if (!ParseFidoDate(fidoDate, d)) return false;
  char seconds[8];
  std::snprintf(seconds, sizeof seconds, ":%02d", d.second);
  // Seconds are optional: for 12:34:56 both "12:34" and "12:34:56" match.
  return timeText == ExpectedTimeText(fidoDate) || timeText == ExpectedTimeText(fidoDate) + seconds;
}

std::string ShowLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += "  [";
    // Unsigned, so bytes from 0x80 up compare as such: 0x84 is shown as \x84, Ctrl-A as ^A.
    for (unsigned char c : line) {
      if (c == 1) {
        out += "^A";
      } else if (c < 0x20 || c >= 0x80) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
      } else {
        out += static_cast<char>(c);
      }
    }
    out += "]\n";
  }
  return out;
}

}  // namespace interop
