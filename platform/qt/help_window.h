// A program's help: our own HTML pages, installed as files under
// share/wrenmoor/<folder>/ (laid out the same in the build folder), shown in a
// window of their own at their index page.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace platform::qt {

// The index page of the help pages in `folder` ("help", "config_help") under
// the installed share/wrenmoor/ (platform::ShareDirectory).
QUrl HelpPagesIndex(const QString& folder);

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // `index` is the pages' start (HelpPagesIndex); links resolve beside it.
  HelpWindow(const QString& title, const QUrl& index, QWidget* parent = nullptr);
  // Shows the window at the index page and brings it to the front. Without
  // the page the window says where it looked, instead of showing nothing.
  void ShowIndex();
  QTextBrowser* Browser() const { return browser_; }
  const QUrl& Index() const { return index_; }

 private:
  QUrl index_;
  QTextBrowser* browser_;
};

}  // namespace platform::qt
