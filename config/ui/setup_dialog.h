// One Qt dialog for the five setup forms: labels and edits as the form lists
// them (limits included), the character set choice of the Main Setup, the
// form's note and buttons. OK hands the texts to SetupForm::Confirm and closes
// only when it agrees; Escape or the close box writes nothing.
#pragma once

#include <QDialog>
#include <QList>

#include "config/core/setup_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace config::ui {

class SetupDialog : public QDialog {
  Q_OBJECT

 public:
  SetupDialog(SetupForm& form, QWidget* parent = nullptr);

  // The edit of control `id` (101 ...), or null.
  QLineEdit* Edit(int id) const;
  const QList<QLineEdit*>& Edits() const { return edits_; }
  // The choice list i of the form (the Main Setup's character set 0, date format 1), or null.
  QComboBox* Choice(qsizetype i = 0) const { return choices_.value(i); }
  const QList<QCheckBox*>& Checks() const { return checks_; }
  QPushButton* OkButton() const { return ok_; }

  void accept() override;

 private:
  SetupForm& form_;
  QList<QLineEdit*> edits_;
  QList<QComboBox*> choices_;
  QList<QCheckBox*> checks_;
  QPushButton* ok_ = nullptr;
};

}  // namespace config::ui
