// The reader's core with live arrival: a polling watcher whose clock and timer
// the test drives (the test's event loop), a tosser window, and an editor
// that can do something while it is open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tests/reader/core/reader_fixture.h"

namespace readertest {

// An editor that runs `whileOpen` before it ends a new message: what happens
// while the user writes. The command ends cancelled, or with what `saved`
// answers (the user's own message stored).
struct EditorWithWork : FakeEditor {
  std::function<void()> whileOpen;
  std::function<reader::WritingOutcome()> saved;
  reader::WritingOutcome NewMessage(reader::WritingDesk& desk) override {
    if (whileOpen) whileOpen();
    if (saved) return saved();
    return FakeEditor::NewMessage(desk);
  }
};

class LiveReaderTest : public ReaderTest {
 protected:
  void StartLive() {
    reader_ = std::make_unique<reader::Reader>(reader::ReaderPorts{view_, dialogs_, sound_, wait_, liveEditor_,
                                                                   clock_, nullptr, nullptr, &watcher_, &tosser_});
    reader_->Start({6, 4, 2}, {6, 4, 2});
    RunTimers();  // the background count
  }

  // Hands the reader every watched path that changed since the watcher last
  // looked, as a watcher reports them.
  void Deliver() {
    for (const std::string& path : watcher_.Poll()) R().FilesChanged(path);
  }
  // Moves the clock to `ms` later, firing the reader's timer each time it
  // falls due on the way.
  void Advance(std::int64_t ms) {
    const std::int64_t until = watcher_.now + ms;
    while (watcher_.dueAt && *watcher_.dueAt <= until) {
      watcher_.now = *watcher_.dueAt;
      watcher_.dueAt.reset();
      R().ArrivalTimer();
    }
    watcher_.now = until;
  }
  // The timer fired until nothing is pending (or `most` times); answers how
  // often it fired.
  int RunTimers(int most = 1000) {
    int fired = 0;
    while (watcher_.dueAt && fired < most) {
      watcher_.now = *watcher_.dueAt;
      watcher_.dueAt.reset();
      R().ArrivalTimer();
      ++fired;
    }
    return fired;
  }
  // What a watcher sees, and the quiet period after it.
  void Settle() {
    Deliver();
    RunTimers();
  }

  // A JAM or Squish base named `name` in a directory of its own.
  areas::AreaRecord NamedBaseArea(const std::string& name, std::int16_t style) {
    const std::string dir = home_.Dir() / ("base_" + std::to_string(++dirs_) + "/");
    testsupport::MakeDir(dir);
    areas::AreaRecord r;
    r.AreaName = name;
    r.Description = "Area " + name;
    r.Path = dir;
    r.BoardName = "base";
    r.MailType = areas::kEchoMail;
    r.MsgbaseStyle = style;
    return r;
  }

  const reader::AreaCounts& CountsOf(std::size_t area) const { return R().State().counts.at(area); }
  std::string Footer() const { return R().Header().unread; }
  bool IsNew(std::size_t area) const { return R().Areas()[area].NewMail != 0; }
  const reader::Reader& R() const { return *reader_; }
  using ReaderTest::R;

  FakeWatcher watcher_;
  FakeTosserWindow tosser_;
  EditorWithWork liveEditor_;
};

}  // namespace readertest
