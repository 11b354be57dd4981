// What the main window paints of the shown message, put together from the
// reader's state and decoded to UTF-8: the header and footer texts, the lines
// of the body that are drawn, and the texts of "More Info From Message".
#pragma once

#include <string>
#include <vector>

#include "reader/core/reader_state.h"

namespace reader {

// The attribute row: "PVT ", "Crash ", "Fattach ", "Freq ", "Kill/Sent ",
// "DellFsent ", "Dir ", "Imm ", "Sent ", "RCVD ", "Xmail " for the set flags, in
// this order, each drawn right after the previous one (in blue).
std::vector<std::string> AttributeWords(const AttributeFlags& flags);

// Everything the header and footer paint, decoded and put together.
struct HeaderTexts {
  std::string numberAndDate;   // "[" + number + "]    Date " + date
  std::string time;            // "  Time " + time
  std::string replyTo;         // " << " + reply-to; drawn only when showReplyTo
  std::string firstReply;      // " >> " + first reply; drawn only when showFirstReply
  bool showReplyTo = false;
  bool showFirstReply = false;
  bool anyUnread = false;      // the footer's unread count is drawn in red
  std::string fromName;
  bool fromIsUser = false;     // drawn in red
  std::string fromAddress;
  std::string toName;
  bool toIsUser = false;       // drawn in red
  std::string toAddress;
  bool showToAddress = false;  // netmail areas only
  std::string subject;
  std::vector<std::string> attributes;  // AttributeWords
  std::string areaCaption;     // footer row 1
  std::string firstNumber;     // footer row 2
  std::string messageCount;
  std::string highestNumber;
  bool marked = false;  // the message is marked (M): "Marked" after the attributes
  std::string unread;          // footer row 2, behind the counts: "12 unread of 3,420"
};

// Labels and fixed texts of the main window.
namespace label {
inline constexpr const char* kNumber = "Nr :";
inline constexpr const char* kFrom = "By :";
inline constexpr const char* kTo = "To :";
inline constexpr const char* kSubject = "Subject :";
inline constexpr const char* kCurrentArea = "Current Area :";
inline constexpr const char* kFirst = "First :";
inline constexpr const char* kCount = "Nr of message in this area :";
inline constexpr const char* kHighest = "Highest Nr in base :";
inline constexpr const char* kLogo = "Wrenmoor";
}  // namespace label

// 8-bit text of the shown message decoded to UTF-8: with the set its CHRS
// kludge names, else the default set of the settings.
std::string DecodeShown(const ReaderState& state, const std::string& bytes);

HeaderTexts HeaderOf(const ReaderState& state);

// The lines of `body` that are drawn (every kind but Kludge), in order.
// `showKludges`: the Ctrl-A lines are drawn too, with "@" for the Ctrl-A;
// `hideSeenBy`: SEEN-BY lines are not drawn.
std::vector<BodyLine> VisibleLines(const std::vector<BodyLine>& body, bool showKludges = false,
                                   bool hideSeenBy = false);

// The ten texts of "More Info From Message": characters 2 to 79 of the first
// ten Ctrl-A lines, empty for the rest.
std::vector<std::string> HiddenInfoTexts(const ReaderState& state);

}  // namespace reader
