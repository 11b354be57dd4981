// The core's wait windows through the wait-window library.
#pragma once

#include "reader/core/ports.h"

namespace reader::ui {

class QtWaitWindows : public WaitWindows {
 public:
  void MakeStrWindow(const std::string& line1, const std::string& line2) override;
  void MakeTmpWindow(int number) override;
  void TmpGedaan() override;
};

}  // namespace reader::ui
