// The first-run dialog as a user answers it: Enter takes the choice checked
// (the first tosser, or the demo when none was found), Alt+S and Alt+D pick
// the configuration program and the demo, Escape quits; a failed try's
// reason is shown.
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "reader/ui/first_run_dialog.h"
#include "tests/support/modal_answers.h"

using reader::FirstRunAnswer;
using reader::FirstRunChoice;
using reader::TosserOffer;
using reader::ui::QtFirstRunDialogs;

class FirstRunDialogTest : public QObject {
  Q_OBJECT

  // Asks through the port while `keys` are typed into the dialog once it is up.
  FirstRunChoice AskTyping(const std::vector<TosserOffer>& tossers, const std::function<void(QWidget*)>& keys,
                           const std::string& problem = {}, QString* shownText = nullptr) {
    answers_.WhenModal([&](QWidget* dialog) {
      // A shortcut reaches only the active window.
      dialog->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      if (shownText != nullptr) {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) *shownText += label->text() + "\n";
        for (const QRadioButton* button : dialog->findChildren<QRadioButton*>()) *shownText += button->text() + "\n";
      }
      keys(dialog);
    });
    QtFirstRunDialogs dialogs(nullptr);
    return dialogs.Ask(tossers, problem);
  }

  testsupport::ModalAnswers answers_{this};

  static std::vector<TosserOffer> OneTosser() {
    TosserOffer offer;
    offer.tosser = "crashmail";
    offer.candidate.path = "/home/robin/crashmail.prefs";
    offer.candidate.foundAs = "~/crashmail.prefs";
    offer.echo = 12;
    offer.netmail = 1;
    offer.address = "2:280/464.7";
    return {offer};
  }

 private slots:
  void cleanup() { answers_.Clear(); }
  void enterImportsTheFirstTosserFound() {
    QString text;
    const FirstRunChoice choice =
        AskTyping(OneTosser(), [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }, {}, &text);
    QCOMPARE(choice.answer, FirstRunAnswer::ImportTosser);
    QCOMPARE(choice.tosser, std::size_t{0});
    QVERIFY2(text.contains("/home/robin/crashmail.prefs"), qPrintable(text));
    QVERIFY2(text.contains("12 echo areas, 1 netmail area, 0 local areas; 2:280/464.7"), qPrintable(text));
  }

  void withoutATosserEnterOpensTheDemo() {
    QString text;
    const FirstRunChoice choice = AskTyping({}, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }, {}, &text);
    QCOMPARE(choice.answer, FirstRunAnswer::OpenDemo);
    QVERIFY2(text.contains("No tosser configuration was found"), qPrintable(text));
  }

  void altSAndAltDPickTheConfigurationProgramAndTheDemo() {
    const struct {
      Qt::Key key;
      FirstRunAnswer answer;
    } cases[] = {{Qt::Key_S, FirstRunAnswer::OpenConfiguration}, {Qt::Key_D, FirstRunAnswer::OpenDemo}};
    for (const auto& c : cases) {
      const FirstRunChoice choice = AskTyping(OneTosser(), [&c](QWidget* d) {
        QTest::keyClick(d, c.key, Qt::AltModifier);
        QTest::qWait(200);  // a mnemonic clicks its button after a short animation
        QTest::keyClick(d, Qt::Key_Return);
      });
      QCOMPARE(choice.answer, c.answer);
    }
  }

  void escapeQuits() {
    const FirstRunChoice choice = AskTyping(OneTosser(), [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    QCOMPARE(choice.answer, FirstRunAnswer::Quit);
  }

  void theLastTrysReasonIsShown() {
    QString text;
    (void)AskTyping({}, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); },
                    "The configuration program ended without saving a setup.", &text);
    QVERIFY2(text.contains("The configuration program ended without saving a setup."), qPrintable(text));
  }
};

QTEST_MAIN(FirstRunDialogTest)
#include "first_run_dialog_test.moc"
