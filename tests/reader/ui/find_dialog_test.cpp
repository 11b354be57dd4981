// The find window offscreen over the real main window, the real core and the
// demo setup (all five formats), driven by keys as a user drives it: Ctrl+F,
// typing, Enter, Down and Enter on a result, Escape to cancel a running search
// and to close; a double-click on a result; F3 in the main window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/message_box.h"
#include "platform/syscalls.h"
#include "platform/wait.h"
#include "reader/core/reader.h"
#include "reader/ui/find_dialog.h"
#include "reader/ui/main_window.h"
#include "reader/ui/wait_windows.h"
#include "tools/demo/demo_setup.h"
#include "ui_setup.h"

using reader::ui::FindDialog;
using reader::ui::MainWindow;

class FindDialogTest : public QObject {
  Q_OBJECT

 private:
  std::size_t AreaNumber(const std::string& name) const {
    for (std::size_t n = 1; n <= core_->Areas().Count(); ++n) {
      if (core_->Areas()[n].AreaName == name) return n;
    }
    return 0;
  }
  QString Subject() const { return QString::fromStdString(core_->Decode(core_->Display().subject)); }
  int Rows() const { return find_->Results()->model()->rowCount(); }
  // Ctrl+F in the main window, then `text` typed into the find window.
  void OpenAndType(const QString& text) {
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find_->isVisible());
    QTRY_VERIFY(find_->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find_->TextField()));
    // Key by key, each with its text, as a keyboard of any layout types it
    // (QTest::keyClicks knows Latin-1 only).
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
  }

 private slots:
  void init() {
    previousWait_ = platform::SetWaitHook([](unsigned) {});
    home_ = std::make_unique<testsupport::ScratchHome>();
    std::ostringstream out, err;
    QCOMPARE(demo::MakeDemoSetup(home_->Dir() / "demo", out, err), 0);
    boxes_ = std::make_unique<platform::ScriptedMessageBoxes>();
    window_ = std::make_unique<MainWindow>();
    find_ = std::make_unique<FindDialog>(window_.get());
    core_ = std::make_unique<reader::Reader>(
        reader::ReaderPorts{*window_, dialogs_, sound_, wait_, editor_, {}, find_.get()});
    window_->Attach(core_.get());
    find_->Attach(core_.get());
    window_->show();
    core_->Start({6, 4, 2}, {6, 4, 2});
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QApplication::processEvents();
  }

  void cleanup() {
    platform::sys::SetFaultHook({});
    if (window_) window_->close();
    core_.reset();
    find_.reset();
    window_.reset();
    boxes_.reset();
    home_.reset();
    platform::SetWaitHook(previousWait_);
  }

  void findByKeysAndOpenAResult() {
    OpenAndType(QStringLiteral("крапивник"));
    // A mnemonic clicks its button as a click looks: released a moment later.
    QTest::keyClick(find_.get(), Qt::Key_L, Qt::AltModifier);  // "A&ll areas"
    QTRY_COMPARE(find_->Query().scope, reader::SearchScope::AllAreas);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!core_->Search().running);
    QCOMPARE(Rows(), 2);
    QCOMPARE(find_->StatusLine()->text(), QStringLiteral("2 messages found in 8 areas."));
    QVERIFY(!find_->Progress()->isVisible());
    const QModelIndex second = find_->Results()->model()->index(1, 3);
    QCOMPARE(second.data().toString(), QStringLiteral("Re: Vesna na bolote"));
    QCOMPARE(find_->Results()->model()->index(1, 2).data().toString(), QStringLiteral("Olga Sokolova"));

    // Find has put the focus on the results, the first one current: Down to
    // the second, Enter opens it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find_->Results()));
    QCOMPARE(find_->Results()->currentIndex().row(), 0);
    QTest::keyClick(find_->Results(), Qt::Key_Down);
    QTest::keyClick(find_->Results(), Qt::Key_Return);
    QVERIFY(!find_->isVisible());
    QCOMPARE(core_->CurrentArea(), AreaNumber("RU.BOLOTO"));
    QCOMPARE(Subject(), QStringLiteral("Re: Vesna na bolote"));
    QCOMPARE(core_->Display().messageNumber, core_->SearchResults()[1].number);
    QVERIFY(boxes_->Shown().empty());

    // Ctrl+F again: the same text, the results kept; Escape closes.
    window_->activateWindow();
    QTRY_VERIFY(window_->isActiveWindow());
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find_->isVisible());
    QCOMPARE(find_->TextField()->text(), QStringLiteral("крапивник"));
    QCOMPARE(Rows(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find_->TextField()));
    // Down goes from the text to the results, Ctrl+F back to the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find_->Results()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find_->TextField()));
    QCOMPARE(find_->TextField()->selectedText(), QStringLiteral("крапивник"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!find_->isVisible());
  }

  void escapeCancelsARunningSearchThenCloses() {
    // Every read of the search's thread made slow: the search is surely still
    // running when Escape comes.
    const std::thread::id window = std::this_thread::get_id();
    platform::sys::SetFaultHook([window](platform::sys::Call call) {
      if (call == platform::sys::Call::Read && std::this_thread::get_id() != window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return 0;
    });
    OpenAndType(QStringLiteral("wren"));
    QTest::keyClick(find_.get(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(find_->Query().scope, reader::SearchScope::AllAreas);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(core_->Search().running);
    QVERIFY(find_->Progress()->isVisible());
    QVERIFY(find_->CancelButton()->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY2(find_->isVisible(), "the first Escape cancels the search");
    QTRY_VERIFY(!core_->Search().running);
    QVERIFY(find_->StatusLine()->text().startsWith(QStringLiteral("Search cancelled: ")));
    QVERIFY(!find_->CancelButton()->isEnabled());
    platform::sys::SetFaultHook({});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY2(!find_->isVisible(), "the second closes the window");
  }

  void doubleClickOpensAResult() {
    OpenAndType(QStringLiteral("JARDÍN"));
    QTest::keyClick(find_.get(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(find_->Query().scope, reader::SearchScope::AllAreas);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!core_->Search().running);
    QCOMPARE(Rows(), 1);
    QTreeView* results = find_->Results();
    QTRY_VERIFY(results->visualRect(results->model()->index(0, 3)).isValid());
    const QRect row = results->visualRect(results->model()->index(0, 3));
    // A double-click is a click, then the second press (QTest sends the
    // second alone).
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(!find_->isVisible());
    QCOMPARE(core_->CurrentArea(), AreaNumber("BIRDS.EUROPE"));
    QCOMPARE(Subject(), QStringLiteral("Chochín en el jardín"));
  }

  void f3FindsTheNextMessageInTheArea() {
    // The netmail area (area 1) is shown at start: "wren" as a word, in the text.
    OpenAndType(QStringLiteral("wren"));
    QTest::keyClick(find_.get(), Qt::Key_W, Qt::AltModifier);  // "&Whole word"
    QTRY_VERIFY(find_->Query().wholeWord);
    QTest::keyClick(find_.get(), Qt::Key_R, Qt::AltModifier);  // "F&rom" off
    QTRY_VERIFY(!find_->Query().fields.from);
    QTest::keyClick(find_.get(), Qt::Key_S, Qt::AltModifier);  // "&Subject" off
    QTRY_COMPARE(find_->Query().fields, (reader::SearchFields{false, false, false, true}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!core_->Search().running);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!find_->isVisible());
    window_->activateWindow();
    QTRY_VERIFY(window_->isActiveWindow());
    QTest::keyClick(window_.get(), Qt::Key_Home);
    QCOMPARE(Subject(), QStringLiteral("Your point number"));
    QTest::keyClick(window_.get(), Qt::Key_F3);
    QTRY_COMPARE(Subject(), QStringLiteral("Your area list"));
    QTRY_VERIFY(!core_->Search().nextRunning);
    QTest::keyClick(window_.get(), Qt::Key_F3);
    QTRY_COMPARE(boxes_->Shown().size(), std::size_t{1});
    QCOMPARE(boxes_->Shown()[0].text, std::string("No more messages with \"wren\" in NETMAIL."));
    QCOMPARE(Subject(), QStringLiteral("Your area list"));
  }

 private:
  platform::WaitHook previousWait_;
  std::unique_ptr<testsupport::ScratchHome> home_;
  std::unique_ptr<platform::ScriptedMessageBoxes> boxes_;
  uitest::RecordingDialogs dialogs_;
  uitest::RecordingSound sound_;
  reader::ui::QtWaitWindows wait_;
  uitest::RecordingEditor editor_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<FindDialog> find_;
  std::unique_ptr<reader::Reader> core_;
};

QTEST_MAIN(FindDialogTest)
#include "find_dialog_test.moc"
