// WaitMilliseconds: wait while the program stays responsive.
//
// The message bases wait 100 ms between lock attempts. In a GUI program the wait
// must keep dispatching window events (platform/qt installs a local event loop);
// elsewhere (libraries, tools, tests) it is a plain sleep. The bases only see this
// hook, so they stay free of Qt.
#pragma once

#include <functional>

namespace platform {

using WaitHook = std::function<void(unsigned milliseconds)>;

// Installs `hook` (empty: the plain sleep) and returns the previous one.
WaitHook SetWaitHook(WaitHook hook);

void WaitMilliseconds(unsigned milliseconds);

}  // namespace platform
