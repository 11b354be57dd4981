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

// From now on this process, and every program it starts, keeps its settings in
// `configHome`/wrenmoor/ (it sets XDG_CONFIG_HOME): a demo tried for one session
// leaves the user's own settings untouched. False when it could not be set.
bool UseConfigHome(const std::string& configHome);

// $HOME, or the password database's home directory when HOME is unset.
std::string HomeDirectory();

// A new directory of its own in the runtime directory, named `prefix` and six
// random characters, ending with '/'; empty when none could be made.
std::string MakeScratchDirectory(const std::string& prefix);

// Creates `path` and every missing parent directory; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform
