// The configuration program's real Qt dialogs, offscreen: the setup dialog's
// OK, Enter and Escape, the area editor's buttons and choices over a real
// AREAFS.FW, its list dialog, the drive mapping, the main window's menu and
// switches, and the help pages.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>
#include <functional>

#include "config/core/area_editor.h"
#include "config/core/config_program.h"
#include "config/core/drive_map.h"
#include "config/core/setup_form.h"
#include "config/ui/area_editor_dialog.h"
#include "config/ui/config_dialogs.h"
#include "config/ui/console_window.h"
#include "config/ui/drive_map_dialog.h"
#include "config/ui/main_window.h"
#include "config/ui/setup_dialog.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "tests/config/config_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/modal_answers.h"

using namespace config;
using namespace config::ui;

namespace {

// Reads the file and not the dialog, so it proves what was really written. "<absent>" tells a
// missing key from one with an empty value.
QString Ini(const char* section, const char* key) {
  return QString::fromStdString(platform::ReadProfileString(section, key, "<absent>", 4096, "WRMR.ini"));
}

}  // namespace

// Qt Test runs each private slot below as a test on one shared object, with init before it and
// cleanup after it. State that must not leak from test to test is therefore held by pointer and
// rebuilt in init.
class ConfigDialogsTest : public QObject {
  Q_OBJECT

 private:
  // Calls `answer` with the modal dialog once it is up.
  void WhenModal(std::function<void(QWidget*)> answer) { modal_.WhenModal(std::move(answer)); }

  std::unique_ptr<configtest::ConfigHome> home_;
  // Stands in for the message boxes: Shown() records what would have appeared, and Answer()
  // supplies the reply beforehand, so no test waits for a user.
  std::unique_ptr<platform::ScriptedMessageBoxes> boxes_;
  testsupport::ModalAnswers modal_{this};

 private slots:
  // The home comes first, so that the settings a test reads and writes are already its own;
  // cleanup takes things down in reverse order.
  void init() {
    home_ = std::make_unique<configtest::ConfigHome>();
    boxes_ = std::make_unique<platform::ScriptedMessageBoxes>();
  }
  void cleanup() {
    // modal_ lives as long as the test object, so an answer left waiting by a test whose dialog
    // never came up must be dropped here, or the next test's dialog would get it.
    modal_.Clear();
    boxes_.reset();
    home_.reset();
  }

  // Goes through one dialog twice: OK is refused because of the tab in the name, then accepted
  // once the name is put right and the other controls are changed.
  void setupDialogRefusesATabThenConfirms() {
    SetupForm form(FormId::MainSetup);
    SetupDialog dialog(form);
    dialog.show();
    QLineEdit* name = dialog.Edit(101);
    QVERIFY(name != nullptr);
    QCOMPARE(name->text(), QStringLiteral("Your Name Here"));
    QCOMPARE(name->maxLength(), 40);
    QCOMPARE(dialog.Edits().size(), 3);
    QVERIFY(dialog.Choice() != nullptr);
    QCOMPARE(dialog.Choice()->currentText(), QStringLiteral("CP437"));

    name->setText(QStringLiteral("Point\tUser"));
    // Takes the focus away from the name, so the selection found there after OK is the work of the
    // refusal.
    dialog.Edit(103)->setFocus();
    dialog.OkButton()->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(boxes_->Shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes_->Shown()[0].text), QStringLiteral("Invalid character in name"));
    // The refused edit is selected as a whole, so that typing replaces it.
    QCOMPARE(name->selectedText(), name->text());
    // A refused OK must leave the file untouched, hence the key is still absent and not merely
    // unchanged.
    QCOMPARE(Ini("Main", "Name"), QStringLiteral("<absent>"));

    name->setText(QStringLiteral("Point User"));
    dialog.Choice()->setCurrentText(QStringLiteral("CP866"));
    // The date format list, picked with the keyboard: Locale, then DD-MM-YYYY.
    QComboBox* dates = dialog.Choice(1);
    QVERIFY(dates != nullptr);
    QCOMPARE(dates->currentText(), QStringLiteral("Locale"));
    dates->setFocus();
    // One step down from "Locale" has to land on "DD-MM-YYYY", so this also fixes the order of the
    // first two entries.
    QTest::keyClick(dates, Qt::Key_Down);
    QCOMPARE(dates->currentText(), QStringLiteral("DD-MM-YYYY"));
    // The time zone switch starts on; the user turns it off with its key.
    QCOMPARE(dialog.Checks().size(), 1);
    QCheckBox* tzutc = dialog.Checks().front();
    QVERIFY(tzutc->isChecked());
    tzutc->setFocus();
    QTest::keyClick(tzutc, Qt::Key_Space);
    QVERIFY(!tzutc->isChecked());
    dialog.OkButton()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Ini("Main", "Name"), QStringLiteral("Point User"));
    QCOMPARE(Ini("Main", "DateFormat"), QStringLiteral("DD-MM-YYYY"));
    QCOMPARE(Ini("Main", "Charset"), QStringLiteral("CP866"));
    QCOMPARE(Ini("Main", "TzUtc"), QStringLiteral("No"));
  }

  void enterConfirmsAndEscapeWritesNothing() {
    // Longer than the edit allows: of the 100 characters 78 are shown, and the file keeps all 100
    // until a dialog is confirmed.
    settings::Write({"WRMR Writer Section", "Origin1"}, std::string(100, 'o'));
    {
      // This form and its dialog end with the block, so the second pair has to load its values
      // from the file and cannot inherit the text typed here.
      SetupForm form(FormId::OriginLines);
      SetupDialog dialog(form);
      dialog.show();
      // Keys are sent only after the window is really up, because Escape and Enter are handled by
      // the dialog around the edit.
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QCOMPARE(dialog.Edits().size(), 8);
      QCOMPARE(dialog.Edit(101)->text(), QString(78, QLatin1Char('o')));
      dialog.Edit(102)->setText(QStringLiteral("Typed, then escaped"));
      QTest::keyClick(dialog.Edit(102), Qt::Key_Escape);
      QVERIFY(!dialog.isVisible());
      QCOMPARE(Ini("WRMR Writer Section", "origin2"), QStringLiteral("<absent>"));
    }
    SetupForm form(FormId::OriginLines);
    SetupDialog dialog(form);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Edit(102)->setText(QStringLiteral("On the moor"));
    // Only edit 102 was changed, yet Origin1 shrinks in the file as well: confirming writes the
    // untouched edits too.
    QTest::keyClick(dialog.Edit(102), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Ini("WRMR Writer Section", "origin2"), QStringLiteral("On the moor"));
    QCOMPARE(Ini("WRMR Writer Section", "Origin1"), QString(78, QLatin1Char('o')));  // written back cut
  }

  // The editor holds the records and the dialog shows them; Open joins the two and fills the first
  // record in. The dialog is declared after the editor and so is destroyed before it, and Close
  // ends the session while both still exist.
  void areaEditorButtonsAndChoices() {
    areatest::WriteAreaFile(home_->AreaFile(), areatest::Numbered(5));
    AreaEditor editor({});
    AreaEditorDialog dialog(editor);
    editor.Open(dialog);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Area  Editor"));
    QCOMPARE(dialog.NumberLabel()->text(), QStringLiteral("1"));
    QCOMPARE(dialog.Edit(kAreaNameField)->text(), QStringLiteral("AREA1"));
    QVERIFY(dialog.Control(area_control::kJam)->isChecked());
    QCOMPARE(dialog.StyleLabel()->text(), QStringLiteral("Real Base Name"));

    // Record 1: "Local" leaves "Netmail" the only box marked.
    dialog.Control(area_control::kLocal)->click();
    // Netmail was not clicked. The click on Local marks it and takes the mark from EchoMail, so
    // the boxes have to be read back from the editor's state and not from the click.
    QVERIFY(dialog.Control(area_control::kNetmail)->isChecked());
    QVERIFY(!dialog.Control(area_control::kLocal)->isChecked());
    QVERIFY(!dialog.Control(area_control::kEchoMail)->isChecked());

    // A style click marks one radio button alone and relabels BoardName.
    dialog.Control(area_control::kHudson)->click();
    QVERIFY(dialog.Control(area_control::kHudson)->isChecked());
    QVERIFY(!dialog.Control(area_control::kJam)->isChecked());
    QCOMPARE(dialog.StyleLabel()->text(), QStringLiteral("Hudson Base Number"));
    dialog.Control(area_control::kHudson)->click();  // clicking the marked one keeps it marked
    // A plain toggle would have cleared the button on the second click and left the record without
    // a style.
    QVERIFY(dialog.Control(area_control::kHudson)->isChecked());

    // Typing then Next asks; No leaves the file as it was.
    QTest::keyClicks(dialog.Edit(kDescriptionField), QStringLiteral(" typed"));
    // The answer has to be queued before the click, since the question is asked and answered
    // inside click().
    boxes_->Answer(platform::MessageBoxAnswer::No);
    dialog.Control(area_control::kNext)->click();
    QCOMPARE(boxes_->Shown().size(), std::size_t{1});
    // No throws the typed text away but does not cancel the move: record 2 is shown all the same.
    QCOMPARE(dialog.NumberLabel()->text(), QStringLiteral("2"));
    QCOMPARE(configtest::ReadAreaFile(home_->AreaFile())[0].Description, std::string("Echo AREA1"));

    // Add appends record 6 at once and shows it empty, no choice marked.
    dialog.Control(area_control::kAdd)->click();
    // Save has not been pressed yet, so the sixth record in the file comes from Add alone.
    QCOMPARE(configtest::ReadAreaFile(home_->AreaFile()).size(), std::size_t{6});
    QCOMPARE(dialog.NumberLabel()->text(), QStringLiteral("6"));
    QVERIFY(dialog.Edit(kAreaNameField)->text().isEmpty());
    QVERIFY(!dialog.Control(area_control::kJam)->isChecked());
    QVERIFY(!dialog.Control(area_control::kEchoMail)->isChecked());

    // Typed bytes above 127 reach the file as the one byte each stands for.
    QTest::keyClicks(dialog.Edit(kAreaNameField), QStringLiteral("WREN.M\u00D6\u00D6R"));
    dialog.Control(area_control::kSave)->click();
    // Index 5 is record 6. The character U+00D6 has to arrive as the single byte D6. In the
    // literal the escape ends before "R" because R is no hex digit; a letter from A to F there
    // would be swallowed by it.
    QCOMPARE(configtest::ReadAreaFile(home_->AreaFile())[5].AreaName, std::string("WREN.M\xD6\xD6R"));
    editor.Close();
  }

  // The user types an Aka that is not an address and presses Enter (Save): the
  // box names the field, the dialog stays with the text, the file is as it was.
  void areaEditorRefusesAnAkaThatIsNotAnAddress() {
    areatest::WriteAreaFile(home_->AreaFile(), areatest::Numbered(2));
    // The whole file is kept as bytes, so the later comparison would notice a change in any record
    // and not just in the Aka.
    const std::string before = testsupport::ReadFileBytes(home_->AreaFile());
    AreaEditor editor({});
    AreaEditorDialog dialog(editor);
    editor.Open(dialog);
    dialog.show();
    QLineEdit* aka = dialog.Edit(kAkaField);
    aka->clear();
    // The "o" in "28o" is a letter, which is what makes the address invalid; the space is a second
    // fault.
    QTest::keyClicks(aka, QStringLiteral("2:28o/464 7"));
    QTest::keyClick(aka, Qt::Key_Return);
    QCOMPARE(boxes_->Shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(boxes_->Shown()[0].text),
             QStringLiteral("Aka \"2:28o/464 7\" is not a FidoNet address (zone:net/node.point, for example "
                            "2:280/464.7).\nThe record is not saved."));
    QVERIFY(dialog.isVisible());
    QCOMPARE(aka->text(), QStringLiteral("2:28o/464 7"));
    // Typing sets this flag and setText clears it, so it shows that the refusal did not reload the
    // field from the record.
    QVERIFY(aka->isModified());
    QCOMPARE(testsupport::ReadFileBytes(home_->AreaFile()), before);

    // Put right, Enter saves it.
    aka->clear();
    QTest::keyClicks(aka, QStringLiteral("2:280/464.7"));
    QTest::keyClick(aka, Qt::Key_Return);
    // The flag is down again after a successful save, so the field no longer counts as edited.
    QVERIFY(!aka->isModified());
    QCOMPARE(configtest::ReadAreaFile(home_->AreaFile())[0].Aka, std::string("2:280/464.7"));
    editor.Close();
  }

  void areaEditorListPicksARecord() {
    areatest::WriteAreaFile(home_->AreaFile(), areatest::Numbered(15));
    AreaEditor editor({});
    AreaEditorDialog dialog(editor);
    editor.Open(dialog);
    dialog.show();
    // Filled in by the answer below and checked after it. The value -1 would survive if the list
    // never came up, and the comparison with 0 would then fail.
    int preselected = -1;
    QString firstLine, heading;
    // Must be set up before the click on List: the click does not return until the modal list is
    // closed. A failed check inside the lambda leaves only the lambda, so the outcome is checked
    // again in the test body.
    WhenModal([&](QWidget* w) {
      auto* list = qobject_cast<AreaListDialog*>(w);
      QVERIFY(list != nullptr);
      QCOMPARE(list->windowTitle(), QStringLiteral("Listing area's"));
      preselected = list->List()->currentRow();
      firstLine = list->List()->item(0)->text();
      // Joins the text of every label in the dialog, so any further label with text would break
      // the comparison too.
      for (QLabel* l : list->findChildren<QLabel*>()) heading += l->text();
      // Rows count from 0 and records from 1, so row 11 is record 12, AREA12.
      list->List()->setCurrentRow(11);
      list->accept();
    });
    dialog.Control(area_control::kList)->click();
    QCOMPARE(preselected, 0);
    QVERIFY(firstLine.contains(QStringLiteral("AREA1")));
    QCOMPARE(heading, QStringLiteral("  AreaName "));
    QCOMPARE(dialog.NumberLabel()->text(), QStringLiteral("12"));
    QCOMPARE(dialog.Edit(kAreaNameField)->text(), QStringLiteral("AREA12"));
    QCOMPARE(editor.Current(), 12u);
    editor.Close();
  }

  // Opens and saves a record without touching it. The path has 55 characters, and an edit that cut
  // it would shorten it in the file through a mere Save.
  void areaEditorKeepsLongConverterPaths() {
    auto records = areatest::Numbered(1);
    records[0].Path = "C:\\FRONTDOOR\\MAIL\\NETMAIL\\FROM\\THE\\CONVERTER\\DIRECTORY\\";
    areatest::WriteAreaFile(home_->AreaFile(), records);
    AreaEditor editor({});
    AreaEditorDialog dialog(editor);
    editor.Open(dialog);
    QCOMPARE(dialog.Edit(kPathField)->text(), QString::fromStdString(records[0].Path));
    dialog.Control(area_control::kSave)->click();
    QCOMPARE(configtest::ReadAreaFile(home_->AreaFile())[0].Path, records[0].Path);
    editor.Close();
  }

  void driveMapDialogWritesTheTable() {
    platform::WriteProfileString("Drives", "C", "/srv/fido", "WRMR.ini");
    DriveMapEditor editor;
    DriveMapDialog dialog(editor);
    dialog.show();
    QCOMPARE(dialog.Table()->rowCount(), 1);
    QCOMPARE(dialog.Table()->item(0, 1)->text(), QStringLiteral("/srv/fido"));
    // The home directory sign has to reach the file as typed, not expanded.
    dialog.AddRow(QStringLiteral("d"), QStringLiteral("~/fido/d"));
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Ini("Drives", "D"), QStringLiteral("~/fido/d"));

    // A new editor reads the table again and now finds two rows, C and D. The row added below is
    // therefore the third, index 2.
    DriveMapEditor again;
    DriveMapDialog refused(again);
    refused.show();
    refused.AddRow(QStringLiteral("7"), QStringLiteral("/x"));
    // Forgets anything shown so far, so the count of one belongs to this refusal.
    boxes_->Clear();
    refused.accept();
    QVERIFY(refused.isVisible());
    // The dialog stays open with the offending row made current, so the user sees which one to
    // mend.
    QCOMPARE(refused.Table()->currentRow(), 2);
    QCOMPARE(boxes_->Shown().size(), std::size_t{1});
  }

  // Window, dialogs and program are built in the order in which they refer to each other, and
  // Attach then gives the window its way back to the program. The actions looked up later act
  // through that link.
  void mainWindowMenuAndSwitches() {
    settings::Write({"Main", "Sound"}, "On");
    MainWindow window;
    QtConfigDialogs dialogs(&window);
    ConfigProgram program(window, dialogs);
    window.Attach(&program);
    // Start brings up the dialog named MAIN and waits for it, so the answer must be ready
    // beforehand. It is rejected here, and Start must still report success.
    WhenModal([](QWidget* w) {
      QCOMPARE(w->objectName(), QStringLiteral("MAIN"));
      qobject_cast<QDialog*>(w)->reject();
    });
    QVERIFY(program.Start());
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("WRMR Setup Versie 0.01"));
    QVERIFY(window.Splash() != nullptr && !window.Splash()->isVisible());
    QStringList bar;
    // The texts are compared literally: "&" marks the shortcut letter, and the space after
    // "To&sser" counts. Help is not among them; the bar has a corner widget and the Help action is
    // looked up by its command.
    for (QAction* a : window.menuBar()->actions()) bar << a->text();
    QCOMPARE(bar, (QStringList{QStringLiteral("&Origin Lines"), QStringLiteral("&Text"), QStringLiteral("&AreaConfig"),
                               QStringLiteral("To&sser "), QStringLiteral("Oth&er")}));
    QVERIFY(window.menuBar()->cornerWidget(Qt::TopRightCorner) != nullptr);
    QCOMPARE(window.ActionFor(command::kHelp)->text(), QStringLiteral("&Help"));

    QAction* sound = window.ActionFor(command::kSound);
    QVERIFY(sound->isChecked());
    // Each trigger has to flip the mark and write the setting at once, with no OK in between.
    sound->trigger();
    QVERIFY(!sound->isChecked());
    QCOMPARE(Ini("Main", "Sound"), QStringLiteral("Off"));
    sound->trigger();
    QVERIFY(sound->isChecked());
    QCOMPARE(Ini("Main", "Sound"), QStringLiteral("On"));

    window.ActionFor(command::kHelp)->trigger();
    QVERIFY(dialogs.Help() != nullptr && dialogs.Help()->isVisible());
    QCOMPARE(dialogs.Help()->Browser()->documentTitle(), QStringLiteral("WRMR Setup Help - Index"));
  }

  void consoleWindowKeepsTheErrorUntilClosed() {
    MainWindow window;
    window.show();
    // One line is enough to bring the console up.
    window.ConsoleLine("Error creating new data-File.");
    ConsoleWindow* console = window.Console();
    QVERIFY(console->isVisible());
    QVERIFY(console->toPlainText().startsWith(QStringLiteral("Error creating new data-File.")));
    bool stillOpenWhileWaiting = false;
    // Has to be started before WaitUntilClosed, which blocks: the timer fires from inside the
    // wait, 50 ms later, and closes the console to end it. With the console as context, the timer
    // is dropped if the console goes first.
    QTimer::singleShot(50, console, [&] {
      stillOpenWhileWaiting = console->isVisible() && !window.isVisible();
      console->close();
    });
    console->WaitUntilClosed();  // the program's end after a fatal area file error
    // Stays false if the wait returned at once or if the main window was still on the screen, so
    // both mistakes fail here.
    QVERIFY(stillOpenWhileWaiting);
    QVERIFY(!console->isVisible());
  }

  void everyHelpLinkLeadsToAPage() {
    QTextBrowser browser;
    browser.setSource(kHelpIndex);
    const QString index = browser.toHtml();
    // Matches plain page names in lower case, such as "some_page.html". A link with a digit, a
    // directory or a "#" part is not picked up and so is not checked.
    QRegularExpression link(QStringLiteral("href=\"([a-z_]+\\.html)\""));
    QStringList pages;
    for (auto it = link.globalMatch(index); it.hasNext();) pages << it.next().captured(1);
    pages.removeDuplicates();
    // Without a lower bound, an index with no matching links would pass, because the loop below
    // would have nothing to do.
    QVERIFY(pages.size() >= 6);
    for (const QString& page : pages) {
      // Links are resolved against the directory of the index, so the pages must lie beside it.
      // Only links on the index itself are followed.
      QFile file(QFileInfo(kHelpIndex.toLocalFile()).dir().filePath(page));
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
      // Catches a page that exists but is empty or little more than a stub.
      QVERIFY2(file.size() > 500, qPrintable(page));
    }
  }
};

// Supplies main, with the application object the widgets need. The moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file has its generated code compiled in that
// same file.
QTEST_MAIN(ConfigDialogsTest)
#include "dialogs_test.moc"
