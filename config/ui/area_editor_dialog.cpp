// Map: the area editor's layout; the view port; the list dialog.
#include "config/ui/area_editor_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/fixed_font.h"

namespace config::ui {
namespace {

namespace ctl = area_control;

// Each byte becomes the character with the same code, so byte 0xE9 is shown as U+00E9 whatever the
// file's real character set is. Passing the size keeps a zero byte from ending the text early.
QString FromBytes(const std::string& bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }
// The way back is exact for characters up to U+00FF, which covers everything FromBytes() produces.
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

// Ties a control id to the number the editor uses for the same choice. The tables stand in display
// order, so the value, not the position, identifies an entry: Netmail comes first but is 3.
struct Choice {
  int id;
  int value;
  const char* text;
};
constexpr Choice kStyles[] = {{ctl::kFido, 1, "Fido *.Msg"}, {ctl::kHudson, 2, "Hudson"}, {ctl::kSquish, 3, "Squish"},
                              {ctl::kEzycom, 4, "Ezycom"},   {ctl::kJam, 5, "JAM"}};
constexpr Choice kMailTypes[] = {{ctl::kNetmail, 3, "Netmail"}, {ctl::kEchoMail, 1, "EchoMail"}, {ctl::kLocal, 2, "Local"}};

}  // namespace

// --- Layout -------------------------------------------------------------------------

AreaEditorDialog::AreaEditorDialog(AreaEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  // The constructor only builds and connects the widgets. Texts, marks and labels arrive later,
  // when the editor calls the view port, and the editor must outlive the dialog because only a
  // reference to it is kept.
  setObjectName(QStringLiteral("AREADIALOG"));
  setWindowTitle(QString::fromUtf8(kAreaEditorCaption));

  auto* fields = new QGridLayout;
  struct Field {
    AreaField field;
    int id;
    const char* label;
  };
  const Field kFields[] = {{kBoardNameField, ctl::kBoardName, "BoardName"}, {kAreaNameField, ctl::kAreaName, "AreaName"},
                           {kDescriptionField, ctl::kDescription, "Description"}, {kPathField, ctl::kPath, "Path"},
                           {kAkaField, ctl::kAka, "Aka"}, {kOriginField, ctl::kOrigin, "OriginLine"}};
  const int wide = fontMetrics().averageCharWidth() * 60;
  int row = 0;
  for (const Field& f : kFields) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit%1").arg(f.id));
    edit->setMinimumWidth(wide);
    // A starting limit only; SetFields() sets the limits again with each set of texts.
    edit->setMaxLength(static_cast<int>(kAreaFieldLimits[f.field]));
    // Stored under the enum's value, which lets SetFields() and Fields() walk edits_ in the order
    // of AreaFieldTexts.
    edits_[f.field] = edit;
    QLabel* label = new QLabel(QString::fromUtf8(f.label), this);
    if (f.field == kBoardNameField) {
      // Label 102 tells what BoardName means for the chosen style.
      styleLabel_ = label;
      styleLabel_->setObjectName(QStringLiteral("label102"));
    }
    label->setBuddy(edit);
    fields->addWidget(label, row, 0);
    fields->addWidget(edit, row, 1);
    if (f.field == kPathField) {
      QPushButton* browse = AddButton(ctl::kBrowse, "&Browse...");
      browse->setToolTip(QStringLiteral("Choose the directory of this area's message base"));
      fields->addWidget(browse, row, 2);
    }
    ++row;
  }

  auto* recordLine = new QHBoxLayout;
  recordLine->addWidget(new QLabel(QStringLiteral("Record"), this));
  numberLabel_ = new QLabel(QStringLiteral("Text"), this);
  numberLabel_->setObjectName(QStringLiteral("label107"));
  numberLabel_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
  recordLine->addWidget(numberLabel_);
  recordLine->addStretch(1);

  auto* styles = new QGroupBox(QStringLiteral("Msgbase Styles"), this);
  auto* styleLayout = new QVBoxLayout(styles);
  for (const Choice& c : kStyles) {
    auto* radio = new QRadioButton(QString::fromUtf8(c.text), styles);
    // The editor decides what is marked (none for a new record): Qt's own
    // exclusivity would not allow "none".
    radio->setAutoExclusive(false);
    // SetStyle() finds the button again through controls_, so every entry of kStyles has to be
    // inserted there.
    radio->setObjectName(QStringLiteral("style%1").arg(c.id));
    styleLayout->addWidget(radio);
    controls_.insert(c.id, radio);
    // With exclusivity off, a click merely toggles this one button, and the others keep their
    // marks until SetStyle() is called. Connecting clicked rather than toggled matters:
    // setChecked() does not emit clicked, so marks set by the editor do not come back to it as
    // commands.
    connect(radio, &QAbstractButton::clicked, this, [this, id = c.id] { editor_.Command(id); });
  }
  auto* mailTypes = new QGroupBox(QStringLiteral("MailType"), this);
  auto* mailLayout = new QVBoxLayout(mailTypes);
  for (const Choice& c : kMailTypes) {
    auto* box = new QCheckBox(QString::fromUtf8(c.text), mailTypes);
    box->setObjectName(QStringLiteral("mail%1").arg(c.id));
    mailLayout->addWidget(box);
    controls_.insert(c.id, box);
    // Check boxes do not exclude one another either; SetMailType() is what leaves a single one
    // marked.
    connect(box, &QAbstractButton::clicked, this, [this, id = c.id] { editor_.Command(id); });
  }
  auto* choices = new QVBoxLayout;
  choices->addLayout(recordLine);
  choices->addWidget(styles);
  choices->addWidget(mailTypes);
  choices->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addLayout(fields, 1);
  top->addLayout(choices);

  auto* buttons = new QHBoxLayout;
  QPushButton* save = nullptr;
  for (const auto& [id, text] : {std::pair{ctl::kNext, "&Next"}, std::pair{ctl::kPrev, "&Prev"},
                                 std::pair{ctl::kSave, "&Save"}, std::pair{ctl::kAdd, "&Add"},
                                 std::pair{ctl::kErase, "&Erase"}, std::pair{ctl::kList, "&List"}}) {
    QPushButton* button = AddButton(id, text);
    if (id == ctl::kSave) save = button;
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  // Made without AddButton() because it closes the dialog through reject() instead of sending its
  // id to the editor.
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("button2"));
  cancel->setAutoDefault(false);
  controls_.insert(ctl::kCancel, cancel);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  // Enter saves the shown record; Escape is Cancel.
  save->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

// Creates the button and registers it under its id, but leaves placing it in a layout to the
// caller.
QPushButton* AreaEditorDialog::AddButton(int id, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  // Buttons in a dialog are auto-default unless told otherwise, and the focused one would then
  // take Enter. With this off, Enter pressed on Next still goes to Save.
  button->setAutoDefault(false);
  controls_.insert(id, button);
  connect(button, &QPushButton::clicked, this, [this, id] { editor_.Command(id); });
  return button;
}

// --- The view port ------------------------------------------------------------------

void AreaEditorDialog::SetFields(const AreaFieldTexts& texts, const std::array<std::size_t, kAreaFieldCount>& limits) {
  for (std::size_t i = 0; i < kAreaFieldCount; ++i) {
    // The limit has to change before the text. If the old limit were 40 and the new one 60,
    // setting a text of 50 characters first would cut it to 40.
    edits_[i]->setMaxLength(static_cast<int>(limits[i]));
    edits_[i]->setText(FromBytes(texts[i]));  // setText clears the modified state
    edits_[i]->setModified(false);
  }
}

AreaFieldTexts AreaEditorDialog::Fields() {
  AreaFieldTexts texts;
  for (std::size_t i = 0; i < kAreaFieldCount; ++i) texts[i] = ToBytes(edits_[i]->text());
  return texts;
}

bool AreaEditorDialog::AnyModified() {
  // User typing sets the flag by itself; SetPathText() sets it by hand.
  for (QLineEdit* edit : edits_) {
    if (edit->isModified()) return true;
  }
  return false;
}

void AreaEditorDialog::ClearModified() {
  for (QLineEdit* edit : edits_) edit->setModified(false);
}

void AreaEditorDialog::SetStyle(int style) {
  // Compares every button with the value, so 3 marks Squish and clears the rest, and 0 matches no
  // entry and clears all five.
  for (const Choice& c : kStyles) controls_.value(c.id)->setChecked(c.value == style);
}

void AreaEditorDialog::SetMailType(int mailType) {
  for (const Choice& c : kMailTypes) controls_.value(c.id)->setChecked(c.value == mailType);
}

// Label texts are decoded as UTF-8, unlike the edits, whose texts go through FromBytes().
void AreaEditorDialog::SetStyleLabel(const std::string& text) { styleLabel_->setText(QString::fromStdString(text)); }

void AreaEditorDialog::SetNumberLabel(const std::string& text) { numberLabel_->setText(QString::fromStdString(text)); }

std::optional<std::string> AreaEditorDialog::PickFromList(const std::vector<std::string>& rows, std::size_t preselected) {
  AreaListDialog dialog(rows, preselected, this);
  // Leaving with OK is not enough for an answer: Chosen() still returns nothing when no line is
  // selected.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

std::optional<std::string> AreaEditorDialog::ChooseDirectory(const std::string& start) {
  const QString from = start.empty() ? QDir::homePath() : QString::fromLocal8Bit(start.c_str());
  const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Directory of the message base"), from);
  // The chooser returns an empty string when it is cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  // File names are bytes on this system; the area file stores them as such.
  return chosen.toLocal8Bit().toStdString();
}

void AreaEditorDialog::SetPathText(const std::string& text) {
  QLineEdit* path = edits_[kPathField];
  path->setText(FromBytes(text));
  // Must follow setText(), which clears the flag; in the other order the new path would not count
  // as a change.
  path->setModified(true);
  path->setFocus();
}

// --- The list dialog ----------------------------------------------------------------

AreaListDialog::AreaListDialog(const std::vector<std::string>& rows, std::size_t preselected, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("LISTINGAREA"));
  setWindowTitle(QString::fromUtf8(kListCaption));
  list_->setObjectName(QStringLiteral("list101"));
  list_->setFont(platform::FixedPitchFont());
  // Keeps the rows in the order given, which the index in preselected relies on.
  list_->setSortingEnabled(false);
  for (const std::string& row : rows) {
    // A list widget draws no tab stops: the number is padded to the first stop
    // instead, and the line as listed is kept for the choice.
    const QString text = FromBytes(row);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // "12", a tab and "GENERAL" become "   12   GENERAL": the number is right-aligned to five
    // places, then three spaces follow. A longer number is not cut, and a row without a tab is
    // shown as it is.
    const QString shown = tab < 0 ? text : text.left(tab).rightJustified(5) + QStringLiteral("   ") + text.mid(tab + 1);
    auto* item = new QListWidgetItem(shown, list_);
    item->setData(Qt::UserRole, text);
  }
  // An index past the end, as with an empty list, selects nothing.
  if (preselected < rows.size()) list_->setCurrentRow(static_cast<int>(preselected));
  const int width = QFontMetrics(list_->font()).averageCharWidth() * 70;
  list_->setMinimumSize(width, 320);

  auto* heading = new QLabel(QStringLiteral("  AreaName "), this);
  heading->setFont(list_->font());
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click counts as choosing the line and pressing OK.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  list_->setFocus();
}

std::optional<std::string> AreaListDialog::Chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  // A line can be current without being selected, so both are tested.
  if (item == nullptr || !item->isSelected()) return std::nullopt;
  // Returns the row as it was passed in, with its tab, not the padded text on the screen.
  return ToBytes(item->data(Qt::UserRole).toString());
}

}  // namespace config::ui
