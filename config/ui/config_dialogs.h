// The Qt form of the configuration program's dialogs port, and its help pages.
#pragma once

#include <QPointer>
#include <QUrl>

#include "config/core/ports.h"
#include "platform/qt/help_window.h"

class QWidget;

namespace config::ui {

// resources/config_help/ installed as share/wrenmoor/config_help/.
inline const QUrl kHelpIndex = platform::qt::HelpPagesIndex(QStringLiteral("config_help"));

class QtConfigDialogs : public ConfigDialogs {
 public:
  explicit QtConfigDialogs(QWidget* owner) : owner_(owner) {}
  ~QtConfigDialogs() override;

  void RunSetupForm(SetupForm& form) override;
  void RunAreaEditor(AreaEditor& editor) override;
  void RunDriveMap(DriveMapEditor& editor) override;
  void OpenHelpIndex() override;

  platform::qt::HelpWindow* Help() const { return help_; }

 private:
  QWidget* owner_;
  QPointer<platform::qt::HelpWindow> help_;
};

}  // namespace config::ui
