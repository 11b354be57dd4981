// Live arrival and Toss and Scan in the real skin, offscreen: the toolkit's
// file watcher sees another program's message and the footer and the status
// bar follow; the area list shows the counts and is driven with keys; the
// tosser window shows the output and the end, and a running tosser is
// stopped with Stop only.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "platform/message_box.h"
#include "platform/wait.h"
#include "reader/core/reader.h"
#include "reader/ui/dialogs.h"
#include "reader/ui/file_watcher.h"
#include "reader/ui/main_window.h"
#include "reader/ui/tosser_window.h"
#include "reader/ui/wait_windows.h"
#include "tests/support/modal_answers.h"
#include "ui_setup.h"

using reader::ui::AreaPickDialog;
using reader::ui::MainWindow;
using reader::ui::TosserDialog;

// Each test runs against a fresh reader: init writes a netmail area with two messages and an echo
// area with three, then StartReader joins the core to the window, dialogs, watcher and tosser
// window. A test then sends keys to the main window or posts a message behind the core's back, and
// compares what the core and the widgets show. Where a key opens a modal dialog, the answer must
// be handed to WhenModal first, because the key press returns only after that dialog has closed.
// The answers therefore copy what they see into locals, which the test checks afterwards.
class LiveTest : public QObject {
  Q_OBJECT

 private:
  void StartReader() {
    window_ = std::make_unique<MainWindow>();
    dialogs_ = std::make_unique<reader::ui::QtReaderDialogs>(window_.get());
    tosser_ = std::make_unique<reader::ui::QtTosserWindow>(window_.get());
    watcher_ = std::make_unique<reader::ui::QtFileWatcher>();
    // The ports go by position: the seventh is the find window, absent here, and both nulls must
    // stay for the watcher and the tosser window to land in the ninth and tenth places.
    core_ = std::make_unique<reader::Reader>(
        reader::ReaderPorts{*window_, *dialogs_, sound_, wait_, editor_, {}, nullptr, nullptr, watcher_.get(), tosser_.get()});
    // The core is built on the window and the watcher, so they can get their pointer back to it
    // only now, before Start sets things going.
    window_->Attach(core_.get());
    watcher_->Attach(core_.get());
    window_->show();
    core_->Start({6, 4, 2}, {6, 4, 2});
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // Calls `answer` with the modal dialog once it is up; a tosser window the
  // answer left open (a failed check) is stopped first, as it closes only
  // once its tosser has ended.
  void WhenModal(std::function<void(QWidget*)> answer) {
    modal_.WhenModal(std::move(answer), [](QWidget* modal) {
      // For any other dialog the cast gives null and nothing is stopped.
      if (auto* tosser = qobject_cast<TosserDialog*>(modal)) {
        tosser->StopButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!tosser->Running(), 10000);
      }
    });
  }

  // Taken from the core, not from a painted widget, so a check on it does not depend on a repaint.
  QString Footer() const { return QString::fromStdString(core_->Header().unread); }
  QString Subject() const { return QString::fromStdString(core_->Display().subject); }

  std::unique_ptr<uitest::Setup> setup_;
  std::unique_ptr<platform::ScriptedMessageBoxes> boxes_;
  platform::WaitHook previousWait_;
  areas::AreaRecord netmail_, echo_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<reader::ui::QtReaderDialogs> dialogs_;
  std::unique_ptr<reader::ui::QtTosserWindow> tosser_;
  std::unique_ptr<reader::ui::QtFileWatcher> watcher_;
  std::unique_ptr<reader::Reader> core_;
  // These are not renewed by init as the pointers above are; the same objects serve every test.
  uitest::RecordingSound sound_;
  reader::ui::QtWaitWindows wait_;
  uitest::RecordingEditor editor_;
  testsupport::ModalAnswers modal_{this};

 private slots:
  void init() {
    // Waits that go through the hook return at once; the previous hook is kept for cleanup to put
    // back.
    previousWait_ = platform::SetWaitHook([](unsigned) {});
    setup_ = std::make_unique<uitest::Setup>();
    boxes_ = std::make_unique<platform::ScriptedMessageBoxes>();
    netmail_ = setup_->FidoArea("NETMAIL", areas::kNetmail);
    echo_ = setup_->FidoArea("WREN.TEST", areas::kEchoMail);
    setup_->WriteAreas({netmail_, echo_});
    uitest::Message m;
    m.kind = msgbase::kMailNet;
    for (const char* subject : {"First", "Second"}) {
      m.subject = subject;
      uitest::Setup::Post(netmail_, m);
    }
    m.kind = msgbase::kMailEcho;
    // The tossing test copies 2.msg of this area, so it needs at least two messages here.
    for (const char* subject : {"Echo one", "Echo two", "Echo three"}) {
      m.subject = subject;
      uitest::Setup::Post(echo_, m);
    }
    // Comes last: the messages above must count as already there, not as new arrivals.
    StartReader();
  }

  // The core goes before the objects it was given as ports, and the dialogs and the tosser window
  // before the window they were built on.
  void cleanup() {
    modal_.Clear();
    if (window_) window_->close();
    core_.reset();
    watcher_.reset();
    tosser_.reset();
    dialogs_.reset();
    window_.reset();
    boxes_.reset();
    setup_.reset();
    platform::SetWaitHook(previousWait_);
  }

  void theToolkitsWatcherSeesAnotherProgramsMessage() {
    QCOMPARE(Subject(), QString("First"));
    // Start has shown "First" and so read it, which leaves one of the two unread.
    QCOMPARE(Footer(), QString("1 unread of 2"));
    QVERIFY(!watcher_->Watched().isEmpty());
    uitest::Message m;
    m.kind = msgbase::kMailNet;
    m.subject = "Tossed in";
    QVERIFY(uitest::Setup::Post(netmail_, m) != 0);
    // The notice arrives through the event loop, which this keeps running while it retries; no key
    // or refresh is sent.
    QTRY_COMPARE_WITH_TIMEOUT(Footer(), QString("2 unread of 3"), 5000);
    QCOMPARE(window_->statusBar()->currentMessage(), QString("1 new message in 1 area"));
    QCOMPARE(Subject(), QString("First"));
    QVERIFY(boxes_->Shown().empty());
  }

  void theAreaListShowsTheCountsAndIsDrivenWithKeys() {
    QStringList rows;
    WhenModal([&rows](QWidget* modal) {
      auto* pick = qobject_cast<AreaPickDialog*>(modal);
      QVERIFY(pick != nullptr);
      for (int i = 0; i < pick->List()->count(); ++i) rows << pick->List()->item(i)->text();
      QTest::keyClick(pick->List(), Qt::Key_Up);  // from NETMAIL, preselected
      QTest::keyClick(pick->List(), Qt::Key_Return);
    });
    QTest::keyClick(window_.get(), Qt::Key_A);
    // Unread over total: "First" has been read, so 1/2, while nothing in the echo area has been
    // shown yet, so 3/3.
    QCOMPARE(rows, QStringList({"NETMAIL                                    1/2  Area NETMAIL",
                                "WREN.TEST                                  3/3  Area WREN.TEST"}));
    // Sorted by name, NETMAIL first: Up stays on it.
    QCOMPARE(core_->CurrentArea(), std::size_t{1});

    WhenModal([](QWidget* modal) {
      auto* pick = qobject_cast<AreaPickDialog*>(modal);
      QVERIFY(pick != nullptr);
      QTest::keyClick(pick->List(), Qt::Key_Down);
      QTest::keyClick(pick->List(), Qt::Key_Return);
    });
    QTest::keyClick(window_.get(), Qt::Key_A);
    QCOMPARE(core_->CurrentArea(), std::size_t{2});
    QCOMPARE(Subject(), QString("Echo one"));
    // Opening the area shows "Echo one" and reads it: three unread become two.
    QCOMPARE(Footer(), QString("2 unread of 3"));
  }

  void theTosserWindowShowsTheOutputAndTheEndAndEscapeClosesIt() {
    uitest::Setup::Ini("Tossing", "Directory", echo_.Path);
    // The copy runs in the directory set above, so 9.msg becomes the one new message of the echo
    // area. One line goes to standard output and one to standard error, to show that the window
    // collects both.
    uitest::Setup::Ini("Tossing", "Tosparam", "sh -c 'echo tossing; cp 2.msg 9.msg; echo done >&2'");
    QString output, status, title;
    bool closeWasOff = false;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<TosserDialog*>(modal);
      // A failed check in here leaves only the lambda; the test goes on, and the comparisons after
      // the key press then fail on the empty locals.
      QVERIFY(dialog != nullptr);
      title = dialog->windowTitle();
      QTRY_VERIFY_WITH_TIMEOUT(dialog->CloseButton()->isEnabled(), 10000);
      output = dialog->Output()->toPlainText();
      status = dialog->Status()->text();
      closeWasOff = !dialog->StopButton()->isEnabled();
      QTest::keyClick(dialog, Qt::Key_Escape);
      QVERIFY(!dialog->isVisible());
    });
    QTest::keyClick(window_.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(title, QString("Toss and Scan"));
    QCOMPARE(output, QString("tossing\ndone\n"));
    QCOMPARE(status, QString("sh ended with exit status 0.\n1 new message in 1 area."));
    QVERIFY(closeWasOff);
    QCOMPARE(window_->statusBar()->currentMessage(), QString("1 new message in 1 area"));
    QCOMPARE(Subject(), QString("First"));
  }

  void aRunningTosserIsStoppedWithStopOnly() {
    // Longer than all the timeouts below, so within them only Stop can end it.
    uitest::Setup::Ini("Tossing", "Tosparam", "sleep 60");
    QString status;
    bool stayedOpen = false;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<TosserDialog*>(modal);
      QVERIFY(dialog != nullptr);
      QTRY_VERIFY_WITH_TIMEOUT(dialog->Running(), 5000);
      QTest::keyClick(dialog, Qt::Key_Escape);
      dialog->close();
      // Must be read before Stop is clicked: neither Escape nor close() may have shut the window
      // or ended the tosser.
      stayedOpen = dialog->isVisible() && dialog->Running();
      QTest::mouseClick(dialog->StopButton(), Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(dialog->CloseButton()->isEnabled(), 10000);
      status = dialog->Status()->text();
      QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    });
    QTest::keyClick(window_.get(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(stayedOpen);
    QCOMPARE(status, QString("sleep was stopped.\nNo new mail."));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void aTosserThatCannotBeStartedIsSaid() {
    uitest::Setup::Ini("Tossing", "Tosparam", "no-such-tosser-here TOSS");
    QString status;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<TosserDialog*>(modal);
      QVERIFY(dialog != nullptr);
      QTRY_VERIFY_WITH_TIMEOUT(dialog->CloseButton()->isEnabled(), 10000);
      status = dialog->Status()->text();
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::keyClick(window_.get(), Qt::Key_T, Qt::ControlModifier);
    // The reason after the colon comes from the system and may vary, so only the start and the end
    // are compared.
    QVERIFY2(status.startsWith("no-such-tosser-here could not be started: "), qPrintable(status));
    QVERIFY(status.endsWith("\nNo new mail."));
  }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(LiveTest)
#include "live_test.moc"
