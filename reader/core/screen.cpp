/*
 * Turns the reader's state into window title, message boxes and sounds. Redraw and BodyPainted
 * work as a pair through redrawPending: the first sets it, the second clears it, and Title chooses
 * its text by it.
 */
#include "reader/core/screen.h"

#include "platform/dos_path.h"

#include "reader/core/program.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

constexpr const char* kRedrawingTitle = "WRMR is redrawing the screen Please wait...";

}  // namespace

std::string SoundFile(const std::string& soundDir, const char* name) {
  // The name is appended as it stands, so the directory must end in its separator first.
  return platform::ResolveDosPath(wrmrdll::WITHBACKSLASH(soundDir) + name);
}

void Screen::PlaySound(const char* name) {
  if (s_.soundOn) sound_.Play(SoundFile(s_.soundDir, name));
}

platform::MessageBoxAnswer Screen::Box(const std::string& text, const std::string& caption,
                                       platform::MessageBoxButtons buttons, platform::MessageBoxIcon icon) {
  return platform::ShowMessageBox(view_.Owner(), text, caption, buttons, icon);
}

void Screen::NothingToDo() {
  Box("Nothing to do!!!!", "Board is empty", platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
}

void Screen::Redraw() {
  // Set before Title() is called, or the waiting title would not appear.
  s_.redrawPending = true;
  view_.SetTitle(Title());
  view_.Redraw();
}

void Screen::BodyPainted() {
  // While the editor is open the flag stays set, so a later paint ends the redraw.
  if (!s_.redrawPending || s_.editorOpen) return;
  s_.redrawPending = false;
  view_.SetTitle(Title());
}

std::string Screen::Title() const {
  if (s_.redrawPending) return kRedrawingTitle;
  if (s_.display.areaCaption.empty()) return WindowTitle();
  // The caption is stored as 8-bit text, hence the decoding.
  return WindowTitle() + "...  Area : " + DecodeDefault(wrmrdll::EXTRACTWORD(s_.display.areaCaption, 1));
}

std::string Screen::DecodeDefault(const std::string& bytes) const {
  return charset::DecodeToUtf8(bytes, s_.defaultCharset);
}

}  // namespace reader
