/*
 * Builds a dialog from a SetupForm's layout and carries the user's input back into that form. The
 * constructor makes one widget per field, choice and check and stores it in a list; position i in
 * a list is position i in the form, which Edit and accept rely on. Judging the input is left to
 * the form: accept copies the widgets' contents over, calls Confirm and keeps the dialog open if
 * that answers false. The form is held by reference, so it must outlive the dialog.
 */
#include "config/ui/setup_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace config::ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// An edit shows up to this many characters at once; longer values scroll.
constexpr std::size_t kShownCharacters = 80;

}  // namespace

SetupDialog::SetupDialog(SetupForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  const FormLayout& formLayout = form.Layout();
  setObjectName(Q(formLayout.resourceName));
  setWindowTitle(Q(formLayout.caption));
  auto* layout = new QVBoxLayout(this);
  std::size_t widest = 0;
  // One width serves all edits. Limits of 30 and 200 characters give max(30, min(200, 80)) = 80
  // average character widths.
  for (const FormField& field : formLayout.fields) widest = std::max(widest, std::min(field.maxLength, kShownCharacters));
  const int width = fontMetrics().averageCharWidth() * static_cast<int>(widest);
  // Edits without a label of their own (the origin lines) get their number.
  const bool numbered = formLayout.fields.size() > 1 && formLayout.fields.front().label.empty();
  for (std::size_t i = 0; i < formLayout.fields.size(); ++i) {
    const FormField& field = formLayout.fields[i];
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit%1").arg(field.controlId));
    // A stored value longer than maxLength is cut to it in the edit, and OK then writes the cut
    // text back.
    edit->setMaxLength(static_cast<int>(field.maxLength));
    edit->setText(Q(form.Values()[i]));
    edit->setMinimumWidth(width);
    if (numbered) {
      auto* line = new QHBoxLayout;
      // The ampersand turns the number into a shortcut for the buddy edit: i = 0 gives "&1", which
      // puts the focus into the first edit.
      auto* label = new QLabel(QStringLiteral("&%1").arg(i + 1), this);
      label->setBuddy(edit);
      line->addWidget(label);
      line->addWidget(edit, 1);
      layout->addLayout(line);
    } else {
      if (!field.label.empty()) {
        auto* label = new QLabel(Q(field.label), this);
        label->setBuddy(edit);
        label->setWordWrap(true);
        layout->addWidget(label);
      }
      layout->addWidget(edit);
    }
    edits_ << edit;
  }
  for (std::size_t i = 0; i < formLayout.choices.size(); ++i) {
    auto* label = new QLabel(Q(formLayout.choices[i].label), this);
    auto* choice = new QComboBox(this);
    choice->setObjectName(QStringLiteral("choice%1").arg(formLayout.choices[i].controlId));
    for (const std::string& option : form.ChoiceOptions(i)) choice->addItem(Q(option));
    // If the form's value matches none of the options, the list stays on its first one, and OK
    // stores that.
    choice->setCurrentText(Q(form.Choice(i)));
    label->setBuddy(choice);
    layout->addWidget(label);
    layout->addWidget(choice);
    choices_ << choice;
  }
  for (std::size_t i = 0; i < formLayout.checks.size(); ++i) {
    auto* check = new QCheckBox(Q(formLayout.checks[i].label), this);
    check->setObjectName(QStringLiteral("check%1").arg(formLayout.checks[i].controlId));
    check->setChecked(form.Checks()[i]);
    layout->addWidget(check);
    checks_ << check;
  }
  if (!formLayout.note.empty()) {
    auto* note = new QLabel(Q(formLayout.note), this);
    note->setObjectName(QStringLiteral("note"));
    layout->addWidget(note);
  }
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(Q(formLayout.okText), QDialogButtonBox::AcceptRole);
  ok_->setDefault(true);  // Enter confirms, as in any Qt dialog
  if (!formLayout.cancelText.empty()) buttons->addButton(Q(formLayout.cancelText), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &SetupDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SetupDialog::reject);
  layout->addWidget(buttons);
  if (!edits_.isEmpty()) edits_.front()->setFocus();
}

QLineEdit* SetupDialog::Edit(int id) const {
  const auto& fields = form_.Layout().fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].controlId == id) return edits_.at(static_cast<qsizetype>(i));
  }
  return nullptr;
}

void SetupDialog::accept() {
  for (qsizetype i = 0; i < edits_.size(); ++i) {
    // The input goes into the form before Confirm runs and stays there when Confirm refuses; the
    // next OK overwrites it.
    form_.Values()[static_cast<std::size_t>(i)] = edits_[i]->text().toStdString();
  }
  for (qsizetype i = 0; i < choices_.size(); ++i) {
    form_.Choice(static_cast<std::size_t>(i)) = choices_[i]->currentText().toStdString();
  }
  for (qsizetype i = 0; i < checks_.size(); ++i) form_.Checks()[static_cast<std::size_t>(i)] = checks_[i]->isChecked();
  if (!form_.Confirm(this)) {
    // BadField is a position in the field list, not a control id. Its text is selected so that
    // typing replaces it; without a bad field the focus stays where it was.
    if (const auto bad = form_.BadField()) {
      QLineEdit* edit = edits_.at(static_cast<qsizetype>(*bad));
      edit->selectAll();
      edit->setFocus();
    }
    return;
  }
  QDialog::accept();
}

}  // namespace config::ui
