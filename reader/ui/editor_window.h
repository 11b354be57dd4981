// The editor window, dialog 200 "Wrenmoor (Editor)": full screen and modal,
// with the From/To/Subject edits and their addresses, the body in a
// fixed-pitch font, the attribute check boxes the target area has, the origin
// line, and "&Save", "&Cancel", "&Import", "O&rigin". Everything it does is
// decided by the EditorSession it shows; the window passes each edit, click and
// button on and repaints from the session.
#pragma once

#include <QDialog>
#include <QMap>

#include "reader/core/editor_session.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace reader::ui {

class EditorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit EditorDialog(EditorSession& session, QWidget* parent = nullptr);

  // The control with a dialog id (editor_id), or null when this target lacks it.
  QWidget* Control(int id) const { return controls_.value(id, nullptr); }
  QLineEdit* Edit(int id) const;
  QPlainTextEdit* Body() const { return body_; }
  QCheckBox* CheckBox(int id) const;

  // Escape and closing the window are the Cancel button.
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* AddEdit(int id, EditField field);
  QLabel* AddLabel(const QString& text);
  QPushButton* AddButton(int id, const QString& text);
  void Refresh();
  void PlaceCursor();
  void BodyChanged();
  void Save();
  void Import();

  EditorSession& session_;
  QMap<int, QWidget*> controls_;
  QMap<int, EditField> fields_;
  QList<QLabel*> labels_;
  QPlainTextEdit* body_ = nullptr;
  QGroupBox* group_ = nullptr;
  bool filling_ = false;
};

}  // namespace reader::ui
