/*
 * Starts a child process and gathers what it prints and how it ended. Two pipes link parent and
 * child: one carries the output, the other only the errno of a failed start. The parent first
 * learns from the second whether exec worked, then collects output until end of file or the
 * deadline, and reaps the child last.
 */
#include "tests/support/process_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace testsupport {

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, int timeoutSeconds) {
  ProgramRun run;
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // `argv` points into `words`, which must not change from here on. Both are built before the
  // fork, since allocating memory in the child is not async-signal-safe.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int output[2];
  int failure[2];  // the child's errno when exec fails; closed unread when it succeeds
  // O_CLOEXEC shuts the pipe ends at exec, but the copies dup2 makes on 1 and 2 lack the flag and
  // stay open in the program.
  if (::pipe2(output, O_CLOEXEC) != 0) {
    run.error = std::strerror(errno);
    return run;
  }
  if (::pipe2(failure, O_CLOEXEC) != 0) {
    run.error = std::strerror(errno);
    ::close(output[0]);
    ::close(output[1]);
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.error = std::strerror(errno);
    for (const int fd : {output[0], output[1], failure[0], failure[1]}) ::close(fd);
    return run;
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, 0);
    ::dup2(output[1], 1);
    ::dup2(output[1], 2);
    int err = 0;
    if (::chdir(directory.c_str()) != 0) {
      err = errno;
    } else {
      ::execvp(argv[0], argv.data());
      err = errno;
    }
    (void)::write(failure[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(output[1]);
  ::close(failure[1]);
  int err = 0;
  // Blocks until exec closes the child's end (0 bytes read) or the child sends its errno, from
  // chdir as well as exec. The parent's own write end must be closed first, or end of file would
  // never come.
  const bool execFailed = ::read(failure[0], &err, sizeof err) == static_cast<ssize_t>(sizeof err);
  ::close(failure[0]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{output[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // Nothing arrived in time; the next turn finds the deadline passed and kills the child.
    if (ready <= 0) continue;
    const ssize_t n = ::read(output[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The child's exit status 127 is dropped here, so `exitCode` stays -1 and `started` false.
  if (execFailed) {
    run.error = std::strerror(err);
    return run;
  }
  run.started = true;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace testsupport
