// The progress window (dialog "PERCENT_2", class "PercentApp"): a caption, the
// centred lines 101 and 102, lines 103 and 104, the progress bars 201 and 202
// and a "Cancel" button; its 200 ms timer drives the run.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "convert/core/converter_run.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace convert::ui {

// A sunken frame filled from the left in light grey, its percentage centred.
class PercentBar : public QFrame {
  Q_OBJECT

 public:
  explicit PercentBar(QWidget* parent = nullptr);
  void SetPercent(int percent);
  int Percent() const { return percent_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int percent_ = 0;
};

class ProgressDialog : public QDialog, public convert::ProgressWindow {
  Q_OBJECT

 public:
  explicit ProgressDialog(QWidget* parent = nullptr);

  // The run's hooks: each timer tick and the "Cancel" button.
  void StartTimer(std::function<void()> onTick, std::function<void()> onCancel);

  // ProgressWindow
  platform::WindowHandle Owner() override { return this; }
  void SetCaption(const std::string& text) override;
  void SetLine(int control, const std::string& text) override;
  void StopTimer() override { timer_.stop(); }
  void Close() override;
  void ShowReport(const std::vector<std::string>& lines) override;
  QPlainTextEdit* ReportView() const { return report_; }

  QLabel* Line(int control) const;
  PercentBar* Bar(int control) const;
  QPushButton* CancelButton() const { return cancel_; }
  bool TimerActive() const { return timer_.isActive(); }

 signals:
  // The run closed the window: the program ends.
  void Closed();

 public slots:
  // Escape, like the "Cancel" button, asks the run.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::map<int, QLabel*> lines_;
  std::map<int, PercentBar*> bars_;
  QPushButton* cancel_;
  QPlainTextEdit* report_;
  QTimer timer_;
  std::function<void()> onCancel_;
  bool closing_ = false;
};

}  // namespace convert::ui
