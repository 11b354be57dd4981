// Our case fold and word characters against Qt's, for every character: the
// find window's skin folds with Qt, the core with shared/case_fold.h, and a
// search must mean the same on both sides.
#include <QChar>
#include <QtTest>

#include "shared/case_fold.h"

class CaseFoldAgainstQt : public QObject {
  Q_OBJECT

 private slots:
  void foldIsQtsForEveryCharacter() {
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      if (charset::FoldCase(c) == QChar::toCaseFolded(c)) continue;
      if (++differences <= 10) qWarning("U+%04X: ours U+%04X, Qt U+%04X", unsigned(c), unsigned(charset::FoldCase(c)),
                                        unsigned(QChar::toCaseFolded(c)));
    }
    QCOMPARE(differences, 0);
  }

  // Exact in the blocks of Latin, IPA, Greek and Cyrillic and of Latin
  // Extended Additional and Greek Extended: a letter, a number or a mark.
  void wordCharactersAreQtsInTheLetterBlocks() {
    int differences = 0;
    const char32_t blocks[][2] = {{0x0000, 0x052F}, {0x1E00, 0x1FFF}};
    for (const auto& block : blocks) {
      for (char32_t c = block[0]; c <= block[1]; ++c) {
        if (QChar::category(c) == QChar::Other_NotAssigned) continue;
        const bool qt = QChar::isLetterOrNumber(c) || QChar::isMark(c);
        if (charset::IsWordCharacter(c) == qt) continue;
        if (++differences <= 10) qWarning("U+%04X: ours %d, Qt %d", unsigned(c), charset::IsWordCharacter(c), qt);
      }
    }
    QCOMPARE(differences, 0);
  }

  // Beyond them: no letter or digit of Qt's is taken for a boundary in the
  // punctuation and symbol blocks but for a few letter-like signs and digits
  // among the symbols.
  void punctuationBlocksHoldNoLetters() {
    for (char32_t c = 0x3000; c <= 0x303F; ++c) {
      if (QChar::category(c) == QChar::Punctuation_Other) QVERIFY(!charset::IsWordCharacter(c));
    }
    QVERIFY(!charset::IsWordCharacter(0x2014));  // em dash
    QVERIFY(!charset::IsWordCharacter(0x2500));  // box drawing
    QVERIFY(charset::IsWordCharacter(0x05D0));   // Hebrew alef
    QVERIFY(charset::IsWordCharacter(0x4E2D));   // a CJK ideograph
  }
};

QTEST_APPLESS_MAIN(CaseFoldAgainstQt)
#include "case_fold_qt_test.moc"
