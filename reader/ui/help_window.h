// The reader's help: our own HTML pages, built into the program, shown in a
// window of their own at the index page.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace reader::ui {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  static inline const QUrl kIndex{QStringLiteral("qrc:/help/index.html")};

  explicit HelpWindow(QWidget* parent = nullptr);
  // Shows the window at the index page and brings it to the front.
  void ShowIndex();
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace reader::ui
