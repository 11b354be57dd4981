/*
 * Shows local HTML pages in a window with a text browser and buttons for moving through them.
 * HelpPagesIndex builds the URL of the start page, the constructor wires the buttons without
 * loading anything, and ShowIndex loads the page or a notice in its place.
 */
#include "platform/qt/help_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/install_dirs.h"

namespace platform::qt {

QUrl HelpPagesIndex(const QString& folder) {
  const std::string share = ShareDirectory();
  // Without share/wrenmoor/ the name still says what is missing where.
  const QString base = share.empty() ? QString::fromStdString(ProgramDirectory()) + QStringLiteral("../share/wrenmoor/")
                                     : QString::fromStdString(share);
  return QUrl::fromLocalFile(base + folder + QStringLiteral("/index.html"));
}

HelpWindow::HelpWindow(const QString& title, const QUrl& index, QWidget* parent)
    : QWidget(parent, Qt::Window), index_(index), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(title);
  // Links to outside addresses go to the desktop's handler; the pages themselves stay in this
  // browser.
  browser_->setOpenExternalLinks(true);

  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
  auto* closeButton = new QPushButton(QStringLiteral("C&lose"), this);
  // There is no history yet; the browser's availability signals connected below switch both
  // buttons on and off from then on.
  back->setEnabled(false);
  forward->setEnabled(false);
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
  // Checked at each call, so pages installed while the program runs are found the next time. A URL
  // that is not a local file has no path to check and goes straight to the browser.
  if (index_.isLocalFile() && !QFileInfo::exists(index_.toLocalFile())) {
    browser_->setPlainText(QStringLiteral("The help pages are not installed: %1 is missing.\n\n"
                                          "Reinstall the wrenmoor package, or run the program from its build folder.")
                               .arg(index_.toLocalFile()));
  } else {
    browser_->setSource(index_);
  }
  show();
  // show does nothing for a window already visible, so one hidden behind others must be raised and
  // activated too.
  raise();
  activateWindow();
}

}  // namespace platform::qt
