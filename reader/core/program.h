// The reader program's name, version and the toolkit check of its start-up.
#pragma once

#include <string>

namespace reader {

inline constexpr const char* kProgramName = "Wrenmoor";
inline constexpr const char* kVersionText = "0.04";
inline constexpr const char* kInstanceName = "WRMRMAIN";
// "Wrenmoor 0.04": the main window's title and the caption of its boxes.
std::string WindowTitle();
// share/wrenmoor/sounds beside the program: the sounds of an empty SoundPath
// (a directory as SoundPath gives one: the separator is added to it).
std::string InstalledSoundDirectory();

// The toolkit's version as major.minor.patch.
struct ToolkitVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
};

// True when the toolkit found at run time can run a program built against
// `built`: the same major version and at least the minor version built with
// (a toolkit keeps binary compatibility within a major version, forward only).
bool ToolkitVersionSufficient(ToolkitVersion runtime, ToolkitVersion built);

// Exit code of a refused toolkit (the low byte of status -10).
inline constexpr int kWrongVersionExitCode = 246;

}  // namespace reader
