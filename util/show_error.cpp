// SHOWERROR: the library's error texts in a stop-sign message box.
#include <array>
#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "util/wrmrdll.h"

namespace wrmrdll {
namespace {

struct ErrorText {
  std::uint16_t number;
  const char* text;
};

// 2 to 18 are the DOS error codes of the same meaning, so a program can pass a
// DOS error straight through; 151 to 155 are the programs' own fatal errors. The
// texts are shown to users exactly as they stand.
constexpr std::array<ErrorText, 13> kErrorTexts = {{
    {2, "File Not Found"},
    {3, "Path not found"},
    {5, "Access denied"},
    {6, "Invalid Handle"},
    {8, "Not enough Memory"},
    {10, "Invalid environment"},
    {11, "Invalid Format"},
    {18, "No more files"},
    {151, "AreasFS.FW Not found."},
    {152, "Error writing Record to data-File."},
    {153, "Error Reading Record From data-File."},
    {154, "Error Erasing Record in data-File."},
    {155, "Cannot make timer !! stopping program"},
}};

const char* FindErrorText(std::uint16_t n) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.number == n) return entry.text;
  }
  return nullptr;
}

}  // namespace

bool SHOWERROR(platform::WindowHandle owner, std::uint16_t n, bool stop) {
  // "Error #:" and the number right-aligned in three places: "Error #:  8".
  const std::string number = std::to_string(n);
  const std::string padding(number.size() < 3 ? 3 - number.size() : 0, ' ');
  const std::string caption = "Error #:" + padding + number;

  bool confirmed = true;
  if (const char* text = FindErrorText(n)) {
    confirmed = platform::ShowMessageBox(owner, text, caption, platform::MessageBoxButtons::Ok,
                                         platform::MessageBoxIcon::Stop) == platform::MessageBoxAnswer::Ok;
  }
  // A caller that asks to stop cannot go on, whether or not there was a text to
  // show: the program ends with the error number as its exit code.
  if (stop) platform::ExitProgram(n);
  return confirmed;
}

}  // namespace wrmrdll
