// The Reader facade and the rooms it is made of. Each room works on the
// reader's state (reader_state.h) and does one thing:
//
//   screen              the title, the redraw, message boxes and sounds
//   area_opening        opening the current area, its last-read message
//   message_view        reading the current message into the display records
//   header_texts        what the header, footer and Hidden Info show
//   navigation          next, previous, first, the reply links, a jump, delete
//   area_pick           the area pick dialog, change of area, recent areas
//   new_mail_scan       the scan at start-up that marks areas "(NEW)"
//   area_counts         the unread and total messages of an area, from its index
//   live_arrival        following the bases while a tosser writes into them
//   toss_and_scan       running the tosser from the reader
//   fonts_and_switches  the two fonts, the Sound and Tossing switches
//   printing            Print and Write To File
//   writing_handover    the writing commands handed over, their outcome applied
//   marking             marks and the commands on the marked messages
//   thread_navigation   next in thread and parent
//   startup             start-up and shutdown
//   find                Find and Find Next: searches on a thread of their own
//   commands            the command table and the keys
#include "reader/core/reader.h"

#include <utility>

#include "msgbase/open_area.h"
#include "reader/core/area_opening.h"
#include "reader/core/area_pick.h"
#include "reader/core/clock_texts.h"
#include "reader/core/commands.h"
#include "reader/core/find.h"
#include "reader/core/fonts_and_switches.h"
#include "reader/core/live_arrival.h"
#include "reader/core/marking.h"
#include "reader/core/navigation.h"
#include "reader/core/new_mail_scan.h"
#include "reader/core/printing.h"
#include "reader/core/screen.h"
#include "reader/core/startup.h"
#include "reader/core/thread_navigation.h"
#include "reader/core/toss_and_scan.h"
#include "reader/core/writing_handover.h"

namespace reader {
namespace {

std::function<msgbase::DateTime()> ClockOrSystem(std::function<msgbase::DateTime()> clock) {
  if (clock) return clock;
  return [] { return msgbase::CurrentDateTime(); };
}

}  // namespace

class Reader::Impl {
 public:
  Impl(ReaderState& s, ReaderPorts p)
      : screen(s, p.view, p.sound),
        opening(s, screen),
        navigation(s, screen, opening, p.view),
        pick(s, screen, opening, p.view, p.dialogs),
        scan(s, screen, opening, p.dialogs, ClockOrSystem(std::move(p.clock))),
        fonts(s, screen, p.view, p.dialogs),
        printing(s, screen, p.dialogs),
        marking(s, screen, opening, navigation, printing),
        threads(s, screen, navigation, p.wait),
        writing(s, screen, opening, navigation, pick, marking, p.view, p.editor),
        startup(s, p.view, p.sound, p.wait, StartupRooms{screen, opening, pick, scan, fonts}),
        find(s, screen, pick, navigation, p.find),
        live(s, screen, opening, p.view, p.watcher, [this] { return depth > 0; }),
        toss(s, screen, opening, live, p.view, p.tosser),
        commands(CommandRooms{s, p.view, p.dialogs, navigation, pick, fonts, printing, writing, startup, find, marking,
                              threads, live, toss}) {
    startup.OfferFirstRun(p.firstRun);
  }

  // One call of the skin, run as a command. Modal dialogs inside it run the
  // event loop, in which the searches' news is polled and the bases' files
  // are watched: what a Find Next found is shown, and live arrival's refresh
  // runs, once the outermost call has returned, never under a dialog, a box
  // or an open editor.
  template <class Work>
  void Call(Work&& work) {
    Enter(work);
    if (depth == 0) {
      Enter([this] { find.Settle(); });
      live.CommandEnded();
    }
  }

  Screen screen;
  AreaOpening opening;
  Navigation navigation;
  AreaPick pick;
  NewMailScan scan;
  FontsAndSwitches fonts;
  Printing printing;
  Marking marking;
  ThreadNavigation threads;
  WritingHandover writing;
  Startup startup;
  Find find;
  LiveArrival live;
  TossAndScan toss;
  CommandTable commands;
  int depth = 0;  // calls of the skin under way, one inside the other (a command run from a dialog of another)

 private:
  template <class Work>
  void Enter(Work&& work) {
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    };
    ++depth;
    const Leave leave{depth};
    work();
  }
};

Reader::Reader(ReaderPorts ports) : impl_(std::make_unique<Impl>(state_, std::move(ports))) {}

Reader::~Reader() {
  // Every change was answered on its own: nothing is left to lose
  if (state_.base) (void)msgbase::CloseArea(state_.base);
}

void Reader::Start(ToolkitVersion runtime, ToolkitVersion built) {
  impl_->Call([&] { impl_->startup.Start(runtime, built); });
  impl_->live.Start();
}
void Reader::Command(int id) {
  impl_->Call([&] { impl_->commands.Command(id); });
}
void Reader::KeyPressed(Key key) {
  impl_->Call([&] { impl_->commands.KeyPressed(key); });
}
void Reader::ClickInClientArea() {
  impl_->Call([&] { impl_->commands.Command(command::kChangeMessage); });
}
void Reader::BodyPainted() { impl_->screen.BodyPainted(); }
void Reader::GoToNumber(msgbase::MessageNumber number) {
  impl_->Call([&] { impl_->navigation.GoToNumber(number); });
}
void Reader::FilesChanged(const std::string& path) {
  if (!impl_->startup.ShutDown()) impl_->live.FilesChanged(path);
}
void Reader::ArrivalTimer() {
  if (!impl_->startup.ShutDown()) impl_->live.TimerFired();
}
void Reader::ClockFailed() { impl_->startup.ClockFailed(); }
void Reader::Shutdown() {
  impl_->live.Stop();
  impl_->find.StopAll();
  impl_->startup.Shutdown();
}

void Reader::StartSearch(const SearchQuery& query) {
  if (impl_->startup.ShutDown()) return;
  impl_->Call([&] { impl_->find.Start(query); });
}
void Reader::CancelSearch() { impl_->find.Cancel(); }
void Reader::PollSearch() {
  if (impl_->startup.ShutDown()) return;
  impl_->Call([&] { impl_->find.Poll(); });
}
void Reader::OpenSearchResult(std::size_t index) {
  if (impl_->startup.ShutDown()) return;
  impl_->Call([&] { impl_->find.OpenResult(index); });
}
const std::vector<SearchHit>& Reader::SearchResults() const { return impl_->find.Results(); }
const SearchStatus& Reader::Search() const { return impl_->find.Status(); }
const SearchQuery& Reader::LastSearch() const { return impl_->find.LastQuery(); }
std::string Reader::TitleText() const { return impl_->screen.Title(); }

std::string Reader::ClockText(const msgbase::DateTime& now) const {
  return reader::ClockText(now, state_.dateStyle);
}
std::string Reader::ScanClockText(const msgbase::DateTime& now) const {
  return reader::ScanClockText(now, state_.dateStyle);
}
std::string Reader::DateText(const msgbase::DateTime& date) const { return reader::DateText(state_.dateStyle, date); }

}  // namespace reader
