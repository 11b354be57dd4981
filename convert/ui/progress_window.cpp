/*
 * Shows a run's progress as text lines and percent bars, and at the end its report. StartTimer
 * ties the window to its owner: one callback is called on each timer tick, the other whenever the
 * user wants to stop. The button, Escape and the window's close box all lead to that second
 * callback, so the owner decides whether the window goes. Close() is the owner's way to end it; it
 * also emits Closed.
 */
#include "convert/ui/progress_window.h"

#include <QCloseEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "convert/core/controls.h"

namespace convert::ui {

PercentBar::PercentBar(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
}

void PercentBar::SetPercent(int percent) {
  // Out-of-range values are pulled in, so 130 shows as 100% and the fill cannot run past the
  // frame.
  percent_ = std::clamp(percent, 0, 100);
  update();
}

QSize PercentBar::sizeHint() const { return {300, 22}; }

void PercentBar::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect inside = contentsRect();
  QRect filled = inside;
  // Multiplies before dividing, since percent_ / 100 is 0 in integers for anything below 100. A
  // width of 296 at 33% gives 97.
  filled.setWidth(inside.width() * percent_ / 100);
  painter.fillRect(filled, Qt::lightGray);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(inside, Qt::AlignCenter, QString::number(percent_) + QLatin1Char('%'));
}

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent),
      cancel_(new QPushButton(QString::fromUtf8(kProgressCancelText), this)),
      report_(new QPlainTextEdit(this)) {
  setObjectName(QString::fromUtf8(kProgressResource));
  setProperty("className", QString::fromUtf8(kProgressClassName));
  setMinimumWidth(380);

  auto* layout = new QVBoxLayout(this);
  for (const int control : {kLine101, kLine102, kLine103, kLine104}) {
    auto* line = new QLabel(this);
    line->setObjectName(QString::number(control));
    line->setAlignment(control == kLine101 || control == kLine102 ? Qt::AlignCenter : Qt::AlignLeft);
    // Plain text keeps a '<' in a name from being read as markup.
    line->setTextFormat(Qt::PlainText);
    // Keeps room for one line of text while the label is empty, so the layout does not jump when
    // text arrives.
    line->setMinimumHeight(line->fontMetrics().height());
    lines_[control] = line;
    layout->addWidget(line);
  }
  for (const int control : {kBar201, kBar202}) {
    auto* bar = new PercentBar(this);
    bar->setObjectName(QString::number(control));
    bars_[control] = bar;
    layout->addWidget(bar);
  }
  // The conversion's report, shown once the area file is written.
  report_->setReadOnly(true);
  report_->setLineWrapMode(QPlainTextEdit::NoWrap);
  report_->hide();
  // The stretch of 1 gives the report the extra height when the window grows.
  layout->addWidget(report_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addStretch();
  layout->addLayout(buttons);

  // The callback is looked up at the click, so the button can be connected before StartTimer sets
  // it; until then a click does nothing.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (onCancel_) onCancel_();
  });
}

void ProgressDialog::StartTimer(std::function<void()> onTick, std::function<void()> onCancel) {
  onCancel_ = std::move(onCancel);
  // Drops the connection of an earlier call, which would otherwise make each timeout tick twice.
  timer_.disconnect();
  connect(&timer_, &QTimer::timeout, this, std::move(onTick));
  timer_.start(kTimerMs);
}

void ProgressDialog::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void ProgressDialog::SetLine(int control, const std::string& text) {
  if (QLabel* line = Line(control)) line->setText(QString::fromStdString(text));
}

void ProgressDialog::Close() {
  // Has to be set before close(), which calls closeEvent: without the mark that would ask the
  // owner again instead of closing.
  closing_ = true;
  timer_.stop();
  close();
  emit Closed();
}

void ProgressDialog::ShowReport(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  report_->setPlainText(text.join(QLatin1Char('\n')));
  report_->show();
  cancel_->setText(QStringLiteral("&Close"));
  cancel_->setDefault(true);
  // Only ever grows the window: 500x450 becomes 640x450.
  resize(std::max(width(), 640), std::max(height(), 420));
}

QLabel* ProgressDialog::Line(int control) const {
  const auto found = lines_.find(control);
  return found == lines_.end() ? nullptr : found->second;
}

PercentBar* ProgressDialog::Bar(int control) const {
  const auto found = bars_.find(control);
  return found == bars_.end() ? nullptr : found->second;
}

// QDialog calls this for Escape and would hide the window; here it is only a request to the owner.
void ProgressDialog::reject() {
  if (onCancel_) onCancel_();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
  // Without a callback there is no one to ask, so the window closes at once.
  if (closing_ || !onCancel_) {
    event->accept();
    return;
  }
  // Closed by the user: the run decides (it finishes a conversion under way
  // first); when it closes the window, Close() has marked it so.
  onCancel_();
  if (closing_) {
    event->accept();
  } else {
    // The owner did not call Close(), so the window stays open.
    event->ignore();
  }
}

}  // namespace convert::ui
