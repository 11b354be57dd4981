// Map: the list model and "List Messages"; the origin dialog; the forward
// dialog; the port (editor, list, origin, forward, file-open).
#include "reader/ui/writing_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/fixed_font.h"
#include "reader/ui/editor_window.h"

namespace reader::ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QDialogButtonBox* OkCancel(QDialog* dialog, const QString& ok, const QString& cancel) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* okButton = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  okButton->setDefault(true);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole)->setAutoDefault(false);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// --- The message list -------------------------------------------------------------------

MessageListModel::MessageListModel(MessageList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

int MessageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Size());
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= list_.Size()) {
    return {};
  }
  return Q(list_.Text(static_cast<std::size_t>(index.row())));
}

MessageListWindow::MessageListWindow(MessageList& list, std::optional<std::size_t> preselected,
                                     QWidget* parent)
    : QDialog(parent), model_(list), view_(new QListView(this)) {
  setObjectName(QStringLiteral("listmessage"));
  setWindowTitle(QStringLiteral("List Messages"));
  const QFont fixed = platform::FixedPitchFont();
  view_->setObjectName(QStringLiteral("MessageList"));
  view_->setFont(fixed);
  view_->setUniformItemSizes(true);  // every row is one line: no measuring 100,000 of them
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setModel(&model_);
  if (preselected && *preselected < list.Size()) {
    const QModelIndex index = model_.index(static_cast<int>(*preselected));
    view_->setCurrentIndex(index);
    view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
  connect(view_, &QListView::doubleClicked, this, &QDialog::accept);

  // The column titles stand over their columns: the list's font, the same widths.
  auto* titles = new QLabel(this);
  titles->setObjectName(QStringLiteral("ColumnTitles"));
  titles->setFont(fixed);
  titles->setTextFormat(Qt::PlainText);
  titles->setText(Q(PadColumn("Nr", kListNumberWidth) + PadColumn("By", kListNameWidth) +
                    PadColumn("To", kListNameWidth) + "Subject"));
  titles->setContentsMargins(view_->frameWidth() + 3, 0, 0, 0);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titles);
  layout->addWidget(view_);
  layout->addWidget(OkCancel(this, QStringLiteral("&Ok"), QStringLiteral("&Cancel")));
  const QFontMetrics metrics(fixed);
  resize(metrics.horizontalAdvance(QLatin1Char('M')) * 92, metrics.height() * 28);
  view_->setFocus();
}

std::optional<std::size_t> MessageListWindow::Chosen() const {
  const QModelIndex index = view_->currentIndex();
  if (!index.isValid() || !view_->selectionModel()->isSelected(index)) return std::nullopt;
  return static_cast<std::size_t>(index.row());
}

// --- Origin ----------------------------------------------------------------------------

OriginWindow::OriginWindow(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("OriginDialog"));
  setWindowTitle(QStringLiteral("Originline to use in this Message"));
  list_->setObjectName(QStringLiteral("OriginList"));
  for (const std::string& line : lines) list_->addItem(Q(line));
  // The area's own line first, chosen unless the user picks another.
  if (list_->count() > 0) list_->setCurrentRow(0);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(OkCancel(this, QStringLiteral("&Ok"), QStringLiteral("&Cancel")));
  resize(QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * 50, 300);
}

OriginChoice OriginWindow::Chosen() const {
  OriginChoice choice;
  const int row = list_->currentRow();
  if (row >= 0 && list_->currentItem() != nullptr && list_->currentItem()->isSelected()) {
    choice.row = static_cast<std::size_t>(row);
  }
  return choice;
}

// --- Forward -----------------------------------------------------------------------------

ForwardWindow::ForwardWindow(bool askAka, std::function<bool(const ForwardAddressee&)> accept, QWidget* parent)
    : QDialog(parent), accept_(std::move(accept)), name_(new QLineEdit(this)), aka_(new QLineEdit(this)),
      askAka_(askAka) {
  setObjectName(QStringLiteral("Fordlg"));
  setWindowTitle(QStringLiteral("Forward message "));
  auto* title = new QLabel(QStringLiteral("Forward message To"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  name_->setObjectName(QStringLiteral("ForwardName"));
  name_->setMaxLength(kNameLength);
  aka_->setObjectName(QStringLiteral("ForwardAka"));
  aka_->setMaxLength(kAkaLength);
  aka_->setPlaceholderText(QStringLiteral("2:280/464"));
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Name"), name_);
  if (askAka_) {
    fields->addRow(QStringLiteral("Aka"), aka_);
  } else {
    aka_->hide();
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(fields);
  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
  QPushButton* edit = buttons->addButton(QStringLiteral("&Edit first"), QDialogButtonBox::ActionRole);
  edit->setObjectName(QStringLiteral("ForwardEditFirst"));
  edit->setAutoDefault(false);
  connect(edit, &QPushButton::clicked, this, [this] {
    editFirst_ = true;
    this->accept();
    editFirst_ = result() == QDialog::Accepted;
  });
  layout->addWidget(buttons);
  name_->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * 26);
  name_->setFocus();
}

ForwardAddressee ForwardWindow::Addressee() const {
  return {name_->text().toStdString(), askAka_ ? aka_->text().toStdString() : std::string(), editFirst_};
}

void ForwardWindow::accept() {
  if (accept_ && !accept_(Addressee())) return;  // the check has said why; the dialog stays
  QDialog::accept();
}

// --- The port -------------------------------------------------------------------------------

QtWritingDialogs::QtWritingDialogs(QWidget* owner) : owner_(owner), lastDirectory_(QDir::homePath()) {}

QWidget* QtWritingDialogs::Owner() const { return editor_ != nullptr ? editor_ : owner_; }

void QtWritingDialogs::Run(EditorSession& session) {
  EditorDialog dialog(session, owner_);
  editor_ = &dialog;
  dialog.exec();
  editor_ = nullptr;
}

std::optional<std::size_t> QtWritingDialogs::PickMessage(MessageList& list,
                                                         std::optional<std::size_t> preselected) {
  MessageListWindow dialog(list, preselected, Owner());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

std::optional<OriginChoice> QtWritingDialogs::PickOrigin(const std::vector<std::string>& lines) {
  OriginWindow dialog(lines, Owner());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

std::optional<ForwardAddressee> QtWritingDialogs::AskAddressee(
    bool askAka, const std::function<bool(const ForwardAddressee&)>& accept) {
  ForwardWindow dialog(askAka, accept, Owner());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Addressee();
}

std::optional<std::string> QtWritingDialogs::OpenFileName(const std::string& caption) {
  const QString name =
      QFileDialog::getOpenFileName(Owner(), Q(caption), lastDirectory_, QStringLiteral("All files (*)"));
  if (name.isEmpty()) return std::nullopt;
  lastDirectory_ = QFileInfo(name).absolutePath();
  return QDir::toNativeSeparators(name).toStdString();
}

}  // namespace reader::ui
