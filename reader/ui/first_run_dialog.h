// The Qt form of the first start (reader/core/first_run.h): the welcome
// dialog with one choice per tosser found, the configuration program and the
// demo; and running wrmrcfg while the reader waits.
#pragma once

#include <QDialog>
#include <vector>

#include "reader/core/first_run.h"

class QButtonGroup;
class QLabel;

namespace reader::ui {

class FirstRunDialog : public QDialog {
  Q_OBJECT

 public:
  FirstRunDialog(const std::vector<TosserOffer>& tossers, const std::string& problem, QWidget* parent = nullptr);
  // The choice of the checked button (Continue); Quit, Escape and closing the
  // dialog give FirstRunAnswer::Quit.
  FirstRunChoice Choice() const;

 private:
  QButtonGroup* choices_;
  std::size_t tosserCount_;
};

class QtFirstRunDialogs final : public FirstRunDialogs {
 public:
  explicit QtFirstRunDialogs(QWidget* owner) : owner_(owner) {}
  FirstRunChoice Ask(const std::vector<TosserOffer>& tossers, const std::string& problem) override;
  bool RunProgram(const std::string& program) override;

 private:
  QWidget* owner_;
};

}  // namespace reader::ui
