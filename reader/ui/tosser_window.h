// "Toss and Scan": the tosser the core hands over runs in a modal window that
// shows its command line and directory, everything it writes as it comes (a
// fixed-pitch, read-only text), and how it ended with what the core then
// found. While it runs, "&Stop" ends it (Escape and the window's close do
// nothing then: a tosser is not stopped by a stray key); afterwards "&Close"
// or Escape close the window.
#pragma once

#include <QDialog>
#include <QProcess>
#include <QTimer>

#include "reader/core/ports.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace reader::ui {

class TosserDialog : public QDialog {
  Q_OBJECT

 public:
  // The time a stopped tosser gets to end by itself before it is killed.
  static constexpr int kStopGraceMs = 3000;

  TosserDialog(TosserJob job, TosserFinished finished, QWidget* parent = nullptr);
  ~TosserDialog() override;

  // Starts the tosser (done when the dialog is shown).
  void Start();
  bool Running() const { return process_.state() != QProcess::NotRunning; }
  QPlainTextEdit* Output() const { return output_; }
  QLabel* Status() const { return status_; }
  QPushButton* StopButton() const { return stop_; }
  QPushButton* CloseButton() const { return close_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Append(const QByteArray& bytes);
  void Ended(const TosserEnd& end);
  void Stop();

  TosserJob job_;
  TosserFinished finished_;
  QProcess process_;
  QTimer start_;  // the tosser starts once the window is shown
  QTimer kill_;   // a stopped tosser that has not ended after kStopGraceMs is killed
  QPlainTextEdit* output_;
  QLabel* status_;
  QPushButton* stop_;
  QPushButton* close_;
  bool started_ = false;
  bool ended_ = false;
  bool stopping_ = false;
};

// The core's TosserWindow port: a TosserDialog per run.
class QtTosserWindow : public TosserWindow {
 public:
  explicit QtTosserWindow(QWidget* owner) : owner_(owner) {}
  void Run(const TosserJob& job, const TosserFinished& finished) override;

 private:
  QWidget* owner_;
};

}  // namespace reader::ui
