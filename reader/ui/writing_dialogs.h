// The dialogs of the writing commands and the Qt form of their ports: "List
// Messages" (a view of columns over a model of the core's MessageList, so that
// an area of 100,000 messages costs no widget per row), "Originline to use in
// this Message", "Forward message ", the file-open dialog, and the editor
// window's runner.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

#include "reader/core/message_list.h"
#include "reader/core/writing_ports.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeView;
class QListWidget;

namespace reader::ui {

// The rows of a MessageList, a column each; a row is read and its texts made
// when the view asks for it, which a view of uniform rows does for the rows it
// shows.
class MessageListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit MessageListModel(MessageList& list, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The list's rows changed order or number (sorting, the tree, folding).
  void Reset();
  // Row `row` changed (its mark).
  void RowChanged(int row);

 private:
  MessageList& list_;
};

// "List Messages": the columns over a fixed-pitch list, sorted by a click on a
// column title or Ctrl+1 to Ctrl+4, the reply tree with "&Threads", folded
// with Left, Right, + and -; M marks, typing finds a sender or subject; the
// buttons act on the marked messages.
class MessageListWindow : public QDialog {
  Q_OBJECT

 public:
  MessageListWindow(MessageList& list, std::optional<std::size_t> preselected, QWidget* parent = nullptr);
  QTreeView* List() const { return view_; }
  QCheckBox* ThreadsBox() const { return threads_; }
  QLabel* FindLabel() const { return find_; }
  // The answer: the current row, and the action asked for (None for OK).
  ListChoice Choice() const;
  // The milliseconds type-to-find measures its pauses by (a test sets them).
  void SetClock(std::function<std::uint64_t()> clock) { clock_ = std::move(clock); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::optional<std::size_t> Current() const;
  void GoTo(std::optional<std::size_t> row);
  // Shows the list as `settings` say and keeps the cursor on its message.
  void Show(const ListSettings& settings);
  void SortBy(ListSort sort);
  void Act(MarkedAction action);
  bool HandleKey(QKeyEvent* event);
  void ShowFindText();

  MessageList& list_;
  MessageListModel model_;
  QTreeView* view_;
  QCheckBox* threads_;
  QLabel* find_;
  TypeToFind typed_;
  MarkedAction action_ = MarkedAction::None;
  std::function<std::uint64_t()> clock_;
};

// "Originline to use in this Message".
class OriginWindow : public QDialog {
  Q_OBJECT

 public:
  OriginWindow(const std::vector<std::string>& lines, QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }
  OriginChoice Chosen() const;

 private:
  QListWidget* list_;
};

// "Forward message ": the name and the Aka of the addressee.
class ForwardWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kNameLength = 36, kAkaLength = 20;
  // Without `askAka` (a target that is not netmail) the Aka field is not shown.
  ForwardWindow(bool askAka, std::function<bool(const ForwardAddressee&)> accept, QWidget* parent = nullptr);
  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* AkaEdit() const { return aka_; }
  ForwardAddressee Addressee() const;
  void accept() override;

 private:
  std::function<bool(const ForwardAddressee&)> accept_;
  QLineEdit* name_;
  QLineEdit* aka_;
  bool askAka_;
  bool editFirst_ = false;
};

class QtWritingDialogs : public EditorWindow,
                         public MessageListDialog,
                         public OriginDialog,
                         public ForwardDialog,
                         public FileOpenDialog {
 public:
  explicit QtWritingDialogs(QWidget* owner);

  void Run(EditorSession& session) override;
  ListChoice PickMessage(MessageList& list, std::optional<std::size_t> preselected) override;
  std::optional<OriginChoice> PickOrigin(const std::vector<std::string>& lines) override;
  std::optional<ForwardAddressee> AskAddressee(bool askAka,
                                               const std::function<bool(const ForwardAddressee&)>& accept) override;
  std::optional<std::string> OpenFileName(const std::string& caption) override;

 private:
  // The editor window while it runs: the dialogs it opens belong to it.
  QWidget* Owner() const;

  QWidget* owner_;
  QWidget* editor_ = nullptr;
  QString lastDirectory_;
};

}  // namespace reader::ui
