// The message box service: every box of every Wrenmoor program is shown here.
//
// Program logic never creates a dialog for a message itself; it calls
// ShowMessageBox with the caption, text, buttons and icon, and the installed
// service shows it. GUI programs install the Qt service (platform/qt); tests
// install ScriptedMessageBoxes, which records every box and answers from a
// script; without either, the box is written to standard error.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An owner window of the toolkit (a QWidget* in the Qt programs), or none.
using WindowHandle = void*;

// Button sets and answers keep the numbers of the Windows message box, so that
// code written from a Windows description reads the same.
enum class MessageBoxButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MessageBoxIcon { None = 0, Stop = 0x10, Question = 0x20, Exclamation = 0x30, Information = 0x40 };
enum class MessageBoxAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
  WindowHandle owner = nullptr;
  std::string text;
  std::string caption;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
};

using MessageBoxService = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;

// Installs `service` and returns the one installed before (empty: the default).
MessageBoxService SetMessageBoxService(MessageBoxService service);

MessageBoxAnswer ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::None);

// The answer that closing a box without choosing gives: Cancel where the box has
// it, else No, else OK (Abort for Abort/Retry/Ignore). The default service and an
// exhausted script answer this, so an unanswered question never means "yes".
MessageBoxAnswer EscapeAnswer(MessageBoxButtons buttons);

// Test seam: while alive, every box is recorded and answered from the queue of
// answers (the escape answer when the queue is empty). Restores the previous
// service when destroyed.
class ScriptedMessageBoxes {
 public:
  ScriptedMessageBoxes();
  ~ScriptedMessageBoxes();
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  // Queues the answer for the next box not yet answered.
  void Answer(MessageBoxAnswer answer) { answers_.push_back(answer); }
  const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
  // Boxes that found the queue empty and got the escape answer.
  int Unscripted() const { return unscripted_; }
  void Clear() { shown_.clear(); answers_.clear(); unscripted_ = 0; }

 private:
  MessageBoxService previous_;
  std::deque<MessageBoxAnswer> answers_;
  std::vector<MessageBoxRequest> shown_;
  int unscripted_ = 0;
};

}  // namespace platform
