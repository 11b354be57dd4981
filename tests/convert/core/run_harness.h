// Drives the converters' skeleton as the program does (welcome, directory, tick,
// tick) with a recording progress window, scripted message boxes, a trapped
// exit and a recorded wait.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/core/controls.h"
#include "convert/core/converter_run.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/wait.h"

namespace convtest {

// What the window showed each time line 102 was set: caption, line 101, line 102.
using Shown = std::array<std::string, 3>;

struct RecordingWindow : convert::ProgressWindow {
  std::string caption;
  std::map<int, std::string> lines;
  std::vector<Shown> shown;
  int timerStops = 0;
  int closes = 0;

  void SetCaption(const std::string& text) override { caption = text; }
  void SetLine(int control, const std::string& text) override {
    lines[control] = text;
    if (control == convert::kLine102) shown.push_back({caption, lines[convert::kLine101], text});
  }
  void StopTimer() override { ++timerStops; }
  void Close() override { ++closes; }
};

struct Outcome {
  std::optional<int> exitCode;  // set when the run ended the program
  std::vector<platform::MessageBoxRequest> boxes;
  std::vector<Shown> shown;
  std::vector<unsigned> waits;
  int closes = 0;

  std::string FirstBoxText() const { return boxes.empty() ? std::string() : boxes.front().text; }
};

class RecordedWaits {
 public:
  explicit RecordedWaits(std::vector<unsigned>& waits)
      : previous_(platform::SetWaitHook([&waits](unsigned ms) { waits.push_back(ms); })) {}
  ~RecordedWaits() { platform::SetWaitHook(previous_); }
  RecordedWaits(const RecordedWaits&) = delete;
  RecordedWaits& operator=(const RecordedWaits&) = delete;

 private:
  platform::WaitHook previous_;
};

// Runs `conversion` on `directory` from the first tick to the closing one.
inline Outcome Convert(convert::Conversion& conversion, const std::string& directory, unsigned waitMs = 0) {
  Outcome outcome;
  platform::ScriptedMessageBoxes boxes;
  platform::ExitTrap trap;
  RecordedWaits waits(outcome.waits);
  RecordingWindow window;
  convert::ConverterRun run(conversion, window, waitMs);
  run.Start();
  run.SetDirectory(directory);
  try {
    run.Tick();
    run.Tick();
  } catch (const platform::ProgramExit& exit) {
    outcome.exitCode = exit.exitCode;
  }
  outcome.boxes = boxes.Shown();
  outcome.shown = window.shown;
  outcome.closes = window.closes;
  return outcome;
}

}  // namespace convtest
