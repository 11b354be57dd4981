/*
 * Edits the drive letter mappings of the settings file. The constructor reads them into rows, the
 * dialog changes the rows, and Confirm checks every row before it writes the first one, so a
 * refused row leaves the file untouched. The keys read at the start are remembered, so that
 * mappings the user removed can be deleted.
 */
#include "config/core/drive_map.h"

#include <algorithm>
#include <cctype>

#include "config/core/setup_form.h"
#include "config/core/text_checks.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "util/wrmrdll.h"

namespace config {
namespace {

bool IsDriveKey(const std::string& key) {
  return key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])) != 0;
}

std::string Upper(std::string text) {
  // The cast keeps bytes above 127 from reaching toupper as negative values, which is undefined.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// True for "D:\MAIL", false for "/home/mail".
bool NamesADrive(const std::string& directory) { return directory.size() >= 2 && directory[1] == ':'; }

}  // namespace

DriveMapEditor::DriveMapEditor() {
  for (const std::string& key : platform::ReadProfileKeys(platform::kDrivesSection, platform::kSettingsFileName)) {
    if (!IsDriveKey(key)) continue;
    // Kept as spelled in the file, for deleting; the row shows it in upper case. Other keys of the
    // section are not remembered and so never deleted.
    readKeys_.push_back(key);
    rows_.push_back({Upper(key), platform::ReadProfileString(platform::kDrivesSection, key, "",
                                                             platform::kMaxProfileBuffer, platform::kSettingsFileName)});
  }
}

// Always returns false, so Confirm can report and leave in one statement. The row number is the
// index in rows_, blank rows included.
bool DriveMapEditor::Refuse(platform::WindowHandle owner, std::size_t row, const std::string& text) {
  badRow_ = row;
  platform::ShowMessageBox(owner, text, kInvalidCharacterCaption, platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Exclamation);
  return false;
}

bool DriveMapEditor::Confirm(platform::WindowHandle owner) {
  badRow_.reset();
  std::vector<DriveMapping> kept;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    DriveMapping row{Upper(wrmrdll::STRIPBOTH(rows_[i].letter, ' ')), wrmrdll::STRIPBOTH(rows_[i].directory, ' ')};
    if (row.letter.size() == 2 && row.letter[1] == ':') row.letter.resize(1);  // "C:" typed for "C"
    // Emptying both cells is how a mapping is removed: the row is not kept and its old key is
    // deleted below.
    if (row.letter.empty() && row.directory.empty()) continue;
    if (!IsDriveKey(row.letter)) return Refuse(owner, i, "A drive is one letter from A to Z.");
    const std::string drive = "Drive " + row.letter + ":";
    for (const DriveMapping& earlier : kept) {
      // Compared after trimming and upper-casing, so "c" and "C:" count as the same drive.
      if (earlier.letter == row.letter) return Refuse(owner, i, drive + " is mapped twice.");
    }
    if (row.directory.empty()) return Refuse(owner, i, "Give the directory that " + drive + " stands for.");
    if (FirstControlCharacter(row.directory)) return Refuse(owner, i, kInvalidCharacterText);
    if (NamesADrive(row.directory)) {
      return Refuse(owner, i, drive + " must stand for a directory of this system, not for another drive.");
    }
    kept.push_back(row);
  }

  bool written = true;
  for (const std::string& key : readKeys_) {
    const bool stays = std::any_of(kept.begin(), kept.end(), [&](const DriveMapping& m) { return m.letter == Upper(key); });
    // The call stands before "&& written", so one failure does not skip the remaining deletions;
    // the writes below do the same.
    if (!stays) written = platform::DeleteProfileKey(platform::kDrivesSection, key, platform::kSettingsFileName) && written;
  }
  std::string missing;
  for (const DriveMapping& mapping : kept) {
    written = platform::WriteProfileString(platform::kDrivesSection, mapping.letter, mapping.directory,
                                           platform::kSettingsFileName) &&
              written;
    // Looked up by letter alone, so the check follows the write. A missing directory only adds to
    // the warning.
    if (!platform::DirectoryExists(platform::DriveDirectory(mapping.letter[0]))) {
      missing += "\n" + mapping.letter + ":  " + mapping.directory;
    }
  }
  if (!written) {
    platform::ShowMessageBox(owner,
                             "The drive mapping could not be written to " +
                                 platform::ProfileFilePath(platform::kSettingsFileName) + ".",
                             kWriteErrorCaption, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop);
    // rows_ and readKeys_ are still unchanged here, so confirming again repeats all deletions and
    // writes.
    return false;
  }
  if (!missing.empty()) {
    platform::ShowMessageBox(owner, "Saved, but these directories do not exist now:" + missing, kDriveMapCaption,
                             platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
  }
  rows_ = kept;
  // The kept letters are now the keys in the file, which a later Confirm compares against.
  readKeys_.clear();
  for (const DriveMapping& mapping : kept) readKeys_.push_back(mapping.letter);
  return true;
}

}  // namespace config
