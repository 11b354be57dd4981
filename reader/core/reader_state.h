// The reader's state: the areas, the current area and its open base, the shown
// message as stored and as drawn, fonts, switches and the recent areas. One
// record for the program's life. The reader's rooms (listed in reader.cpp) work
// on it; everything outside the reader reads it through Reader, and the writing
// commands get a copy of what they need (writing_commands.h) and hand back an
// outcome instead of changing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "reader/core/date_texts.h"
#include "platform/file_system.h"
#include "reader/core/font_file.h"
#include "reader/core/list_settings.h"
#include "shared/area_table.h"

namespace reader {

// --- The shown message ------------------------------------------------------------

// The 17 attribute flags of the shown message, in their stored order.
struct AttributeFlags {
  bool deleted = false, isPrivate = false, crash = false, received = false, sent = false, fileAttached = false;
  bool spare1 = false, spare2 = false;
  bool killSent = false, local = false, hold = false, fileRequest = false;
  bool deleteFileSent = false;  // FLAGS TFS
  bool direct = false;          // FLAGS DIR
  bool exclusive = false;       // FLAGS XMA
  bool immediate = false;       // FLAGS IMM
  bool unsent = false;
  bool operator==(const AttributeFlags&) const = default;
};

// The header of the shown message as stored: 8-bit texts, not decoded. The
// numbers are kept as numbers beside their texts: the header shows at most
// seven digits, and a text cut that short names another message.
struct MessageDisplay {
  std::string areaCaption;   // AreaName, format label, mail-type label
  std::string fromName;
  std::string toName;
  std::string number;        // decimal, as the header shows it: at most 7 characters
  msgbase::MessageNumber messageNumber = 0;  // the shown message's number; 0 when none is shown
  std::string subject;
  std::string fromAddress;   // "2:280/1.0", or the MSGID/FMPT address
  std::string toAddress;     // likewise, or INTL/TOPT
  std::string firstReply;    // decimal, "0" when none
  std::string replyTo;       // decimal, "0" when none
  msgbase::MessageNumber firstReplyNumber = 0;  // the two links as numbers
  msgbase::MessageNumber replyToNumber = 0;
  std::string date;          // "DD/MM/YY"
  std::string time;
  std::string utcOffset;     // the sender's TZUTC as "UTC+01:00"; empty when the message has none
  std::string messageCount;  // footer counts, recomputed when stale
  std::string highestNumber;
  std::string firstNumber;
  std::string unread;        // footer: "12 unread of 3,420"
  std::string msgid;         // the MSGID kludge from its 7th character on (": 2:280/1 1a2b3c4d")
  std::string charset;       // the iconv name the message is decoded with
};

enum class LineKind {
  Text,    // drawn in the body colour
  Quote,   // a ">" among its first seven characters: drawn in red
  Kludge,  // a Ctrl-A line: never drawn (Hidden Info shows it)
  Note,    // the reader's own remark (a cut message), or a kludge shown on request (K):
           // drawn in the body colour, italic if the skin likes
};

struct BodyLine {
  std::string text;  // UTF-8
  LineKind kind = LineKind::Text;
};

// The width the reader asks message lines in: the 80 columns of the screen the
// texts were written for (the view and a forwarded text alike).
inline constexpr std::uint16_t kLineWidth = 80;
// The most lines of one message the view holds: far beyond any real message
// (a long FAQ has a few thousand), so only a damaged base's runaway text is
// cut there, with a Note line that says so.
inline constexpr std::size_t kMaxBodyLines = 100000;
// Ctrl-A lines kept for Hidden Info, and how many the dialog shows.
inline constexpr std::size_t kHiddenSlots = 19;
inline constexpr std::size_t kHiddenInfoTexts = 10;

// --- The reader's state ------------------------------------------------------------

struct RecentArea {
  std::string name;        // AreaName, at most 100 characters
  std::size_t area = 0;    // its number in the area table
};
inline constexpr std::size_t kMaxRecentAreas = 5;

// An area's messages as its base's index counts them (area_counts.h): those
// above its last-read mark and all of them, and the highest number then, from
// which the ones that arrive later are counted.
struct AreaCounts {
  bool known = false;  // counted at least once since start-up
  std::uint32_t unread = 0;
  std::uint32_t total = 0;
  msgbase::MessageNumber highest = 0;
  msgbase::MessageNumber mark = 0;  // the number the unread ones are counted above
};

// A file of the current base as it was when the base was opened: a packer
// that renames a rebuilt file over it makes it another file.
struct OpenedFile {
  std::string path;
  platform::FileSignature signature;
};

struct ReaderState {
  areas::AreaTable areas{areas::kReaderAreaCapacity};
  std::size_t currentArea = 1;                 // 1-based; 1 is the netmail area
  std::string currentAreaId;
  std::unique_ptr<msgbase::MessageBase> base;  // the current area's open base, or none
  bool boardEmpty = false;
  bool countsStale = true;
  msgbase::MessageNumber targetNumber = 0;     // the message a jump goes to (links, the list, after writing)
  msgbase::MessageNumber previousNumber = 0;
  bool editorOpen = false;  // a new message or a reply is being written: the main window does not paint
  bool scanRunning = false;
  std::string userName;   // [Main] Name
  std::string soundDir;   // [Main] SoundPath
  bool scanAtStart = false;
  bool tzutc = true;           // [Main] TzUtc: messages written carry a TZUTC kludge
  bool quoteInitials = false;  // [Replytxt] Initials: quotes carry the author's initials
  bool showKludges = false;    // K: the Ctrl-A lines are drawn in the text
  bool hideSeenBy = false;     // S: SEEN-BY lines are not drawn
  bool soundOn = false;
  bool tossingOn = false;
  std::string defaultCharset;  // [Main] Charset, as an iconv name
  DateStyle dateStyle;         // [Main] DateFormat: how the header, lists and clocks write dates
  MessageDisplay display;
  AttributeFlags attributes;
  std::vector<std::string> rawBody;  // the shown message's lines as stored (8-bit)
  std::vector<BodyLine> body;        // the same lines decoded, with their kinds
  std::vector<std::string> hiddenLines;  // up to 19 Ctrl-A lines (8-bit)
  LogFont headerFont, bodyFont;
  std::uint32_t headerColour = 0, bodyColour = 0;
  std::vector<RecentArea> recentAreas;
  bool redrawPending = false;
  // The marked messages of each area (by its number in the area table), while
  // the reader runs; an area without marks has no entry.
  std::map<std::size_t, MarkSet> marks;
  std::size_t shownArea = 0;  // the area the display's message was shown in
  ListSettings listSettings;  // how the message list was left

  // --- Counts and live arrival ---
  std::vector<AreaCounts> counts;        // by area number (0 unused), as long as the area table
  std::vector<OpenedFile> openedFiles;   // the current base's message files, as opened
  // The message shown next is the one right after (+1) or before (-1) the one
  // shown: its unread count follows without counting again (Next, Prev).
  int countStep = 0;
  // Areas whose files live arrival saw change and has not counted since: the
  // reader writes nothing into their messages meanwhile (a tosser without a
  // lock may be writing the very file).
  std::set<std::size_t> changingAreas;
  bool arrivalNotice = true;   // [Main] ArrivalNotice: "12 new messages in 3 areas" in the status bar
  bool arrivalSound = false;   // [Main] ArrivalSound: Newmail.wav too
  bool newMailFirst = false;   // [Main] NewMailFirst: the area list puts new mail first
};

}  // namespace reader
