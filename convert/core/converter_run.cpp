/*
 * Drives one conversion from timer ticks through a small state machine. SetDirectory moves the run
 * from WaitingForDirectory to Ready, the next Tick does the whole conversion inside Convert, and a
 * later Tick closes the window, unless a report is on show. state_ is what keeps the entry points
 * apart: Tick and Cancel both look at it first, so calls that arrive while Convert is still
 * working have no effect.
 */
#include "convert/core/converter_run.h"

#include "convert/core/controls.h"
#include "convert/core/new_area_file.h"
#include "platform/program_exit.h"
#include "platform/wait.h"
#include "shared/area_file.h"

namespace convert {

// What a conversion reports goes to the window's caption and lines 101 and 102.
class ConverterRun::Progress final : public ProgressReport {
 public:
  explicit Progress(ProgressWindow& window) : window_(window) {}
  void ShowProgress(const std::string& caption, const std::string& line101, const std::string& line102) override {
    window_.SetCaption(caption);
    window_.SetLine(kLine101, line101);
    window_.SetLine(kLine102, line102);
  }

 private:
  ProgressWindow& window_;
};

ConverterRun::ConverterRun(Conversion& conversion, ProgressWindow& window, unsigned waitAfterConversionMs)
    : conversion_(conversion), window_(window), waitAfterConversionMs_(waitAfterConversionMs) {}

void ConverterRun::Start() {
  Progress(window_).ShowProgress(kWelcomeCaption, kWelcomeLine101, kWelcomeLine102);
  window_.SetLine(kLine103, {});
  window_.SetLine(kLine104, {});
}

void ConverterRun::SetDirectory(const std::string& directory) {
  directory_ = directory;
  // A call after the run has begun replaces directory_ but leaves the state alone, so it starts no
  // second conversion.
  if (state_ == State::WaitingForDirectory) state_ = State::Ready;
}

void ConverterRun::Tick() {
  switch (state_) {
    case State::WaitingForDirectory:
    case State::Running:  // a tick while a box of the run or the closing pause is up
    case State::ShowingReport:  // the user closes the report
    case State::Closed: return;
    case State::Ready: Convert(); return;
    case State::Finished: CloseWindow(); return;
  }
}

void ConverterRun::Cancel() {
  if (state_ == State::Running || state_ == State::Closed) return;
  CloseWindow();
}

void ConverterRun::CloseWindow() {
  // The state changes before the window is touched, so a Cancel or Tick arriving out of Close()
  // finds Closed and returns at once.
  state_ = State::Closed;
  window_.StopTimer();
  window_.Close();
}

void ConverterRun::Fail(const Failure& failure) {
  platform::ShowMessageBox(window_.Owner(), failure.text, failure.caption, platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Exclamation);
  platform::ExitProgram(failure.exitCode);
}

void ConverterRun::Convert() {
  state_ = State::Running;
  Progress progress(window_);
  progress.ShowProgress(kStartCaption, kStartLine101, kStartLine102);

  NewAreaFile areaFile;
  // Shared by the three area file steps. The reported record number is one past the count written:
  // with 4 records counted, it is 5.
  const auto areaFileError = [&areaFile](areas::RecordFileError kind) {
    areaFile.Discard();
    areas::ReportAreaFileError(areas::AreaFileUser::Converter, kind, areaFile.RecordsWritten() + 1, {});
  };
  if (const auto kind = areaFile.Create(areas::AreaFilePath(areas::AreaFileUser::Converter));
      kind != areas::RecordFileError::None) {
    areaFileError(kind);
    return;
  }

  if (auto opened = conversion_.Open(directory_, progress); std::holds_alternative<Failure>(opened)) {
    // Fail does not return, so the new file has to be discarded before it is called. The same
    // holds in the loop below.
    areaFile.Discard();
    Fail(std::get<Failure>(opened));
  }
  for (;;) {
    Step step = conversion_.Next(progress);
    if (const auto* failure = std::get_if<Failure>(&step)) {
      areaFile.Discard();
      Fail(*failure);
    }
    if (std::holds_alternative<EndOfAreas>(step)) break;
    if (const auto kind = areaFile.Append(std::get<areas::AreaRecord>(step)); kind != areas::RecordFileError::None) {
      areaFileError(kind);
      return;
    }
  }
  if (const auto kind = areaFile.Commit(); kind != areas::RecordFileError::None) {
    areaFileError(kind);
    return;
  }
  conversion_.Written();

  // The state is still Running during this pause, so ticks do not close the window early.
  if (waitAfterConversionMs_ > 0) platform::WaitMilliseconds(waitAfterConversionMs_);
  if (const std::vector<std::string> report = conversion_.Report(); !report.empty()) {
    state_ = State::ShowingReport;
    // The timer is no longer needed: from here the window closes through Cancel, which accepts
    // ShowingReport.
    window_.StopTimer();
    window_.ShowReport(report);
    return;
  }
  state_ = State::Finished;
}

}  // namespace convert
