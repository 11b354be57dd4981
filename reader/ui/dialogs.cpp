// Map: area pick; new-mail scan; hidden info; about; the port (fonts, help,
// printer, files).
#include "reader/ui/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/fixed_font.h"
#include "reader/core/reader.h"
#include "reader/ui/font_choice_dialog.h"
#include "reader/ui/font_mapping.h"
#include "reader/ui/toolbar_bitmaps.h"

namespace reader::ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The role decides whether a click makes the box emit accepted or rejected. Auto-default is off so
// that a focused button does not take over the Enter key from the one the caller makes the
// default.
QPushButton* Button(QDialogButtonBox* box, const QString& text, QDialogButtonBox::ButtonRole role) {
  auto* button = box->addButton(text, role);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// --- Area pick --------------------------------------------------------------------

AreaPickDialog::AreaPickDialog(const std::vector<std::string>& rows, std::optional<std::size_t> preselected,
                               QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("Changearea"));
  setWindowTitle(QStringLiteral("Change Area"));
  // The wait cursor covers the filling of a long list; the override is a stack, so it needs the
  // matching restore below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  list_->setObjectName(QStringLiteral("AreaList"));
  list_->setFont(platform::FixedPitchFont());
  for (const std::string& row : rows) list_->addItem(Q(row));
  // A preselected row beyond the end is ignored, and the list then opens with no row selected.
  if (preselected && *preselected < rows.size()) {
    list_->setCurrentRow(static_cast<int>(*preselected));
    list_->scrollToItem(list_->currentItem(), QAbstractItemView::PositionAtCenter);
  }
  QApplication::restoreOverrideCursor();

  auto* title = new QLabel(QStringLiteral("  AreaName "), this);
  title->setFrameShape(QFrame::Panel);
  title->setFrameShadow(QFrame::Sunken);
  title->setFont(list_->font());
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = Button(buttons, QStringLiteral("&ok"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  Button(buttons, QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double-click answers like the ok button, with the row it has just selected.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  // Wide enough for the longest row (name and description whole), at least
  // 72 columns, within the screen.
  const QFontMetrics metrics(list_->font());
  // Starts from 72 columns of the fixed font and grows with the longest row: at 8 pixels a
  // character that is 576 pixels, and a row of 90 characters raises it to 720. The scroll bar and
  // the margins are added afterwards.
  int widest = metrics.horizontalAdvance(QLatin1Char('M')) * 72;
  for (const std::string& row : rows) widest = std::max(widest, metrics.horizontalAdvance(Q(row)));
  int width = widest + list_->verticalScrollBar()->sizeHint().width() + 60;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    width = std::min(width, screen->availableGeometry().width() - 40);
  }
  resize(width, metrics.height() * 22);
  // The list takes the focus so that the arrow keys move through the areas as soon as the dialog
  // opens.
  list_->setFocus();
}

// Meant to be asked after the dialog was accepted. A list can have a current row that is not
// selected, so the selection is checked too, and accepting with nothing selected answers nothing.
std::optional<std::size_t> AreaPickDialog::Chosen() const {
  const int row = list_->currentRow();
  if (row < 0 || list_->currentItem() == nullptr || !list_->currentItem()->isSelected()) return std::nullopt;
  return static_cast<std::size_t>(row);
}

// --- New-mail scan ----------------------------------------------------------------

NewMailDialog::NewMailDialog(std::function<void(ScanDisplay&)> scan, QWidget* parent)
    : QDialog(parent),
      scan_(std::move(scan)),
      time_(new QLabel(QStringLiteral("Wait Starting up"), this)),
      area_(new QLabel(this)),
      type_(new QLabel(this)) {
  setObjectName(QStringLiteral("NewMail"));
  setWindowTitle(QStringLiteral("Newmail Scan"));
  auto* heading = new QLabel(QStringLiteral("Scanning For Newmail"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  heading->setAlignment(Qt::AlignCenter);
  auto* wait = new QLabel(QStringLiteral("Please Wait"), this);
  wait->setAlignment(Qt::AlignCenter);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Time :"), time_);
  fields->addRow(QStringLiteral("Area :"), area_);
  fields->addRow(QStringLiteral("Type :"), type_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(wait);
  layout->addLayout(fields);
  // The width is fixed at 34 characters, so the dialog does not change size as the scan puts area
  // names of different lengths into the fields.
  const int width = QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * 34;
  setFixedWidth(width);
  area_->setMinimumWidth(width / 2);
}

void NewMailDialog::Set(QLabel* field, const std::string& text) {
  field->setText(Q(text));
  // The scan runs without returning to the event loop: paint the field now.
  field->repaint();
}

// Centres the dialog on the primary screen, not over its owner, each time it is shown. The scan is
// left to a short timer instead of being run here, because it would hold up the event loop before
// the dialog had been painted.
void NewMailDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect g = screen->geometry();
    move(g.center() - QPoint(width() / 2, height() / 2));
  }
  // A dialog can get more than one show event; the flag keeps a later one from starting the scan
  // again.
  if (started_) return;
  started_ = true;
  start_.start(kStartDelayMs, this);
}

// Runs the whole scan inside this handler, so the exec() in RunNewMailScan returns only once the
// scan is over. Ticks of other timers go to the base class.
void NewMailDialog::timerEvent(QTimerEvent* event) {
  if (event->timerId() != start_.timerId()) {
    QDialog::timerEvent(event);
    return;
  }
  // The first tick only: the scan runs once, and the dialog closes after it.
  start_.stop();
  // An empty function is allowed: the dialog then just closes.
  if (scan_) scan_(*this);
  reject();
}

// --- Keys ------------------------------------------------------------------------

KeysDialog::KeysDialog(const std::vector<std::pair<std::string, std::string>>& rows, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(static_cast<int>(rows.size()), 2, this)) {
  setObjectName(QStringLiteral("Keys"));
  setWindowTitle(QStringLiteral("Keys"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("What it does")});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setWordWrap(false);
  // Each row is a pair, the key first and its description second; the table takes ownership of the
  // items.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    table_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(Q(rows[i].first)));
    table_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Q(rows[i].second)));
  }
  // The columns are fitted to their texts first; stretching the last one then only fills the room
  // left over.
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  auto* buttons = new QDialogButtonBox(this);
  Button(buttons, QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Wide enough for both columns whole, tall enough for every row, within the screen.
  int width = table_->columnWidth(0) + table_->columnWidth(1) + 60;
  int height = table_->horizontalHeader()->height() + 80;
  // Adds up the real row heights, on top of the column titles and 80 pixels for the button and
  // margins. A table taller than the screen allows is cut to fit below, and its rows scroll.
  for (int row = 0; row < table_->rowCount(); ++row) height += table_->rowHeight(row);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    width = std::min(width, screen->availableGeometry().width() - 40);
    height = std::min(height, screen->availableGeometry().height() - 40);
  }
  resize(width, height);
}

// --- Hidden info ------------------------------------------------------------------

HiddenInfoDialog::HiddenInfoDialog(const std::vector<std::string>& texts, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HiddenInfo"));
  setWindowTitle(QStringLiteral("More Info From Message"));
  auto* layout = new QVBoxLayout(this);
  const QFont fixed = platform::FixedPitchFont();
  // The number of labels is fixed: texts that are not there leave their labels empty, and texts
  // beyond the last label are not shown. The names count from 101, so the first text is in Text101
  // and the second in Text102.
  for (std::size_t i = 0; i < kHiddenInfoTexts; ++i) {
    auto* label = new QLabel(i < texts.size() ? Q(texts[i]) : QString(), this);
    label->setObjectName(QStringLiteral("Text%1").arg(101 + i));
    label->setFont(fixed);
    // Message data may hold angle brackets or tags; as plain text they are shown as they are and
    // not taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QLatin1Char('M')) * 78);
    layout->addWidget(label);
    texts_.push_back(label);
  }
  auto* buttons = new QDialogButtonBox(this);
  Button(buttons, QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// --- About ------------------------------------------------------------------------

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(QStringLiteral("About ") + Q(WindowTitle()));
  auto* picture = new QPushButton(this);
  picture->setObjectName(QStringLiteral("AboutPicture"));
  const QImage image = AboutBitmap();
  picture->setIcon(QIcon(QPixmap::fromImage(image)));
  // Without this the picture would be scaled down to the style's usual icon size.
  picture->setIconSize(image.size());
  picture->setFlat(true);
  // The picture is a button only in form: nothing is connected to it, and without the focus it
  // stays out of the Tab order.
  picture->setFocusPolicy(Qt::NoFocus);
  auto* line1 = new QLabel(QStringLiteral("Reader Writer for"), this);
  auto* line2 = new QLabel(QStringLiteral("Hudson, Squish, Fido, Jam, Ezycom"), this);
  auto* version = new QLabel(Q(WindowTitle()), this);
  for (QLabel* label : {version, line1, line2}) label->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(this);
  Button(buttons, QStringLiteral("&Continue"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  layout->addWidget(version);
  layout->addWidget(line1);
  layout->addWidget(line2);
  layout->addWidget(buttons);
}

// --- The port ------------------------------------------------------------------------

QtReaderDialogs::QtReaderDialogs(QWidget* owner) : owner_(owner), lastDirectory_(QDir::homePath()) {}

// The pointer is a guarded one: if the help window has already been destroyed, it reads as null
// and the delete does nothing.
QtReaderDialogs::~QtReaderDialogs() { delete help_.data(); }

// The kind makes no difference to the dialog. Cancelling and accepting without a selected row both
// answer nothing, so the caller cannot tell them apart.
std::optional<std::size_t> QtReaderDialogs::PickArea(AreaPickKind /*kind*/, const std::vector<std::string>& rows,
                                                     std::optional<std::size_t> preselected) {
  AreaPickDialog dialog(rows, preselected, owner_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

// Blocks until the dialog has closed. The result of exec() is not read, because the dialog ends by
// rejecting itself after a finished scan too.
void QtReaderDialogs::RunNewMailScan(const std::function<void(ScanDisplay&)>& scan) {
  NewMailDialog dialog(scan, owner_);
  dialog.exec();
}

void QtReaderDialogs::ShowHiddenInfo(const std::vector<std::string>& texts) {
  HiddenInfoDialog dialog(texts, owner_);
  dialog.exec();
}

void QtReaderDialogs::ShowKeys(const std::vector<std::pair<std::string, std::string>>& rows) {
  KeysDialog dialog(rows, owner_);
  dialog.exec();
}

void QtReaderDialogs::ShowAbout() {
  AboutDialog dialog(owner_);
  dialog.exec();
}

void QtReaderDialogs::OpenHelpIndex() {
  // The window is made on first use and then kept, so later calls bring the same one back to its
  // index.
  if (help_.isNull()) {
    help_ = new HelpWindow(QStringLiteral("Wrenmoor Help"), kHelpIndex, owner_);
  }
  help_->ShowIndex();
}

std::optional<FontChoice> QtReaderDialogs::ChooseFont(FontRole role, const LogFont& current, std::uint32_t colour) {
  // The role picks both the title and the range of point sizes; any role but Header gets those of
  // the body.
  const bool header = role == FontRole::Header;
  FontChoiceDialog dialog(header ? QStringLiteral("Header Font") : QStringLiteral("Body Font"), ToQFont(current),
                          ToQColor(colour), header ? kHeaderPoints.low : kBodyPoints.low,
                          header ? kHeaderPoints.high : kBodyPoints.high, owner_);
  // Cancelling answers nothing, and no font or colour is converted.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  FontChoice choice;
  choice.font = FromQFont(dialog.SelectedFont(), current, ScreenDpi());
  choice.colour = ToColourValue(dialog.SelectedColour());
  return choice;
}

// The dialog writes its settings into printer_, which the page setup and PrintText use as well, so
// a choice made here holds for later printing. That is why the result of exec() is not needed.
void QtReaderDialogs::PrinterSetup() {
  QPrintDialog dialog(&printer_, owner_);
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.exec();
}

void QtReaderDialogs::PrinterConfigure() {
  QPageSetupDialog dialog(&printer_, owner_);
  dialog.setWindowTitle(QStringLiteral("Printer Configure"));
  dialog.exec();
}

// Asks for the printer before each job and ends quietly when the user cancels. A failure at the
// start, at a page break or at the end of the job leads to the same message.
void QtReaderDialogs::PrintText(const std::string& title, const std::vector<std::string>& lines) {
  QPrintDialog dialog(&printer_, owner_);
  dialog.setWindowTitle(QStringLiteral("Print"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!PrintLines(printer_, Q(title), lines)) {
    platform::ShowMessageBox(owner_, "The printer could not be started.", WindowTitle(),
                             platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
  }
}

// Prints the lines in pages, each under a heading with the title and page number. False means that
// the printer could not begin, go on to a new page or finish; pages already sent are not taken
// back.
bool QtReaderDialogs::PrintLines(QPrinter& printer, const QString& title, const std::vector<std::string>& lines) {
  printer.setDocName(title);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QFont text = platform::FixedPitchFont();
  text.setPointSize(10);
  QFont heading = text;
  heading.setBold(true);
  const QRect page = painter.viewport();
  painter.setFont(text);
  // Measured through the painter after the font is set, so the height is in the printer's
  // resolution and not the screen's.
  const int lineHeight = painter.fontMetrics().lineSpacing();
  // One line for the heading and a blank one under it.
  const int headingHeight = 2 * lineHeight;
  const int perPage = std::max(1, (page.height() - headingHeight) / lineHeight);
  // Rounded up: with 64 lines to a page, 130 lines give (130 + 63) / 64 = 3 pages of 64, 64 and 2.
  // With no lines at all, one page with just the heading is printed.
  const int pages = std::max<int>(1, static_cast<int>((lines.size() + perPage - 1) / perPage));
  std::size_t next = 0;
  for (int pageNumber = 1; pageNumber <= pages; ++pageNumber) {
    // begin() has already opened the first page, so a new one is asked for only from the second
    // on.
    if (pageNumber > 1 && !printer.newPage()) return false;
    painter.setFont(heading);
    painter.drawText(QRect(0, 0, page.width(), lineHeight), Qt::AlignLeft, title);
    // The same rectangle as for the title, aligned to the other side, so both stand on one row.
    painter.drawText(QRect(0, 0, page.width(), lineHeight), Qt::AlignRight,
                     QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pages));
    painter.setFont(text);
    int y = headingHeight;
    // next runs on across the pages while i starts again on each, so a page takes up where the one
    // before stopped.
    for (int i = 0; i < perPage && next < lines.size(); ++i, ++next) {
      // Single-line drawing keeps a text with a line break in it on one row, which the page count
      // relies on.
      painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine,
                       Q(lines[next]));
      y += lineHeight;
    }
  }
  return painter.end();
}

// Starts in the folder of the last file chosen, or the home folder at first. Only a name is
// answered here; nothing is written.
std::optional<std::string> QtReaderDialogs::AskSaveFileName(const std::string& suggestedName) {
  const QString start = QDir(lastDirectory_).filePath(Q(suggestedName));
  const QString name = QFileDialog::getSaveFileName(owner_, QStringLiteral("Write To File"), start,
                                                    QStringLiteral("Text files (*.txt);;All files (*)"));
  if (name.isEmpty()) return std::nullopt;
  // Keeps the folder without the file name, and only after a choice, so cancelling leaves the
  // earlier folder in place.
  lastDirectory_ = QFileInfo(name).absolutePath();
  return name.toStdString();
}

}  // namespace reader::ui
