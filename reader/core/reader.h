// The reader's core: everything WRMRMAIN does between the screen and the message
// bases, as a plain object without any toolkit.
//
// The Qt skin builds its main window, creates a Reader with its ports (ports.h)
// and its writing commands (writing_commands.h), calls Start(), then turns menu
// commands, keys and clicks into Command(), KeyPressed() and
// ClickInClientArea(), and paints only from the accessors below. Every text the
// accessors give is UTF-8: message text and header fields decoded with the
// character set the message's CHRS kludge names, else the [Main] Charset of
// WRMR.ini (CP437 when unset).
//
// Reader is a facade: the work is done in rooms of its own, which reader.cpp
// lists.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/common/date_time.h"
#include "msgbase/message_base.h"
#include "reader/core/command_numbers.h"
#include "reader/core/find.h"
#include "reader/core/find_ports.h"
#include "reader/core/first_run.h"
#include "reader/core/header_texts.h"
#include "reader/core/ports.h"
#include "reader/core/program.h"
#include "reader/core/reader_state.h"
#include "reader/core/writing_commands.h"
#include "shared/area_table.h"

namespace reader {

struct ReaderPorts {
  ReaderView& view;
  ReaderDialogs& dialogs;
  SoundPlayer& sound;
  WaitWindows& wait;
  ReaderEditor& editor;
  // The current local time (clock texts); the system clock when empty.
  std::function<msgbase::DateTime()> clock;
  // The find window; none: Find and Find Next do nothing.
  FindWindow* find = nullptr;
  // The first start's dialog (first_run.h); none: a start without WRMR.ini
  // reads the defaults as before.
  FirstRunDialogs* firstRun = nullptr;
  // Live arrival's watcher and the tosser's window; without them the reader
  // does not follow the bases as they change and Toss and Scan does nothing.
  FileWatcher* watcher = nullptr;
  TosserWindow* tosser = nullptr;
};

class Reader {
 public:
  explicit Reader(ReaderPorts ports);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Start-up, from the first wait window to the last-read message of area 1.
  // Without WRMR.ini (a first start) the first-run dialog comes before it all
  // and leads to a setup, or quits (first_run.h).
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
  // Shows message `number` of the current area and redraws. When it is not
  // there a box says so and the current message stays; an empty area shows a
  // message stored into it meanwhile.
  void GoToNumber(msgbase::MessageNumber number);
  // Live arrival: the watcher saw `path` (one it was given to watch) change,
  // and its timer fired.
  void FilesChanged(const std::string& path);
  void ArrivalTimer();
  // The clock could not be started: "Cannot make timer !! stopping program",
  // exit code 155.
  void ClockFailed();
  // Orderly shutdown: wait window, the base closed, tables released. Safe to
  // call twice; the Reader is unusable afterwards.
  void Shutdown();

  // --- The find window's calls (find.h) ---
  // Find: a new search of `query`, its results in SearchResults() as they come.
  void StartSearch(const SearchQuery& query);
  // Cancel (and Escape): the running search ends before its next message.
  void CancelSearch();
  // FindWindow::Wake was called: the searches' news is taken, the window refreshed.
  void PollSearch();
  // Enter or a double-click on result `index`: that message in its area.
  void OpenSearchResult(std::size_t index);
  const std::vector<SearchHit>& SearchResults() const;
  const SearchStatus& Search() const;
  // The text and choices of the last search (the find window starts from them).
  const SearchQuery& LastSearch() const;

  // The clock's text: "Time : 09:05  Date : " and the date in the settings' style.
  std::string ClockText(const msgbase::DateTime& now) const;
  // The new-mail dialog's time field: " 9:05:03  " and the date.
  std::string ScanClockText(const msgbase::DateTime& now) const;
  // A date as the header, the lists and the clock write it (the settings' style).
  std::string DateText(const msgbase::DateTime& date) const;

  // --- For painting (all UTF-8) ---
  HeaderTexts Header() const { return HeaderOf(state_); }
  const std::vector<BodyLine>& Body() const { return state_.body; }
  // The lines that are drawn, in order: every kind but Kludge, unless K has
  // turned the kludges on; SEEN-BY lines unless S has turned them off.
  std::vector<BodyLine> VisibleBody() const {
    return VisibleLines(state_.body, state_.showKludges, state_.hideSeenBy);
  }
  // The ten texts of "More Info From Message": characters 2 to 79 of the first
  // ten Ctrl-A lines, empty for the rest.
  std::vector<std::string> HiddenInfoTexts() const { return reader::HiddenInfoTexts(state_); }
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
  std::string Decode(const std::string& bytes) const { return DecodeShown(state_, bytes); }

  // The whole state, to look at.
  const ReaderState& State() const { return state_; }

 private:
  class Impl;
  ReaderState state_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace reader
