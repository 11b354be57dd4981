// Dialog "AREADIALOG" ("Area  Editor") and its list dialog "LISTINGAREA": the
// six edits, the style radio buttons, the mail-type boxes used as one choice,
// the labels 102 and 107 and the buttons. Every click goes to the AreaEditor by
// its control id; the editor sets what is shown through AreaEditorView.
//
// The area file's texts are bytes; they are shown one byte per character
// (Latin-1) so that whatever a record holds is written back unchanged.
#pragma once

#include <QDialog>
#include <QMap>
#include <optional>

#include "config/core/area_editor.h"
#include "config/core/ports.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace config::ui {

class AreaEditorDialog : public QDialog, public AreaEditorView {
  Q_OBJECT

 public:
  explicit AreaEditorDialog(AreaEditor& editor, QWidget* parent = nullptr);

  QLineEdit* Edit(AreaField field) const { return edits_[field]; }
  // The button, radio button or box of a control id, or null.
  QAbstractButton* Control(int id) const { return controls_.value(id, nullptr); }
  QLabel* StyleLabel() const { return styleLabel_; }
  QLabel* NumberLabel() const { return numberLabel_; }

  // AreaEditorView.
  platform::WindowHandle Owner() override { return this; }
  void SetFields(const AreaFieldTexts& texts, const std::array<std::size_t, kAreaFieldCount>& limits) override;
  AreaFieldTexts Fields() override;
  bool AnyModified() override;
  void ClearModified() override;
  void SetStyle(int style) override;
  void SetMailType(int mailType) override;
  void SetStyleLabel(const std::string& text) override;
  void SetNumberLabel(const std::string& text) override;
  std::optional<std::string> PickFromList(const std::vector<std::string>& rows, std::size_t preselected) override;
  std::optional<std::string> ChooseDirectory(const std::string& start) override;
  void SetPathText(const std::string& text) override;

 private:
  QPushButton* AddButton(int id, const char* text);

  AreaEditor& editor_;
  std::array<QLineEdit*, kAreaFieldCount> edits_{};
  QMap<int, QAbstractButton*> controls_;
  QLabel* styleLabel_ = nullptr;
  QLabel* numberLabel_ = nullptr;
};

class AreaListDialog : public QDialog {
  Q_OBJECT

 public:
  AreaListDialog(const std::vector<std::string>& rows, std::size_t preselected, QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }
  // The chosen line's text as the editor listed it, or nothing.
  std::optional<std::string> Chosen() const;

 private:
  QListWidget* list_;
};

}  // namespace config::ui
