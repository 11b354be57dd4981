// The message list driven by keys offscreen, as the program is put together:
// the real main window, core, Writer and list dialog, Qt's message boxes, and a
// *.MSG area holding a discussion. L opens the list; Ctrl+3 sorts by sender;
// typing finds; Alt+T shows the tree, Left and Right fold and unfold it; m
// marks; Delete asks the confirmation box, deletes the marked messages and
// opens the list again; what is left is read back through the base.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

#include "platform/qt/qt_services.h"
#include "platform/wait.h"
#include "reader/core/reader.h"
#include "reader/core/writer.h"
#include "reader/ui/main_window.h"
#include "reader/ui/wait_windows.h"
#include "reader/ui/writing_dialogs.h"
#include "ui_setup.h"

using reader::ui::MainWindow;
using reader::ui::MessageListWindow;

class MessageListKeysTest : public QObject {
  Q_OBJECT

 private:
  // Runs `answer` on the next modal window that opens.
  void WhenModal(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [poll, answer] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        poll->stop();
        poll->deleteLater();
        answer(modal);
        // A failed check leaves the window open: close it, or the test would hang.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible()) dialog->reject();
      }
    });
    poll->start();
  }

  static QString Cell(QTreeView* view, int row, reader::ListColumn column) {
    return view->model()->index(row, static_cast<int>(column)).data().toString();
  }
  static QString CurrentFrom(QTreeView* view) {
    return Cell(view, view->currentIndex().row(), reader::ListColumn::From);
  }
  static void Key(QTreeView* view, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(view, key, mods);
  }

  std::unique_ptr<uitest::Setup> setup_;
  areas::AreaRecord echo_;
  platform::WaitHook previousWait_;

 private slots:
  void init() {
    previousWait_ = platform::SetWaitHook([](unsigned) {});
    setup_ = std::make_unique<uitest::Setup>();
    echo_ = setup_->FidoArea("WREN.TALK", areas::kEchoMail);
    setup_->WriteAreas({echo_});
    const auto post = [this](const char* id, const char* reply, const char* from, const char* subject) {
      uitest::Message m;
      m.from = from;
      m.subject = subject;
      m.lines = {std::string("\x01MSGID: 2:280/1 ") + id};
      if (*reply != '\0') m.lines.push_back(std::string("\x01REPLY: 2:280/1 ") + reply);
      m.lines.emplace_back("Text.");
      QVERIFY(uitest::Setup::Post(echo_, m) != 0);
    };
    post("0001", "", "Jan Smit", "Fog");
    post("0002", "0001", "Piet Puk", "Re: Fog");
    post("0003", "", "Anna Bell", "Tea");
    post("0004", "0002", "Ada Lovel", "Re: Fog");
    post("0005", "0003", "Bob Dyer", "Re: Tea");
  }
  void cleanup() {
    platform::SetWaitHook(previousWait_);
    setup_.reset();
  }

  void theListByKeys() {
    platform::InstallQtServices();
    platform::SetWaitHook([](unsigned) {});
    MainWindow window;
    uitest::RecordingDialogs dialogs;
    uitest::RecordingSound sound;
    reader::ui::QtWaitWindows wait;
    reader::ui::QtWritingDialogs writing(&window);
    reader::Writer writer(reader::WriterPorts{writing, writing, writing, writing, writing, window, wait, {}, {}});
    reader::Reader core(reader::ReaderPorts{window, dialogs, sound, wait, writer, {}});
    window.Attach(&core);
    window.show();
    core.Start({6, 4, 2}, {6, 4, 2});
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QStringList seen;
    bool listed = false, confirmed = false, reopened = false;
    WhenModal([&](QWidget* w) {
      auto* list = qobject_cast<MessageListWindow*>(w);
      QVERIFY(list != nullptr);
      listed = true;
      QTreeView* view = list->List();
      list->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(list));
      QCOMPARE(view->model()->rowCount(), 5);
      // Ctrl+3: by sender.
      Key(view, Qt::Key_3, Qt::ControlModifier);
      QCOMPARE(Cell(view, 0, reader::ListColumn::From), QString("Ada Lovel"));
      QCOMPARE(Cell(view, 4, reader::ListColumn::From), QString("Piet Puk"));
      // Typing finds a sender; Escape takes the text back, the list stays.
      QTest::keyClicks(view, "Pi");
      QCOMPARE(CurrentFrom(view), QString("Piet Puk"));
      QCOMPARE(list->FindLabel()->text(), QString("Find: Pi"));
      QTest::keyClick(list, Qt::Key_Escape);
      QVERIFY(list->isVisible());
      QCOMPARE(list->FindLabel()->text(), QString());
      // Ctrl+1 back to number order; Alt+T: the tree, "Fog" with its two
      // replies under it, "Tea" with one.
      Key(view, Qt::Key_1, Qt::ControlModifier);
      QCOMPARE(Cell(view, 0, reader::ListColumn::From), QString("Jan Smit"));
      QTest::keyClick(view, Qt::Key_T, Qt::AltModifier);
      QTRY_VERIFY(list->ThreadsBox()->isChecked());  // a check box's key clicks it after a moment
      QCOMPARE(QApplication::focusWidget(), view);
      view->setCurrentIndex(view->model()->index(0, 0));
      QCOMPARE(Cell(view, 0, reader::ListColumn::Subject), QString("\u25be Fog"));
      QCOMPARE(Cell(view, 2, reader::ListColumn::Subject), QString("    Re: Fog"));
      Key(view, Qt::Key_Left);
      QCOMPARE(view->model()->rowCount(), 3);
      QCOMPARE(Cell(view, 0, reader::ListColumn::Subject), QString("\u25b8 Fog"));
      Key(view, Qt::Key_Right);
      QCOMPARE(view->model()->rowCount(), 5);
      // m marks the row and steps on: the two replies to "Fog".
      Key(view, Qt::Key_Down);
      Key(view, Qt::Key_M);
      Key(view, Qt::Key_M);
      QCOMPARE(Cell(view, 0, reader::ListColumn::Mark), QString());
      QCOMPARE(Cell(view, 1, reader::ListColumn::Mark), QString("*"));
      QCOMPARE(Cell(view, 2, reader::ListColumn::Mark), QString("*"));
      QCOMPARE(Cell(view, 3, reader::ListColumn::Mark), QString());
      WhenModal([&](QWidget* box) {
        auto* question = qobject_cast<QMessageBox*>(box);
        QVERIFY(question != nullptr);
        seen << question->text();
        confirmed = true;
        WhenModal([&](QWidget* again) {
          auto* list2 = qobject_cast<MessageListWindow*>(again);
          QVERIFY(list2 != nullptr);
          reopened = true;
          QTreeView* v = list2->List();
          QCOMPARE(v->model()->rowCount(), 3);
          QCOMPARE(Cell(v, 0, reader::ListColumn::Subject), QString("Fog"));
          QCOMPARE(Cell(v, 1, reader::ListColumn::Subject), QString("\u25be Tea"));
          QTest::keyClick(list2, Qt::Key_Escape);
        });
        question->button(QMessageBox::Yes)->click();
      });
      Key(view, Qt::Key_Delete);
    });
    QTest::keyClick(&window, Qt::Key_L);
    QVERIFY(listed);
    QVERIFY(confirmed);
    QVERIFY(reopened);
    // Posted here and not yet sent: the box says so.
    QCOMPARE(seen, QStringList({"Delete the 2 marked messages?\r\n2 of them are unsent mail."}));

    // Read back through the base: the marked two are gone, the others are there.
    auto base = msgbase::CreateMessageBase('F');
    base->SetBasePath(msgbase::BuildAreaId(echo_).substr(1));
    QCOMPARE(base->OpenBase(), msgbase::Status{0});
    QStringList left;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      left << QString::fromStdString(base->GetFromName());
    }
    QCOMPARE(base->CloseBase(), msgbase::Status{0});
    QCOMPARE(left, QStringList({"Jan Smit", "Anna Bell", "Bob Dyer"}));
    window.close();
  }
};

QTEST_MAIN(MessageListKeysTest)
#include "message_list_keys_test.moc"
