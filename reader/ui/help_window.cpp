/*
 * Wraps one QTextBrowser in a window whose buttons drive the browser's own slots, while the
 * browser's history signals switch Back and Forward on and off. The constructor loads no page.
 * ShowIndex loads the index and brings the window up, so callers open help through it.
 */
#include "reader/ui/help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The pages are built into the reader's static library, whose resource
// initialiser a linker drops unless something names it.
static void InitHelpResources() { Q_INIT_RESOURCE(reader_help); }

namespace reader::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
  // Must run before a qrc page is asked for, or the lookup finds nothing.
  InitHelpResources();
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Wrenmoor Help"));
  browser_->setOpenExternalLinks(true);
  browser_->setSearchPaths({QStringLiteral(":/help")});

  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
  auto* closeButton = new QPushButton(QStringLiteral("C&lose"), this);
  // The browser signals only changes in its history, so the empty history at the start has to be
  // set by hand.
  back->setEnabled(false);
  forward->setEnabled(false);
  // home() goes to the first page of the history, which is the index because ShowIndex loads it
  // first.
  connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  resize(640, 560);
}

void HelpWindow::ShowIndex() {
  browser_->setSource(kIndex);
  show();
  // show() alone leaves an already open window behind others.
  raise();
  activateWindow();
}

}  // namespace reader::ui
