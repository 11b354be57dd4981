// The path dialog's logic: where the user says in which directory the other
// program keeps its setup. The first text comes from the program's environment
// variable ("GE" or "FD"); "&Ok" is enabled while the field is not empty; a
// directory without the setup files is refused with a message and the field
// keeps only its first character (the drive letter, usually) for the next try.
#pragma once

#include <optional>
#include <string>

#include "convert/core/converter_profile.h"
#include "platform/message_box.h"

namespace convert {

class PathPrompt {
 public:
  explicit PathPrompt(const ConverterProfile& profile);

  // The field's text when the dialog opens.
  const std::string& Text() const { return text_; }
  // The origin line offered for the echo and local areas (converters that ask
  // for one): the settings' first origin line.
  const std::string& OriginLine() const { return originLine_; }

  static bool OkEnabled(const std::string& fieldText) { return !fieldText.empty(); }
  // At opening "&Ok" also waits for a second character: after a refused
  // directory only its first character is left, which names no directory yet.
  bool OkEnabledAtOpening() const { return text_.size() >= 2; }

  // "&Ok" with `fieldText`: the directory with a separator at its end when the
  // setup files are in it. Otherwise the "not found" box is shown (owned by
  // `owner`), the field is cut to its first character, and nothing is returned.
  std::optional<std::string> Accept(const std::string& fieldText, platform::WindowHandle owner);

 private:
  ConverterProfile profile_;
  std::string text_;
  std::string originLine_;
};

// `directory` with a backslash appended unless it ends in "\" or "/".
std::string WithSeparator(const std::string& directory);

}  // namespace convert
