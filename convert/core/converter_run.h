// The converters' skeleton: the progress window's texts, the timer-driven run
// and the area file, around one Conversion.
//
// The program shows the progress window with its welcome texts and starts its
// 200 ms timer, then asks for the directory with the path dialog. The first
// tick after that runs the whole conversion; the tick after it has finished
// stops the timer and closes the window, which ends the program.
//
// The conversion's records go to a new area file that replaces AREAFS.FW only
// when every record was written. Any failure shows its box and ends the program
// with its exit code (platform::ExitProgram) with the old area file untouched.
#pragma once

#include <string>
#include <vector>

#include "convert/core/conversion.h"
#include "platform/message_box.h"

namespace convert {

// The progress window ("PERCENT_2") as the run sees it.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual platform::WindowHandle Owner() { return nullptr; }
  virtual void SetCaption(const std::string& text) = 0;
  // Text line 101, 102, 103 or 104.
  virtual void SetLine(int control, const std::string& text) = 0;
  virtual void StopTimer() = 0;
  // Closing the window ends the program.
  virtual void Close() = 0;
  // The conversion's report after the area file is written: the window keeps
  // it on show until the user closes it.
  virtual void ShowReport(const std::vector<std::string>& /*lines*/) {}
};

class ConverterRun {
 public:
  enum class State { WaitingForDirectory, Ready, Running, Finished, ShowingReport, Closed };

  ConverterRun(Conversion& conversion, ProgressWindow& window, unsigned waitAfterConversionMs = 0);

  // The welcome texts, shown before the path dialog.
  void Start();
  // The directory the path dialog accepted (it ends with a separator).
  void SetDirectory(const std::string& directory);
  // The window's timer.
  void Tick();
  // The window's "Cancel" (or its closing by the user): before the run nothing
  // is written and the window closes; a run under way finishes and then closes
  // on the next tick as usual, so that the area file is never left half made.
  void Cancel();

  State CurrentState() const { return state_; }
  const std::string& Directory() const { return directory_; }

 private:
  class Progress;
  void Convert();
  void CloseWindow();
  [[noreturn]] void Fail(const Failure& failure);

  Conversion& conversion_;
  ProgressWindow& window_;
  unsigned waitAfterConversionMs_;
  std::string directory_;
  State state_ = State::WaitingForDirectory;
};

}  // namespace convert
