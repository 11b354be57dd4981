// The narrow interfaces through which the configuration program's core talks to
// the screen. The Qt skin (config/ui) implements them; tests implement them with
// recorders. Texts crossing them are UTF-8, except the area editor's fields,
// which are the area file's bytes (the skin maps them to characters one to one).
//
// Message boxes do not go through these ports: the core calls
// platform::ShowMessageBox, whose service the skin (or a test) installs.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace config {

class AreaEditor;
class DriveMapEditor;
class SetupForm;

// --- The main window ----------------------------------------------------------

class ConfigView {
 public:
  virtual ~ConfigView() = default;
  virtual platform::WindowHandle Owner() { return nullptr; }
  // The start picture, drawn on the screen before the main window is usable and
  // removed once the start is through.
  virtual void ShowSplash() = 0;
  virtual void HideSplash() = 0;
  // Set or clear the check mark of a menu item (110 Newmail Scan, 111 Sound);
  // the menu bar is redrawn.
  virtual void SetMenuCheck(int command, bool checked) = 0;
  // A line for the area editor's plain text window (area file errors).
  virtual void ConsoleLine(const std::string& line) = 0;
};

// --- The dialogs --------------------------------------------------------------

class ConfigDialogs {
 public:
  virtual ~ConfigDialogs() = default;
  // Runs the setup dialog of `form` modally. Its OK button copies the edits into
  // form.Values() (and the choice into form.Choice()) and closes only when
  // form.Confirm() answers true; otherwise the edit form.BadField() names gets
  // its whole text selected and the focus. Closing it otherwise writes nothing.
  virtual void RunSetupForm(SetupForm& form) = 0;
  // Builds the "Area  Editor" dialog, calls editor.Open(dialog) and runs it
  // modally; its buttons call the editor. The core closes the editor afterwards.
  virtual void RunAreaEditor(AreaEditor& editor) = 0;
  // The drive mapping dialog; OK closes only when editor.Confirm() answers true.
  virtual void RunDriveMap(DriveMapEditor& editor) = 0;
  // The help pages at their index.
  virtual void OpenHelpIndex() = 0;
};

// --- The area editor dialog -----------------------------------------------------

// The six edit fields of the area editor, in this order.
enum AreaField : std::size_t { kBoardNameField, kAreaNameField, kDescriptionField, kPathField, kAkaField, kOriginField };
inline constexpr std::size_t kAreaFieldCount = 6;
using AreaFieldTexts = std::array<std::string, kAreaFieldCount>;

class AreaEditorView {
 public:
  virtual ~AreaEditorView() = default;
  virtual platform::WindowHandle Owner() { return nullptr; }
  // Shows the six texts with their edit limits; clears the edits' modified state.
  virtual void SetFields(const AreaFieldTexts& texts, const std::array<std::size_t, kAreaFieldCount>& limits) = 0;
  // The six edits' texts now.
  virtual AreaFieldTexts Fields() = 0;
  // Whether any edit was changed by the user since it was last set or cleared.
  virtual bool AnyModified() = 0;
  virtual void ClearModified() = 0;
  // Marks the style button of `style` (1..5) alone; 0 clears all five.
  virtual void SetStyle(int style) = 0;
  // Marks the mail-type box of `mailType` (3 Netmail, 1 EchoMail, 2 Local)
  // alone; 0 clears all three.
  virtual void SetMailType(int mailType) = 0;
  virtual void SetStyleLabel(const std::string& text) = 0;   // label 102
  virtual void SetNumberLabel(const std::string& text) = 0;  // label 107
  // The "Listing area's" dialog: `rows` one per line, `preselected` selected.
  // Answers the text of the line chosen with OK, or nothing.
  virtual std::optional<std::string> PickFromList(const std::vector<std::string>& rows, std::size_t preselected) = 0;
  // A directory chooser starting at `start` (a resolved path, maybe empty);
  // answers the chosen directory, or nothing.
  virtual std::optional<std::string> ChooseDirectory(const std::string& start) = 0;
  // Puts `text` into the Path edit as if typed (it counts as modified).
  virtual void SetPathText(const std::string& text) = 0;
};

}  // namespace config
