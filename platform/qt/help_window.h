// A program's help: our own HTML pages, built into the program as Qt
// resources, shown in a window of their own at their index page.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace platform::qt {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // `index` is the pages' start, e.g. qrc:/help/index.html; links resolve
  // beside it. The program makes sure its resources are initialised.
  HelpWindow(const QString& title, const QUrl& index, QWidget* parent = nullptr);
  // Shows the window at the index page and brings it to the front.
  void ShowIndex();
  QTextBrowser* Browser() const { return browser_; }
  const QUrl& Index() const { return index_; }

 private:
  QUrl index_;
  QTextBrowser* browser_;
};

}  // namespace platform::qt
