#include "platform/qt/fixed_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace platform {
namespace {

bool ResolvesFixed(const QString& family) {
  QFont font(family);
  font.setStyleHint(QFont::TypeWriter);
  const QFontInfo info(font);
  // The resolved face must be the one asked for: fontconfig answers a name it
  // does not know with some other face.
  return info.fixedPitch() && info.family().compare(family, Qt::CaseInsensitive) == 0;
}

QString LookUpFixedPitchFamily() {
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QFontInfo desktopInfo(desktop);
  if (desktopInfo.fixedPitch()) return desktopInfo.family();
  // Faces that are common on Linux desktops and fixed pitch for Qt, best first.
  static const char* const kPreferred[] = {"DejaVu Sans Mono", "Liberation Mono", "Ubuntu Mono", "Noto Mono",
                                           "Cousine",          "Nimbus Mono PS",  "FreeMono",    "Courier New"};
  for (const char* name : kPreferred) {
    const QString family = QString::fromLatin1(name);
    if (QFontDatabase::isFixedPitch(family) && ResolvesFixed(family)) return family;
  }
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family) && ResolvesFixed(family)) {
      return family;
    }
  }
  return desktopInfo.family();
}

}  // namespace

QString FixedPitchFamily() {
  static const QString family = LookUpFixedPitchFamily();
  return family;
}

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (!QFontInfo(font).fixedPitch()) font.setFamilies({FixedPitchFamily()});
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace platform
