// The reader's dialogs and the Qt form of the core's ReaderDialogs port.
//
// Each dialog only shows what the core hands it and answers what the user
// chose; the core decides what happens with the answer.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <memory>

#include "reader/core/ports.h"
#include "platform/qt/help_window.h"

class QListWidget;
class QTableWidget;

namespace reader::ui {

using platform::qt::HelpWindow;
// The reader's help pages, resources/help/ installed as share/wrenmoor/help/.
inline const QUrl kHelpIndex = platform::qt::HelpPagesIndex(QStringLiteral("help"));

// "Change Area": the areas in a fixed-pitch list under "  AreaName ".
class AreaPickDialog : public QDialog {
  Q_OBJECT

 public:
  AreaPickDialog(const std::vector<std::string>& rows, std::optional<std::size_t> preselected,
                 QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }
  // The row selected when OK was chosen, or nothing.
  std::optional<std::size_t> Chosen() const;

 private:
  QListWidget* list_;
};

// "Newmail Scan": runs the scan one second after it is shown, then closes.
class NewMailDialog : public QDialog, public ScanDisplay {
  Q_OBJECT

 public:
  static constexpr int kStartDelayMs = 1000;

  NewMailDialog(std::function<void(ScanDisplay&)> scan, QWidget* parent = nullptr);
  void SetTime(const std::string& text) override { Set(time_, text); }
  void SetArea(const std::string& text) override { Set(area_, text); }
  void SetType(const std::string& text) override { Set(type_, text); }
  QLabel* TimeField() const { return time_; }
  QLabel* AreaField() const { return area_; }
  QLabel* TypeField() const { return type_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  static void Set(QLabel* field, const std::string& text);
  QBasicTimer start_;
  std::function<void(ScanDisplay&)> scan_;
  QLabel* time_;
  QLabel* area_;
  QLabel* type_;
  bool started_ = false;
};

// "More Info From Message": the first ten Ctrl-A lines of the shown message.
class HiddenInfoDialog : public QDialog {
  Q_OBJECT

 public:
  HiddenInfoDialog(const std::vector<std::string>& texts, QWidget* parent = nullptr);
  std::vector<QLabel*> Texts() const { return texts_; }

 private:
  std::vector<QLabel*> texts_;
};

// "Keys": the main window's keys in a table of two columns.
class KeysDialog : public QDialog {
  Q_OBJECT

 public:
  KeysDialog(const std::vector<std::pair<std::string, std::string>>& rows, QWidget* parent = nullptr);
  QTableWidget* Table() const { return table_; }

 private:
  QTableWidget* table_;
};

// The about box.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

class QtReaderDialogs : public ReaderDialogs {
 public:
  explicit QtReaderDialogs(QWidget* owner);
  ~QtReaderDialogs() override;

  std::optional<std::size_t> PickArea(AreaPickKind kind, const std::vector<std::string>& rows,
                                      std::optional<std::size_t> preselected) override;
  void RunNewMailScan(const std::function<void(ScanDisplay&)>& scan) override;
  void ShowHiddenInfo(const std::vector<std::string>& texts) override;
  void ShowAbout() override;
  void OpenHelpIndex() override;
  void ShowKeys(const std::vector<std::pair<std::string, std::string>>& rows) override;
  std::optional<FontChoice> ChooseFont(FontRole role, const LogFont& current, std::uint32_t colour) override;
  void PrinterSetup() override;
  void PrinterConfigure() override;
  void PrintText(const std::string& title, const std::vector<std::string>& lines) override;
  std::optional<std::string> AskSaveFileName(const std::string& suggestedName) override;

  HelpWindow* Help() const { return help_; }
  QPrinter& Printer() { return printer_; }

  // Prints `lines` on `printer` in a fixed-pitch font, page after page, with
  // `title` and the page number at the top of each page. False when the
  // printer cannot be started.
  static bool PrintLines(QPrinter& printer, const QString& title, const std::vector<std::string>& lines);

 private:
  QWidget* owner_;
  QPrinter printer_;
  QPointer<HelpWindow> help_;
  QString lastDirectory_;
};

}  // namespace reader::ui
