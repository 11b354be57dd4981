/*
 * Supplies the path dialog's first text and judges what the user enters. Accept either returns the
 * path to use or shows a box and returns nothing, and text_ keeps what the field should hold
 * afterwards.
 */
#include "convert/core/path_prompt.h"

#include <cstdlib>

#include "convert/core/conversion.h"
#include "platform/file_system.h"
#include "shared/settings.h"

namespace convert {

PathPrompt::PathPrompt(const ConverterProfile& profile) : profile_(profile), text_(profile.initialPath) {
  if (profile_.asksOriginLine) originLine_ = settings::Read(settings::config::Origin(1));
  if (profile_.environmentVariable.empty()) return;
  // A variable that is set replaces the profile's initial path, even when its value is empty.
  if (const char* value = std::getenv(profile_.environmentVariable.c_str()); value != nullptr) text_ = value;
}

std::string WithSeparator(const std::string& directory) {
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) return directory;
  // An empty text becomes "\", the root of the current drive.
  return directory + "\\";
}

std::optional<std::string> PathPrompt::Accept(const std::string& fieldText, platform::WindowHandle owner) {
  if (profile_.pathIsFile) {
    if (platform::FileExists(fieldText)) {
      text_ = fieldText;
      return fieldText;
    }
    platform::ShowMessageBox(owner, fieldText + profile_.notFoundText, kErrorCaption, platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Exclamation);
    return std::nullopt;  // the name stays for correcting
  }
  const std::string directory = WithSeparator(fieldText);
  bool found = true;
  // After the first missing file the && skips the remaining lookups. An empty list accepts any
  // directory.
  for (const std::string& name : profile_.requiredFiles) found = found && platform::FileExists(directory + name);
  if (found) {
    text_ = fieldText;
    return directory;
  }
  platform::ShowMessageBox(owner, directory + profile_.notFoundText, kErrorCaption, platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Exclamation);
  // "C:\FD" leaves "C"; an empty text stays empty.
  text_ = fieldText.substr(0, 1);
  return std::nullopt;
}

}  // namespace convert
