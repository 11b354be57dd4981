// The path dialog (resource 200): one edit field (id 100) for the directory of
// the other program's setup, "&Ok" and "&Cancel". Its logic is PathPrompt's.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "convert/core/converter_profile.h"
#include "convert/core/path_prompt.h"

class QLineEdit;
class QPushButton;

namespace convert::ui {

class PathDialog : public QDialog {
  Q_OBJECT

 public:
  PathDialog(const ConverterProfile& profile, const PathPrompt& prompt, QWidget* parent = nullptr);

  std::string Text() const;
  QLineEdit* Field() const { return field_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QLineEdit* field_;
  QPushButton* ok_;
};

// Asks until the user names a directory that holds the setup files (the
// directory with its separator) or cancels (nothing).
std::optional<std::string> AskDirectory(PathPrompt& prompt, const ConverterProfile& profile, QWidget* parent);

}  // namespace convert::ui
