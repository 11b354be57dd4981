/*
 * Wraps Qt's font chooser in a dialog that adds a colour list and refuses sizes outside a range of
 * points. The constructor sets the starting style, then a handler on the chooser's change signal
 * tells a new family from a new style and carries slant and weight over, with ClosestStyle()
 * picking the style. shownFamily_, italic_ and weight_ are the memory between these signals. Font
 * and colour are read straight from the widgets.
 */
#include "reader/ui/font_choice_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "platform/message_box.h"
#include "reader/ui/font_mapping.h"

namespace reader::ui {

const std::vector<std::pair<QString, QColor>>& FontChoiceDialog::TextColours() {
  static const std::vector<std::pair<QString, QColor>> colours = {
      {QStringLiteral("Black"), QColor(0, 0, 0)},         {QStringLiteral("Maroon"), QColor(128, 0, 0)},
      {QStringLiteral("Green"), QColor(0, 128, 0)},       {QStringLiteral("Olive"), QColor(128, 128, 0)},
      {QStringLiteral("Navy"), QColor(0, 0, 128)},        {QStringLiteral("Purple"), QColor(128, 0, 128)},
      {QStringLiteral("Teal"), QColor(0, 128, 128)},      {QStringLiteral("Gray"), QColor(128, 128, 128)},
      {QStringLiteral("Silver"), QColor(192, 192, 192)},  {QStringLiteral("Red"), QColor(255, 0, 0)},
      {QStringLiteral("Lime"), QColor(0, 255, 0)},        {QStringLiteral("Yellow"), QColor(255, 255, 0)},
      {QStringLiteral("Blue"), QColor(0, 0, 255)},        {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
      {QStringLiteral("Aqua"), QColor(0, 255, 255)},      {QStringLiteral("White"), QColor(255, 255, 255)},
  };
  return colours;
}

FontChoiceDialog::FontChoiceDialog(const QString& title, const QFont& font, const QColor& colour, int minPoints,
                                   int maxPoints, QWidget* parent)
    : QDialog(parent),
      chooser_(new QFontDialog(this)),
      colours_(new QComboBox(this)),
      minPoints_(minPoints),
      maxPoints_(maxPoints) {
  setWindowTitle(title);
  setObjectName(QStringLiteral("FontChoiceDialog"));
  // The chooser lives inside this dialog as a plain widget without buttons.
  chooser_->setWindowFlags(Qt::Widget);
  chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // Qt's chooser shows a font without a style name in its family's first
  // style, and gives a newly picked family the style of the same name, else
  // again the first: for some families that is Oblique. The chooser starts on
  // the face the font resolves to, in the style nearest its slant and weight,
  // and a change of family keeps the slant and weight the user last chose.
  italic_ = font.italic();
  weight_ = font.weight();
  QFont start(font);
  // QFontInfo names the family really matched, while QFont::family() repeats the request; styles
  // must be looked up under the real one.
  const QString family = QFontInfo(font).family();
  start.setFamily(family);
  start.setStyleName(ClosestStyle(family, italic_, weight_));
  chooser_->setCurrentFont(start);
  shownFamily_ = chooser_->currentFont().family();
  connect(chooser_, &QFontDialog::currentFontChanged, this, [this](const QFont& now) {
    // With the family unchanged, the slant and weight shown now become the ones to keep for the
    // next family.
    if (now.family() == shownFamily_) {
      italic_ = now.italic();
      weight_ = now.weight();
      return;
    }
    // Stored before setCurrentFont() below, whose own signal then counts as a change within the
    // family and starts no second correction.
    shownFamily_ = now.family();
    if (now.italic() == italic_ && now.weight() == weight_) return;
    const QString style = ClosestStyle(now.family(), italic_, weight_);
    if (style.isEmpty() || style == now.styleName()) return;
    // pointSize() is -1 for a font sized in pixels; 10 points stand in then. The database builds
    // the font from family, style and size alone, so underline and strike-out are copied after it.
    QFont kept = QFontDatabase::font(now.family(), style, now.pointSize() > 0 ? now.pointSize() : 10);
    kept.setUnderline(now.underline());
    kept.setStrikeOut(now.strikeOut());
    chooser_->setCurrentFont(kept);
  });

  for (const auto& [name, value] : TextColours()) {
    QPixmap swatch(14, 14);
    swatch.fill(value);
    colours_->addItem(QIcon(swatch), name, value);
  }
  // A colour outside the list gets an entry of its own at index 16, after the named ones, so that
  // OK without a change returns it as it was.
  int index = colours_->findData(colour);
  if (index < 0) {
    QPixmap swatch(14, 14);
    swatch.fill(colour);
    colours_->addItem(QIcon(swatch), QStringLiteral("Custom"), colour);
    index = colours_->count() - 1;
  }
  colours_->setCurrentIndex(index);

  auto* colourRow = new QHBoxLayout;
  auto* colourLabel = new QLabel(QStringLiteral("&Colour:"), this);
  colourLabel->setBuddy(colours_);
  colourRow->addWidget(colourLabel);
  colourRow->addWidget(colours_);
  colourRow->addStretch(1);
  colourRow->addWidget(new QLabel(QStringLiteral("Size %1 to %2 points").arg(minPoints).arg(maxPoints), this));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chooser_);
  layout->addLayout(colourRow);
  layout->addWidget(buttons);
  chooser_->setVisible(true);
}

QString FontChoiceDialog::ClosestStyle(const QString& family, bool italic, int weight) {
  QString best;
  int bestDistance = 0;
  for (const QString& style : QFontDatabase::styles(family)) {
    // QFont::italic() counts Oblique as slanted; QFontDatabase::italic() does not.
    const bool slanted = QFontDatabase::font(family, style, 10).italic();
    // A wrong slant costs more than two weights can differ, so weight decides only among styles of
    // equal slant. For upright 700, Bold Italic at 700 scores 10000 and Regular at 400 scores 300,
    // so Regular wins.
    const int distance = (slanted == italic ? 0 : 10000) + std::abs(QFontDatabase::weight(family, style) - weight);
    // Only a smaller distance replaces the best, so the first of equal styles wins; a family
    // without styles gives an empty result.
    if (best.isEmpty() || distance < bestDistance) {
      best = style;
      bestDistance = distance;
    }
  }
  return best;
}

QFont FontChoiceDialog::SelectedFont() const { return chooser_->currentFont(); }

QColor FontChoiceDialog::SelectedColour() const { return colours_->currentData().value<QColor>(); }

void FontChoiceDialog::accept() {
  // A font sized in pixels is converted first: 16 pixels at 96 dpi are 12 points. The size is
  // rounded before it is compared, so with a minimum of 8, 7.5 points pass as 8 and 7.4 are
  // refused as 7.
  const double points = PointSizeOf(SelectedFont(), ScreenDpi());
  if (std::lround(points) < minPoints_ || std::lround(points) > maxPoints_) {
    platform::ShowMessageBox(this,
                             QStringLiteral("Size must be between %1 and %2 points.")
                                 .arg(minPoints_)
                                 .arg(maxPoints_)
                                 .toStdString(),
                             windowTitle().toStdString(), platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Exclamation);
    return;
  }
  QDialog::accept();
}

}  // namespace reader::ui
