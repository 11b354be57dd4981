// Map: labels; opening and closing; the button table; showing a record; the
// buttons; the choices.
#include "config/core/area_editor.h"

#include <algorithm>
#include <utility>

#include "config/core/base_check.h"
#include "msgbase/common/address.h"
#include "msgbase/format_registry.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/user_dirs.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "shared/area_compaction.h"
#include "util/wrmrdll.h"

namespace config {
namespace {

// Applied to a chosen list row before its number is read back; the number stands at the start of
// the row, so the cut takes only from the end of a long area name.
constexpr std::size_t kListLineChars = 50;

// Counts bytes, as the record limits do: a text of 30 bytes with a limit of 50 comes back whole,
// one of 60 loses its last 10.
std::string Cut(const std::string& text, std::size_t limit) { return text.substr(0, std::min(text.size(), limit)); }

// Filled by field constant, the index that kAreaFieldLimits uses too. A new text field needs its
// place here, in TakeTexts and in the limits, or it is shown but not saved.
AreaFieldTexts TextsOf(const areas::AreaRecord& record) {
  AreaFieldTexts texts;
  texts[kBoardNameField] = record.BoardName;
  texts[kAreaNameField] = record.AreaName;
  texts[kDescriptionField] = record.Description;
  texts[kPathField] = record.Path;
  texts[kAkaField] = record.Aka;
  texts[kOriginField] = record.OriginLine;
  return texts;
}

// The text fields of the record from the edits; the choices stay the entry's.
void TakeTexts(areas::AreaRecord& record, const AreaFieldTexts& texts) {
  record.BoardName = Cut(texts[kBoardNameField], kAreaFieldLimits[kBoardNameField]);
  record.AreaName = Cut(texts[kAreaNameField], kAreaFieldLimits[kAreaNameField]);
  record.Description = Cut(texts[kDescriptionField], kAreaFieldLimits[kDescriptionField]);
  record.Path = Cut(texts[kPathField], kAreaFieldLimits[kPathField]);
  // Aka is cut at the record's own limit, the other fields at their edit limits.
  record.Aka = Cut(texts[kAkaField], areas::field::kAkaMaxLength);
  record.OriginLine = Cut(texts[kOriginField], kAreaFieldLimits[kOriginField]);
}

// The Aka as the record stores it: the address in normal form, as the converters
// write it (no domain, no ".0", no blanks), or empty when the field is blank. A
// refusal says why: the reader sends every message of the area from this
// address, so a typing error here would sign them all with a stranger's.
struct AkaCheck {
  std::string stored;
  std::string problem;  // empty when the Aka can be stored
};

AkaCheck CheckAka(const std::string& typed) {
  if (typed.find_first_not_of(" \t") == std::string::npos) return {};
  const auto address = msgbase::ParseTypedAddress(typed, msgbase::AddressForm::Full);
  if (!address) return {{}, msgbase::NotAnAddressText("Aka", typed)};
  std::string stored = msgbase::AddressToText(address->address);
  if (stored.size() > areas::field::kAkaMaxLength) {
    return {{}, "Aka " + stored + " is longer than the " + std::to_string(areas::field::kAkaMaxLength) +
                    " characters an area record holds."};
  }
  return {stored, {}};
}

// The format registry decides which styles exist, so a style it does not know can be neither shown
// nor chosen.
bool IsStyle(int style) { return msgbase::FormatByStyle(style) != nullptr; }
// A range test: it holds only while kEchoMail is the lowest and kNetmail the highest of the mail
// type values.
bool IsMailType(int mailType) { return mailType >= areas::kEchoMail && mailType <= areas::kNetmail; }

}  // namespace

// Null for a style without a format, so callers test IsStyle before handing the label to the view.
const char* StyleLabelShown(int style) {
  const msgbase::MessageBaseFormat* format = msgbase::FormatByStyle(style);
  return format != nullptr ? format->boardLabelShown : nullptr;
}

const char* StyleLabelClicked(int style) {
  const msgbase::MessageBaseFormat* format = msgbase::FormatByStyle(style);
  return format != nullptr ? format->boardLabelClicked : nullptr;
}

AreaEditor::AreaEditor(areas::ConsoleWriter console) : console_(std::move(console)) {
  // Calling an empty std::function throws, so a missing writer becomes one that does nothing. This
  // comes before SetConsole so that the area file gets a callable writer as well.
  if (!console_) console_ = [](const std::string&) {};
  file_.SetConsole(console_);
}

// --- Opening and closing ------------------------------------------------------------

void AreaEditor::Open(AreaEditorView& view) {
  view_ = &view;
  current_ = 1;
  erased_ = false;
  choiceChanged_ = false;
  adding_ = false;
  // Needs view_ for the owner of its question, and comes before the load because loading creates a
  // missing area file in that directory.
  OfferToCreateSystemDirectory();
  table_ = areas::LoadAreaTable(file_);
  if (HasEntries()) Show(1);
}

// A new setup names a system directory that is not there yet: offered at once
// rather than failing to create the area file in it. "No" leaves it to the
// area file's own report.
void AreaEditor::OfferToCreateSystemDirectory() {
  const std::string dosName = areas::SystemDirectory(areas::AreaFileUser::AreaEditor);
  const std::string dir = platform::ResolveDosPath(dosName);
  if (dir.empty() || platform::DirectoryExists(dir)) return;
  const platform::MessageBoxAnswer answer = platform::ShowMessageBox(
      view_->Owner(), "The directory " + dosName + " for AREAFS.FW does not exist (" + dir + ").\nCreate it?",
      kAreaEditorCaption, platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question);
  if (answer == platform::MessageBoxAnswer::Yes) platform::MakeDirectories(dir);
}

void AreaEditor::Close() {
  table_ = areas::AreaTable(areas::kEditorAreaCapacity);
  // The file is closed before the compaction below, which replaces it. With view_ null, a button
  // command that still arrives does nothing.
  file_.CloseAreaFile();
  view_ = nullptr;
  if (!erased_) return;
  // Cleared before compacting, so a second Close without a new erase does not compact again.
  erased_ = false;
  if (const platform::DosStatus status = areas::CompactAreaFile(); status != platform::kDosOk) {
    // The compaction replaces the file in one step, so the old one is still whole.
    console_("Error removing erased records from data-File: DOS error " + std::to_string(status) +
             ". The file was left as it was.");
    // The DOS status becomes the exit code. The console line above has to come first: the exit
    // hook in main keeps the text window open only when it holds text.
    platform::ExitProgram(status);
  }
}

// --- The buttons by control id ---------------------------------------------------------

void AreaEditor::Command(int controlId) {
  struct Handler {
    int id;
    void (*run)(AreaEditor&);
  };
  static constexpr Handler kHandlers[] = {
      {area_control::kNext, [](AreaEditor& e) { e.Next(); }},
      {area_control::kPrev, [](AreaEditor& e) { e.Prev(); }},
      {area_control::kSave, [](AreaEditor& e) { (void)e.Save(); }},
      {area_control::kAdd, [](AreaEditor& e) { e.Add(); }},
      {area_control::kErase, [](AreaEditor& e) { e.Erase(); }},
      {area_control::kList, [](AreaEditor& e) { e.List(); }},
      {area_control::kBrowse, [](AreaEditor& e) { e.Browse(); }},
      {area_control::kFido, [](AreaEditor& e) { e.StyleClicked(areas::kStyleFido); }},
      {area_control::kHudson, [](AreaEditor& e) { e.StyleClicked(areas::kStyleHudson); }},
      {area_control::kSquish, [](AreaEditor& e) { e.StyleClicked(areas::kStyleSquish); }},
      {area_control::kEzycom, [](AreaEditor& e) { e.StyleClicked(areas::kStyleEzycom); }},
      {area_control::kJam, [](AreaEditor& e) { e.StyleClicked(areas::kStyleJam); }},
      {area_control::kNetmail, [](AreaEditor& e) { e.MailTypeClicked(areas::kNetmail); }},
      {area_control::kEchoMail, [](AreaEditor& e) { e.MailTypeClicked(areas::kEchoMail); }},
      {area_control::kLocal, [](AreaEditor& e) { e.MailTypeClicked(areas::kLocalMail); }},
  };
  for (const Handler& handler : kHandlers) {
    if (handler.id == controlId) {
      handler.run(*this);
      return;
    }
  }
}

// --- Showing a record ------------------------------------------------------------------

void AreaEditor::Show(std::uint32_t n) {
  // Record numbers count from 1, so 0 and anything above Count() are refused. Show does not move
  // current_; callers set it first.
  if (view_ == nullptr || n < 1 || n > table_.Count()) return;
  const areas::AreaEntry& entry = table_[n];
  view_->SetFields(TextsOf(entry), kAreaFieldLimits);
  // Both choices are cleared first, so a record with an unknown style or mail type does not keep
  // the marks of the record shown before it.
  view_->SetStyle(0);
  view_->SetMailType(0);
  view_->SetNumberLabel(std::to_string(entry.RecordNumber));
  if (IsStyle(entry.MsgbaseStyle)) {
    view_->SetStyle(entry.MsgbaseStyle);
    view_->SetStyleLabel(StyleLabelShown(entry.MsgbaseStyle));
  }
  if (IsMailType(entry.MailType)) view_->SetMailType(entry.MailType);
}

// --- The buttons ----------------------------------------------------------------------

bool AreaEditor::AskToSaveChanges() {
  if (!view_->AnyModified() && !choiceChanged_ && !adding_) return true;
  const platform::MessageBoxAnswer answer =
      platform::ShowMessageBox(view_->Owner(), kChangedText, kChangedCaption, platform::MessageBoxButtons::YesNo,
                               platform::MessageBoxIcon::Stop);
  if (answer == platform::MessageBoxAnswer::Yes) return Save();
  choiceChanged_ = false;
  adding_ = false;
  return true;
}

void AreaEditor::Next() {
  if (view_ == nullptr || !HasEntries()) return;
  if (!AskToSaveChanges()) return;  // refused: the record stays shown with what was typed
  current_ = std::min<std::uint32_t>(current_ + 1, static_cast<std::uint32_t>(table_.Count()));
  Show(current_);
}

void AreaEditor::Prev() {
  if (view_ == nullptr || !HasEntries()) return;
  if (!AskToSaveChanges()) return;
  current_ = std::max<std::uint32_t>(current_ - 1, 1);
  Show(current_);
}

bool AreaEditor::Save() {
  if (view_ == nullptr) return false;
  AreaFieldTexts texts = view_->Fields();
  const AkaCheck aka = CheckAka(texts[kAkaField]);
  if (!aka.problem.empty()) {
    platform::ShowMessageBox(view_->Owner(), aka.problem + "\nThe record is not saved.", kAreaEditorCaption,
                             platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
    return false;
  }
  texts[kAkaField] = aka.stored;
  choiceChanged_ = false;
  if (adding_) {
    if (!table_.Append(areas::AreaRecord{})) {
      adding_ = false;
      return false;
    }
    current_ = static_cast<std::uint32_t>(table_.Count());
  }
  if (!HasEntries()) return false;
  areas::AreaEntry& entry = Entry();
  areas::AreaRecord record = entry;
  TakeTexts(record, texts);
  // A failed write is reported in the text window and ends the program.
  if (file_.WriteAreaRecord(current_, record) != areas::RecordFileError::None) return false;
  static_cast<areas::AreaRecord&>(entry) = record;
  entry.RecordNumber = current_;
  const bool added = std::exchange(adding_, false);
  view_->ClearModified();
  if (added) return true;  // a new record is empty: nothing to look for yet
  if (const auto problem = MissingBaseProblem(record)) {
    platform::ShowMessageBox(view_->Owner(), *problem + "\nThe record was saved all the same.", kAreaEditorCaption,
                             platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
  }
  return true;
}

void AreaEditor::Add() {
  if (view_ == nullptr) return;
  if (table_.Full()) {
    platform::ShowMessageBox(view_->Owner(), kCannotAddText, "Error", platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Exclamation);
    return;
  }
  adding_ = true;
  view_->SetFields(AreaFieldTexts{}, kAreaFieldLimits);
  view_->SetNumberLabel(std::to_string(table_.Count() + 1));
  // The new record has no style or mail type yet: showing the previous
  // record's choice would suggest one it does not have.
  view_->SetStyle(0);
  view_->SetMailType(0);
  view_->SetStyleLabel("BoardName");
  (void)Save();  // the fields are empty: nothing to refuse
}

// Marks the record by its area name and blanks its other texts, while style and mail type stay.
// The record keeps its place in file and table, so no number shifts while the dialog is open;
// Close removes it.
void AreaEditor::Erase() {
  if (view_ == nullptr || !HasEntries()) return;
  AreaFieldTexts texts{};
  texts[kAreaNameField] = areas::kErasedAreaName;
  view_->SetFields(texts, kAreaFieldLimits);
  areas::AreaEntry& entry = Entry();
  areas::AreaRecord record = entry;
  TakeTexts(record, texts);
  if (file_.WriteAreaRecord(current_, record) != areas::RecordFileError::None) return;
  static_cast<areas::AreaRecord&>(entry) = record;
  // Set only after a successful write; Close compacts the file only when it is set.
  erased_ = true;
}

void AreaEditor::List() {
  if (view_ == nullptr || !HasEntries()) return;
  std::vector<std::string> rows;
  rows.reserve(table_.Count());
  for (std::size_t n = 1; n <= table_.Count(); ++n) rows.push_back(std::to_string(n) + "\t" + table_[n].AreaName);
  // The preselected row counts from 0 and current_ from 1, so record 5 is row 4.
  const std::optional<std::string> chosen = view_->PickFromList(rows, current_ - 1);
  if (!chosen) return;
  // The choice comes back as the row's text, so its number is read from the first word: a row made
  // of 12, a tab and the area name leads to record 12.
  const std::string word = wrmrdll::STRIPBOTH(wrmrdll::EXTRACTWORD(Cut(*chosen, kListLineChars), 1), ' ');
  const std::int32_t n = wrmrdll::STR2LONG(word);
  // Guards the table index against a row that gives no usable number.
  if (n < 1 || static_cast<std::size_t>(n) > table_.Count()) return;
  current_ = static_cast<std::uint32_t>(n);
  Show(current_);
}

void AreaEditor::Browse() {
  if (view_ == nullptr || !HasEntries()) return;
  const std::string typed = wrmrdll::STRIPBOTH(view_->Fields()[kPathField], ' ');
  const std::string start = typed.empty() ? std::string() : platform::ResolveDosPath(typed);
  std::optional<std::string> chosen = view_->ChooseDirectory(start);
  if (!chosen || chosen->empty()) return;
  // Stored with a trailing separator, as the converters store Path.
  if (chosen->back() != '/') chosen->push_back('/');
  // Tested after the separator is added: a name of exactly 80 characters without one becomes 81
  // and is refused. Otherwise TakeTexts would cut it on saving and the record would name another
  // directory.
  if (chosen->size() > kAreaFieldLimits[kPathField]) {
    platform::ShowMessageBox(view_->Owner(),
                             "This directory's name is longer than the 80 characters an area record holds:\n" +
                                 *chosen,
                             kAreaEditorCaption, platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Exclamation);
    return;
  }
  // Fills only the edit; the record gets the path when Save reads the fields.
  view_->SetPathText(*chosen);
}

// --- The choices ----------------------------------------------------------------------

void AreaEditor::StyleClicked(int style) {
  if (view_ == nullptr || !HasEntries() || !IsStyle(style)) return;
  // Changes the entry in memory only. The file gets the style when Save copies the entry, and
  // choiceChanged_ makes Next and Prev ask about it.
  Entry().MsgbaseStyle = static_cast<std::uint8_t>(style);
  view_->SetStyle(style);
  view_->SetStyleLabel(StyleLabelClicked(style));
  choiceChanged_ = true;
}

void AreaEditor::MailTypeClicked(int mailType) {
  if (view_ == nullptr || !HasEntries() || !IsMailType(mailType)) return;
  choiceChanged_ = true;
  // Record 1 is the netmail area: the reader sends netmail from it.
  if (Entry().RecordNumber == 1) mailType = areas::kNetmail;
  // Uses the corrected type for the view as well: a click on Local in record 1 shows Netmail.
  Entry().MailType = static_cast<std::int16_t>(mailType);
  view_->SetMailType(mailType);
}

}  // namespace config
