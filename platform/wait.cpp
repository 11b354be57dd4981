/*
 * Sends each wait to one process-wide hook, or to a blocking sleep when none is set; the hook
 * itself must take up the time.
 */
#include "platform/wait.h"

#include <chrono>
#include <thread>
#include <utility>

namespace platform {
namespace {

WaitHook& Installed() {
  static WaitHook hook;
  return hook;
}

}  // namespace

WaitHook SetWaitHook(WaitHook hook) { return std::exchange(Installed(), std::move(hook)); }

void WaitMilliseconds(unsigned milliseconds) {
  if (Installed()) {
    Installed()(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
