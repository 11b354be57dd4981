// "&Print" (1023) and "&Write To File" (604): the shown message as plain text
// (its header lines, a rule, the drawn lines of the body), on the printer or
// into a file the user names.
#pragma once

#include <string>
#include <vector>

#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"

namespace reader {

// The shown message as the lines of a text: "Area    : …", "Nr      : […]",
// "From    : …", "To      : …", "Subject : …", "Attrib  : …" when it has any,
// 79 "-", then the body without its Ctrl-A lines.
std::vector<std::string> MessageAsText(const ReaderState& state);

class Printing {
 public:
  Printing(ReaderState& state, Screen& screen, ReaderDialogs& dialogs) : s_(state), screen_(screen), dialogs_(dialogs) {}

  void Print();
  void WriteToFile();
  // `lines` printed as one job named `title`; into a file the user names
  // (starting from `suggestedName`). Both single messages and the marked ones.
  void PrintLines(const std::string& title, const std::vector<std::string>& lines);
  void WriteLines(const std::string& suggestedName, const std::vector<std::string>& lines);

 private:
  ReaderState& s_;
  Screen& screen_;
  ReaderDialogs& dialogs_;
};

}  // namespace reader
