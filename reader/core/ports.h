// The narrow interfaces through which the reader's core talks to the screen.
//
// The core (reader.h) decides everything: which message is current, what the
// header says, which lines are quotes, which boxes are shown. The Qt skin
// implements these interfaces and paints only what the core's accessors give;
// tests implement them with recorders. Every text that crosses them is UTF-8
// (message text is decoded from its 8-bit character set before it gets here).
//
// Message boxes do not go through these ports: the core calls
// platform::ShowMessageBox, whose service the skin (or a test) installs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "reader/core/font_file.h"

namespace reader {

// --- The main window ----------------------------------------------------------

// Which of the two user-chosen fonts (the logo font is fixed: kLogoFont).
enum class FontRole { Header, Body };

class ReaderView {
 public:
  virtual ~ReaderView() = default;

  // The owner window for message boxes (a QWidget* in the skin).
  virtual platform::WindowHandle Owner() { return nullptr; }

  // The shown message or area changed: repaint the header and footer now and
  // invalidate the body view. The window title has already been set to the
  // "redrawing" text; after the body has been painted the skin calls
  // Reader::BodyPainted(), which sets the final title.
  virtual void Redraw() = 0;
  // Scroll the body view to its top and size its range from the number of
  // visible body lines (Reader::VisibleBody()).
  virtual void ResetBodyScroll() = 0;
  // Scroll the body view by text lines of the body font (arrow keys).
  virtual void ScrollBodyLines(int lines) = 0;
  // Scroll the body view by a page less one line, down (1) or up (-1). False
  // when it could not move: the text's end (or top) is already in view.
  virtual bool PageBody(int direction) = 0;
  // Scroll the body view to the top (false) or so that the last line is at
  // the bottom (true).
  virtual void ScrollBodyToEnd(bool end) = 0;
  // Set or clear the check mark of a menu item (902 Sound, 905 Tossing).
  virtual void SetMenuCheck(int command, bool checked) = 0;
  // Replace the recent-area items of the "&Area's" menu: texts[i] becomes item
  // 801 + i (at most five, already with their "&1. " prefixes).
  virtual void SetRecentAreaItems(const std::vector<std::string>& texts) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Use `font` (a Font.DAT description) and `colour` (0x00BBGGRR) for the header
  // or the body from now on.
  virtual void ApplyFont(FontRole role, const LogFont& font, std::uint32_t colour) = 0;
  // Exit was chosen: close the main window, which ends in Reader::Shutdown().
  virtual void RequestClose() = 0;
  // The counts of the footer changed (mail arrived): repaint the header and
  // footer, leaving the body where the user has it.
  virtual void CountsChanged() {}
  // A quiet notice in the status bar ("12 new messages in 3 areas").
  virtual void ShowNotice(const std::string& /*text*/) {}
};

// --- Dialogs ------------------------------------------------------------------

enum class AreaPickKind {
  ChangeArea,  // "Change Area", every listed area
  NewMail,     // the same dialog listing only the areas marked "(NEW)"
};

// The three value fields of the "Newmail Scan" dialog, which the scan fills while
// it runs inside the dialog.
class ScanDisplay {
 public:
  virtual ~ScanDisplay() = default;
  virtual void SetTime(const std::string& text) = 0;  // "Time :" (control 103)
  virtual void SetArea(const std::string& text) = 0;  // "Area :" (101)
  virtual void SetType(const std::string& text) = 0;  // "Type :" (102)
};

struct FontChoice {
  LogFont font;
  std::uint32_t colour = 0;  // 0x00BBGGRR
};

class ReaderDialogs {
 public:
  virtual ~ReaderDialogs() = default;

  // The area pick dialog ("Change Area": a fixed-pitch list under "  AreaName ",
  // "&ok" and "&Cancel"; a double-click is OK). `rows` are shown in the given
  // order (the core has sorted them); `preselected` is the row selected when the
  // dialog opens. Answers the index of the row chosen with OK, or nothing when
  // cancelled or when no row was selected.
  virtual std::optional<std::size_t> PickArea(AreaPickKind kind, const std::vector<std::string>& rows,
                                              std::optional<std::size_t> preselected) = 0;

  // The modal "Newmail Scan" dialog ("Scanning For Newmail", "Please Wait", the
  // three fields with "Time :" first showing "Wait Starting up"), centred on the
  // screen. One second after it is shown it calls `scan` once with its fields,
  // and closes when `scan` returns. Returns after it has closed.
  virtual void RunNewMailScan(const std::function<void(ScanDisplay&)>& scan) = 0;

  // "More Info From Message": ten static texts and "&Ok".
  virtual void ShowHiddenInfo(const std::vector<std::string>& texts) = 0;
  // The about dialog: "Reader Writer for", "Hudson, Squish, Fido, Jam, Ezycom",
  // the picture button and "&Continue".
  virtual void ShowAbout() = 0;
  // The help pages at their index (command 1001, F1).
  virtual void OpenHelpIndex() = 0;
  // "Keys": the main window's keys, a row each (the key, what it does).
  virtual void ShowKeys(const std::vector<std::pair<std::string, std::string>>& rows) = 0;
  // The common font dialog, starting from `current` and `colour`; sizes limited
  // to 0-16 points (header) or 10-16 points (body). Nothing when cancelled.
  virtual std::optional<FontChoice> ChooseFont(FontRole role, const LogFont& current, std::uint32_t colour) = 0;
  // Printer selection (1024) and the printer's own set-up (1025).
  virtual void PrinterSetup() = 0;
  virtual void PrinterConfigure() = 0;
  // Print `lines` (the shown message as plain text) on the selected printer,
  // with the printer dialog first; `title` names the print job.
  virtual void PrintText(const std::string& title, const std::vector<std::string>& lines) = 0;
  // The file-save dialog for "Write To File": a local file name, or nothing
  // when cancelled.
  virtual std::optional<std::string> AskSaveFileName(const std::string& suggestedName) = 0;
};

// --- Live arrival and the tosser ---------------------------------------------------

// Watches the message bases' files for the reader (the skin's form is the
// toolkit's file watcher), and keeps the one timer with which the reader lets
// a burst of changes settle.
class FileWatcher {
 public:
  virtual ~FileWatcher() = default;
  // From now on watch these files and directories, and only these: each
  // change of one is handed to Reader::FilesChanged with its path as given
  // here. A watched file that is deleted or renamed over is no longer watched
  // by a file watcher; the reader gives the whole list again after each
  // refresh, and a path that exists again is watched again.
  virtual void Watch(const std::vector<std::string>& paths) = 0;
  // Calls Reader::ArrivalTimer once, `milliseconds` from now; a new call
  // replaces the one pending.
  virtual void StartTimer(int milliseconds) = 0;
  // A steady clock in milliseconds, for how long a burst has lasted.
  virtual std::int64_t NowMs() = 0;
};

// The tosser command the reader runs ("Toss and Scan", 1100): a program and
// its words, never a shell unless the user's command names one.
struct TosserJob {
  std::string commandLine;             // as the settings give it (UTF-8), for the window to show
  std::string program;                 // the first word: a name looked up in PATH, or a path
  std::vector<std::string> arguments;  // the words after it
  std::string directory;               // the working directory, resolved
};

// How the tosser's run ended.
struct TosserEnd {
  bool started = false;  // false: the program could not be started (`error` says why)
  bool stopped = false;  // ended by a signal (the user stopped it, or it crashed)
  int exitCode = 0;      // the exit status when it ended by itself
  std::string error;
};

// What the reader does once the tosser has ended; answers the lines to show.
using TosserFinished = std::function<std::vector<std::string>(const TosserEnd&)>;

class TosserWindow {
 public:
  virtual ~TosserWindow() = default;
  // The modal window "Toss and Scan": starts `job` in it, shows everything the
  // program writes (standard output and error) as it comes, and once it has
  // ended calls `finished` with how, and shows the lines `finished` answers
  // (its exit status, the mail that arrived). Returns when the user has closed
  // the window; while the program runs, the window's Stop ends it.
  virtual void Run(const TosserJob& job, const TosserFinished& finished) = 0;
};

// --- Services -----------------------------------------------------------------

// Plays a .wav file asynchronously: returns at once; a missing file, a broken
// file or no sound device plays nothing and reports nothing.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void Play(const std::string& path) = 0;
};

// The wait-window library: one "please wait" window at a time.
class WaitWindows {
 public:
  virtual ~WaitWindows() = default;
  // MAKESTRWINDOW: the window with two lines of text.
  virtual void MakeStrWindow(const std::string& line1, const std::string& line2) = 0;
  // MAKETMPWINDOW: the window with the library's string `number` (500-503) alone.
  virtual void MakeTmpWindow(int number) = 0;
  // TMPGEDAAN: removes the current window.
  virtual void TmpGedaan() = 0;
};

}  // namespace reader
