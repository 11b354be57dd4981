/*
 * Hands the core's wait-window calls straight to the library, after checking that a string number
 * fits its 16-bit parameter.
 */
#include "reader/ui/wait_windows.h"

#include "waitwnd/wrmrwnd.h"

namespace reader::ui {

void QtWaitWindows::MakeStrWindow(const std::string& line1, const std::string& line2) {
  wrmrwnd::MAKESTRWINDOW(line1, line2);
}

void QtWaitWindows::MakeTmpWindow(int number) {
  // Without this check the cast would wrap, and 65537 would ask for string 1.
  if (number < 0 || number > 0xFFFF) return;  // no such string
  wrmrwnd::MAKETMPWINDOW(static_cast<std::uint16_t>(number));
}

void QtWaitWindows::TmpGedaan() { wrmrwnd::TMPGEDAAN(); }

}  // namespace reader::ui
