// The converters' Qt skin offscreen: the path dialog answered as a user answers
// it, the progress window's controls, and a whole GE2WRMR run through
// RunConverter.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "convert/core/controls.h"
#include "convert/core/frontdoor_conversion.h"
#include "convert/core/gecho_conversion.h"
#include "convert/ui/converter_app.h"
#include "convert/ui/path_dialog.h"
#include "convert/ui/progress_window.h"
#include "platform/message_box.h"
#include "tests/convert/core/setup_fixtures.h"

using namespace convert;
using namespace convert::ui;

// Drives the converters' dialogs with real clicks while the code under test blocks in a modal
// dialog. WhenPathDialog arms a timer before the blocking call; the timer fires inside the
// dialog's event loop, hands the dialog to the test's answer and rejects it if it is still open.
// The path tests set the environment variable first, since the prompt takes its opening text from
// it, and scripted message boxes record what would have been shown. After each test, cleanup
// deletes the pollers that are left.
class ConverterUiTest : public QObject {
  Q_OBJECT

 private:
  // Calls `answer` with the path dialog once it is up.
  void WhenPathDialog(const std::function<void(PathDialog*)>& answer) {
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    // The answer is captured by value because WhenPathDialog has returned before the timer fires.
    // While no modal PathDialog is up the cast gives null, and the next tick, 10 ms later, looks
    // again.
    connect(poll, &QTimer::timeout, this, [poll, answer] {
      auto* dialog = qobject_cast<PathDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      // Stopped before the answer runs, so that events handled during the answer cannot start it a
      // second time. deleteLater waits for the return to the event loop, which keeps this lambda
      // and its captured answer alive until the end.
      poll->stop();
      poll->deleteLater();
      answer(dialog);
      // A failed check returns early: never leave the test hanging on the dialog.
      if (dialog->isVisible()) dialog->reject();
    });
    poll->start();
    pollers_ << poll;
  }

  QList<QPointer<QTimer>> pollers_;

 private slots:
  // Qt Test calls this after each test. A poller that never met its dialog would otherwise answer
  // the one of a later test.
  void cleanup() {
    for (const auto& p : pollers_) delete p.data();
    pollers_.clear();
  }

  void pathDialogShowsItsTextsAndEnablesOkWhileTheFieldHasText() {
    testsupport::ScopedEnv ge("GE", "");
    const ConverterProfile profile = GEchoProfile();
    PathPrompt prompt(profile);
    PathDialog dialog(profile, prompt);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Frontdoor Path"));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, QStringList{QStringLiteral("Where did you store your GEcho")});
    QCOMPARE(dialog.Field()->objectName(), QStringLiteral("100"));
    QCOMPARE(dialog.Field()->maxLength(), 256);
    QCOMPARE(dialog.OkButton()->text(), QStringLiteral("&Ok"));

    QVERIFY(!dialog.OkButton()->isEnabled());
    dialog.Field()->setText(QStringLiteral("C"));
    QVERIFY(dialog.OkButton()->isEnabled());
    dialog.Field()->clear();
    QVERIFY(!dialog.OkButton()->isEnabled());
  }

  void pathDialogOpensWithTheVariablesText() {
    const ConverterProfile profile = FrontDoorProfile();
    {
      testsupport::ScopedEnv fd("FD", "C:\\FD");
      PathPrompt prompt(profile);
      PathDialog dialog(profile, prompt);
      QCOMPARE(dialog.Field()->text(), QStringLiteral("C:\\FD"));
      QVERIFY(dialog.OkButton()->isEnabled());
    }
    {
      // One character names no directory yet.
      testsupport::ScopedEnv fd("FD", "C");
      PathPrompt prompt(profile);
      // Typed into the field, the same single character enables OK in the test above; the opening
      // state asks for more.
      PathDialog dialog(profile, prompt);
      QVERIFY(!dialog.OkButton()->isEnabled());
    }
  }

  void aDirectoryWithoutTheSetupIsAskedForAgain() {
    convtest::Workplace place;
    place.WriteGEcho(convtest::GEchoSetup{}, {});
    platform::ScriptedMessageBoxes boxes;
    testsupport::ScopedEnv ge("GE", "");
    const ConverterProfile profile = GEchoProfile();
    PathPrompt prompt(profile);
    QString secondText;
    // Starts true so that the last check fails if the second dialog never came up.
    bool secondOk = true;
    WhenPathDialog([&](PathDialog* first) {
      // Armed from within the first answer: set up side by side, both pollers could pick the first
      // dialog. It must also come before the click, which lets AskDirectory go on to the next
      // dialog.
      WhenPathDialog([&](PathDialog* second) {
        secondText = second->Field()->text();
        secondOk = second->OkButton()->isEnabled();
        second->Field()->setText(QString::fromStdString(place.SetupDir()));
        second->OkButton()->click();
      });
      first->Field()->setText(QString::fromStdString(place.SetupDir() + "elsewhere"));
      first->OkButton()->click();
    });
    QWidget owner;
    const std::optional<std::string> directory = AskDirectory(prompt, profile, &owner);
    QCOMPARE(directory.value_or("<none>"), place.SetupDir());
    QCOMPARE(boxes.Shown().size(), std::size_t{1});
    QCOMPARE(boxes.Shown()[0].text, place.SetupDir() + "elsewhere\\Setup.ge not found");
    QCOMPARE(secondText, QStringLiteral("/"));
    QVERIFY(!secondOk);
  }

  void progressWindowHasItsLinesBarsAndCancel() {
    ProgressDialog window;
    QCOMPARE(window.objectName(), QStringLiteral("PERCENT_2"));
    window.SetCaption("Now Coverting ");
    window.SetLine(kLine101, "FIDO.TEST");
    window.SetLine(kLine102, "C:\\JAM\\");
    QCOMPARE(window.windowTitle(), QStringLiteral("Now Coverting "));
    QCOMPARE(window.Line(kLine101)->text(), QStringLiteral("FIDO.TEST"));
    QCOMPARE(window.Line(kLine102)->text(), QStringLiteral("C:\\JAM\\"));
    QVERIFY(window.Line(kLine101)->alignment() & Qt::AlignHCenter);
    QVERIFY(window.Line(kLine102)->alignment() & Qt::AlignHCenter);
    QVERIFY(window.Line(kLine103) != nullptr && window.Line(kLine104) != nullptr);
    QCOMPARE(window.Bar(kBar201)->Percent(), 0);
    QCOMPARE(window.Bar(kBar202)->Percent(), 0);
    QCOMPARE(window.CancelButton()->text(), QStringLiteral("Cancel"));

    int ticks = 0, cancels = 0;
    window.StartTimer([&] { ++ticks; }, [&] { ++cancels; });
    QVERIFY(window.TimerActive());
    QTRY_VERIFY(ticks >= 2);
    window.CancelButton()->click();
    window.reject();  // Escape
    QCOMPARE(cancels, 2);

    // A spy counts from its creation on, so it has to exist before Close().
    QSignalSpy closed(&window, &ProgressDialog::Closed);
    window.Close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window.TimerActive());
  }

  void aWholeRunConvertsAndEnds() {
    convtest::Workplace place;
    place.WriteGEcho(convtest::GEchoSetup{}, {{.name = "FIDO.TEST"}});
    platform::ScriptedMessageBoxes boxes;
    std::string typed = place.SetupDir();
    typed.pop_back();  // without its separator
    testsupport::ScopedEnv ge("GE", typed);
    // Armed first because RunConverter does not return until the dialog has been answered.
    WhenPathDialog([](PathDialog* dialog) { dialog->OkButton()->click(); });
    GEchoConversion conversion;
    QCOMPARE(RunConverter(GEchoProfile(), conversion), 0);
    QVERIFY(boxes.Shown().empty());
    const auto records = place.Records();
    QCOMPARE(records.size(), std::size_t{5});
    // The one area given to the setup comes out last, at index 4 of the five records.
    QCOMPARE(records[4].AreaName, std::string("FIDO.TEST"));
  }

  void cancelInThePathDialogEndsWithoutWriting() {
    convtest::Workplace place;
    place.WriteGEcho(convtest::GEchoSetup{}, {});
    testsupport::ScopedEnv ge("GE", place.SetupDir());
    WhenPathDialog([](PathDialog* dialog) { dialog->reject(); });
    GEchoConversion conversion;
    // A cancelled run returns 0 just as a finished one does, so the absent area file is what tells
    // them apart.
    QCOMPARE(RunConverter(GEchoProfile(), conversion), 0);
    QVERIFY(!testsupport::PathExists(place.AreaFile()));
  }
};

QTEST_MAIN(ConverterUiTest)
#include "converter_ui_test.moc"
