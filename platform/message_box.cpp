/*
 * Routes message boxes through one process-wide service that can be swapped. ShowMessageBox packs
 * its arguments into a request and hands it to the installed service, or writes to standard error
 * when none is set. ScriptedMessageBoxes installs itself on construction and puts the former
 * service back on destruction, so nested ones must end in reverse order.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

MessageBoxService& Installed() {
  // Built on first use, so a service can be installed even while other static objects are being
  // initialised.
  static MessageBoxService service;
  return service;
}

MessageBoxAnswer WriteToStandardError(const MessageBoxRequest& request) {
  (void)std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  return EscapeAnswer(request.buttons);
}

}  // namespace

MessageBoxService SetMessageBoxService(MessageBoxService service) {
  return std::exchange(Installed(), std::move(service));
}

MessageBoxAnswer EscapeAnswer(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok: return MessageBoxAnswer::Ok;
    case MessageBoxButtons::YesNo: return MessageBoxAnswer::No;
    case MessageBoxButtons::AbortRetryIgnore: return MessageBoxAnswer::Abort;
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::YesNoCancel:
    case MessageBoxButtons::RetryCancel: return MessageBoxAnswer::Cancel;
  }
  // Reached only by a value outside the enumerators; having no default case lets compilers warn
  // when a new button set is not handled.
  return MessageBoxAnswer::Cancel;
}

MessageBoxAnswer ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                                MessageBoxButtons buttons, MessageBoxIcon icon) {
  const MessageBoxRequest request{owner, std::string(text), std::string(caption), buttons, icon};
  const MessageBoxService& service = Installed();
  return service ? service(request) : WriteToStandardError(request);
}

ScriptedMessageBoxes::ScriptedMessageBoxes() {
  // The service holds this object's address, which is why the class cannot be copied.
  previous_ = SetMessageBoxService([this](const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) {
      ++unscripted_;
      return EscapeAnswer(request.buttons);
    }
    const MessageBoxAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() { SetMessageBoxService(std::move(previous_)); }

}  // namespace platform
