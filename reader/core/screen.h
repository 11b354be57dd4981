// What the user sees and hears of the reader besides the message itself: the
// window title and the redraw that ends in it, message boxes and sounds.
#pragma once

#include <string>

#include "platform/message_box.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"

namespace reader {

// The sound file `name` of the sound directory of the settings ("C:\\WRMR\\SOUND"
// or "/usr/share/wrenmoor/sounds"), named as this system finds it: the sound
// service opens what it is given as it stands.
std::string SoundFile(const std::string& soundDir, const char* name);

class Screen {
 public:
  Screen(ReaderState& state, ReaderView& view, SoundPlayer& sound) : s_(state), view_(view), sound_(sound) {}

  // Plays `name` from the sound directory when sound is on.
  void PlaySound(const char* name);
  platform::MessageBoxAnswer Box(const std::string& text, const std::string& caption,
                                 platform::MessageBoxButtons buttons = platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon icon = platform::MessageBoxIcon::None);
  // "Nothing to do!!!!": a command that needs a message, in an empty area.
  void NothingToDo();

  // The shown message or area changed: the title says so until the body has
  // been painted (BodyPainted), the header is painted at once.
  void Redraw();
  // The body has been painted: a pending redraw ends by retitling the window.
  void BodyPainted();
  std::string Title() const;

  // 8-bit text of the area file or the settings in the default set.
  std::string DecodeDefault(const std::string& bytes) const;
  platform::WindowHandle Owner() const { return view_.Owner(); }

 private:
  ReaderState& s_;
  ReaderView& view_;
  SoundPlayer& sound_;
};

}  // namespace reader
