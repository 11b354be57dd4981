// Map: the results model; building the window; the port; keys.
#include "reader/ui/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

#include "reader/core/reader.h"

namespace reader::ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kProgressSteps = 1000;

}  // namespace

// --- The results -----------------------------------------------------------------------------

void SearchResultsModel::Sync() {
  if (reader_ == nullptr) return;
  const int count = static_cast<int>(reader_->SearchResults().size());
  const std::uint64_t generation = reader_->Search().generation;
  if (generation != generation_ || count < rows_) {
    beginResetModel();
    generation_ = generation;
    rows_ = count;
    endResetModel();
    return;
  }
  if (count > rows_) {
    beginInsertRows(QModelIndex(), rows_, count - 1);
    rows_ = count;
    endInsertRows();
  }
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int SearchResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
  if (reader_ == nullptr || !index.isValid() || index.row() >= rows_) return {};
  const SearchHit& hit = reader_->SearchResults()[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole && index.column() == kNumber) {
    return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kArea: return Q(hit.areaName);
    case kNumber: return QString::number(hit.number);
    case kFrom: return Q(hit.from);
    case kSubject: return Q(hit.subject);
    case kDate: return Q(reader_->DateText(hit.written));
    default: return {};
  }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kTitles[] = {"Area", "Nr", "From", "Subject", "Date"};
  if (section < 0 || section >= kColumns) return {};
  return QString::fromLatin1(kTitles[section]);
}

// --- The window --------------------------------------------------------------------------------

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      model_(this),
      text_(new QLineEdit(this)),
      from_(new QCheckBox(QStringLiteral("F&rom"), this)),
      to_(new QCheckBox(QStringLiteral("&To"), this)),
      subject_(new QCheckBox(QStringLiteral("&Subject"), this)),
      body_(new QCheckBox(QStringLiteral("&Body"), this)),
      thisArea_(new QRadioButton(QStringLiteral("This &area"), this)),
      newMailAreas_(new QRadioButton(QStringLiteral("Areas with &new mail"), this)),
      allAreas_(new QRadioButton(QStringLiteral("A&ll areas"), this)),
      wholeWord_(new QCheckBox(QStringLiteral("&Whole word"), this)),
      find_(new QPushButton(QStringLiteral("&Find"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)),
      close_(new QPushButton(QStringLiteral("Cl&ose"), this)),
      progress_(new QProgressBar(this)),
      status_(new QLabel(this)),
      results_(new QTreeView(this)) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);

  text_->setObjectName(QStringLiteral("FindText"));
  allAreas_->setObjectName(QStringLiteral("FindAllAreas"));
  auto* textLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
  textLabel->setBuddy(text_);

  auto* fields = new QGroupBox(QStringLiteral("Look in"), this);
  auto* fieldsLayout = new QHBoxLayout(fields);
  for (QCheckBox* box : {from_, to_, subject_, body_}) fieldsLayout->addWidget(box);
  fieldsLayout->addStretch();
  auto* scope = new QGroupBox(QStringLiteral("Areas"), this);
  auto* scopeLayout = new QHBoxLayout(scope);
  for (QRadioButton* radio : {thisArea_, newMailAreas_, allAreas_}) scopeLayout->addWidget(radio);
  scopeLayout->addStretch();

  find_->setObjectName(QStringLiteral("FindButton"));
  find_->setDefault(true);
  cancel_->setObjectName(QStringLiteral("FindCancel"));
  cancel_->setAutoDefault(false);
  close_->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(find_);
  buttons->addWidget(cancel_);
  buttons->addWidget(close_);
  buttons->addStretch();

  progress_->setObjectName(QStringLiteral("FindProgress"));
  progress_->setRange(0, kProgressSteps);
  progress_->setTextVisible(false);
  status_->setObjectName(QStringLiteral("FindStatus"));
  status_->setTextFormat(Qt::PlainText);
  status_->setWordWrap(true);

  model_.setObjectName(QStringLiteral("FindResultsModel"));
  results_->setObjectName(QStringLiteral("FindResults"));
  results_->setModel(&model_);
  results_->setRootIsDecorated(false);
  results_->setUniformRowHeights(true);  // one line a row: no measuring of thousands of them
  results_->setAllColumnsShowFocus(true);
  results_->setAlternatingRowColors(true);
  results_->setSelectionMode(QAbstractItemView::SingleSelection);
  results_->setSelectionBehavior(QAbstractItemView::SelectRows);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const QFontMetrics metrics(font());
  const int m = metrics.horizontalAdvance(QLatin1Char('M'));
  results_->header()->setStretchLastSection(false);
  results_->header()->resizeSection(SearchResultsModel::kArea, m * 12);
  results_->header()->resizeSection(SearchResultsModel::kNumber, m * 5);
  results_->header()->resizeSection(SearchResultsModel::kFrom, m * 13);
  results_->header()->resizeSection(SearchResultsModel::kSubject, m * 24);
  results_->header()->resizeSection(SearchResultsModel::kDate, m * 6);
  results_->header()->setSectionResizeMode(SearchResultsModel::kSubject, QHeaderView::Stretch);

  auto* top = new QGridLayout;
  top->addWidget(textLabel, 0, 0);
  top->addWidget(text_, 0, 1);
  top->addWidget(fields, 1, 0, 1, 2);
  top->addWidget(scope, 2, 0, 1, 2);
  top->addWidget(wholeWord_, 3, 0, 1, 2);
  auto* head = new QHBoxLayout;
  head->addLayout(top, 1);
  head->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addWidget(results_, 1);
  resize(m * 64, metrics.height() * 30);

  connect(find_, &QPushButton::clicked, this, &FindDialog::StartSearch);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (reader_ != nullptr) reader_->CancelSearch();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::hide);
  connect(results_, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { OpenCurrentResult(); });
  text_->installEventFilter(this);
  results_->installEventFilter(this);
  // Ctrl+F in the window goes back to the text, as it opens the window.
  auto* again = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  connect(again, &QShortcut::activated, this, [this] {
    text_->setFocus();
    text_->selectAll();
  });
  Fill(SearchQuery{});
  Paint();
}

void FindDialog::Attach(Reader* reader) {
  reader_ = reader;
  model_.Attach(reader);
}

SearchQuery FindDialog::Query() const {
  SearchQuery query;
  query.text = text_->text().toStdString();
  query.fields = SearchFields{from_->isChecked(), to_->isChecked(), subject_->isChecked(), body_->isChecked()};
  query.scope = allAreas_->isChecked()       ? SearchScope::AllAreas
                : newMailAreas_->isChecked() ? SearchScope::NewMailAreas
                                             : SearchScope::CurrentArea;
  query.wholeWord = wholeWord_->isChecked();
  return query;
}

void FindDialog::StartSearch() {
  if (reader_ == nullptr) return;
  reader_->StartSearch(Query());
  // The results are what comes next: Enter opens the first, Down goes on.
  if (reader_->Search().running) results_->setFocus();
}

void FindDialog::OpenCurrentResult() {
  const QModelIndex index = results_->currentIndex();
  if (reader_ == nullptr || !index.isValid()) return;
  reader_->OpenSearchResult(static_cast<std::size_t>(index.row()));
}

// --- The port ------------------------------------------------------------------------------------

void FindDialog::Open(const SearchQuery& query) {
  Fill(query);
  if (reader_ == nullptr) return;
  Paint();
  show();
  raise();
  activateWindow();
  text_->setFocus();
  text_->selectAll();
}

void FindDialog::Refresh() { Paint(); }

void FindDialog::Fill(const SearchQuery& query) {
  text_->setText(Q(query.text));
  from_->setChecked(query.fields.from);
  to_->setChecked(query.fields.to);
  subject_->setChecked(query.fields.subject);
  body_->setChecked(query.fields.body);
  thisArea_->setChecked(query.scope == SearchScope::CurrentArea);
  newMailAreas_->setChecked(query.scope == SearchScope::NewMailAreas);
  allAreas_->setChecked(query.scope == SearchScope::AllAreas);
  wholeWord_->setChecked(query.wholeWord);
}

void FindDialog::Paint() {
  model_.Sync();
  if (reader_ == nullptr) {
    progress_->setVisible(false);
    cancel_->setEnabled(false);
    return;
  }
  const SearchStatus& status = reader_->Search();
  progress_->setVisible(status.running);
  progress_->setValue(static_cast<int>(status.fraction * kProgressSteps));
  cancel_->setEnabled(status.running);
  QString text = Q(status.text);
  for (const std::string& area : status.notSearched) text += QStringLiteral("\nNot searched: ") + Q(area);
  status_->setText(text);
  // The first result found is ready to be opened with Enter.
  if (!results_->currentIndex().isValid() && model_.rowCount() > 0) {
    results_->setCurrentIndex(model_.index(0, 0));
  }
  // A Find Next walks in the background: the main window says it is busy.
  if (QWidget* owner = parentWidget()) {
    if (status.nextRunning) {
      owner->setCursor(Qt::BusyCursor);
    } else {
      owner->unsetCursor();
    }
  }
}

void FindDialog::Wake() {
  // On the search's thread: the poll is posted to this window's thread.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (reader_ != nullptr) reader_->PollSearch();
      },
      Qt::QueuedConnection);
}

// --- Keys ------------------------------------------------------------------------------------------

void FindDialog::reject() {
  if (reader_ != nullptr && reader_->Search().running) {
    reader_->CancelSearch();
    return;
  }
  QDialog::reject();
}

bool FindDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Enter on a result opens it (not the Find button, the dialog's default).
  if (watched == results_ && enter) {
    OpenCurrentResult();
    return true;
  }
  // Down from the text goes on to the results.
  if (watched == text_ && key->key() == Qt::Key_Down && model_.rowCount() > 0) {
    results_->setFocus();
    if (!results_->currentIndex().isValid()) results_->setCurrentIndex(model_.index(0, 0));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace reader::ui
