#include "platform/qt/qt_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "platform/message_box.h"
#include "platform/wait.h"

namespace platform {
namespace {

QMessageBox::StandardButtons ButtonsFor(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok: return QMessageBox::Ok;
    case MessageBoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageBoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::None: return QMessageBox::NoIcon;
    case MessageBoxIcon::Stop: return QMessageBox::Critical;
    case MessageBoxIcon::Question: return QMessageBox::Question;
    case MessageBoxIcon::Exclamation: return QMessageBox::Warning;
    case MessageBoxIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// exec() returns the value of the clicked standard button. Any other result gets the answer
// EscapeAnswer picks for this set of buttons.
MessageBoxAnswer AnswerFor(int button, MessageBoxButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return MessageBoxAnswer::Ok;
    case QMessageBox::Cancel: return MessageBoxAnswer::Cancel;
    case QMessageBox::Abort: return MessageBoxAnswer::Abort;
    case QMessageBox::Retry: return MessageBoxAnswer::Retry;
    case QMessageBox::Ignore: return MessageBoxAnswer::Ignore;
    case QMessageBox::Yes: return MessageBoxAnswer::Yes;
    case QMessageBox::No: return MessageBoxAnswer::No;
    default: return EscapeAnswer(buttons);
  }
}

MessageBoxAnswer ShowWithQt(const MessageBoxRequest& request) {
  auto* owner = static_cast<QWidget*>(request.owner);
  QMessageBox box(IconFor(request.icon), QString::fromStdString(request.caption),
                  QString::fromStdString(request.text), ButtonsFor(request.buttons), owner);
  // A box can come while a wait window is up (start-up reports a base that
  // does not open so), and wait windows stay on top of every window: the box
  // stays on top too and takes the keyboard, or its question would sit hidden
  // behind the wait window of a program that waits for the answer.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  const int answer = box.exec();
  // The keyboard goes back to the window the box was raised over.
  if (owner != nullptr && owner->window()->isVisible()) owner->window()->activateWindow();
  return AnswerFor(answer, request.buttons);
}

// A wait on the window's thread keeps its events flowing; another thread (a
// search walking the bases) has no event loop of its own to run: it sleeps.
void WaitInEventLoop(unsigned milliseconds) {
  if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread()) {
    QThread::msleep(milliseconds);
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

void InstallQtServices() {
  SetMessageBoxService(ShowWithQt);
  SetWaitHook(WaitInEventLoop);
}

}  // namespace platform
