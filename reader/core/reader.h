// The reader's core: everything WRMRMAIN does between the screen and the message
// bases, as a plain object without any toolkit.
//
// The Qt skin builds its main window, creates a Reader with its ports (ports.h),
// calls Start(), then turns menu commands, keys and clicks into Command(),
// KeyPressed() and ClickInClientArea(), and paints only from the accessors
// below. Every text the accessors give is UTF-8: message text and header
// fields decoded with the character set the message's CHRS kludge names, else
// the [Main] Charset of WRMR.ini (CP437 when unset).
//
// Map of the API: start-up checks; the shown message (MessageDisplay,
// AttributeFlags, BodyLine, HeaderTexts); the reader's state; the Reader.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/common/date_time.h"
#include "msgbase/message_base.h"
#include "reader/core/ports.h"
#include "shared/area_table.h"

namespace reader {

// --- Names, versions and start-up checks ----------------------------------------

inline constexpr const char* kProgramName = "Wrenmoor";
inline constexpr const char* kVersionText = "0.04";
inline constexpr const char* kInstanceName = "WRMRMAIN";
// "Wrenmoor 0.04": the main window's title and the caption of its boxes.
std::string WindowTitle();

// The toolkit's version as major.minor.patch.
struct ToolkitVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
};

// True when the toolkit found at run time can run a program built against
// `built`: the same major version and at least the minor version built with
// (a toolkit keeps binary compatibility within a major version, forward only).
bool ToolkitVersionSufficient(ToolkitVersion runtime, ToolkitVersion built);

// Exit code of a refused toolkit (the low byte of status -10).
inline constexpr int kWrongVersionExitCode = 246;

// --- Command numbers and keys --------------------------------------------------

namespace command {
inline constexpr int kHeaderFont = 903, kBodyFont = 904, kHelpIndex = 1001, kAbout = 1010, kExit = 1011;
inline constexpr int kDelete = 403, kWriteToFile = 604, kNext = 108, kPrev = 109, kHiddenInfo = 111;
inline constexpr int kChangeArea = 401, kNewMailAreas = 906, kListMessages = 500, kChangeMessage = 610;
inline constexpr int kNewMessage = 601, kReply = 602, kReplyHidden = 607, kNetmailReply = 608, kForward = 603;
inline constexpr int kPrint = 1023, kPrinterSetup = 1024, kPrinterConfigure = 1025;
inline constexpr int kSound = 902, kTossing = 905;
inline constexpr int kFirstRecentArea = 801, kLastRecentArea = 805;
}  // namespace command

enum class Key {
  PageUp, PageDown, Home, End, Left, Right, Up, Down, Insert, Delete,
  NumPadPlus, NumPadMinus, F1,
  Other,
};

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

// The attribute row: "PVT ", "Crash ", "Fattach ", "Freq ", "Kill/Sent ",
// "DellFsent ", "Dir ", "Imm ", "Sent ", "RCVD ", "Xmail " for the set flags, in
// this order, each drawn right after the previous one (in blue).
std::vector<std::string> AttributeWords(const AttributeFlags& flags);

// The header of the shown message as stored: 8-bit texts, not decoded.
struct MessageDisplay {
  std::string areaCaption;   // AreaName, format label, mail-type label
  std::string fromName;
  std::string toName;
  std::string number;        // decimal
  std::string subject;
  std::string fromAddress;   // "2:280/1.0", or the MSGID/FMPT address
  std::string toAddress;     // likewise, or INTL/TOPT
  std::string firstReply;    // decimal, "0" when none
  std::string replyTo;       // decimal, "0" when none
  std::string date;          // "DD/MM/YY"
  std::string time;
  std::string utcOffset;     // the sender's TZUTC as "UTC+01:00"; empty when the message has none
  std::string messageCount;  // footer counts, recomputed when stale
  std::string highestNumber;
  std::string firstNumber;
  std::string msgid;         // the MSGID kludge from its 7th character on (": 2:280/1 1a2b3c4d")
  std::string charset;       // the iconv name the message is decoded with
};

enum class LineKind {
  Text,    // drawn in the body colour
  Quote,   // a ">" among its first seven characters: drawn in red
  Kludge,  // a Ctrl-A line: never drawn (Hidden Info shows it)
  Note,    // the reader's own remark (a cut message): drawn in the body colour, italic if the skin likes
};

struct BodyLine {
  std::string text;  // UTF-8
  LineKind kind = LineKind::Text;
};

// Everything the header and footer paint, decoded and put together.
struct HeaderTexts {
  std::string numberAndDate;   // "[" + number + "]    Date " + date
  std::string time;            // "  Time " + time
  std::string replyTo;         // " << " + reply-to; drawn only when showReplyTo
  std::string firstReply;      // " >> " + first reply; drawn only when showFirstReply
  bool showReplyTo = false;
  bool showFirstReply = false;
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

// The most lines of one message the view holds; a longer message is cut there
// and a Note line says so.
inline constexpr std::size_t kMaxBodyLines = 2000;
// Ctrl-A lines kept for Hidden Info, and how many the dialog shows.
inline constexpr std::size_t kHiddenSlots = 19;
inline constexpr std::size_t kHiddenInfoTexts = 10;

// --- The reader's state ------------------------------------------------------------

struct RecentArea {
  std::string name;        // AreaName, at most 100 characters
  std::size_t area = 0;    // its number in the area table
};
inline constexpr std::size_t kMaxRecentAreas = 5;

// The state every part of the reader works on; the editor and the message list
// (their own issue) read and change it through Reader::State().
struct ReaderState {
  areas::AreaTable areas{areas::kReaderAreaCapacity};
  std::size_t currentArea = 1;                 // 1-based; 1 is the netmail area
  std::string currentAreaId;
  std::unique_ptr<msgbase::MessageBase> base;  // the current area's open base, or none
  std::uint16_t hudsonBoard = 0;
  bool boardEmpty = false;
  bool countsStale = true;
  msgbase::MessageNumber targetNumber = 0;
  msgbase::MessageNumber previousNumber = 0;
  std::size_t targetArea = 0;
  bool editorOpen = false;
  bool scanRunning = false;
  std::string userName;   // [Main] Name
  std::string soundDir;   // [Main] SoundPath
  bool scanAtStart = false;
  bool tzutc = true;           // [Main] TzUtc: messages written carry a TZUTC kludge
  bool soundOn = false;
  bool tossingOn = false;
  std::string defaultCharset;  // [Main] Charset, as an iconv name
  MessageDisplay display;
  AttributeFlags attributes;
  std::vector<std::string> rawBody;  // the shown message's lines as stored (8-bit)
  std::vector<BodyLine> body;        // the same lines decoded, with their kinds
  std::vector<std::string> hiddenLines;  // up to 19 Ctrl-A lines (8-bit)
  LogFont headerFont, bodyFont;
  std::uint32_t headerColour = 0, bodyColour = 0;
  std::vector<RecentArea> recentAreas;
  bool redrawPending = false;
};

// --- The reader -----------------------------------------------------------------------

struct ReaderPorts {
  ReaderView& view;
  ReaderDialogs& dialogs;
  SoundPlayer& sound;
  WaitWindows& wait;
  ReaderEditor* editor = nullptr;  // none: the editor's commands do nothing yet
  // The current local time (clock texts); the system clock when empty.
  std::function<msgbase::DateTime()> clock;
};

class Reader {
 public:
  explicit Reader(ReaderPorts ports);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Start-up, from the first wait window to the last-read message of area 1:
  // loads AREAFS.FW (at most 200 areas), reads the settings, plays Startup.wav,
  // refuses a second instance ("Wrenmoor is already Running", exit 0) and a
  // toolkit older than the one built with (exit 246), loads the fonts, sets the
  // Sound and Tossing checks, runs the new-mail scan when [Main] Newmail is YES,
  // opens area 1 (halting when it cannot be opened) and shows its last-read
  // message. Fatal errors end the program through platform::ExitProgram.
  void Start(ToolkitVersion runtime, ToolkitVersion built);

  // A menu, accelerator or toolbar command by number. Unknown numbers and the
  // ones that do nothing (110, 606, 901, 851-855) do nothing.
  void Command(int id);
  // A key pressed in the main window (the skin passes it on to its default
  // handling afterwards). Keys not in Key do nothing.
  void KeyPressed(Key key);
  // The left button went down in the main window outside toolbar and body view:
  // the same as command 610.
  void ClickInClientArea();
  // The skin has painted the body: a pending redraw ends by retitling the window.
  void BodyPainted();
  // Shows message `number` of the current area (the message list, after saving)
  // and redraws. When it is not there a box says so and the current message
  // stays; an empty area shows a message stored into it meanwhile.
  void GoToNumber(msgbase::MessageNumber number);
  // The clock could not be started: "Cannot make timer !! stopping program",
  // exit code 155.
  void ClockFailed();
  // Orderly shutdown: wait window, the base closed, tables released. Safe to
  // call twice; the Reader is unusable afterwards.
  void Shutdown();

  // The clock's text: "Time : 09:05  Date : 3-7-2024".
  static std::string ClockText(const msgbase::DateTime& now);
  // The new-mail dialog's time field: " 9:05:03  3\7\2024".
  static std::string ScanClockText(const msgbase::DateTime& now);

  // --- For painting (all UTF-8) ---
  HeaderTexts Header() const;
  const std::vector<BodyLine>& Body() const { return state_.body; }
  // The lines that are drawn (every kind but Kludge), in order.
  std::vector<BodyLine> VisibleBody() const;
  // The ten texts of "More Info From Message": characters 2 to 79 of the first
  // ten Ctrl-A lines, empty for the rest.
  std::vector<std::string> HiddenInfoTexts() const;
  // "Wrenmoor 0.04...  Area : NAME", or "WRMR is redrawing the screen Please
  // wait..." while a redraw is pending.
  std::string TitleText() const;
  const MessageDisplay& Display() const { return state_.display; }
  const AttributeFlags& Attributes() const { return state_.attributes; }
  bool BoardEmpty() const { return state_.boardEmpty; }
  bool SoundOn() const { return state_.soundOn; }
  bool TossingOn() const { return state_.tossingOn; }
  bool EditorOpen() const { return state_.editorOpen; }
  std::size_t CurrentArea() const { return state_.currentArea; }
  const areas::AreaTable& Areas() const { return state_.areas; }
  const std::vector<RecentArea>& RecentAreas() const { return state_.recentAreas; }
  // Decodes 8-bit text of the shown message (its character set) to UTF-8.
  std::string Decode(const std::string& bytes) const;

  // --- For the message list and the editor (message_list.h, writer.h) ---
  // Closes the current area's base: the editor works on a base of its own.
  void CloseCurrentArea();
  // Opens the current area again (falling back to area 1, and halting when
  // even that cannot be opened, as a change of area does).
  void OpenCurrentArea();
  // Shows the current area's last-read message from the top of the body, and
  // redraws.
  void ShowLastRead();
  // The area pick dialog: the chosen area's number, or 0 when cancelled.
  std::size_t PickArea(AreaPickKind kind);
  // The owner window for message boxes.
  platform::WindowHandle Owner() const;

  // The whole state, for the editor and the message list.
  ReaderState& State() { return state_; }
  const ReaderState& State() const { return state_; }

 private:
  class Impl;
  ReaderState state_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace reader
