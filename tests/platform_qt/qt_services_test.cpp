// The Qt forms of the platform services: a real QMessageBox answered by a click,
// and a wait that keeps the event loop running.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/wait.h"

class QtServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { platform::InstallQtServices(); }

  void messageBoxShowsCaptionTextAndButtons() {
    QString caption;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Answer the modal box from a polling timer once it is up.
    QTimer poll;
    poll.setInterval(10);
    // ShowMessageBox does not return until the box is answered, so everything about the box is
    // copied out here, while it still exists. Early ticks may find no modal box yet and simply
    // wait for the next one.
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll.stop();
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      for (QAbstractButton* b : box->buttons()) buttons << b->text().remove(QChar('&'));
      QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    poll.start();
    const auto answer = platform::ShowMessageBox(nullptr, "Delete this message?", "Wrenmoor",
                                                 platform::MessageBoxButtons::YesNo,
                                                 platform::MessageBoxIcon::Question);
    QCOMPARE(answer, platform::MessageBoxAnswer::No);
    QCOMPARE(caption, QString("Wrenmoor"));
    QCOMPARE(text, QString("Delete this message?"));
    QCOMPARE(icon, QMessageBox::Question);
    // The order of the buttons depends on the platform's style, so the names are sorted before
    // they are compared.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"No", "Yes"}));
  }

  // A box raised while a wait window stays on top of everything (start-up does
  // this when a base does not open) stays on top too and has the keyboard:
  // Enter answers it; afterwards the window it was raised over is active again.
  void aBoxOverAWaitWindowIsOnTopAndHasTheKeyboard() {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QWidget wait(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    wait.resize(200, 100);
    wait.show();
    bool onTop = false;
    bool active = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || QApplication::activeWindow() != box) return;
      poll.stop();
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      active = QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == box;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    poll.start();
    const auto answer = platform::ShowMessageBox(&owner, "unable to open Msgbase For : NETMAIL", "Error",
                                                 platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::None);
    QCOMPARE(answer, platform::MessageBoxAnswer::Ok);
    QVERIFY(onTop);
    QVERIFY(active);
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
  }

  void escapeGivesTheSafeAnswer() {
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        poll.stop();
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    poll.start();
    QCOMPARE(platform::ShowMessageBox(nullptr, "Save the message?", "Editor",
                                      platform::MessageBoxButtons::YesNoCancel),
             platform::MessageBoxAnswer::Cancel);
  }

  void waitKeepsDispatchingEvents() {
    bool fired = false;
    // Due well inside the 50 ms wait, this timer can fire only if the wait itself dispatches
    // events.
    QTimer::singleShot(5, this, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    platform::WaitMilliseconds(50);
    QVERIFY(fired);
    // The bound is 5 ms below the requested 50 to allow for timer tolerance.
    QVERIFY(clock.elapsed() >= 45);
  }
};

QTEST_MAIN(QtServicesTest)
#include "qt_services_test.moc"
