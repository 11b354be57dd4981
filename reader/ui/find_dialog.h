// "Find": the window of Find (Ctrl+F) and the Qt form of the core's FindWindow
// port. It is not modal: the main window stays usable while a search runs.
// It hands the typed text and the choices to the Reader and paints the
// Reader's results and status; the search itself runs in the core, on a
// thread of its own, whose news the window's event loop passes on
// (FindWindow::Wake).
//
// Keys: Enter finds, and the focus goes on to the results; Down goes from the
// text to the results, Ctrl+F back to the text; Enter or a double-click on a
// result opens it; Escape cancels a running search, and closes the window
// when none runs.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include "reader/core/find_ports.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace reader {
class Reader;
}

namespace reader::ui {

// The results of the Reader's search as rows of area, number, from, subject
// and date. Sync() catches up with what the Reader holds: rows added as they
// are found, all of them anew after a new search.
class SearchResultsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kArea, kNumber, kFrom, kSubject, kDate, kColumns };

  explicit SearchResultsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void Attach(const Reader* reader) { reader_ = reader; }
  void Sync();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const Reader* reader_ = nullptr;
  int rows_ = 0;  // the rows the view knows of
  std::uint64_t generation_ = 0;
};

class FindDialog : public QDialog, public FindWindow {
  Q_OBJECT

 public:
  explicit FindDialog(QWidget* parent = nullptr);
  // The core this window works on. Set before the window is shown.
  void Attach(Reader* reader);

  // FindWindow.
  void Open(const SearchQuery& query) override;
  void Refresh() override;
  void Hide() override { hide(); }
  void Wake() override;

  // What the fields say now.
  SearchQuery Query() const;

  QLineEdit* TextField() const { return text_; }
  QTreeView* Results() const { return results_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* FindButton() const { return find_; }
  QPushButton* CancelButton() const { return cancel_; }

  // Escape: a running search is cancelled; without one the window closes.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The fields show `query`.
  void Fill(const SearchQuery& query);
  // The results, the progress and the status as the Reader holds them.
  void Paint();
  void StartSearch();
  void OpenCurrentResult();

  Reader* reader_ = nullptr;
  SearchResultsModel model_;
  QLineEdit* text_;
  QCheckBox* from_;
  QCheckBox* to_;
  QCheckBox* subject_;
  QCheckBox* body_;
  QRadioButton* thisArea_;
  QRadioButton* newMailAreas_;
  QRadioButton* allAreas_;
  QCheckBox* wholeWord_;
  QPushButton* find_;
  QPushButton* cancel_;
  QPushButton* close_;
  QProgressBar* progress_;
  QLabel* status_;
  QTreeView* results_;
};

}  // namespace reader::ui
