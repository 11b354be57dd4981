// wrmrsounds DIRECTORY: a build step, not an installed program. Writes the
// reader's four sounds (the demo's) into DIRECTORY, from which they are
// installed as share/wrenmoor/sounds/.
#include <iostream>
#include <string>

#include "platform/user_dirs.h"
#include "tools/demo/demo_sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: wrmrsounds DIRECTORY\n";
    return 1;
  }
  std::string directory = argv[1];
  if (directory.back() != '/') directory += '/';
  if (!platform::MakeDirectories(directory) || !demo::WriteDemoSounds(directory)) {
    std::cerr << "wrmrsounds: cannot write the sounds into " << directory << "\n";
    return 1;
  }
  return 0;
}
