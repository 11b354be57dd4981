// The writing windows offscreen: the editor window over a session (its
// controls by target, the check box rules, Save and Cancel), the message list
// over its model and driven by keys, the origin and the forward dialogs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/wait.h"
#include "reader/core/editor_session.h"
#include "reader/core/forward.h"
#include "reader/core/reader.h"
#include "reader/core/writer.h"
#include "reader/ui/editor_window.h"
#include "reader/ui/main_window.h"
#include "reader/ui/wait_windows.h"
#include "reader/ui/writing_dialogs.h"
#include "tests/reader/counting_headers.h"
#include "ui_setup.h"
#include "tests/support/modal_answers.h"

using namespace reader;
using namespace reader::ui;

namespace {

// Fills the session's origin port without a window: a request for an origin line comes back as no
// choice.
struct NoOrigin : OriginDialog {
  std::optional<OriginChoice> PickOrigin(const std::vector<std::string>&) override { return std::nullopt; }
};
// The same for the file port, as if the user had cancelled.
struct NoFile : FileOpenDialog {
  std::optional<std::string> OpenFileName(const std::string&) override { return std::nullopt; }
};

}  // namespace

// Two kinds of test share this class. Some build an EditorDialog over a Session and work its
// controls directly, with ScriptedMessageBoxes taking the place of real boxes. The others call
// QtWritingDialogs or the main window, which block in a modal window, so they first leave an
// answer with WhenModal and check what it recorded after the call returns.
class WritingWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Call this before the action that opens the window: that action does not return until the
  // window closes, and the answer runs meanwhile. The answer may therefore capture the test's
  // locals by reference.
  void WhenModal(std::function<void(QWidget*)> answer) { modal_.WhenModal(std::move(answer)); }

  // Builds a session on a message with sender, subject and body but, by default, no addressee.
  // Tests of a refused Save depend on that empty name.
  std::unique_ptr<EditorSession> Session(std::int16_t mailType, reader::EditorStart start = {},
                                         const std::string& toName = "") {
    area_.AreaName = "WREN.TALK";
    area_.MailType = mailType;
    area_.OriginLine = "A wren's nest";
    EditorSetup setup;
    setup.buffer.fromName = "Robin Wren";
    setup.buffer.subject = "Nesting boxes";
    setup.buffer.body = "Hello\n";
    setup.buffer.toName = toName;
    setup.start = start;
    setup.messageNumber = "42";
    // A pointer to the one area_ member, which the next call of Session changes. A test with two
    // sessions must finish its checks on the first before it makes the second with another mail
    // type.
    setup.target = &area_;
    setup.charset = "CP437";
    setup.defaultCharset = "CP437";
    // The ports refer to members of the test class, which outlive the sessions the tests hold as
    // locals.
    return std::make_unique<EditorSession>(setup, EditorSessionPorts{origin_, files_});
  }

  // Asks for a top-level index, which is enough in the tree too: replies are rows of the same flat
  // model, and their depth shows in the subject text.
  static QString Cell(QTreeView* view, int row, reader::ListColumn column) {
    return view->model()->index(row, static_cast<int>(column)).data().toString();
  }
  // Takes the sender from the current row, whichever column is current.
  static QString CurrentFrom(QTreeView* view) {
    return Cell(view, view->currentIndex().row(), reader::ListColumn::From);
  }
  static void Key(QTreeView* view, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(view, key, mods);
  }

  areas::AreaEntry area_;
  NoOrigin origin_;
  NoFile files_;
  testsupport::ModalAnswers modal_{this};

 private slots:
  // QtTest calls this after each test function, passed or failed, so an answer left waiting by one
  // test is dropped before the next.
  void cleanup() {
    modal_.Clear();
  }

  // The mail type of the area decides which boxes exist and which start checked, so the same
  // message is shown once for an echo and once for netmail.
  void editorShowsTheSessionAndItsBoxesByTarget() {
    auto echo = Session(areas::kEchoMail);
    EditorDialog echoWindow(*echo);
    QCOMPARE(echoWindow.windowTitle(), QStringLiteral("Wrenmoor (Editor)"));
    QCOMPARE(echoWindow.Edit(editor_id::kFromName)->text(), QStringLiteral("Robin Wren"));
    QCOMPARE(echoWindow.Edit(editor_id::kSubject)->text(), QStringLiteral("Nesting boxes"));
    QCOMPARE(echoWindow.Body()->toPlainText(), QStringLiteral("Hello\n"));
    // QFontInfo describes the font that was really matched, not the one asked for.
    QVERIFY(QFontInfo(echoWindow.Body()->font()).fixedPitch());
    QCOMPARE(qobject_cast<QLabel*>(echoWindow.Control(editor_id::kMessageNumber))->text(), QStringLiteral("42"));
    // The label is the fixed prefix followed by the area's OriginLine.
    QCOMPARE(qobject_cast<QLabel*>(echoWindow.Control(editor_id::kOrigin))->text(),
             QStringLiteral("Origin : A wren's nest"));
    QVERIFY(!echoWindow.CheckBox(editor_id::kPvt)->isChecked());  // private only for netmail
    QVERIFY(echoWindow.CheckBox(editor_id::kLoc)->isChecked());
    QVERIFY(echoWindow.CheckBox(editor_id::kRcv) != nullptr);
    // CheckBox gives null for a box the window does not have. The message names the id, since the
    // line alone would not tell which round of the loop failed.
    for (int id : {editor_id::kCrs, editor_id::kHld, editor_id::kFla, editor_id::kFrq, editor_id::kKls,
                   editor_id::kDfs, editor_id::kImm, editor_id::kDir}) {
      QVERIFY2(echoWindow.CheckBox(id) == nullptr, qPrintable(QString::number(id)));
    }
    QCOMPARE(echoWindow.Edit(editor_id::kToName)->maxLength(), 35);

    // This sets area_ to netmail, so the echo checks have to come first.
    auto net = Session(areas::kNetmail);
    EditorDialog netWindow(*net);
    // The three boxes seen in the echo window and the eight missing there make 11; netmail has one
    // more that this test does not name.
    QCOMPARE(netWindow.findChildren<QCheckBox*>().size(), 12);
    QVERIFY(netWindow.CheckBox(editor_id::kPvt)->isChecked());
  }

  void checkBoxRulesShowInTheWindow() {
    // Must exist before the first click: a real box would wait for a user.
    platform::ScriptedMessageBoxes boxes;
    auto net = Session(areas::kNetmail);
    EditorDialog window(*net);
    window.CheckBox(editor_id::kDfs)->click();  // no file attach: refused and cleared again
    QCOMPARE(boxes.Shown().size(), std::size_t{1});
    QVERIFY(!window.CheckBox(editor_id::kDfs)->isChecked());
    // With the refusal above counted as 1, a total of 2 means these two clicks raise one box
    // between them. The later choice, kFla, stays and kFrq is cleared.
    window.CheckBox(editor_id::kFrq)->click();
    window.CheckBox(editor_id::kFla)->click();
    QCOMPARE(boxes.Shown().size(), std::size_t{2});
    QVERIFY(window.CheckBox(editor_id::kFla)->isChecked());
    QVERIFY(!window.CheckBox(editor_id::kFrq)->isChecked());
  }

  // Follows one session through its life: an edit that does not count as a change, one that does,
  // a refused Save and a Cancel that throws the text away.
  void typingMarksChangedAndCancelAsks() {
    platform::ScriptedMessageBoxes boxes;
    auto s = Session(areas::kEchoMail);
    EditorDialog window(*s);
    window.show();
    // A line edit keeps its cursor at the end of text set by the program, so the typing is added
    // to "Nesting boxes".
    QTest::keyClicks(window.Edit(editor_id::kSubject), QStringLiteral(" again"));
    QVERIFY(!s->Changed());  // the subject is not watched
    QCOMPARE(s->Text(EditField::Subject), std::string("Nesting boxes again"));
    // Typing must not depend on where the session put the cursor. The body ends in a line break,
    // so "More" starts the second line.
    window.Body()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.Body(), QStringLiteral("More"));
    QVERIFY(s->Changed());
    QCOMPARE(s->Text(EditField::Body), std::string("Hello\nMore"));
    // Save without a name keeps the window.
    qobject_cast<QPushButton*>(window.Control(editor_id::kSave))->click();
    // Session left the addressee empty, so Save raised a box and did not close the window.
    QVERIFY(window.isVisible());
    QCOMPARE(QString::fromStdString(boxes.Shown().back().text),
             QStringLiteral("You Have to fill in the name where to send to"));
    // Escape is Cancel: the box asks, No closes.
    boxes.Answer(platform::MessageBoxAnswer::No);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(QString::fromStdString(boxes.Shown().back().text), QStringLiteral("Message is Changed!!\r\nSave it First??"));
    // No gives up the change and closes the session along with the window.
    QVERIFY(s->Closed());
  }

  void cursorStartsWhereTheCommandSays() {
    // A reply: in the body, below the greeting and the quote.
    auto reply = Session(areas::kEchoMail, {EditField::Body, true});
    // No moveCursor here, unlike the typing test: the start passed to Session alone must bring
    // "Mine" below "Hello".
    EditorDialog replyWindow(*reply);
    replyWindow.show();
    // The application has a focus widget only while one of its windows is active, so the checks on
    // focus have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&replyWindow));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(replyWindow.Body()));
    QTest::keyClicks(replyWindow.Body(), QStringLiteral("Mine"));
    QCOMPARE(reply->Text(EditField::Body), std::string("Hello\nMine"));
    // Takes the first window off the screen so that the second can become the active one.
    replyWindow.hide();

    // A new message in an echo: in "To :" on the proposed "All", which typing replaces.
    auto fresh = Session(areas::kEchoMail, {EditField::ToName, false}, "All");
    EditorDialog freshWindow(*fresh);
    freshWindow.show();
    QVERIFY(QTest::qWaitForWindowActive(&freshWindow));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(freshWindow.Edit(editor_id::kToName)));
    // Sent to whatever has the focus, as real typing is. If "All" were not selected, the name
    // would be added to it and not replace it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Jan Smit"));
    QCOMPARE(fresh->Text(EditField::ToName), std::string("Jan Smit"));
  }

  // Yes leads to a save, the save is refused for want of a name, and that refusal has to cancel
  // the closing too, or the draft would be lost.
  void escapeThenYesWithoutANameKeepsTheTypedText() {
    platform::ScriptedMessageBoxes boxes;
    auto s = Session(areas::kEchoMail);
    EditorDialog window(*s);
    window.show();
    window.Body()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.Body(), QStringLiteral("A draft worth keeping"));
    boxes.Answer(platform::MessageBoxAnswer::Yes);  // "Save it First??"
    QTest::keyClick(&window, Qt::Key_Escape);
    // Two boxes came up in this one key click: the question, answered Yes, and then the refusal,
    // which is the last one shown.
    QCOMPARE(QString::fromStdString(boxes.Shown().back().text),
             QStringLiteral("You Have to fill in the name where to send to\r\nMessage will not be saved"));
    QVERIFY(window.isVisible());
    QVERIFY(!s->Closed());
    QCOMPARE(window.Body()->toPlainText(), QStringLiteral("Hello\nA draft worth keeping"));
    QCOMPARE(s->Text(EditField::Body), std::string("Hello\nA draft worth keeping"));
  }

  // The user types an address that is not one and presses Alt+S (Save): the
  // box names the field, the window stays with the text. The window has no
  // base here, so a Save the address check let through would say so instead.
  void editorRefusesAnAddressThatIsNotOneWhereItWasTyped() {
    // The id of the field to spoil, the text typed into it, and how the resulting box begins.
    struct Case {
      int edit;
      const char* typed;
      const char* box;
    };
    // The first has letters where the node number belongs. The second has a letter o in the net
    // number and a space where the point's dot belongs.
    const Case cases[] = {
        {editor_id::kToAddress, "2:280/abc", "To address \"2:280/abc\" is not a FidoNet address"},
        {editor_id::kFromAddress, "2:28o/464 7", "From address \"2:28o/464 7\" is not a FidoNet address"},
    };
    // Each case gets its own boxes, session and window, so the count of boxes starts from 0 again.
    for (const Case& c : cases) {
      platform::ScriptedMessageBoxes boxes;
      auto s = Session(areas::kNetmail);
      EditorDialog window(*s);
      window.show();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      // Name and both addresses are filled in properly first and one field is then replaced, so
      // the spoiled address is the one thing left to refuse.
      QTest::keyClicks(window.Edit(editor_id::kToName), QStringLiteral("Jan Smit"));
      QTest::keyClicks(window.Edit(editor_id::kFromAddress), QStringLiteral("2:280/464.7"));
      QTest::keyClicks(window.Edit(editor_id::kToAddress), QStringLiteral("2:280/1"));
      window.Edit(c.edit)->clear();
      QTest::keyClicks(window.Edit(c.edit), QString::fromLatin1(c.typed));
      // The key goes to the field just typed in, so the address is checked without the cursor
      // leaving it first.
      QTest::keyClick(window.Edit(c.edit), Qt::Key_S, Qt::AltModifier);
      QTRY_COMPARE(boxes.Shown().size(), std::size_t{1});  // a mnemonic clicks as an animation
      const QString box = QString::fromStdString(boxes.Shown()[0].text);
      // Compares the beginning only; the box may go on with an explanation of the address form.
      QVERIFY2(box.startsWith(QString::fromLatin1(c.box)), qPrintable(box));
      QVERIFY(window.isVisible());
      QVERIFY(!s->Closed());
      QCOMPARE(window.Edit(c.edit)->text(), QString::fromLatin1(c.typed));
    }
  }

  // Run returns once the session is closed. Nothing was typed, so Cancel closes without asking and
  // no scripted box is needed.
  void editorRunsModallyUntilTheSessionCloses() {
    QWidget owner;
    QtWritingDialogs dialogs(&owner);
    auto s = Session(areas::kEchoMail);
    bool seen = false;
    WhenModal([&](QWidget* w) {
      auto* editor = qobject_cast<EditorDialog*>(w);
      QVERIFY(editor != nullptr);
      // A failed check in the answer leaves just the answer, not the test. The flag shows that the
      // editor really came up.
      seen = true;
      qobject_cast<QPushButton*>(editor->Control(editor_id::kCancel))->click();
    });
    dialogs.Run(*s);
    QVERIFY(seen);
    QVERIFY(s->Closed());
  }

  // The answer is a row counted from 0, not a message number: the third row shows number 5 and
  // sender "From 2", and choosing it gives 2.
  void messageListPreselectsAndDoubleClickChooses() {
    readertesting::CountingHeaders base(3);
    MessageList list = MessageList::Build(base, "CP437");
    QWidget owner;
    QtWritingDialogs dialogs(&owner);
    int preselected = -1;
    bool fixed = false;
    QString row, from;
    WhenModal([&](QWidget* w) {
      auto* window = qobject_cast<MessageListWindow*>(w);
      QVERIFY(window != nullptr);
      QCOMPARE(window->windowTitle(), QStringLiteral("List Messages"));
      // Copied out here, because the window belongs to PickMessage and the checks come after it
      // has returned.
      preselected = window->List()->currentIndex().row();
      fixed = QFontInfo(window->List()->font()).fixedPitch();
      const QModelIndex last = window->List()->model()->index(2, 0);
      row = last.data().toString();
      from = last.siblingAtColumn(static_cast<int>(ListColumn::From)).data().toString();
      // The rectangle is in viewport coordinates, so both clicks below go to the viewport and not
      // to the view.
      const QRect r = window->List()->visualRect(last);
      // A plain click comes first, as with a real mouse; the double click on the same spot then
      // chooses the row and closes the list.
      QTest::mouseClick(window->List()->viewport(), Qt::LeftButton, {}, r.center());
      QTest::mouseDClick(window->List()->viewport(), Qt::LeftButton, {}, r.center());
    });
    const std::optional<std::size_t> chosen = dialogs.PickMessage(list, 1).row;
    QCOMPARE(preselected, 1);
    QVERIFY(fixed);
    QCOMPARE(row, QStringLiteral("5"));
    QCOMPARE(from, QStringLiteral("From 2"));
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, std::size_t{2});
  }

  // The view paints the page around the preselected row of 100,000; only those
  // rows' headers are read from the base.
  void messageListReadsOnlyTheRowsItShows() {
    readertesting::CountingHeaders base(100000);
    MessageList list = MessageList::Build(base, "CP437");
    QWidget owner;
    QtWritingDialogs dialogs(&owner);
    std::vector<std::size_t> read;
    int firstShown = -1, lastShown = -1;
    WhenModal([&](QWidget* w) {
      auto* window = qobject_cast<MessageListWindow*>(w);
      QVERIFY(window != nullptr);
      // Before the window is exposed the rows in view need not be settled yet.
      QVERIFY(QTest::qWaitForWindowExposed(window));
      QTreeView* view = window->List();
      (void)view->viewport()->grab();  // paints the rows in view
      // Taken right after painting, so that reads made later, while the window closes, do not
      // count.
      read = base.headersRead;
      // One pixel inside the top edge finds the first row in view and one near the bottom edge the
      // last. An empty spot would give row -1 and fail the range checks.
      firstShown = view->indexAt(QPoint(1, 1)).row();
      lastShown = view->indexAt(QPoint(1, view->viewport()->height() - 2)).row();
    });
    (void)dialogs.PickMessage(list, 50000);
    // The bounds are wide because the number of rows that fit depends on font and window height;
    // the preselected row must be among them.
    QVERIFY(firstShown > 49900 && firstShown <= 50000);
    QVERIFY(lastShown >= 50000 && lastShown < 50100);
    QVERIFY(std::find(read.begin(), read.end(), 50000u) != read.end());
    // The rows in view, and the one row a view of uniform rows measures them by.
    QVERIFY(read.size() <= static_cast<std::size_t>(lastShown - firstShown + 2));
    // If rows 49990 to 50009 were in view, the limit above would be 21 reads: the 20 shown and row
    // 0. This loop then checks that the reads were of those rows and not of others.
    for (const std::size_t i : read) {
      QVERIFY2(i == 0 || (i >= static_cast<std::size_t>(firstShown) && i <= static_cast<std::size_t>(lastShown)),
               qPrintable(QStringLiteral("row %1 read, rows %2-%3 shown").arg(i).arg(firstShown).arg(lastShown)));
    }
  }

  void originDialogAnswersTheSelectedLine() {
    QWidget owner;
    QtWritingDialogs dialogs(&owner);
    WhenModal([&](QWidget* w) {
      auto* window = qobject_cast<OriginWindow*>(w);
      QVERIFY(window != nullptr);
      QCOMPARE(window->windowTitle(), QStringLiteral("Originline to use in this Message"));
      // The first line is selected when the dialog opens, before the test moves the selection.
      QCOMPARE(window->List()->currentRow(), 0);
      window->List()->setCurrentRow(2);
      window->accept();
    });
    const std::optional<OriginChoice> choice = dialogs.PickOrigin({"Area line", "WRMR", "Wrenmoor"});
    QVERIFY(choice.has_value());
    // The row counts from 0 in the list passed in, so 2 is "Wrenmoor".
    QCOMPARE(choice->row, std::optional<std::size_t>(2));
  }

  // The forward dialog with its real check: a bad Aka typed and Enter pressed
  // gives the box naming the Aka; the dialog stays with the text; put right,
  // Enter answers the addressee.
  void forwardDialogRefusesAnAkaThatIsNotAnAddress() {
    platform::ScriptedMessageBoxes boxes;
    QWidget owner;
    QtWritingDialogs dialogs(&owner);
    bool stayedOpen = false;
    QString kept;
    WhenModal([&](QWidget* w) {
      auto* window = qobject_cast<ForwardWindow*>(w);
      QVERIFY(window != nullptr);
      QTest::keyClicks(window->NameEdit(), QStringLiteral("Jan Smit"));
      QTest::keyClicks(window->AkaEdit(), QStringLiteral("2:280/abc"));
      QTest::keyClick(window->AkaEdit(), Qt::Key_Return);
      // The scripted box is answered inside the key click, so by now the check has run and a
      // dialog that was going to close would be closed.
      stayedOpen = window->isVisible();
      kept = window->AkaEdit()->text();
      window->AkaEdit()->clear();
      // An address with a domain passes the check, and the answer below keeps the domain as typed.
      QTest::keyClicks(window->AkaEdit(), QStringLiteral("2:280/1@fidonet"));
      QTest::keyClick(window->AkaEdit(), Qt::Key_Return);
    });
    // The first argument asks for the Aka field. The dialog hands each attempt to the function
    // given here and closes when it returns true; this one is the program's own check.
    const std::optional<ForwardAddressee> answer =
        dialogs.AskAddressee(true, [](const ForwardAddressee& a) { return AcceptForwardAddressee(a, true, nullptr); });
    QVERIFY(stayedOpen);
    QCOMPARE(kept, QStringLiteral("2:280/abc"));
    // One box for two presses of Enter: the corrected address raised none.
    QCOMPARE(boxes.Shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes.Shown()[0].text),
             QStringLiteral("Aka \"2:280/abc\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."));
    QCOMPARE(QString::fromStdString(boxes.Shown()[0].caption), QStringLiteral("Data error"));
    QVERIFY(answer.has_value());
    QCOMPARE(answer->aka, std::string("2:280/1@fidonet"));
  }

  // A check made up for the test separates the dialog's own behaviour from the rules for
  // addresses: refused, it stays open; passed, it closes.
  void forwardDialogStaysOpenUntilTheCheckPasses() {
    QWidget owner;
    QtWritingDialogs dialogs(&owner);
    int asked = 0;
    bool stayedOpen = false;
    WhenModal([&](QWidget* w) {
      auto* window = qobject_cast<ForwardWindow*>(w);
      QVERIFY(window != nullptr);
      QCOMPARE(window->windowTitle(), QStringLiteral("Forward message "));
      QCOMPARE(window->AkaEdit()->maxLength(), 20);
      QTest::keyClicks(window->NameEdit(), QStringLiteral("Jan Smit"));
      // The space at the end is the point: the check must see the text as typed. If it were
      // trimmed, the first attempt would pass and the dialog would close.
      QTest::keyClicks(window->AkaEdit(), QStringLiteral("2:280/1 "));
      window->accept();
      stayedOpen = window->isVisible();
      window->AkaEdit()->setText(QStringLiteral("2:280/1"));
      window->accept();
    });
    const std::optional<ForwardAddressee> answer = dialogs.AskAddressee(true, [&](const ForwardAddressee& a) {
      ++asked;
      return a.aka == "2:280/1";
    });
    QVERIFY(stayedOpen);
    // Once for the text with the space and once for the corrected one.
    QCOMPARE(asked, 2);
    QVERIFY(answer.has_value());
    QCOMPARE(answer->name, std::string("Jan Smit"));
    // Accepting the dialog the ordinary way leaves this off; the next test turns it on with the
    // other button.
    QVERIFY(!answer->editFirst);
  }

  void forwardIntoAnEchoAsksNoAkaAndOffersEditFirst() {
    QWidget owner;
    QtWritingDialogs dialogs(&owner);
    // Starts as true so that the check after the call fails if the answer never got to look at the
    // field.
    bool akaShown = true;
    WhenModal([&](QWidget* w) {
      auto* window = qobject_cast<ForwardWindow*>(w);
      QVERIFY(window != nullptr);
      akaShown = window->AkaEdit()->isVisible();
      // Qt delivers a mnemonic to the active window, so Alt+E has to wait for this.
      QVERIFY(QTest::qWaitForWindowActive(window));
      QTest::keyClicks(window->NameEdit(), QStringLiteral("All"));
      QTest::keyClick(window->NameEdit(), Qt::Key_E, Qt::AltModifier);  // "&Edit first"
      QTRY_VERIFY(!window->isVisible());  // a mnemonic clicks a moment later
    });
    // An echo has no single addressee's address, and the check passes only if the hidden field
    // comes back empty.
    const std::optional<ForwardAddressee> answer =
        dialogs.AskAddressee(false, [](const ForwardAddressee& a) { return a.aka.empty(); });
    QVERIFY(!akaShown);
    QVERIFY(answer.has_value());
    QCOMPARE(answer->name, std::string("All"));
    QVERIFY(answer->editFirst);
  }

  // The message list driven by keys as the program is put together: the real
  // main window, core, Writer and list dialog, Qt's message boxes, and a *.MSG
  // area holding a discussion. L opens the list; Ctrl+3 sorts by sender; typing
  // finds; Alt+T shows the tree, Left and Right fold and unfold it; m marks;
  // Delete asks the confirmation box, deletes the marked messages and opens the
  // list again; what is left is read back through the base.
  void messageListByKeysDeletesItsMarkedMessages() {
    // While this hook is set, waits in the platform layer end at once and do not slow the test
    // down.
    const platform::WaitHook previousWait = platform::SetWaitHook([](unsigned) {});
    // The scratch directory, its WRMR.ini and the area list have to be in place before the core
    // starts.
    uitest::Setup setup;
    const areas::AreaRecord echo = setup.FidoArea("WREN.TALK", areas::kEchoMail);
    setup.WriteAreas({echo});
    // An empty reply means a message that starts a discussion and gets no REPLY line.
    const auto post = [&echo](const char* id, const char* reply, const char* from, const char* subject) {
      uitest::Message m;
      m.from = from;
      m.subject = subject;
      // The hex escape ends at the M because that is no hex digit. A kludge name starting with A
      // to F would be taken into the escape and need a split string.
      m.lines = {std::string("\x01MSGID: 2:280/1 ") + id};
      if (*reply != '\0') m.lines.push_back(std::string("\x01REPLY: 2:280/1 ") + reply);
      m.lines.emplace_back("Text.");
      QVERIFY(uitest::Setup::Post(echo, m) != 0);
    };
    // 0002 answers 0001 and 0004 answers 0002, while 0005 answers 0003. In number order the two
    // discussions are mixed; the tree shows them as 1, 2, 4 and then 3, 5.
    post("0001", "", "Jan Smit", "Fog");
    post("0002", "0001", "Piet Puk", "Re: Fog");
    post("0003", "", "Anna Bell", "Tea");
    post("0004", "0002", "Ada Lovel", "Re: Fog");
    post("0005", "0003", "Bob Dyer", "Re: Tea");
    // No scripted boxes in this test: the confirmation has to be a real QMessageBox, which the
    // nested answer below looks for.
    platform::InstallQtServices();
    MainWindow window;
    uitest::RecordingDialogs dialogs;
    uitest::RecordingSound sound;
    reader::ui::QtWaitWindows wait;
    reader::ui::QtWritingDialogs writing(&window);
    // One QtWritingDialogs object fills the first five ports, so the Writer opens the real dialogs
    // over the main window.
    reader::Writer writer(reader::WriterPorts{writing, writing, writing, writing, writing, window, wait, {}, {}});
    reader::Reader core(reader::ReaderPorts{window, dialogs, sound, wait, writer, {}});
    // The window needs its core before Start, and before any key reaches it.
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
      // By sender the rows are Ada, Anna, Bob, Jan, Piet, so checking both ends shows the order
      // was turned from Jan first.
      QCOMPARE(Cell(view, 0, reader::ListColumn::From), QString("Ada Lovel"));
      QCOMPARE(Cell(view, 4, reader::ListColumn::From), QString("Piet Puk"));
      // Typing finds a sender; Escape takes the text back, the list stays.
      QTest::keyClicks(view, "Pi");
      QCOMPARE(CurrentFrom(view), QString("Piet Puk"));
      QCOMPARE(list->FindLabel()->text(), QString("Find: Pi"));
      // With a search text present Escape only clears it. Without one it closes the list, as at
      // the end of this test.
      QTest::keyClick(list, Qt::Key_Escape);
      QVERIFY(list->isVisible());
      QCOMPARE(list->FindLabel()->text(), QString());
      // Ctrl+1 back to number order; Alt+T: the tree, "Fog" with its two
      // replies under it, "Tea" with one.
      Key(view, Qt::Key_1, Qt::ControlModifier);
      QCOMPARE(Cell(view, 0, reader::ListColumn::From), QString("Jan Smit"));
      QTest::keyClick(view, Qt::Key_T, Qt::AltModifier);
      QTRY_VERIFY(list->ThreadsBox()->isChecked());  // a check box's key clicks it after a moment
      // The check box must not keep the focus, or the keys that follow would not work on the list
      // for a user.
      QCOMPARE(QApplication::focusWidget(), view);
      // Puts the cursor on "Fog", so that Left and Right act on a thread's first message.
      view->setCurrentIndex(view->model()->index(0, 0));
      QCOMPARE(Cell(view, 0, reader::ListColumn::Subject), QString("\u25be Fog"));
      // Row 2 is now message 4, a reply to a reply, moved up next to its discussion and indented;
      // in number order it was row 3.
      QCOMPARE(Cell(view, 2, reader::ListColumn::Subject), QString("    Re: Fog"));
      Key(view, Qt::Key_Left);
      // The two replies are out of the model while folded: 5 rows less 2 leaves 3.
      QCOMPARE(view->model()->rowCount(), 3);
      QCOMPARE(Cell(view, 0, reader::ListColumn::Subject), QString("\u25b8 Fog"));
      Key(view, Qt::Key_Right);
      QCOMPARE(view->model()->rowCount(), 5);
      // m marks the row and steps on: the two replies to "Fog".
      Key(view, Qt::Key_Down);
      // Down went to row 1. The first M marks it and moves to row 2, the second marks that, and
      // rows 0 and 3 stay unmarked.
      Key(view, Qt::Key_M);
      Key(view, Qt::Key_M);
      QCOMPARE(Cell(view, 0, reader::ListColumn::Mark), QString());
      QCOMPARE(Cell(view, 1, reader::ListColumn::Mark), QString("*"));
      QCOMPARE(Cell(view, 2, reader::ListColumn::Mark), QString("*"));
      QCOMPARE(Cell(view, 3, reader::ListColumn::Mark), QString());
      // The answers are nested because each has to be waiting before the step that opens its
      // window: this one before Delete, the next before the click on Yes.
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
          // Of 5 messages 2 are deleted. "Fog" has lost its replies and with them the fold sign;
          // "Tea" still has one reply and keeps its sign.
          QCOMPARE(v->model()->rowCount(), 3);
          QCOMPARE(Cell(v, 0, reader::ListColumn::Subject), QString("Fog"));
          QCOMPARE(Cell(v, 1, reader::ListColumn::Subject), QString("\u25be Tea"));
          // No search text here, so Escape closes the reopened list and lets the calls waiting
          // below it return.
          QTest::keyClick(list2, Qt::Key_Escape);
        });
        question->button(QMessageBox::Yes)->click();
      });
      Key(view, Qt::Key_Delete);
    });
    // Returns when the whole exchange of list, box and second list is over, so the flags can be
    // checked straight away.
    QTest::keyClick(&window, Qt::Key_L);
    QVERIFY(listed);
    QVERIFY(confirmed);
    QVERIFY(reopened);
    // Posted here and not yet sent: the box says so.
    QCOMPARE(seen, QStringList({"Delete the 2 marked messages?\r\n2 of them are unsent mail."}));

    // Read back through the base: the marked two are gone, the others are there.
    auto base = msgbase::CreateMessageBase('F');
    // The area id starts with the letter of the base kind, already given to CreateMessageBase; the
    // path is what follows it.
    base->SetBasePath(msgbase::BuildAreaId(echo).substr(1));
    QCOMPARE(base->OpenBase(), msgbase::Status{0});
    QStringList left;
    // Goes through the messages from number 1 upward until none is found. ReadHeader has to come
    // first in each round, since GetFromName gives the sender of the header last read.
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      left << QString::fromStdString(base->GetFromName());
    }
    QCOMPARE(base->CloseBase(), msgbase::Status{0});
    // Messages 1, 3 and 5 in number order; 2 and 4 were the marked ones.
    QCOMPARE(left, QStringList({"Jan Smit", "Anna Bell", "Bob Dyer"}));
    window.close();
    platform::SetWaitHook(previousWait);
  }
};

// Supplies main with an application object and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(WritingWindowsTest)
#include "writing_test.moc"
