// The font choice of the reader: Qt's font chooser with a colour list beside it
// (the 16 classic text colours), and the size limited to a range of points.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

namespace reader::ui {

class FontChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  FontChoiceDialog(const QString& title, const QFont& font, const QColor& colour, int minPoints, int maxPoints,
                   QWidget* parent = nullptr);

  QFont SelectedFont() const;
  QColor SelectedColour() const;
  QFontDialog* Chooser() const { return chooser_; }
  QComboBox* Colours() const { return colours_; }

  // The 16 colours offered, with their names.
  static const std::vector<std::pair<QString, QColor>>& TextColours();

  void accept() override;

 private:
  // The style of `family` nearest to the slant and weight given.
  static QString ClosestStyle(const QString& family, bool italic, int weight);

  QFontDialog* chooser_;
  QString shownFamily_;  // the family the chooser showed before its latest change
  bool italic_ = false;  // the slant and weight the user last chose
  int weight_ = 400;
  QComboBox* colours_;
  int minPoints_;
  int maxPoints_;
};

}  // namespace reader::ui
