/*
 * Shows the form for the setup path and asks again until the path is accepted or the user cancels.
 * The dialog only collects text; PathPrompt supplies the first values and judges the answer. Paths
 * cross between Qt and the prompt as bytes of the user's locale, while the origin line crosses as
 * UTF-8.
 */
#include "convert/ui/path_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "convert/core/controls.h"

namespace convert::ui {

PathDialog::PathDialog(const ConverterProfile& profile, const PathPrompt& prompt, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(this)), ok_(new QPushButton(QString::fromUtf8(kOkButtonText), this)) {
  setObjectName(QString::number(kPathDialogResource));
  setWindowTitle(QString::fromStdString(profile.pathDialogCaption));

  auto* text = new QLabel(QString::fromStdString(profile.pathDialogText), this);
  field_->setObjectName(QString::number(kPathEdit));
  field_->setMaxLength(kPathEditMaxLength);
  field_->setMinimumWidth(320);
  // Paths are bytes on disk; the field shows them as the user's locale does.
  field_->setText(QString::fromLocal8Bit(prompt.Text().c_str()));
  text->setBuddy(field_);

  // The Linux tossers' converters ask once for the origin line of the echo and
  // local areas, starting from the settings' first origin line.
  if (profile.asksOriginLine) {
    // Made only for profiles that ask for it; otherwise origin_ stays null, which the layout below
    // and OriginLine() test for.
    origin_ = new QLineEdit(this);
    origin_->setObjectName(QStringLiteral("origin"));
    origin_->setMaxLength(kOriginEditMaxLength);
    origin_->setText(QString::fromStdString(prompt.OriginLine()));
  }

  auto* cancel = new QPushButton(QString::fromUtf8(kCancelButtonText), this);
  ok_->setDefault(true);
  // The opening state comes from the prompt. The field was filled before textChanged is connected,
  // so the check on typing first runs at the user's first change.
  ok_->setEnabled(prompt.OkEnabledAtOpening());
  connect(field_, &QLineEdit::textChanged, this,
          [this](const QString& now) { ok_->setEnabled(PathPrompt::OkEnabled(now.toLocal8Bit().toStdString())); });
  // Accepting only closes the dialog; the path itself is checked afterwards, in AskDirectory.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(field_);
  if (origin_ != nullptr) {
    auto* originText = new QLabel(QStringLiteral("&Origin line of the echo and local areas"), this);
    originText->setBuddy(origin_);
    layout->addWidget(originText);
    layout->addWidget(origin_);
  }
  layout->addLayout(buttons);
}

// The same conversion as in the textChanged handler, so the button's state and the final check see
// the same bytes.
std::string PathDialog::Text() const { return field_->text().toLocal8Bit().toStdString(); }

std::string PathDialog::OriginLine() const { return origin_ ? origin_->text().toStdString() : std::string(); }

std::optional<std::string> AskDirectory(PathPrompt& prompt, const ConverterProfile& profile, QWidget* parent,
                                        std::string* originLine) {
  for (;;) {
    PathDialog dialog(profile, prompt, parent);
    // On cancel `originLine` is left as the caller had it.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (std::optional<std::string> directory = prompt.Accept(dialog.Text(), parent)) {
      // Read here because the dialog is destroyed at the end of the round. A profile without the
      // field gives an empty string.
      if (originLine != nullptr) *originLine = dialog.OriginLine();
      return directory;
    }
  }
}

}  // namespace convert::ui
