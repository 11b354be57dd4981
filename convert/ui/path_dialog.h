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
  // The origin line field (converters that ask for one), else nothing.
  std::string OriginLine() const;
  QLineEdit* Field() const { return field_; }
  QLineEdit* OriginField() const { return origin_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QLineEdit* field_;
  QLineEdit* origin_ = nullptr;
  QPushButton* ok_;
};

// Asks until the user names a directory that holds the setup files (the
// directory with its separator), or the configuration file, or cancels
// (nothing). `originLine` receives the origin line field's text when the
// profile asks for one.
std::optional<std::string> AskDirectory(PathPrompt& prompt, const ConverterProfile& profile, QWidget* parent,
                                        std::string* originLine = nullptr);

}  // namespace convert::ui
