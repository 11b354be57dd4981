// The help window finds its pages under share/wrenmoor/ beside the program
// (the build folder lays them out as an install does) and says where it
// looked when they are not there.
#include <QFileInfo>
#include <QTextBrowser>
#include <QtTest>

#include "platform/install_dirs.h"
#include "platform/qt/help_window.h"

using platform::qt::HelpPagesIndex;
using platform::qt::HelpWindow;

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void pagesAreFoundBesideTheProgramsBinFolder() {
    const QString share = QString::fromStdString(platform::ShareDirectory());
    QVERIFY2(!share.isEmpty(), "share/wrenmoor/ beside bin/");
    QVERIFY(share.endsWith(QStringLiteral("/share/wrenmoor/")));
    QVERIFY2(!share.contains(QStringLiteral("/../")), qPrintable(share));
    for (const QString& folder : {QStringLiteral("help"), QStringLiteral("config_help")}) {
      const QUrl index = HelpPagesIndex(folder);
      QVERIFY(index.isLocalFile());
      QCOMPARE(index.toLocalFile(), share + folder + QStringLiteral("/index.html"));
      QVERIFY2(QFileInfo::exists(index.toLocalFile()), qPrintable(index.toLocalFile()));
    }
  }

  void aMissingIndexSaysWhereItLooked() {
    HelpWindow window(QStringLiteral("Help"), QUrl::fromLocalFile(QStringLiteral("/nonexistent/help/index.html")));
    window.ShowIndex();
    const QString text = window.Browser()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("not installed")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("/nonexistent/help/index.html")), qPrintable(text));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
