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
//   startup             start-up and shutdown
//   commands            the command table and the keys
#include "reader/core/reader.h"

#include <utility>

#include "msgbase/open_area.h"
#include "reader/core/area_opening.h"
#include "reader/core/area_pick.h"
#include "reader/core/clock_texts.h"
#include "reader/core/commands.h"
#include "reader/core/fonts_and_switches.h"
#include "reader/core/live_arrival.h"
#include "reader/core/navigation.h"
#include "reader/core/new_mail_scan.h"
#include "reader/core/printing.h"
#include "reader/core/screen.h"
#include "reader/core/startup.h"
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
        writing(s, screen, opening, navigation, pick, p.view, p.editor),
        startup(s, p.view, p.sound, p.wait, StartupRooms{screen, opening, pick, scan, fonts}),
        live(s, screen, opening, p.view, p.watcher, [this] { return depth > 0; }),
        toss(s, screen, opening, live, p.view, p.tosser),
        commands(CommandRooms{s, p.view, p.dialogs, navigation, pick, fonts, printing, writing, startup, live, toss}) {}

  // Runs `work` as a command: live arrival holds its refreshes back until the
  // outermost command has ended (an editor, a dialog or a box may be open).
  template <typename Work>
  void AsCommand(Work work) {
    ++depth;
    work();
    if (--depth == 0) live.CommandEnded();
  }

  Screen screen;
  AreaOpening opening;
  Navigation navigation;
  AreaPick pick;
  NewMailScan scan;
  FontsAndSwitches fonts;
  Printing printing;
  WritingHandover writing;
  Startup startup;
  LiveArrival live;
  TossAndScan toss;
  CommandTable commands;
  int depth = 0;  // commands under way (nested: a command run from a dialog of another)
};

Reader::Reader(ReaderPorts ports) : impl_(std::make_unique<Impl>(state_, std::move(ports))) {}

Reader::~Reader() {
  // Every change was answered on its own: nothing is left to lose
  if (state_.base) (void)msgbase::CloseArea(state_.base);
}

void Reader::Start(ToolkitVersion runtime, ToolkitVersion built) {
  impl_->AsCommand([&] { impl_->startup.Start(runtime, built); });
  impl_->live.Start();
}
void Reader::Command(int id) {
  impl_->AsCommand([&] { impl_->commands.Command(id); });
}
void Reader::KeyPressed(Key key) {
  impl_->AsCommand([&] { impl_->commands.KeyPressed(key); });
}
void Reader::ClickInClientArea() {
  impl_->AsCommand([&] { impl_->commands.Command(command::kChangeMessage); });
}
void Reader::BodyPainted() { impl_->screen.BodyPainted(); }
void Reader::GoToNumber(msgbase::MessageNumber number) {
  impl_->AsCommand([&] { impl_->navigation.GoToNumber(number); });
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
  impl_->startup.Shutdown();
}
std::string Reader::TitleText() const { return impl_->screen.Title(); }

std::string Reader::ClockText(const msgbase::DateTime& now) { return reader::ClockText(now); }
std::string Reader::ScanClockText(const msgbase::DateTime& now) { return reader::ScanClockText(now); }

}  // namespace reader
