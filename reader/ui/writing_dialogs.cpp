// Map: the list model and "List Messages"; the origin dialog; the forward
// dialog; the port (editor, list, origin, forward, file-open).
#include "reader/ui/writing_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/qt/fixed_font.h"
#include "reader/ui/editor_window.h"

namespace reader::ui {
namespace {

// Takes the core's strings as UTF-8, which is what fromStdString decodes; toStdString gives UTF-8
// back on the way to the core.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The box and its buttons belong to the dialog, so nobody deletes them. Enter means the accept
// button: it alone is the default, and Cancel gives up autoDefault so that having the focus does
// not make it the default.
QDialogButtonBox* OkCancel(QDialog* dialog, const QString& ok, const QString& cancel) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* okButton = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  okButton->setDefault(true);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole)->setAutoDefault(false);
  // accept is virtual, so a dialog that overrides it, as ForwardWindow does for its check, gets
  // its own version called from here.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// --- The message list -------------------------------------------------------------------

MessageListModel::MessageListModel(MessageList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

int MessageListModel::rowCount(const QModelIndex& parent) const {
  // A table has no children, so a valid parent has no rows. The reply tree is no exception: it too
  // reaches the view as flat rows, and folding changes how many there are.
  return parent.isValid() ? 0 : static_cast<int>(list_.Size());
}

int MessageListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumns; }

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the list as it is now: Show applies new settings before it resets
  // the model, so the view can still hold an index from a longer list.
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.Size()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const auto column = static_cast<ListColumn>(index.column());
  if (role == Qt::DisplayRole) return Q(list_.Cell(row, column));
  if (role == Qt::FontRole && list_.Unread(row)) {
    // Unread rows stand out as in every mail reader.
    QFont bold = platform::FixedPitchFont();
    bold.setBold(true);
    return bold;
  }
  // An empty QVariant leaves the role to the view's default, so a row that has been read keeps the
  // view's own font.
  return {};
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kListColumns) return {};
  const auto column = static_cast<ListColumn>(section);
  if (role == Qt::DisplayRole) return QString::fromLatin1(ListColumnTitle(column));
  if (role == Qt::ToolTipRole && column == ListColumn::Attributes) {
    return QStringLiteral("N unread, P private, S sent");
  }
  if (role == Qt::ToolTipRole && column == ListColumn::Mark) return QStringLiteral("* marked (M, or a click here)");
  return {};
}

// Called when the list has already changed. The view then forgets its current row and selection,
// so a caller that wants the cursor kept must call GoTo afterwards.
void MessageListModel::Reset() {
  beginResetModel();
  endResetModel();
}

// Repaints one row across its columns and, unlike Reset, leaves cursor and selection alone. It
// fits only changes that keep the number and order of rows.
void MessageListModel::RowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, kListColumns - 1));
}

MessageListWindow::MessageListWindow(MessageList& list, std::optional<std::size_t> preselected, QWidget* parent)
    : QDialog(parent),
      list_(list),
      model_(list),
      view_(new QTreeView(this)),
      threads_(new QCheckBox(QStringLiteral("&Threads"), this)),
      find_(new QLabel(this)),
      clock_([] { return static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()); }) {
  setObjectName(QStringLiteral("listmessage"));
  setWindowTitle(QStringLiteral("List Messages"));
  const QFont fixed = platform::FixedPitchFont();
  view_->setObjectName(QStringLiteral("MessageList"));
  view_->setFont(fixed);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);  // every row is one line: no measuring 100,000 of them
  view_->setAllColumnsShowFocus(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setModel(&model_);
  // The filter lets HandleKey see a key before the tree view does, whose own keyboard search and
  // arrow handling would otherwise take it.
  view_->installEventFilter(this);
  // Column widths from the font, never from the rows (that would read them all).
  const int em = QFontMetrics(fixed).horizontalAdvance(QLatin1Char('M'));
  // Widths count in widths of the letter M, in the order of ListColumn. The last one is only a
  // start, as the header stretches its last section.
  const int widths[kListColumns] = {8, 5, 5, 16, static_cast<int>(kListNameWidth) + 1,
                                    static_cast<int>(kListNameWidth) + 1, 40};
  for (int c = 0; c < kListColumns; ++c) view_->setColumnWidth(c, widths[c] * em);
  QHeaderView* header = view_->header();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setStretchLastSection(true);
  connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
    switch (static_cast<ListColumn>(section)) {
      case ListColumn::Number: SortBy(ListSort::Number); break;
      case ListColumn::Date: SortBy(ListSort::Date); break;
      case ListColumn::From: SortBy(ListSort::From); break;
      case ListColumn::Subject: SortBy(ListSort::Subject); break;
      default: Show(list_.Settings()); break;  // the indicator goes back to the sorted column
    }
  });
  connect(view_, &QTreeView::doubleClicked, this, &QDialog::accept);
  // Only a click in the mark column toggles the mark; a click elsewhere just moves the cursor.
  connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() != static_cast<int>(ListColumn::Mark)) return;
    list_.ToggleMark(static_cast<std::size_t>(index.row()));
    model_.RowChanged(index.row());
  });
  threads_->setObjectName(QStringLiteral("ThreadsBox"));
  // Set before the signal is connected, so that the initial state does not already run Show; the
  // constructor calls that itself once everything is built.
  threads_->setChecked(list.Settings().threaded);
  connect(threads_, &QCheckBox::toggled, this, [this](bool on) {
    ListSettings settings = list_.Settings();
    settings.threaded = on;
    Show(settings);
    // The focus goes back to the list, or the next keys would go to the check box instead of
    // HandleKey.
    view_->setFocus();
  });
  find_->setObjectName(QStringLiteral("FindText"));

  auto* marked = new QHBoxLayout;
  marked->addWidget(new QLabel(QStringLiteral("Marked:"), this));
  const std::pair<const char*, MarkedAction> actions[] = {
      {"&Delete", MarkedAction::Delete},  {"&Write To File", MarkedAction::WriteToFile},
      {"&Print", MarkedAction::Print},    {"For&ward", MarkedAction::Forward},
      {"Mark &Read", MarkedAction::MarkRead},
  };
  for (const auto& [text, action] : actions) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setAutoDefault(false);
    // Without focus of their own the buttons leave the keyboard with the list, so typing and
    // marking go on after a click.
    button->setFocusPolicy(Qt::NoFocus);
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
    const MarkedAction a = action;
    connect(button, &QPushButton::clicked, this, [this, a] { Act(a); });
    marked->addWidget(button);
  }
  marked->addStretch();
  marked->addWidget(threads_);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(find_, 1);
  bottom->addWidget(OkCancel(this, QStringLiteral("&Ok"), QStringLiteral("&Cancel")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addLayout(marked);
  layout->addLayout(bottom);
  const QFontMetrics metrics(fixed);
  int width = metrics.horizontalAdvance(QLatin1Char('M')) * 124;
  int height = metrics.height() * 30;
  // On a small screen the window stays 40 pixels under the usable width and height. Without a
  // primary screen the size from the font stands.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    width = std::min(width, screen->availableGeometry().width() - 40);
    height = std::min(height, screen->availableGeometry().height() - 40);
  }
  resize(width, height);
  // Show must come before GoTo: it resets the model, which would drop a cursor set earlier.
  Show(list.Settings());
  GoTo(preselected);
  view_->setFocus();
}

// The current index alone is not enough: Ctrl and a click can deselect a row that stays current,
// and then nothing counts as chosen.
std::optional<std::size_t> MessageListWindow::Current() const {
  const QModelIndex index = view_->currentIndex();
  if (!index.isValid() || !view_->selectionModel()->isSelected(index)) return std::nullopt;
  return static_cast<std::size_t>(index.row());
}

// No row, or one past the end, leaves the cursor where it is, so callers can pass on a failed
// search unchecked. In single selection mode setCurrentIndex also selects the row, which Current
// depends on.
void MessageListWindow::GoTo(std::optional<std::size_t> row) {
  if (!row || *row >= list_.Size()) return;
  const QModelIndex index = model_.index(static_cast<int>(*row), 0);
  view_->setCurrentIndex(index);
  view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void MessageListWindow::Show(const ListSettings& settings) {
  const std::optional<std::size_t> current = Current();
  // The cursor is remembered as a message number, since the row number means nothing once Apply
  // has reordered the list. The 0 is never looked up: without a current row the last line skips
  // GoTo.
  const msgbase::MessageNumber at = current ? list_.MessageOf(*current) : 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  list_.Apply(settings);
  model_.Reset();
  QApplication::restoreOverrideCursor();
  // Read back from the list rather than from the argument, so that the arrow shows what the list
  // holds after Apply.
  const ListSort sort = list_.Settings().sort;
  const int column = static_cast<int>(sort == ListSort::Number ? ListColumn::Number
                                      : sort == ListSort::Date ? ListColumn::Date
                                      : sort == ListSort::From ? ListColumn::From
                                                               : ListColumn::Subject);
  // Setting the indicator does not emit sectionClicked, so this cannot start another sort.
  view_->header()->setSortIndicator(column, list_.Settings().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  if (current) GoTo(list_.RowOf(at));
}

void MessageListWindow::SortBy(ListSort sort) {
  ListSettings settings = list_.Settings();
  // The sorted column again turns the order round.
  settings.descending = settings.sort == sort && !settings.descending;
  // Set only after the direction, which compares with the old column. Date ascending and Date
  // again gives descending, a third time ascending; going from there to From starts ascending.
  settings.sort = sort;
  Show(settings);
}

// The action is stored before the dialog closes, because PickMessage reads it through Choice after
// exec returns. OK and a double click do not come through here and leave it None.
void MessageListWindow::Act(MarkedAction action) {
  action_ = action;
  QDialog::accept();
}

ListChoice MessageListWindow::Choice() const { return {Current(), action_}; }

void MessageListWindow::ShowFindText() {
  find_->setText(typed_.Text().empty() ? QString() : QStringLiteral("Find: ") + Q(typed_.Text()));
}

// Returning true ends the key here. Keys HandleKey declines go on to the view, and those the view
// ignores reach keyPressEvent of the dialog.
bool MessageListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void MessageListWindow::keyPressEvent(QKeyEvent* event) {
  // Escape while a text is being typed takes the text back, not the list.
  if (event->key() == Qt::Key_Escape && typed_.Typing(clock_())) {
    typed_.Clear();
    ShowFindText();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool MessageListWindow::HandleKey(QKeyEvent* event) {
  // The keypad flag is dropped so that + and - there work like those of the main keys.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // Falls back to row 0 when nothing is selected, a start for searching; the M branch asks Current
  // again, so that it does not mark a row nobody chose.
  const std::size_t current = Current().value_or(0);
  if (mods == Qt::ControlModifier) {
    const ListSort sorts[] = {ListSort::Number, ListSort::Date, ListSort::From, ListSort::Subject};
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_4) {
      // The digit keys have consecutive codes, so Ctrl+3 gives index 2, the sender.
      SortBy(sorts[event->key() - Qt::Key_1]);
      return true;
    }
    return false;
  }
  // Alt combinations must pass, as they are the shortcuts of the buttons and the Threads box.
  if ((mods & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0) return false;
  const auto tree = [&](TreeKey key) {
    // In a flat list the key is declined and goes to the view, which scrolls with Left and Right.
    if (!list_.Settings().threaded) return false;
    const std::size_t before = list_.Size();
    const std::size_t row = list_.TreeKeyPressed(key, current);
    // A changed number of rows means something was folded or unfolded, and only then is the model
    // reset. GoTo follows in both cases, because a reset loses the cursor.
    if (list_.Size() != before) model_.Reset();
    GoTo(row);
    return true;
  };
  switch (event->key()) {
    case Qt::Key_Left: return tree(TreeKey::Left);
    case Qt::Key_Right: return tree(TreeKey::Right);
    case Qt::Key_Plus: return tree(TreeKey::Plus);
    case Qt::Key_Minus: return tree(TreeKey::Minus);
    case Qt::Key_Asterisk: return tree(TreeKey::Asterisk);
    case Qt::Key_Delete:
      Act(MarkedAction::Delete);
      return true;
    case Qt::Key_Backspace:
      // Back may find no row; GoTo then leaves the cursor alone while the label still shows the
      // shortened text.
      GoTo(typed_.Back(list_, current));
      ShowFindText();
      return true;
    default: break;
  }
  // M marks (and steps on, to mark the next) unless a text is being typed;
  // a capital M begins a text ("Mike").
  const std::uint64_t now = clock_();
  if (event->key() == Qt::Key_M && mods == Qt::NoModifier && !typed_.Typing(now)) {
    // Nothing selected: the key is used up without marking. This also rules out an empty list,
    // where Size() - 1 below would wrap around.
    if (!Current()) return true;
    list_.ToggleMark(current);
    model_.RowChanged(static_cast<int>(current));
    // On the last row the cursor stays: with 10 rows, row 9 gives min(10, 9).
    GoTo(std::min(current + 1, list_.Size() - 1));
    return true;
  }
  const QString text = event->text();
  // Keys without printable text, such as arrows, Enter and Escape, are left to the view and the
  // dialog. A space joins a text being typed, but cannot begin one.
  if (text.isEmpty() || !text.at(0).isPrint() || (text == QStringLiteral(" ") && !typed_.Typing(now))) return false;
  // A new text starts at the row under the cursor, one that goes on from there.
  const std::optional<std::size_t> found = typed_.Type(list_, text.toStdString(), now, current);
  ShowFindText();
  GoTo(found);
  return true;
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

// With no line selected the choice keeps its default row, and the dialog still counts as accepted.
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
    // The field exists as a child of the dialog either way; outside the layout it would be drawn
    // over the other widgets if not hidden.
    aka_->hide();
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(fields);
  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
  // A button with ActionRole triggers neither accepted nor rejected of the box, hence its own
  // connection below.
  QPushButton* edit = buttons->addButton(QStringLiteral("&Edit first"), QDialogButtonBox::ActionRole);
  edit->setObjectName(QStringLiteral("ForwardEditFirst"));
  edit->setAutoDefault(false);
  connect(edit, &QPushButton::clicked, this, [this] {
    // Set before the check runs, so that the addressee it gets already says "edit first". If the
    // check refuses, the result is not Accepted and the flag falls back, so a later OK does not
    // carry it.
    editFirst_ = true;
    // The this-> is needed: inside the constructor the bare name means the parameter, which has
    // been moved from.
    this->accept();
    editFirst_ = result() == QDialog::Accepted;
  });
  layout->addWidget(buttons);
  name_->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * 26);
  name_->setFocus();
}

ForwardAddressee ForwardWindow::Addressee() const {
  // Without the Aka field the address is always empty, whatever the hidden edit holds.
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
  // While exec runs, the other dialogs take the editor as parent through Owner. The pointer must
  // be cleared afterwards, since the dialog lives on this stack frame.
  editor_ = &dialog;
  dialog.exec();
  editor_ = nullptr;
}

ListChoice QtWritingDialogs::PickMessage(MessageList& list, std::optional<std::size_t> preselected) {
  MessageListWindow dialog(list, preselected, Owner());
  // Cancel answers a default choice, even when a row was selected.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Choice();
}

std::optional<OriginChoice> QtWritingDialogs::PickOrigin(const std::vector<std::string>& lines) {
  OriginWindow dialog(lines, Owner());
  // Cancel gives no value at all, which differs from OK with no line selected.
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
  // Only a chosen file moves the starting directory; cancelling keeps the last one. The first call
  // starts in the home directory.
  lastDirectory_ = QFileInfo(name).absolutePath();
  return QDir::toNativeSeparators(name).toStdString();
}

}  // namespace reader::ui
