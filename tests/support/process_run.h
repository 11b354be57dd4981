// Running a program in the tests as a user's shell would without a shell: a
// program looked up in PATH (or given as a path), its words, a working
// directory, standard input from /dev/null, standard output and error caught
// together, killed after a time limit.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
  bool started = false;   // false: it could not be started (`error` says why)
  int exitCode = -1;      // its exit status; -1 when it did not exit by itself
  int signal = 0;         // the signal that ended it, 0 when none did
  bool timedOut = false;  // killed after the time limit
  std::string output;     // standard output and standard error, interleaved
  std::string error;
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, int timeoutSeconds = 120);

}  // namespace testsupport
