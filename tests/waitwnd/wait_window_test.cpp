// The wait window as the reader sees it: placed a third of the way into a
// 640 x 480 screen, its texts drawn over the picture, one window at a time, and
// removed by TMPGEDAAN. The C routines are found by name in the loaded library,
// as a program binding to it finds them.
#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <map>
#include <string>

#include "waitwnd/wait_window.h"
#include "waitwnd/wrmrwnd.h"
#include "waitwnd/wrmrwnd_exports.h"

namespace {

using MakeTmp = void (*)(uint16_t);
using MakeStr = void (*)(const unsigned char*, const unsigned char*);
using Done = void (*)();

// Builds the length-prefixed form the C routines take: one count byte, then the characters.
// "Reading areafs.fw" becomes the byte 17 and 17 characters, and an empty text becomes a single
// zero byte. The count holds at most 255, so longer texts cannot go through here.
std::basic_string<unsigned char> Pascal(const std::string& text) {
  std::basic_string<unsigned char> s;
  s.push_back(static_cast<unsigned char>(text.size()));
  s.append(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return s;
}

// How many pixels of `area` differ between the window as painted and the bare
// picture: text drawn there makes it nonzero.
int PixelsChanged(QWidget* window, const QRect& area) {
  const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage picture = wrmrwnd::Picture().convertToFormat(QImage::Format_RGB32);
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shown.pixel(x, y) != picture.pixel(x, y)) ++changed;
  return changed;
}

// The two areas cover rows 24 to 43 and 48 to 67, so they share no pixel and a text in one line
// cannot count for the other.
const QRect kFirstLineArea(5, 24, 250, 20);
const QRect kSecondLineArea(5, 48, 250, 20);

}  // namespace

// Tests run against one window held by the library, reached both through the looked-up C routines
// and through direct calls in the wrmrwnd namespace. Each test starts without a window because
// cleanup() removes what the one before left.
class WaitWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // RTLD_NOLOAD gives a handle only when the library is in the process already, so the looked-up
    // routines work on the same current window as the direct calls. The second dlopen loads it
    // when the first finds nothing.
    handle_ = dlopen(WRMRWND_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (handle_ == nullptr) handle_ = dlopen(WRMRWND_PATH, RTLD_NOW);
    QVERIFY2(handle_ != nullptr, dlerror());
    makeTmp_ = reinterpret_cast<MakeTmp>(dlsym(handle_, "MAKETMPWINDOW"));
    makeStr_ = reinterpret_cast<MakeStr>(dlsym(handle_, "MAKESTRWINDOW"));
    done_ = reinterpret_cast<Done>(dlsym(handle_, "TMPGEDAAN"));
    QVERIFY(makeTmp_ != nullptr && makeStr_ != nullptr && done_ != nullptr);
  }
  // Qt Test runs this after each test function and after each data row, also when the test failed,
  // so no window carries over.
  void cleanup() { wrmrwnd::TMPGEDAAN(); }
  void cleanupTestCase() {
    if (handle_ != nullptr) dlclose(handle_);
  }

  void ordinalsAreThoseProgramsBindTo() {
    std::map<int, std::string> table;
    for (const auto& entry : wrmrwnd_export_ordinals) table[entry.ordinal] = entry.name;
    const std::map<int, std::string> expected = {{1, "MAKETMPWINDOW"}, {2, "TMPGEDAAN"}, {3, "MAKESTRWINDOW"}};
    QVERIFY(table == expected);
  }

  void tableStringOnAScreenOf640By480() {
    // The position below holds only for this screen: 640 / 3 gives 213 and 480 / 3 gives 160.
    // Checking the screen first keeps a wrong setup in main() from looking like a wrong placement.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 480));
    makeTmp_(503);
    wrmrwnd::WaitWindow* window = wrmrwnd::CurrentWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), QRect(213, 160, 300, 166));
    QCOMPARE(window->windowTitle(), QString("Retrieving information"));
    QCOMPARE(window->FirstLine(), QString("Reading area info. Please wait !!"));
    QCOMPARE(window->SecondLine(), QString());
    QVERIFY(PixelsChanged(window, kFirstLineArea) > 20);
    QCOMPARE(PixelsChanged(window, kSecondLineArea), 0);
    // The picture fills the rest: the window's centre is untouched.
    QCOMPARE(PixelsChanged(window, QRect(60, 90, 200, 60)), 0);
  }

  // Qt Test calls this before stringTable() and runs that test once for each row. The space after
  // the full stop in row 502 is part of the expected text.
  void stringTable_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("500") << 500 << "Importing file.  Please Wait a minute!!";
    QTest::newRow("501") << 501 << "Getting info .....";
    QTest::newRow("502") << 502 << "Searching for newmail. ";
    QTest::newRow("503") << 503 << "Reading area info. Please wait !!";
  }
  void stringTable() {
    QFETCH(int, number);
    QFETCH(QString, text);
    makeTmp_(static_cast<uint16_t>(number));
    QVERIFY(wrmrwnd::CurrentWindow() != nullptr);
    QCOMPARE(wrmrwnd::CurrentWindow()->FirstLine(), text);
  }

  void numberOutsideTheTableShowsNothing() {
    makeTmp_(504);
    QVERIFY(wrmrwnd::CurrentWindow() == nullptr);
    QVERIFY(!wrmrwnd::TableString(499));
    // A window already up stays the current one.
    makeTmp_(501);
    wrmrwnd::WaitWindow* window = wrmrwnd::CurrentWindow();
    makeTmp_(504);
    QCOMPARE(wrmrwnd::CurrentWindow(), window);
    QVERIFY(window->isVisible());
  }

  void twoLinesThroughTheCExport() {
    const auto first = Pascal("Reading areafs.fw");
    const auto second = Pascal("Please wait a moment");
    makeStr_(first.c_str(), second.c_str());
    wrmrwnd::WaitWindow* window = wrmrwnd::CurrentWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->FirstLine(), QString("Reading areafs.fw"));
    QCOMPARE(window->SecondLine(), QString("Please wait a moment"));
    QVERIFY(PixelsChanged(window, kFirstLineArea) > 20);
    QVERIFY(PixelsChanged(window, kSecondLineArea) > 20);
  }

  // The second line here is not empty, yet its area must stay bare too: an empty first line
  // suppresses both.
  void emptyFirstLineShowsThePictureAlone() {
    const auto empty = Pascal("");
    const auto second = Pascal("Please wait a moment");
    makeStr_(empty.c_str(), second.c_str());
    wrmrwnd::WaitWindow* window = wrmrwnd::CurrentWindow();
    QVERIFY(window != nullptr && window->isVisible());
    QVERIFY(!window->DrawsText());
    QCOMPARE(PixelsChanged(window, kFirstLineArea), 0);
    QCOMPARE(PixelsChanged(window, kSecondLineArea), 0);
    makeStr_(nullptr, nullptr);  // null texts read as empty
    QVERIFY(wrmrwnd::CurrentWindow() != nullptr);
  }

  void longLinesAreCutTo255() {
    // A std::string can pass 300 characters, which the length byte of the C form cannot; what is
    // kept are the 255 that byte can count.
    wrmrwnd::MAKESTRWINDOW(std::string(300, 'x'), "y");
    QCOMPARE(wrmrwnd::CurrentWindow()->FirstLine().size(), 255);
  }

  void tmpgedaanRemovesTheWindow() {
    wrmrwnd::MAKESTRWINDOW("Stopping Program", "Please wait a moment");
    // A QPointer turns null when its object is destroyed, so it tells a deleted window from a
    // hidden one. No event loop runs before the check, so the window has to be gone when done_()
    // returns.
    QPointer<wrmrwnd::WaitWindow> window = wrmrwnd::CurrentWindow();
    QVERIFY(!window.isNull());
    done_();
    QVERIFY(window.isNull());
    QVERIFY(wrmrwnd::CurrentWindow() == nullptr);
    done_();  // again: nothing to remove, nothing happens
    QVERIFY(wrmrwnd::CurrentWindow() == nullptr);
  }

  void aSecondMakeReplacesTheFirstWindow() {
    wrmrwnd::MAKESTRWINDOW("first", "");
    QPointer<wrmrwnd::WaitWindow> first = wrmrwnd::CurrentWindow();
    wrmrwnd::MAKESTRWINDOW("second", "");
    QVERIFY(first.isNull());  // not left on the screen without a handle
    QCOMPARE(wrmrwnd::CurrentWindow()->FirstLine(), QString("second"));
    // Counts visible wait windows among the top-level widgets; an older one that merely lost its
    // place as current window would make this 2.
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<wrmrwnd::WaitWindow*>(w) != nullptr && w->isVisible()) ++shown;
    QCOMPARE(shown, 1);
  }

  void windowNeverTakesTheFocus() {
    QWidget main;
    main.show();
    main.activateWindow();
    // The main window must be active first, otherwise the last comparison would say nothing about
    // focus being kept.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    wrmrwnd::MAKETMPWINDOW(502);
    QVERIFY(wrmrwnd::CurrentWindow()->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(QApplication::activeWindow(), &main);
  }

  void pictureIs300By166InSixteenColours() {
    const QImage picture = wrmrwnd::Picture();
    QCOMPARE(picture.size(), QSize(300, 166));
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QCOMPARE(picture.colorCount(), 16);
    QSet<QRgb> used;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) used.insert(picture.pixel(x, y));
    QVERIFY(used.size() <= 16);
    QVERIFY(used.size() >= 8);  // a picture, not a plain fill
  }

  void placementIsAThirdOfTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("at");
    // The fraction is dropped: 640 / 3 is 213.33 and becomes 213, 1024 / 3 is 341.33 and becomes
    // 341.
    QTest::newRow("640x480") << QSize(640, 480) << QPoint(213, 160);
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(341, 256);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(640, 360);
  }
  void placementIsAThirdOfTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QPoint, at);
    QCOMPARE(wrmrwnd::PlacementOn(screen), at);
  }

 private:
  void* handle_ = nullptr;
  MakeTmp makeTmp_ = nullptr;
  MakeStr makeStr_ = nullptr;
  Done done_ = nullptr;
};

// The offscreen platform is given one screen of 640 x 480 pixels, the size the
// placement is stated for.
int main(int argc, char** argv) {
  // Deleted with its contents when main() returns, so it outlives the application that reads the
  // file in it.
  QTemporaryDir dir;
  const QString config = dir.filePath("screen.json");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 2;
  file.write(R"({"screens":[{"name":"vga","x":0,"y":0,"width":640,"height":480,"logicalDpi":96}]})");
  file.close();
  // QApplication picks its platform plugin while it is constructed, so the variable must be set
  // before that.
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  QApplication app(argc, argv);
  WaitWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "wait_window_test.moc"
