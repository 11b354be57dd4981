// The area editor: one record of AREAFS.FW at a time, with the buttons Next,
// Prev, Save, Add, Erase and List, the style and mail-type choices, and the
// compaction of erased records when the dialog closes.
//
// The file stays open while the dialog runs and single records are written as
// the user saves, adds or erases; AREAFS.FW errors go to the program's plain
// text window as the area file's reports say (a missing file is created with
// the netmail template; a failed create or write ends the program).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/core/ports.h"
#include "shared/area_file.h"
#include "shared/area_table.h"

namespace config {

// Control ids of dialog "AREADIALOG".
namespace area_control {
inline constexpr int kBoardName = 201, kAreaName = 202, kDescription = 203, kPath = 204, kAka = 205, kOrigin = 206;
inline constexpr int kStyleLabel = 102, kNumberLabel = 107;
inline constexpr int kFido = 113, kHudson = 114, kSquish = 115, kEzycom = 116, kJam = 112;
inline constexpr int kNetmail = 122, kEchoMail = 123, kLocal = 124;
inline constexpr int kNext = 117, kPrev = 118, kSave = 119, kAdd = 120, kErase = 121, kList = 401, kCancel = 2;
inline constexpr int kBrowse = 125;  // beside Path: choose the base's directory
}  // namespace area_control

inline constexpr const char* kAreaEditorCaption = "Area  Editor";
inline constexpr const char* kChangedText = "Record is Changed !!\r\nSave it????";
inline constexpr const char* kChangedCaption = "Record changed WRMR ..";
inline constexpr const char* kCannotAddText = "Cannot add more area's";
inline constexpr const char* kListCaption = "Listing area's";

// Edit limits in characters (bytes of the area file). BoardName and Path take
// their record field's full 80: the converters store directories that long,
// and a shorter edit would cut them when such a record is saved.
inline constexpr std::array<std::size_t, kAreaFieldCount> kAreaFieldLimits = {80, 55, 80, 80, 30, 80};

// Label 102 for `style` when a record is shown, and when its button is clicked;
// nothing for a style outside 1..5.
const char* StyleLabelShown(int style);
const char* StyleLabelClicked(int style);

class AreaEditor {
 public:
  // `console` receives the area file's error lines.
  explicit AreaEditor(areas::ConsoleWriter console);

  // Opening: current record 1, the erased flag cleared, the table loaded from
  // AREAFS.FW (created with the netmail template when missing, after offering
  // to create a missing system directory) and entry 1 shown. The file stays
  // open until Close().
  void Open(AreaEditorView& view);
  // The dialog has closed: the table is released, the file closed and, when a
  // record was erased, the file compacted (a failed compaction leaves the old
  // file whole, is reported in the text window and ends the program).
  void Close();

  // A button or choice of the dialog by its control id; unknown ids do nothing.
  void Command(int controlId);

  void Next();
  void Prev();
  // False when nothing was stored: an Aka that is not an address is refused with
  // a box naming it, and the record stays shown with the text as typed.
  bool Save();
  void Add();
  void Erase();
  void List();
  void Browse();
  void StyleClicked(int style);
  void MailTypeClicked(int mailType);

  const areas::AreaTable& Table() const { return table_; }
  std::size_t Count() const { return table_.Count(); }
  std::uint32_t Current() const { return current_; }
  bool ChoiceChanged() const { return choiceChanged_; }
  bool Erased() const { return erased_; }

 private:
  void OfferToCreateSystemDirectory();
  void Show(std::uint32_t n);
  // False when the user wanted the changes saved and they were refused.
  bool AskToSaveChanges();
  areas::AreaEntry& Entry() { return table_[current_]; }
  bool HasEntries() const { return table_.Count() > 0; }

  areas::ConsoleWriter console_;
  areas::AreaFile file_{areas::AreaFileUser::AreaEditor};
  areas::AreaTable table_{areas::kEditorAreaCapacity};
  AreaEditorView* view_ = nullptr;
  std::uint32_t current_ = 1;
  bool choiceChanged_ = false;
  bool adding_ = false;
  bool erased_ = false;
};

}  // namespace config
