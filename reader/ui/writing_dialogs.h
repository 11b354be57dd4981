// The dialogs of the writing commands and the Qt form of their ports: "List
// Messages" (a list view over a model of the core's MessageList, so that an
// area of 100,000 messages costs no widget per row), "Originline to use in
// this Message", "Forward message ", the file-open dialog, and the editor
// window's runner.
#pragma once

#include <QAbstractListModel>
#include <QDialog>

#include "reader/core/message_list.h"
#include "reader/core/writing_ports.h"

class QLineEdit;
class QListView;
class QListWidget;

namespace reader::ui {

// The rows of a MessageList; each row is read and its text made when the view
// asks for it, which a view of uniform rows does for the rows it shows.
class MessageListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit MessageListModel(MessageList& list, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  MessageList& list_;
};

// "List Messages": "Nr", "By", "To", "Subject" over a fixed-pitch list.
class MessageListWindow : public QDialog {
  Q_OBJECT

 public:
  MessageListWindow(MessageList& list, std::optional<std::size_t> preselected, QWidget* parent = nullptr);
  QListView* List() const { return view_; }
  std::optional<std::size_t> Chosen() const;

 private:
  MessageListModel model_;
  QListView* view_;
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
  std::optional<std::size_t> PickMessage(MessageList& list, std::optional<std::size_t> preselected) override;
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
