/*
 * Runs an outside program in a modal dialog and shows its output as it arrives. Showing the dialog
 * arms a zero timer, which starts the process from the event loop; output flows through Append. A
 * finished process and one that failed to start both lead to Ended, which passes the outcome to
 * the caller's callback once and shows the lines it returns. Until then the dialog refuses to
 * close, and Stop is the user's way out: a polite request first, a kill after a grace period.
 */
#include "reader/ui/tosser_window.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/fixed_font.h"
#include "reader/core/toss_and_scan.h"

namespace reader::ui {
namespace {

// Reads the bytes as UTF-8. Program, arguments and directory go through QFile::decodeName instead,
// which follows the system's file name encoding.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TosserDialog::TosserDialog(TosserJob job, TosserFinished finished, QWidget* parent)
    : QDialog(parent),
      job_(std::move(job)),
      finished_(std::move(finished)),
      output_(new QPlainTextEdit(this)),
      status_(new QLabel(QStringLiteral("Running..."), this)),
      stop_(new QPushButton(QStringLiteral("&Stop"), this)),
      close_(new QPushButton(QStringLiteral("&Close"), this)) {
  setObjectName(QStringLiteral("TosserWindow"));
  setWindowTitle(QString::fromLatin1(kTossCaption));
  auto* command = new QLabel(Q(job_.commandLine), this);
  command->setObjectName(QStringLiteral("TosserCommand"));
  command->setFont(platform::FixedPitchFont());
  command->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* directory = new QLabel(QStringLiteral("in ") + QFile::decodeName(QByteArray::fromStdString(job_.directory)),
                               this);
  output_->setObjectName(QStringLiteral("TosserOutput"));
  output_->setReadOnly(true);
  output_->setFont(platform::FixedPitchFont());
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  output_->setMaximumBlockCount(20000);  // a tosser that talks without end cannot fill the memory
  status_->setObjectName(QStringLiteral("TosserStatus"));
  status_->setWordWrap(true);
  QFont bold = status_->font();
  bold.setBold(true);
  status_->setFont(bold);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(stop_, QDialogButtonBox::ActionRole);
  buttons->addButton(close_, QDialogButtonBox::RejectRole);
  // Otherwise the Enter key could press Stop, as dialogs make their buttons default candidates.
  stop_->setAutoDefault(false);
  close_->setEnabled(false);
  connect(stop_, &QPushButton::clicked, this, &TosserDialog::Stop);
  start_.setSingleShot(true);
  connect(&start_, &QTimer::timeout, this, &TosserDialog::Start);
  kill_.setSingleShot(true);
  // Ended does not cancel this timer, so the process may be long gone when it fires; hence the
  // test.
  connect(&kill_, &QTimer::timeout, this, [this] {
    if (Running()) process_.kill();  // it did not end when asked to
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(command);
  layout->addWidget(directory);
  layout->addWidget(output_, 1);
  layout->addWidget(status_);
  layout->addWidget(buttons);

  const QFontMetrics metrics(output_->font());
  // Room for 84 characters by 30 lines, cut to the screen: with a face 8 pixels wide and 17 high
  // that is 672 x 510.
  int width = metrics.horizontalAdvance(QLatin1Char('M')) * 84;
  int height = metrics.height() * 30;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    width = std::min(width, screen->availableGeometry().width() - 40);
    height = std::min(height, screen->availableGeometry().height() - 80);
  }
  resize(width, height);

  // The tosser's words as they are, without a shell; what it writes, standard
  // output and error alike, in the order it comes.
  process_.setProgram(QFile::decodeName(QByteArray::fromStdString(job_.program)));
  QStringList arguments;
  // Each argument stays a list entry of its own, so one with spaces in it reaches the program
  // whole.
  for (const std::string& a : job_.arguments) arguments << QFile::decodeName(QByteArray::fromStdString(a));
  process_.setArguments(arguments);
  process_.setWorkingDirectory(QFile::decodeName(QByteArray::fromStdString(job_.directory)));
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // A program that asks a question reads end of file at once instead of waiting for an answer
  // nobody can type.
  process_.setStandardInputFile(QProcess::nullDevice());
  connect(&process_, &QProcess::readyRead, this, [this] { Append(process_.readAll()); });
  connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
    // Takes what is still in the pipe before the result is shown, so the last words are not lost.
    Append(process_.readAll());
    TosserEnd end;
    end.started = true;
    // Tells how the process ended, not whether Stop was pressed: a crash of its own counts too,
    // while a program that answers the request by exiting normally does not.
    end.stopped = status == QProcess::CrashExit;
    end.exitCode = exitCode;
    Ended(end);
  });
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // A process that failed to start never emits finished(), so this is the one error that has to
    // end the run here.
    if (error != QProcess::FailedToStart) return;  // the others end in finished()
    TosserEnd end;
    end.error = process_.errorString().toStdString();
    Ended(end);
  });
}

TosserDialog::~TosserDialog() {
  // The window cannot close while the tosser runs; should it go all the same
  // (the program ends), the tosser is not left behind.
  if (Running()) {
    process_.kill();
    process_.waitForFinished(kStopGraceMs);
  }
}

void TosserDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Started once the window is up, so that its first output has a window to go to.
  if (!started_) start_.start(0);
}

void TosserDialog::Start() {
  if (started_) return;
  // Set before the start so that a second show or timer shot cannot run the program twice.
  started_ = true;
  process_.start();
}

void TosserDialog::Append(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  // What a tosser writes is text in the system's encoding; a line end is a line end.
  QString text = QString::fromLocal8Bit(bytes);
  // "\r\n" becomes "\n", and a progress line such as "50%\r60%" is shown as "50%60%".
  text.remove(QLatin1Char('\r'));
  // Text goes in at the cursor, which a click in the output may have moved.
  output_->moveCursor(QTextCursor::End);
  output_->insertPlainText(text);
  output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

void TosserDialog::Ended(const TosserEnd& end) {
  if (ended_) return;
  ended_ = true;
  stop_->setEnabled(false);
  status_->setText(QStringLiteral("Counting the new mail..."));
  // The callback runs on this thread and holds up the event loop, so an ordinary queued update
  // would not show the message until the counting was over.
  status_->repaint();
  QStringList lines;
  for (const std::string& line : finished_(end)) lines << Q(line);
  status_->setText(lines.join(QLatin1Char('\n')));
  close_->setEnabled(true);
  close_->setDefault(true);
  close_->setFocus();
}

// Asks the program to end and gives it kStopGraceMs before kill_ fires. The result still comes
// through finished(), so nothing is reported here.
void TosserDialog::Stop() {
  if (!Running() || stopping_) return;
  stopping_ = true;
  stop_->setEnabled(false);
  status_->setText(QStringLiteral("Stopping..."));
  process_.terminate();
  kill_.start(kStopGraceMs);
}

// Escape arrives here, and is ignored until the run has ended.
void TosserDialog::reject() {
  if (ended_) QDialog::reject();
}

void TosserDialog::closeEvent(QCloseEvent* event) {
  if (ended_) {
    QDialog::closeEvent(event);
  } else {
    event->ignore();
  }
}

void QtTosserWindow::Run(const TosserJob& job, const TosserFinished& finished) {
  // The dialog lives on the stack and exec() returns when it closes, so the callback has run by
  // the time the caller continues.
  TosserDialog dialog(job, finished, owner_);
  dialog.exec();
}

}  // namespace reader::ui
