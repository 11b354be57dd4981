/*
 * Edits the drive mappings in a two-column grid whose cells are the working copy while the dialog
 * is open. The constructor fills the cells from the editor's rows, and the buttons change nothing
 * but cells. Only accept() copies them back, after which the editor's Confirm decides whether the
 * dialog may close.
 */
#include "config/ui/drive_map_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace config::ui {

DriveMapDialog::DriveMapDialog(DriveMapEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), table_(new QTableWidget(0, 2, this)) {
  setObjectName(QStringLiteral("DRIVES"));
  setWindowTitle(QString::fromUtf8(kDriveMapCaption));
  table_->setObjectName(QStringLiteral("drives"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Drive"), QStringLiteral("Directory on this system")});
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setVisible(false);
  table_->setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Drive ")) + 16);
  table_->setMinimumSize(fontMetrics().averageCharWidth() * 64, 200);
  table_->setTabKeyNavigation(false);  // Tab leaves the table, as in the other dialogs
  for (const DriveMapping& row : editor.Rows()) {
    AddRow(QString::fromStdString(row.letter), QString::fromStdString(row.directory));
  }

  auto* note = new QLabel(QStringLiteral("DOS paths such as C:\\FD\\MAIL\\ in area records and tosser setups "
                                         "are found through this table.\nA drive without a line here lies "
                                         "under Wrenmoor's data directory."),
                          this);
  note->setWordWrap(true);

  auto* add = new QPushButton(QStringLiteral("A&dd Drive"), this);
  auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
  auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
  // In a QDialog an auto-default button takes over Enter while it has the focus; switching that
  // off leaves Enter to Ok.
  for (QPushButton* b : {add, remove, browse}) b->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, [this] {
    AddRow(QString(), QString());
    // AddRow appends, so the new row is the last one; its letter cell opens for typing at once.
    table_->setCurrentCell(table_->rowCount() - 1, 0);
    table_->editItem(table_->currentItem());
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    // currentRow() is -1 when no cell is current, and then nothing is removed.
    if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
  });
  connect(browse, &QPushButton::clicked, this, &DriveMapDialog::BrowseForRow);
  auto* rowButtons = new QHBoxLayout;
  rowButtons->addWidget(add);
  rowButtons->addWidget(remove);
  rowButtons->addWidget(browse);
  rowButtons->addStretch(1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &DriveMapDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &DriveMapDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(table_);
  layout->addLayout(rowButtons);
  layout->addWidget(buttons);
}

// Gives both cells an item, even for empty text. BrowseForRow and accept() dereference item()
// without a null test, so rows must be added through here.
void DriveMapDialog::AddRow(const QString& letter, const QString& directory) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, 0, new QTableWidgetItem(letter));
  table_->setItem(row, 1, new QTableWidgetItem(directory));
}

// Without a current row a blank one is appended first: in an empty table the count goes from 0 to
// 1 and row becomes 0. That row stays in the table even if the user then cancels the directory
// choice.
void DriveMapDialog::BrowseForRow() {
  int row = table_->currentRow();
  if (row < 0) {
    AddRow(QString(), QString());
    row = table_->rowCount() - 1;
  }
  const QString current = table_->item(row, 1)->text();
  const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Directory for the drive"),
                                                           current.isEmpty() ? QDir::homePath() : current);
  // The file dialog returns an empty string when cancelled, and the cell then keeps its old text.
  if (!chosen.isEmpty()) table_->item(row, 1)->setText(chosen);
}

// Table row r becomes element r of the vector, so the index from BadRow() can be used directly as
// a table row. Blank rows are passed on too.
void DriveMapDialog::accept() {
  std::vector<DriveMapping> rows;
  rows.reserve(static_cast<std::size_t>(table_->rowCount()));
  for (int r = 0; r < table_->rowCount(); ++r) {
    rows.push_back({table_->item(r, 0)->text().toStdString(), table_->item(r, 1)->text().toStdString()});
  }
  // Confirm receives only the parent window, so the rows must be in the editor before it is
  // called. They stay there even when it refuses.
  editor_.Rows() = rows;
  if (!editor_.Confirm(this)) {
    if (const auto bad = editor_.BadRow()) table_->setCurrentCell(static_cast<int>(*bad), 0);
    return;
  }
  QDialog::accept();
}

}  // namespace config::ui
