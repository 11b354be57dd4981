// The fixed-pitch font: Qt must report the face it resolves to as fixed pitch,
// even where the desktop's "monospace" (Noto Sans Mono, say) is not one for Qt.
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "platform/qt/fixed_font.h"

class FixedFontTest : public QObject {
  Q_OBJECT

  static bool AnyFixedFace() {
    for (const QString& family : QFontDatabase::families()) {
      if (QFontDatabase::isFixedPitch(family)) return true;
    }
    return false;
  }

 private slots:
  void resolvesToAFaceQtReportsFixed() {
    if (!AnyFixedFace()) QSKIP("this machine has no fixed pitch face at all");
    const QFont font = platform::FixedPitchFont();
    const QFontInfo info(font);
    QVERIFY2(info.fixedPitch(), qPrintable(info.family()));
    QCOMPARE(info.family(), QFontInfo(QFont(platform::FixedPitchFamily())).family());
    // The desktop's size for fixed text is kept.
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QCOMPARE(font.pointSizeF(), desktop.pointSizeF());
    QCOMPARE(font.pixelSize(), desktop.pixelSize());
  }
};

QTEST_MAIN(FixedFontTest)
#include "fixed_font_test.moc"
