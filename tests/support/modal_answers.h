// Answering a modal dialog from a QtTest: a short polling timer finds the
// dialog once it is up and hands it to the answer. A dialog the answer left
// open (a failed check returns early) is handed to `leftOpen`, when given,
// and then rejected, so that no test hangs on an open dialog. Pollers that
// never fired are deleted with Clear (a test's cleanup()).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

class ModalAnswers {
 public:
  explicit ModalAnswers(QObject* owner) : owner_(owner) {}
  ~ModalAnswers() { Clear(); }
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

  void WhenModal(std::function<void(QWidget*)> answer, std::function<void(QWidget*)> leftOpen = {}) {
    auto* poll = new QTimer(owner_);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, owner_, [poll, answer, leftOpen] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      poll->stop();
      poll->deleteLater();
      answer(modal);
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (dialog == nullptr || !dialog->isVisible()) return;
      if (leftOpen) leftOpen(modal);
      if (dialog->isVisible()) dialog->reject();
    });
    poll->start();
    pollers_ << poll;
  }

  void Clear() {
    for (const QPointer<QTimer>& p : pollers_) delete p.data();
    pollers_.clear();
  }

 private:
  QObject* owner_;
  QList<QPointer<QTimer>> pollers_;
};

}  // namespace testsupport
