// Reading one message of an open area through MessageBase, the way the reader
// shows it: the header through the getters, the text line by line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/message_base.h"

namespace interop {

struct ReadMessage {
  msgbase::MessageNumber number = 0;
  std::string from, to, subject, dateText, timeText;
  msgbase::MessageAddress orig, dest;
  bool isPrivate = false, isCrash = false, isReceived = false, isSent = false, isFileAttach = false;
  bool isKillSent = false, isLocal = false, isFileRequest = false, isReceiptRequest = false;
  bool isReceipt = false, isAuditRequest = false, isDeleted = false;
  std::vector<std::string> lines;
  bool textEnded = true;  // false when the line limit was hit before EndOfText
};

// ReadHeader, the getters, StartText and GetLine until EndOfText; lines are read
// whole (no wrapping), empty lines at the very end dropped. At most `maxLines`
// lines are read, so a format that never reports the end cannot hang a test.
ReadMessage ReadCurrentMessage(msgbase::MessageBase& base, std::size_t maxLines = 20000);

// The message of that number, through SeekFirst; false when there is none.
bool ReadMessageNumber(msgbase::MessageBase& base, msgbase::MessageNumber number, ReadMessage& message);

// "MM-DD-YY" and "HH:MM" of a "DD Mon YY  HH:MM:SS" date, as the getters give them.
std::string ExpectedDateText(const std::string& fidoDate);
std::string ExpectedTimeText(const std::string& fidoDate);

// A time text matches "HH:MM" or, where a format keeps seconds, "HH:MM:SS".
bool TimeTextMatches(const std::string& timeText, const std::string& fidoDate);

// Printable form of lines for assertion messages (Ctrl-A shown as "^A", bytes
// of 0x80 and above as \xNN).
std::string ShowLines(const std::vector<std::string>& lines);

}  // namespace interop
