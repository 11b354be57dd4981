// Where Wrenmoor keeps its per-user files on this platform.
//
// The Windows directory (which holds WRMR.ini) becomes $XDG_CONFIG_HOME/wrenmoor/,
// the default home of unmapped DOS drive letters lies under $XDG_DATA_HOME, and
// lock files for the single-instance check live in $XDG_RUNTIME_DIR. Every
// function reads the environment when called, so a test or a demo can point
// Wrenmoor at a directory of its own by setting the variables.
#pragma once

#include <string>

namespace platform {

// Each result ends with '/'.
std::string WindowsDirectory();  // $XDG_CONFIG_HOME/wrenmoor/, default ~/.config/wrenmoor/
std::string DataDirectory();     // $XDG_DATA_HOME/wrenmoor/, default ~/.local/share/wrenmoor/
std::string RuntimeDirectory();  // $XDG_RUNTIME_DIR/, default /tmp/

// $HOME, or the password database's home directory when HOME is unset.
std::string HomeDirectory();

// Creates `path` and every missing parent directory; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform
