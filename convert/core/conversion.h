// What a converter reads: one conversion of another program's setup into the
// records of AREAFS.FW. The skeleton (converter_run.h) owns the path dialog, the
// progress window, the timer and the area file; a conversion only reads its
// setup files and hands back records one by one, in record order (the netmail
// area first). A new converter is a new Conversion and a main.cpp.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "shared/area_record.h"

namespace convert {

// Every message box of the converters carries this caption unless it says otherwise.
inline constexpr const char* kErrorCaption = "Error";

// A conversion that cannot go on: the box to show and the program's exit code.
struct Failure {
  std::string text;
  int exitCode = 255;
  std::string caption = kErrorCaption;
};

// All records have been produced.
struct EndOfAreas {};

using Step = std::variant<areas::AreaRecord, EndOfAreas, Failure>;

// Where a conversion says what it is doing: the progress window's caption and its
// two centred lines (101 and 102). Texts are UTF-8.
class ProgressReport {
 public:
  virtual ~ProgressReport() = default;
  virtual void ShowProgress(const std::string& caption, const std::string& line101, const std::string& line102) = 0;
};

class Conversion {
 public:
  virtual ~Conversion() = default;

  // Opens the setup in `directory` (which ends with a separator) and reads what
  // every record needs. Nothing is written yet: a failure leaves the area file as
  // it was.
  virtual std::variant<std::monostate, Failure> Open(const std::string& directory, ProgressReport& progress) = 0;

  // The next record, EndOfAreas after the last, or the failure that stops the run.
  virtual Step Next(ProgressReport& progress) = 0;

  // The origin line the user gave for the echo and local areas (converters
  // that ask for one).
  virtual void SetOriginLine(const std::string& /*originLine*/) {}
  // The area file has been written: anything else the conversion sets up
  // (the tosser command of a Linux tosser's configuration) is done now.
  virtual void Written() {}
  // What the user should read once the area file is written: areas left out,
  // lines not understood. Empty: the window closes by itself.
  virtual std::vector<std::string> Report() const { return {}; }
};

}  // namespace convert
