// Installs the Qt forms of the platform services in a GUI program: message boxes
// shown with QMessageBox, and WaitMilliseconds as a local event loop that keeps
// the windows responsive while a message base waits for a lock.
#pragma once

namespace platform {

void InstallQtServices();

}  // namespace platform
