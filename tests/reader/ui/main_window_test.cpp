// The main window driven offscreen over the real core: menu 100 exactly, the
// accelerators and keys reaching the core, the toolbar's press and release,
// clicks in the client area, painting of quotes, the clock, size changes, and
// Font.DAT missing or 50 bytes long. Dialogs, editor and sound are recorders;
// the bases are real *.MSG areas in a scratch directory.
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/locale_date.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/wait.h"
#include "reader/core/reader.h"
#include "reader/ui/body_view.h"
#include "reader/ui/client_area.h"
#include "reader/ui/font_mapping.h"
#include "reader/ui/main_window.h"
#include "reader/ui/toolbar.h"
#include "reader/ui/wait_windows.h"
#include "ui_setup.h"

using reader::ui::MainWindow;

namespace {

// The menu as lines: "604 &Write To File\tAlt+w", "-" for a separator,
// "> &Reply Message" / "<" around a popup.
QStringList Describe(const QMenu* menu) {
  QStringList lines;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      lines << "-";
    } else if (action->menu() != nullptr) {
      lines << "> " + action->text();
      lines << Describe(action->menu());
      lines << "<";
    } else {
      lines << QString::number(action->data().toInt()) + " " + action->text();
    }
  }
  return lines;
}

// Pixels near `colour` (text is anti-aliased, so its edges are blends).
int CountPixels(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
          std::abs(c.blue() - colour.blue()) < 60)
        ++n;
    }
  }
  return n;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // A netmail area with three messages (the first long, with a quote and
  // kludges; the third answers the second) and an echo area.
  void MakeAreas() {
    netmail_ = setup_->FidoArea("NETMAIL", areas::kNetmail);
    echo_ = setup_->FidoArea("WREN.TEST", areas::kEchoMail);
    setup_->WriteAreas({netmail_, echo_});
    uitest::Message first;
    first.kind = msgbase::kMailNet;
    first.to = "Point User";
    first.subject = "Long one";
    first.lines = {"\x01MSGID: 2:280/1 0001", "\x01PID: Test 1"};
    for (int i = 1; i <= 300; ++i) first.lines.push_back("Line " + std::to_string(i));
    first.lines.insert(first.lines.begin() + 3, "JS> a quoted line");
    numbers_.push_back(uitest::Setup::Post(netmail_, first));
    uitest::Message second;
    second.kind = msgbase::kMailNet;
    second.subject = "Second";
    second.lines = {"Short."};
    numbers_.push_back(uitest::Setup::Post(netmail_, second));
    uitest::Message third = second;
    third.subject = "Third";
    third.replyTo = numbers_[1];
    numbers_.push_back(uitest::Setup::Post(netmail_, third));
    uitest::Setup::Post(echo_, second);
  }

  void StartReader() {
    window_ = std::make_unique<MainWindow>();
    core_ = std::make_unique<reader::Reader>(
        reader::ReaderPorts{*window_, dialogs_, sound_, wait_, editor_, {}});
    window_->Attach(core_.get());
    window_->show();
    core_->Start({6, 4, 2}, {6, 4, 2});
    window_->StartClock();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QApplication::processEvents();
  }

  QString Subject() const { return QString::fromStdString(core_->Display().subject); }
  QStringList BoxTexts() const {
    QStringList texts;
    for (const auto& box : boxes_->Shown()) texts << QString::fromStdString(box.text);
    return texts;
  }

 private slots:
  void init() {
    previousWait_ = platform::SetWaitHook([](unsigned) {});
    setup_ = std::make_unique<uitest::Setup>();
    boxes_ = std::make_unique<platform::ScriptedMessageBoxes>();
    dialogs_ = uitest::RecordingDialogs();
    editor_.calls.clear();
    numbers_.clear();
    if (QString(QTest::currentTestFunction()).startsWith("fontFile")) return;  // they make their own start
    MakeAreas();
    StartReader();
  }

  void cleanup() {
    if (window_) window_->close();
    core_.reset();
    window_.reset();
    boxes_.reset();
    setup_.reset();
    platform::SetWaitHook(previousWait_);
  }

  void menuTextsAndSeparatorsAreExact() {
    const QList<QAction*> titles = window_->menuBar()->actions();
    QStringList bar;
    for (QAction* a : titles) bar << a->text();
    QCOMPARE(bar, QStringList({"&File", "&Area's", "&Message's", "C&onfig"}));

    QCOMPARE(Describe(titles[0]->menu()),
             QStringList({"604 &Write To File\tAlt+w", "-", "1023 &Print", "1024 P&rinter Setup",
                          "1025 Printer &Configure", "-", "1011 E&xit\tAlt+x", "-"}));
    // After start-up the netmail area is the first recent area.
    QCOMPARE(Describe(titles[1]->menu()),
             QStringList({"401 &Change Area", "906 &New Mail Area's", "1104 New Mail Areas &First", "-",
                          "1100 &Toss and Scan\tCtrl+T", "1101 &Refresh\tF5", "-", "801 &1. NETMAIL"}));
    QCOMPARE(Describe(titles[2]->menu()),
             QStringList({"500 &List Message's\tAlt+L", "1120 F&ind...\tCtrl+F", "1121 Find Ne&xt\tF3", "-",
                          "108 &Next Message\tRight Arrow",
                          "109 &Prev Message\tLeft Arrow", "-", "610 &Change message", "601 &New message\tINS",
                          "> &Reply Message", "608 Net&Mail Reply", "602 &Reply current message",
                          "607 Reply with &Hidden info", "<", "603 &Forward", "111 &Hidden Info about message", "-",
                          "403 &Delete Current Message\tDel or Alt+D", "-", "1141 Next in &Thread\tT",
                          "1142 &Parent in Thread\tP", "1140 &Mark Message\tM", "> Mar&ked Message's",
                          "1143 &Delete", "1144 &Write To File", "1145 &Print", "1146 &Forward To Area",
                          "1147 Mark As &Read", "-", "1148 &Unmark All", "<"}));
    QCOMPARE(Describe(titles[3]->menu()),
             QStringList({"905 &Tossing On/Off", "902 &Sound\tAlt+S", "1102 New Mail &Notice", "1103 New Mail So&und",
                          "-", "903 &Header Font", "904 &Body Font"}));
    // Help stands at the right end of the bar.
    auto* help = qobject_cast<QToolButton*>(window_->menuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(help != nullptr);
    QCOMPARE(help->text(), QString("&Help"));
    QCOMPARE(Describe(help->menu()), QStringList({"1001 &Index\tF1", "1002 &Keys", "-", "1010 &About..."}));
    // Sound is off in the settings, tossing on by default; the new-mail notice
    // on, its sound off, the area list in name order.
    QVERIFY(!window_->ActionFor(902)->isChecked());
    QVERIFY(window_->ActionFor(905)->isChecked());
    QVERIFY(window_->ActionFor(1102)->isChecked());
    QVERIFY(!window_->ActionFor(1103)->isChecked());
    QVERIFY(!window_->ActionFor(1104)->isChecked());
  }

  void menuItemsReachTheCore() {
    window_->ActionFor(1010)->trigger();
    QCOMPARE(dialogs_.abouts, 1);
    window_->ActionFor(1024)->trigger();
    window_->ActionFor(1025)->trigger();
    QCOMPARE(dialogs_.printerSetups, 1);
    QCOMPARE(dialogs_.printerConfigures, 1);
    window_->ActionFor(108)->trigger();
    QCOMPARE(Subject(), QString("Second"));
  }

  void acceleratorsReachTheCore() {
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(dialogs_.picks, std::vector<reader::AreaPickKind>({reader::AreaPickKind::ChangeArea}));
    QTest::keyClick(window_.get(), Qt::Key_W, Qt::AltModifier);
    QCOMPARE(dialogs_.saves, 1);
    QTest::keyClick(window_.get(), Qt::Key_L, Qt::AltModifier);
    QCOMPARE(editor_.calls, std::vector<std::string>({"list"}));
    // Nothing was scanned: the new-mail list has nothing to offer.
    QTest::keyClick(window_.get(), Qt::Key_N, Qt::AltModifier);
    QVERIFY(BoxTexts().contains("Sorry no new mail found in any of the area's"));
    // The first message is unsent: deleting asks first (answered No here).
    boxes_->Answer(platform::MessageBoxAnswer::No);
    QTest::keyClick(window_.get(), Qt::Key_D, Qt::AltModifier);
    QVERIFY(BoxTexts().contains("This is unsent mail. Are you sure you want to delete it"));
    QCOMPARE(Subject(), QString("Long one"));
    // Sound toggles, with its check mark and its setting.
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(core_->SoundOn());
    QVERIFY(window_->ActionFor(902)->isChecked());
    QCOMPARE(uitest::Setup::IniValue("Main", "Sound"), std::string("On"));
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(!core_->SoundOn());
    QVERIFY(!window_->ActionFor(902)->isChecked());
    // Exit closes the window.
    QTest::keyClick(window_.get(), Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!window_->isVisible());
  }

  void keysReachTheCore() {
    QCOMPARE(Subject(), QString("Long one"));
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QCOMPARE(Subject(), QString("Second"));
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QCOMPARE(Subject(), QString("Third"));
    // Minus follows the reply-to link, from the numeric pad or the main keyboard.
    QTest::keyClick(window_.get(), Qt::Key_Minus);
    QCOMPARE(Subject(), QString("Second"));
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QTest::keyClick(window_.get(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(Subject(), QString("Second"));
    QTest::keyClick(window_.get(), Qt::Key_Left);
    QCOMPARE(Subject(), QString("Long one"));
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QTest::keyClick(window_.get(), Qt::Key_End);  // the text's end, not another message
    QCOMPARE(Subject(), QString("Second"));
    QTest::keyClick(window_.get(), Qt::Key_Home);
    QCOMPARE(Subject(), QString("Long one"));
    QTest::keyClick(window_.get(), Qt::Key_Insert);
    QTest::keyClick(window_.get(), Qt::Key_F1);
    QCOMPARE(editor_.calls, std::vector<std::string>({"new"}));
    QCOMPARE(dialogs_.helps, 1);
    boxes_->Answer(platform::MessageBoxAnswer::No);
    QTest::keyClick(window_.get(), Qt::Key_Delete);
    QVERIFY(BoxTexts().contains("This is unsent mail. Are you sure you want to delete it"));
  }

  void keysScrollTheBody() {
    reader::ui::BodyView* body = window_->Body();
    QCOMPARE(body->VerticalPosition(), 0);
    const int height = body->LineHeight();
    // A page less one line: the bottom line of the page stays in view.
    const int page = (body->viewport()->height() / height - 1) * height / 12;
    QVERIFY(body->verticalScrollBar()->maximum() > page);  // the long message runs on for more than a page
    QTest::keyClick(window_.get(), Qt::Key_PageDown);
    QCOMPARE(body->VerticalPosition(), page);
    const int line = std::max(1, height / 12);
    QTest::keyClick(window_.get(), Qt::Key_Down);
    QCOMPARE(body->VerticalPosition(), page + line);
    QTest::keyClick(window_.get(), Qt::Key_Up);
    QTest::keyClick(window_.get(), Qt::Key_PageUp);
    QCOMPARE(body->VerticalPosition(), 0);
    // The range lets the last line reach the bottom of the view, no further.
    const int lines = static_cast<int>(body->Lines().size());
    const int hidden = lines * height - body->viewport()->height();
    QVERIFY(hidden > 0);
    QCOMPARE(body->verticalScrollBar()->maximum(), (hidden + 11) / 12);
    QTest::keyClick(window_.get(), Qt::Key_End);
    QCOMPARE(body->VerticalPosition(), body->verticalScrollBar()->maximum());
    QTest::keyClick(window_.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(body->VerticalPosition(), 0);
    // Space pages on while there is text below, then shows the next message.
    const QString subject = Subject();
    for (int presses = 0; presses < 1000 && Subject() == subject; ++presses) {
      QTest::keyClick(window_.get(), Qt::Key_Space);
      QVERIFY(body->VerticalPosition() <= body->verticalScrollBar()->maximum());
    }
    QCOMPARE(Subject(), QString("Second"));
    QCOMPARE(body->VerticalPosition(), 0);
    // A new message starts at the top again.
    QTest::keyClick(window_.get(), Qt::Key_PageDown);
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QCOMPARE(body->VerticalPosition(), 0);
  }

  void toolbarClickSendsItsCommand() {
    reader::ui::Toolbar* toolbar = window_->ToolbarWidget();
    const QRect next = toolbar->ButtonRect(108);
    QVERIFY(!next.isEmpty());
    QTest::mouseClick(toolbar, Qt::LeftButton, {}, next.center());
    // The command is posted: it runs once the event loop gets to it.
    QTRY_COMPARE(Subject(), QString("Second"));
    QTest::mouseClick(toolbar, Qt::LeftButton, {}, toolbar->ButtonRect(1010).center());
    QTRY_COMPARE(dialogs_.abouts, 1);
    QTest::mouseClick(toolbar, Qt::LeftButton, {}, toolbar->ButtonRect(610).center());
    QTRY_COMPARE(editor_.calls, std::vector<std::string>({"change"}));
  }

  void toolbarReleasedOutsideDoesNothing() {
    reader::ui::Toolbar* toolbar = window_->ToolbarWidget();
    const QRect about = toolbar->ButtonRect(1010);
    const QPoint outside = about.center() + QPoint(about.width() * 3, 0);
    QTest::mousePress(toolbar, Qt::LeftButton, {}, about.center());
    QCOMPARE(toolbar->PressedCommand(), 1010);
    QTest::mouseMove(toolbar, outside);
    QCOMPARE(toolbar->PressedCommand(), 0);  // springs up while the mouse is off it
    QTest::mouseMove(toolbar, about.center());
    QCOMPARE(toolbar->PressedCommand(), 1010);
    QTest::mouseMove(toolbar, outside);
    QTest::mouseRelease(toolbar, Qt::LeftButton, {}, outside);
    QTest::qWait(50);
    QCOMPARE(dialogs_.abouts, 0);
    QCOMPARE(toolbar->PressedCommand(), 0);
    // Released on another button: still nothing, since it went down elsewhere.
    QTest::mousePress(toolbar, Qt::LeftButton, {}, about.center());
    QTest::mouseRelease(toolbar, Qt::LeftButton, {}, toolbar->ButtonRect(108).center());
    QTest::qWait(50);
    QCOMPARE(dialogs_.abouts, 0);
    QCOMPARE(Subject(), QString("Long one"));
  }

  void clickInTheClientAreaOpensTheMessage() {
    reader::ui::ClientArea* client = window_->Client();
    // On the body view and on the toolbar: not the client area itself.
    QTest::mouseClick(window_->Body()->viewport(), Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseClick(window_->ToolbarWidget(), Qt::LeftButton, {}, QPoint(window_->width() - 40, 10));
    QVERIFY(editor_.calls.empty());
    // On the header: command 610.
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(300, reader::ui::ClientArea::kFirstRowY + 5));
    QCOMPARE(editor_.calls, std::vector<std::string>({"change"}));
  }

  void clickOnARedReplyLinkFollowsIt() {
    reader::ui::ClientArea* client = window_->Client();
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QCOMPARE(Subject(), QString("Third"));  // a reply to "Second"
    client->repaint();
    const QRect link = client->ReplyLinkRect(-1);
    QVERIFY(!link.isEmpty());
    QTest::mouseClick(client, Qt::LeftButton, {}, link.center());
    QCOMPARE(Subject(), QString("Second"));
    QVERIFY(editor_.calls.empty());  // not the change command of a click elsewhere
    QVERIFY(BoxTexts().isEmpty());
  }

  void keysDialogListsTheKeys() {
    window_->ActionFor(reader::command::kKeys)->trigger();
    QCOMPARE(dialogs_.keys, 1);
  }

  void bodyHidesKludgesAndPaintsQuotesRed() {
    reader::ui::BodyView* body = window_->Body();
    bool quote = false;
    for (const reader::BodyLine& line : body->Lines()) {
      QVERIFY(line.kind != reader::LineKind::Kludge);
      QVERIFY(line.text.find("MSGID") == std::string::npos);
      if (line.text == "JS> a quoted line") {
        QCOMPARE(line.kind, reader::LineKind::Quote);
        quote = true;
      }
    }
    QVERIFY(quote);
    const QImage shown = body->viewport()->grab().toImage();
    QVERIFY(CountPixels(shown, QColor(255, 0, 0)) > 10);  // the quote
    QVERIFY(CountPixels(shown, QColor(0, 0, 0)) > 50);    // the rest in the body colour
    // The second message has no quote: nothing red.
    QTest::keyClick(window_.get(), Qt::Key_Right);
    QApplication::processEvents();
    QCOMPARE(CountPixels(body->viewport()->grab().toImage(), QColor(255, 0, 0)), 0);
  }

  void headerIsPaintedWithLabelsAndTitle() {
    const QImage shown = window_->Client()->grab().toImage();
    // The labels in red on the left of the header rows.
    const QImage labels = shown.copy(0, reader::ui::ClientArea::kFirstRowY, 60, 60);
    QVERIFY(CountPixels(labels, QColor(255, 0, 0)) > 20);
    // After the body has been painted the title names the area.
    QTRY_VERIFY(window_->windowTitle().contains("Area : NETMAIL"));
  }

  // At any header font size the address starts after the wider name has ended,
  // whichever name has more characters.
  void nameAndAddressNeverRunTogether() {
    const QString names[][2] = {{"Robin Wren", "All"}, {"Al", "Wolfgang Maximilian Brightwater"},
                                {"WWWWWWWW", "iiiiiiiiiiiii"}};
    for (const int pixels : {8, 12, 16, 22, 30, 40}) {
      QFont font(QStringLiteral("DejaVu Serif"));
      font.setPixelSize(pixels);
      font.setBold(true);
      const QFontMetrics metrics(font);
      for (const auto& pair : names) {
        const auto columns = reader::ui::ClientArea::HeaderColumns(metrics, pair[0], pair[1]);
        const int wider = std::max(metrics.horizontalAdvance(pair[0]), metrics.horizontalAdvance(pair[1]));
        QVERIFY2(columns.address > columns.value + wider,
                 qPrintable(QStringLiteral("%1 px, %2 / %3").arg(pixels).arg(pair[0], pair[1])));
      }
    }
    // Where the names leave room, the address stands where it always stood.
    QFont small(QStringLiteral("DejaVu Serif"));
    small.setPixelSize(10);
    const QFontMetrics metrics(small);
    const auto columns = reader::ui::ClientArea::HeaderColumns(metrics, "Robin Wren", "All");
    QCOMPARE(columns.address, reader::ui::ClientArea::kLabelX + 120 + metrics.horizontalAdvance("Robin Wren"));
  }

  void hiddenInfoShowsTheKludges() {
    window_->ActionFor(111)->trigger();
    QCOMPARE(dialogs_.hiddenInfos.size(), std::size_t{1});
    const std::vector<std::string>& texts = dialogs_.hiddenInfos[0];
    QCOMPARE(texts.size(), std::size_t{10});
    QCOMPARE(QString::fromStdString(texts[0]), QString("MSGID: 2:280/1 0001"));
    QCOMPARE(QString::fromStdString(texts[1]), QString("PID: Test 1"));
  }

  void sizeChangeKeepsToolbarAcrossTheTop() {
    window_->resize(900, 700);
    QApplication::processEvents();
    reader::ui::ClientArea* client = window_->Client();
    QCOMPARE(window_->ToolbarWidget()->geometry(), QRect(0, 0, client->width(), 30));
    QCOMPARE(window_->Body()->width(), client->width());
    QCOMPARE(window_->Body()->geometry(), client->BodyRect());
    window_->resize(1000, 750);
    QApplication::processEvents();
    QCOMPARE(window_->ToolbarWidget()->width(), client->width());
  }

  void windowOpensInsideTheScreenAndRemembersItsPlace() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.contains(window_->geometry()), qPrintable(QStringLiteral("first start: %1,%2 %3x%4 inside the available area %5x%6").arg(window_->x()).arg(window_->y()).arg(window_->width()).arg(window_->height()).arg(area.width()).arg(area.height())));
    window_->setGeometry(area.x() + 37, area.y() + 41, 800, 600);
    QApplication::processEvents();
    const QRect placed = window_->geometry();
    window_->close();
    core_.reset();
    window_.reset();
    StartReader();  // the next session
    QCOMPARE(window_->geometry(), placed);
  }

  void clockShowsTimeAndDate() {
    const QString clock = window_->ToolbarWidget()->ClockText();
    QVERIFY2(QRegularExpression("^Time : \\d\\d:\\d\\d  Date : ").match(clock).hasMatch(), qPrintable(clock));
    // Without a DateFormat setting the date is the desktop locale's.
    const QDate today = QDate::currentDate();
    QVERIFY2(clock.endsWith(QString::fromStdString(platform::LocaleDateText(today.year(), today.month(), today.day()))),
             qPrintable(clock));
  }

  void fontFileMissingIsCreatedWithTheDefaults() {
    MakeAreas();
    QVERIFY(!testsupport::PathExists(setup_->FontFile()));
    StartReader();
    // The file holds the two default records ("Terminal" body, "Times New
    // Roman" header) byte for byte ...
    const std::string bytes = testsupport::ReadFileBytes(setup_->FontFile());
    QCOMPARE(bytes.size(), std::size_t{100});
    const reader::FontRecordBytes body1 = reader::EncodeLogFont(reader::DefaultBodyFont());
    const reader::FontRecordBytes header2 = reader::EncodeLogFont(reader::DefaultHeaderFont());
    QVERIFY(bytes == std::string(body1.begin(), body1.end()) + std::string(header2.begin(), header2.end()));
    QVERIFY(boxes_->Shown().empty());
    // ... and they are shown in the desktop's fonts: the UI face in bold for the
    // header, the fixed-pitch face for the body, both readable.
    const QFont header = window_->Client()->HeaderFont();
    QVERIFY(header.weight() >= QFont::Bold);
    QCOMPARE(QFontInfo(header).family(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
    QVERIFY(QFontInfo(header).pixelSize() >= 13);
    const QFont body = window_->Body()->BodyFont();
    QVERIFY(QFontInfo(body).fixedPitch());
    QVERIFY(!QFontInfo(body).italic());
    QVERIFY(QFontInfo(body).pixelSize() >= 13);
  }

  void fontFileOf50BytesGetsItsHeaderRecordOnTheNextChoice() {
    MakeAreas();
    reader::LogFont body = reader::DefaultBodyFont();
    body.height = -15;
    const reader::FontRecordBytes bytes = reader::EncodeLogFont(body);
    testsupport::WriteFileBytes(setup_->FontFile(), std::string(bytes.begin(), bytes.end()));
    StartReader();
    QCOMPARE(BoxTexts(), QStringList({"Record does not exist"}));
    QCOMPARE(boxes_->Shown()[0].caption, std::string("Wrenmoor"));
    QCOMPARE(window_->Body()->BodyFont().pixelSize(), 15);
    // The header comes from an all-zero description: normal weight, not italic.
    QCOMPARE(window_->Client()->HeaderFont().weight(), QFont::Normal);
    QVERIFY(!window_->Client()->HeaderFont().italic());

    reader::FontChoice choice;
    choice.font = reader::DefaultHeaderFont();
    choice.font.height = -17;
    choice.font.faceName = "DejaVu Serif";
    choice.colour = 0x00800000;  // navy
    dialogs_.fontAnswer = choice;
    window_->ActionFor(903)->trigger();
    QCOMPARE(dialogs_.fontRequests, std::vector<reader::FontRole>({reader::FontRole::Header}));
    const std::string file = testsupport::ReadFileBytes(setup_->FontFile());
    QCOMPARE(file.size(), std::size_t{100});
    const reader::FontRecordBytes header = reader::EncodeLogFont(choice.font);
    QVERIFY(file.substr(50) == std::string(header.begin(), header.end()));
    QVERIFY(file.substr(0, 50) == std::string(bytes.begin(), bytes.end()));  // the body record untouched
    QCOMPARE(window_->Client()->HeaderFont().pixelSize(), 17);
    QCOMPARE(window_->Client()->HeaderColour(), QColor(0, 0, 128));
  }

 private:
  std::unique_ptr<uitest::Setup> setup_;
  std::unique_ptr<platform::ScriptedMessageBoxes> boxes_;
  platform::WaitHook previousWait_;
  areas::AreaRecord netmail_, echo_;
  std::vector<msgbase::MessageNumber> numbers_;
  uitest::RecordingDialogs dialogs_;
  uitest::RecordingEditor editor_;
  uitest::RecordingSound sound_;
  reader::ui::QtWaitWindows wait_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<reader::Reader> core_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
