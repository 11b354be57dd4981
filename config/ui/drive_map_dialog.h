// The drive mapping dialog: a table of drive letters and the directories they
// stand for, rows added and removed, OK checked by DriveMapEditor::Confirm.
#pragma once

#include <QDialog>

#include "config/core/drive_map.h"

class QPushButton;
class QTableWidget;

namespace config::ui {

class DriveMapDialog : public QDialog {
  Q_OBJECT

 public:
  DriveMapDialog(DriveMapEditor& editor, QWidget* parent = nullptr);
  QTableWidget* Table() const { return table_; }
  void AddRow(const QString& letter, const QString& directory);

  void accept() override;

 private:
  void BrowseForRow();

  DriveMapEditor& editor_;
  QTableWidget* table_;
};

}  // namespace config::ui
