// WRMRCFG's start and its menu: the single-instance refusal, the splash, the
// Main Setup dialog shown at every start, the Sound and Newmail Scan switches,
// and the menu commands, each mapped to its handler through one table.
#pragma once

#include <string>
#include <vector>

#include "config/core/ports.h"
#include "config/core/setup_form.h"
#include "platform/instance_lock.h"

namespace config {

inline constexpr const char* kProgramName = "WRMRCFG";
inline constexpr const char* kMainTitle = "WRMR Setup Versie 0.01";
inline constexpr const char* kAlreadyRunningText = "WRMR Setup is already Running";
inline constexpr const char* kAlreadyRunningCaption = "WRMR Setup 0.01";

// Menu "menu_1" command numbers.
namespace command {
inline constexpr int kOriginLines = 101, kReplyText = 103, kForwardText = 104, kAreaConfig = 105, kTosser = 106;
inline constexpr int kNewmailScan = 110, kSound = 111, kHelp = 900;
// Beyond the original menu, in "Oth&er": the start dialog again, and the
// mapping of DOS drive letters to directories.
inline constexpr int kMainSetup = 102, kDriveMapping = 107;
}  // namespace command

// One item of the menu bar: `popup` empty for an item on the bar itself.
struct MenuItem {
  int command;
  const char* text;
  const char* popup;
  bool checkable;
};
// In their order on the bar; "&Help" stands at the right end of the bar.
const std::vector<MenuItem>& MenuItems();

class ConfigProgram {
 public:
  ConfigProgram(ConfigView& view, ConfigDialogs& dialogs) : view_(view), dialogs_(dialogs) {}

  // Steps 1 to 5 of the start. False when another copy runs (it was told so
  // and this one must end).
  bool Start();
  void Command(int id);

  bool SoundChecked() const { return sound_; }
  bool NewmailChecked() const { return newmail_; }

 private:
  void RunForm(FormId id);
  void AreaConfig();
  void DriveMapping();
  void ToggleSound();
  void ToggleNewmail();

  ConfigView& view_;
  ConfigDialogs& dialogs_;
  platform::InstanceLock instance_;
  bool sound_ = false;
  bool newmail_ = false;
};

}  // namespace config
