// The reader's Qt dialogs answered the way a user answers them, the Font.DAT
// description <-> QFont mapping, printing to a PDF file, the help pages, and
// the sound service's silence.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <functional>

#include "platform/message_box.h"
#include "reader/core/font_file.h"
#include "reader/ui/dialogs.h"
#include "reader/ui/font_choice_dialog.h"
#include "reader/ui/font_mapping.h"
#include "reader/ui/sound_player.h"
#include "reader/ui/toolbar_bitmaps.h"
#include "tests/support/modal_answers.h"

using namespace reader::ui;

// QTest runs each private slot as a test, all on one object. A dialog call such as PickArea blocks
// until its dialog closes, so a test first registers an answer with WhenModal, then makes the
// call, and the answer runs while the dialog is up. What must be seen on the dialog is copied into
// locals there and compared after the call has returned. A failing QVERIFY inside an answer leaves
// only that lambda, so the test itself goes on to its later checks.
class DialogsTest : public QObject {
  Q_OBJECT

 private:
  // Calls `answer` with the modal dialog once it is up.
  void WhenModal(std::function<void(QWidget*)> answer) { modal_.WhenModal(std::move(answer)); }
  // The texts are sorted, so a comparison does not depend on the order in which the dialog created
  // its buttons: "&Cancel" comes before "&ok" because a capital C sorts before a small o. Buttons
  // without text, such as pure picture buttons, are left out.
  static QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
      if (!b->text().isEmpty()) texts << b->text();
    texts.sort();
    return texts;
  }

  QWidget owner_;
  testsupport::ModalAnswers modal_{this};

 private slots:
  // QTest calls this after each test function, a failed one included, so no answer is carried over
  // to a dialog of the next test.
  void cleanup() {
    modal_.Clear();
  }

  void areaPickPreselectsAndDoubleClickChooses() {
    QtReaderDialogs dialogs(&owner_);
    // The columns inside a row are lined up with spaces, which holds only in a fixed-pitch font;
    // hence the check of the list's font.
    const std::vector<std::string> rows = {"FIDO.LOCAL               Local", "NETMAIL                  Net",
                                           "WREN.TEST                (NEW) Echo"};
    QString caption, title;
    int preselected = -1;
    bool fixed = false;
    QStringList buttons;
    WhenModal([&](QWidget* w) {
      auto* pick = qobject_cast<AreaPickDialog*>(w);
      QVERIFY(pick != nullptr);
      caption = pick->windowTitle();
      preselected = pick->List()->currentRow();
      fixed = QFontInfo(pick->List()->font()).fixedPitch();
      for (QLabel* l : pick->findChildren<QLabel*>()) title += l->text();
      buttons = ButtonTexts(pick);
      QListWidget* list = pick->List();
      // visualItemRect is in the coordinates of the viewport, and the viewport is also the widget
      // that takes an item view's mouse events, so the clicks go there and not to the list itself.
      const QRect row = list->visualItemRect(list->item(2));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    // Row 1 is preselected while the double click hits row 2, so the result 2 can come only from
    // the click.
    const std::optional<std::size_t> chosen = dialogs.PickArea(reader::AreaPickKind::ChangeArea, rows, 1);
    QCOMPARE(caption, QString("Change Area"));
    QCOMPARE(title, QString("  AreaName "));
    QCOMPARE(preselected, 1);
    QVERIFY(fixed);
    QCOMPARE(buttons, QStringList({"&Cancel", "&ok"}));
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, std::size_t{2});
  }

  void areaPickCancelledOrEmptyChoosesNothing() {
    QtReaderDialogs dialogs(&owner_);
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Row 0 is preselected here, so the empty result shows that Escape wins over an existing
    // selection.
    QVERIFY(!dialogs.PickArea(reader::AreaPickKind::ChangeArea, {"A  x", "B  y"}, 0));
    // OK without any row selected: no choice rather than a made-up one.
    WhenModal([](QWidget* w) {
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == "&ok") b->click();
    });
    QVERIFY(!dialogs.PickArea(reader::AreaPickKind::NewMail, {"A  x"}, std::nullopt));
  }

  void newMailScanStartsAfterASecondAndCloses() {
    QtReaderDialogs dialogs(&owner_);
    QElapsedTimer clock;
    clock.start();
    // Stays -1 if the scan callback is never run, which then fails the check of the delay.
    qint64 startedAfter = -1;
    QString initialTime, caption, shownArea;
    // No WhenModal is needed: RunNewMailScan calls this function while its dialog is open, so the
    // dialog is found as the active modal widget.
    dialogs.RunNewMailScan([&](reader::ScanDisplay& display) {
      startedAfter = clock.elapsed();
      auto* dialog = qobject_cast<NewMailDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      caption = dialog->windowTitle();
      // Must be read before SetTime below, which replaces the starting text.
      initialTime = dialog->TimeField()->text();
      display.SetArea("WREN.TEST");
      display.SetType("Fido");
      display.SetTime(" 9:05:03  3\\7\\2024");
      shownArea = dialog->AreaField()->text();
    });
    // The limit is 900 and not 1000 ms because a timer may fire slightly early; Qt's default
    // coarse timers allow 5 percent, or 50 ms here.
    QVERIFY(startedAfter >= 900);  // the dialog's one-second start, not a speed measure
    QCOMPARE(caption, QString("Newmail Scan"));
    QCOMPARE(initialTime, QString("Wait Starting up"));
    QCOMPARE(shownArea, QString("WREN.TEST"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);  // closed by itself
  }

  void hiddenInfoShowsTenTexts() {
    QtReaderDialogs dialogs(&owner_);
    QStringList shown;
    QString caption;
    QStringList buttons;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<HiddenInfoDialog*>(w);
      QVERIFY(dialog != nullptr);
      caption = dialog->windowTitle();
      for (QLabel* l : dialog->Texts()) shown << l->text();
      buttons = ButtonTexts(dialog);
      dialog->accept();
    });
    // Two texts are given but ten labels are expected, so the last of them, shown[9], has to be
    // there and be empty.
    dialogs.ShowHiddenInfo({"MSGID: 2:280/1 0001", "PID: <b>not markup</b>"});
    QCOMPARE(caption, QString("More Info From Message"));
    QCOMPARE(shown.size(), 10);
    QCOMPARE(shown[0], QString("MSGID: 2:280/1 0001"));
    // QLabel::text() returns the string as it was set, so a text with its angle brackets escaped
    // would fail here.
    QCOMPARE(shown[1], QString("PID: <b>not markup</b>"));
    QCOMPARE(shown[9], QString());
    QCOMPARE(buttons, QStringList({"&Ok"}));
  }

  void aboutHasItsTextsAndContinue() {
    QtReaderDialogs dialogs(&owner_);
    QStringList labels, buttons;
    bool picture = false;
    WhenModal([&](QWidget* w) {
      for (QLabel* l : w->findChildren<QLabel*>()) labels << l->text();
      buttons = ButtonTexts(w);
      // This button is found by its object name. It has no text, which is why ButtonTexts reports
      // "&Continue" alone although the dialog holds two buttons.
      auto* button = w->findChild<QPushButton*>("AboutPicture");
      picture = button != nullptr && !button->icon().isNull();
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == "&Continue") b->click();
    });
    dialogs.ShowAbout();
    QVERIFY(labels.contains("Reader Writer for"));
    QVERIFY(labels.contains("Hudson, Squish, Fido, Jam, Ezycom"));
    QCOMPARE(buttons, QStringList({"&Continue"}));
    QVERIFY(picture);
  }

  void bodyFontOutsideItsSizeLimitIsRefused() {
    // Stands in for the real message boxes, so the refusal can be counted and its text read
    // without a second dialog waiting for a user.
    platform::ScriptedMessageBoxes boxes;
    QtReaderDialogs dialogs(&owner_);
    reader::LogFont current = reader::DefaultBodyFont();
    current.charSet = 204;  // a byte the dialog does not decide
    current.escapement = 900;
    int boxesWhileOpen = -1;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<FontChoiceDialog*>(w);
      QVERIFY(dialog != nullptr);
      QFont small(QStringLiteral("DejaVu Sans Mono"));
      small.setPointSize(8);
      dialog->Chooser()->setCurrentFont(small);
      dialog->accept();  // refused: below 10 points
      // Counted between the two accept() calls, so the one box belongs to the refused 8 points and
      // not to the 12 points taken afterwards.
      boxesWhileOpen = static_cast<int>(boxes.Shown().size());
      QVERIFY(dialog->isVisible());
      QFont fine(QStringLiteral("DejaVu Sans Mono"));
      fine.setPointSize(12);
      dialog->Chooser()->setCurrentFont(fine);
      dialog->Colours()->setCurrentIndex(dialog->Colours()->findText("Navy"));
      dialog->accept();
    });
    // The colour passed in is 0, so navy in the result can come only from the colour list.
    const std::optional<reader::FontChoice> choice = dialogs.ChooseFont(reader::FontRole::Body, current, 0);
    // A failed QCOMPARE returns from the test, so Shown()[0] on the next line is read only when a
    // box was shown.
    QCOMPARE(boxesWhileOpen, 1);
    QCOMPARE(boxes.Shown()[0].text, std::string("Size must be between 10 and 16 points."));
    QVERIFY(choice.has_value());
    QCOMPARE(choice->colour, 0x00800000u);  // navy as 0x00BBGGRR
    QCOMPARE(choice->font.faceName, std::string("DejaVu Sans Mono"));
    // A negative height is the character size in pixels. At 96 dpi, 12 points are 12 * 96 / 72 =
    // 16 pixels, stored as -16.
    QCOMPARE(choice->font.height, static_cast<std::int16_t>(-std::lround(12 * ScreenDpi() / 72)));
    // The low two bits hold the pitch: 1 is fixed, 2 is variable. The higher bits hold the font
    // family and are masked out.
    QCOMPARE(choice->font.pitchAndFamily & 0x03, 1);  // fixed pitch
    // charSet and escapement were set on the record passed in and must come back unchanged, since
    // a QFont does not carry them.
    QCOMPARE(choice->font.charSet, std::uint8_t{204});
    QCOMPARE(choice->font.escapement, std::int16_t{900});
  }

  // Picking another family in the chooser's family list keeps an upright,
  // normal-weight style; Qt's chooser took the new family's first style,
  // which for some monospace families is Oblique.
  void choosingAFamilyKeepsItsUprightStyle() {
    QtReaderDialogs dialogs(&owner_);
    QStringList picked;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<FontChoiceDialog*>(w);
      QVERIFY(dialog != nullptr);
      // Takes the first list view inside QFontDialog to be the family list, which rests on Qt's
      // own layout of that dialog. value(0) yields a null pointer when there is none, where
      // first() would not be allowed.
      QListView* families = dialog->Chooser()->findChildren<QListView*>().value(0);
      QVERIFY(families != nullptr);
      for (const QString& family : QFontDatabase::families()) {
        // A family with a single style leaves the chooser nothing to choose between, so it could
        // not show a wrong pick.
        if (!QFontDatabase::isFixedPitch(family) || QFontDatabase::styles(family).size() < 2) continue;
        const QModelIndexList found =
            families->model()->match(families->model()->index(0, 0), Qt::DisplayRole, family, 1, Qt::MatchExactly);
        // The chooser may not list each family the font database knows; those it lacks are passed
        // over.
        if (found.isEmpty()) continue;
        families->setFocus();
        families->setCurrentIndex(found.first());
        const QFont now = dialog->SelectedFont();
        picked << family;
        QVERIFY2(!now.italic(), qPrintable(family + ": " + now.styleName()));
        QVERIFY2(now.weight() == QFont::Normal, qPrintable(family + ": " + now.styleName()));
      }
      dialog->reject();
    });
    (void)dialogs.ChooseFont(reader::FontRole::Body, reader::DefaultBodyFont(), 0);
    // Without this check the test would pass having tried nothing on a machine that lacks such
    // families.
    QVERIFY2(!picked.isEmpty(), "no fixed-pitch family with several styles to pick");
  }

  // The default records of Font.DAT name Windows faces at 640x480 sizes: they
  // stand for the desktop's fonts, inside the font dialogs' limits.
  void defaultRecordsAreTheDesktopsFontsWithinTheDialogsLimits() {
    const QFont body = ToQFont(reader::DefaultBodyFont());
    QVERIFY(QFontInfo(body).fixedPitch());
    QVERIFY(!body.italic());
    const double bodyPoints = PointSizeOf(body, ScreenDpi());
    QVERIFY2(bodyPoints >= kBodyPoints.low && bodyPoints <= kBodyPoints.high, qPrintable(QString::number(bodyPoints)));
    const QFont header = ToQFont(reader::DefaultHeaderFont());
    // Both sides go through QFontInfo, which names the font really used, because a requested
    // family name may be only an alias.
    QCOMPARE(QFontInfo(header).family(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
    QVERIFY(header.bold());
    const double headerPoints = PointSizeOf(header, ScreenDpi());
    QVERIFY2(headerPoints >= 10 && headerPoints <= kHeaderPoints.high, qPrintable(QString::number(headerPoints)));
    // A record the user chose is taken as it stands.
    reader::LogFont chosen = reader::DefaultBodyFont();
    chosen.faceName = "DejaVu Sans Mono";
    chosen.height = -15;
    QCOMPARE(ToQFont(chosen).pixelSize(), 15);
  }

  void fontCancelledChangesNothing() {
    QtReaderDialogs dialogs(&owner_);
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QVERIFY(!dialogs.ChooseFont(reader::FontRole::Header, reader::DefaultHeaderFont(), 0));
  }

  // QTest pairs this with the slot of the same name without _data and runs that slot once for each
  // row. In pitchAndFamily the low two bits are the pitch and the high four the family: 0x31 is
  // fixed pitch in the modern family, 0x02 variable pitch with no family given.
  void descriptionsMapToQtFonts_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("pitchAndFamily");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("qtWeight");
    QTest::newRow("Terminal body: fixed pitch stand-in") << -12 << 400 << 0x31 << "Terminal" << true << 400;
    QTest::newRow("header: bold") << 12 << 700 << 0x02 << "Times New Roman" << false << 700;
    QTest::newRow("weight 0 is normal") << -14 << 0 << 0x22 << "Arial" << false << 400;
    QTest::newRow("logo weight 900") << 30 << 900 << 0x12 << "Arial" << false << 900;
    // The pitch bits are 0 here, so a fixed-pitch font can follow only from the modern family,
    // 0x30.
    QTest::newRow("no face, modern family") << -13 << 400 << 0x30 << "" << true << 400;
  }
  void descriptionsMapToQtFonts() {
    QFETCH(int, height);
    QFETCH(int, weight);
    QFETCH(int, pitchAndFamily);
    QFETCH(QString, face);
    QFETCH(bool, fixed);
    QFETCH(int, qtWeight);
    reader::LogFont d;
    d.height = static_cast<std::int16_t>(height);
    d.weight = static_cast<std::int16_t>(weight);
    d.pitchAndFamily = static_cast<std::uint8_t>(pitchAndFamily);
    d.faceName = face.toStdString();
    d.italic = 1;
    d.underline = 1;
    const QFont font = ToQFont(d);
    // Only the requested name is compared, and that is kept even if the face is not installed. The
    // fixed-pitch check below asks QFontInfo for the font really used.
    if (!face.isEmpty()) QCOMPARE(font.family(), face);
    QCOMPARE(static_cast<int>(font.weight()), qtWeight);
    QVERIFY(font.italic() && font.underline() && !font.strikeOut());
    QCOMPARE(QFontInfo(font).fixedPitch(), fixed);
    // The sign decides the meaning: -12 asks for characters of 12 pixels exactly, while 12 is the
    // height of the whole line, which scaling can meet only roughly.
    if (height < 0) {
      QCOMPARE(font.pixelSize(), -height);
    } else {
      // A cell height: the line comes out at about that many pixels.
      QVERIFY(std::abs(QFontMetrics(font).height() - height) <= 2);
    }
  }

  // Shows which fields a choice replaces and which it leaves: charSet 238 and outPrecision 3
  // survive, whereas width 7 goes back to 0, so the new face keeps its natural proportions.
  void choiceKeepsTheRecordsOtherBytes() {
    reader::LogFont previous = reader::DefaultHeaderFont();
    previous.charSet = 238;
    previous.outPrecision = 3;
    previous.width = 7;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(20);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    const reader::LogFont d = FromQFont(chosen, previous, 96.0);
    QCOMPARE(d.height, std::int16_t{-20});
    QCOMPARE(d.width, std::int16_t{0});
    QCOMPARE(d.weight, std::int16_t{700});
    QCOMPARE(d.strikeOut, std::uint8_t{1});
    QCOMPARE(d.charSet, std::uint8_t{238});
    QCOMPARE(d.outPrecision, std::uint8_t{3});
    QCOMPARE(d.pitchAndFamily & 0x03, 2);
    // A face name longer than the record's 31 characters is cut, not overrun.
    QFont longName(QString(40, QChar('x')));
    QCOMPARE(FromQFont(longName, previous, 96.0).faceName.size(), std::size_t{31});
    // And the record written from it reads back the same.
    const reader::FontRecordBytes bytes = reader::EncodeLogFont(d);
    // DecodeLogFont reverses EncodeLogFont, so a field that either of them dropped or misplaced
    // would make the records differ.
    QVERIFY(reader::DecodeLogFont(bytes.data()) == d);
  }

  void colourValuesAreBlueGreenRed() {
    QCOMPARE(ToQColor(0x000000FFu), QColor(255, 0, 0));
    QCOMPARE(ToQColor(0x00800000u), QColor(0, 0, 128));
    // Red 1 goes into the lowest byte, green 2 into the next and blue 3 above it, giving
    // 0x00030201.
    QCOMPARE(ToColourValue(QColor(1, 2, 3)), 0x00030201u);
  }

  void printingWritesEveryLineOnPages() {
    QTemporaryDir dir;
    QPrinter printer;
    // With PDF output to a file the test needs no installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("message.pdf"));
    std::vector<std::string> lines;
    for (int i = 1; i <= 150; ++i) lines.push_back("Line " + std::to_string(i));
    QVERIFY(QtReaderDialogs::PrintLines(printer, "Wrenmoor 0.04 - Test", lines));
    QFile pdf(dir.filePath("message.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Counts page objects in the raw file. The page tree's own entry reads "/Type /Pages", so the
    // character after "Page" is part of each pattern; a plain search for "/Type /Page" would count
    // that entry too.
    const int pages = static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") +
                                       bytes.count("/Type /Page/") + bytes.count("/Type /Page>"));
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));  // 150 lines do not fit one page
  }

  void helpOpensAtTheIndexAndEveryLinkResolves() {
    QtReaderDialogs dialogs(&owner_);
    dialogs.OpenHelpIndex();
    HelpWindow* help = dialogs.Help();
    QVERIFY(help != nullptr && help->isVisible());
    QCOMPARE(help->Browser()->source(), kHelpIndex);
    QVERIFY2(help->Browser()->toPlainText().contains("Wrenmoor Help"), qPrintable(help->Browser()->toPlainText().left(200)));
    QCOMPARE(help->Browser()->documentTitle(), QString("Wrenmoor Help - Index"));
    const QStringList pages = {"reading.html", "areas.html", "arrival.html", "messages.html", "setup.html",
                               "keys.html",    "find.html",  "threads.html"};
    for (const QString& page : pages) {
      // The pages are looked for beside the index on disk, so a page that is linked but not
      // installed fails here.
      QFile file(QFileInfo(kHelpIndex.toLocalFile()).dir().filePath(page));
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
      QVERIFY(file.readAll().contains("index.html"));  // every page leads back
      QVERIFY2(help->Browser()->toHtml().contains(page), qPrintable(page));  // and the index leads there
    }
    dialogs.OpenHelpIndex();  // a second F1 reuses the window
    // The same pointer means that the open window was used again and no second one made.
    QCOMPARE(dialogs.Help(), help);
  }

  void toolbarPicturesAreSixteenColours() {
    for (int n : {501, 502, 503, 504, 506, 507, 508, 509, 510, 513, 518, 519, 520}) {
      const QImage image = ToolbarBitmap(n);
      QCOMPARE(image.size(), QSize(20, 20));
      QCOMPARE(image.colorCount(), 16);
    }
    // A number without a picture gives a null image, which callers can test for, rather than some
    // other button's picture.
    QVERIFY(ToolbarBitmap(505).isNull());
  }

  void soundIsSilentWithoutAFile() {
    CanberraSoundPlayer sound;
    QTemporaryDir dir;
    sound.Play(dir.filePath("Prev.wav").toStdString());  // missing
    sound.Play("");
    sound.Play(dir.path().toStdString());  // a directory
    // Requests() counts what was handed to the sound service. None of the three paths above is a
    // regular file, so they must be stopped before that.
    QCOMPARE(sound.Requests(), 0);
    // Not a sound at all: handed to the service, which plays nothing and
    // reports nothing (the call comes back).
    QFile junk(dir.filePath("Next.wav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a wave file");
    junk.close();
    sound.Play(junk.fileName().toStdString());
    // Either 0 or 1 passes, so the test does not depend on the service accepting the request; what
    // counts is that Play returns.
    QVERIFY(sound.Requests() <= 1);
  }
};

// Supplies main() with the QApplication that widgets need and runs the slots. The class with
// Q_OBJECT is declared in a .cpp file, so its moc output has to be included here, after the class.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
