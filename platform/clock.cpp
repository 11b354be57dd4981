/*
 * Answers from the kernel's coarse monotonic clock, or from steady_clock itself when that read
 * fails, so callers always get a time.
 */
#include "platform/clock.h"

#include <time.h>

namespace platform {

std::chrono::steady_clock::time_point CoarseSteadyNow() {
  timespec now{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return std::chrono::steady_clock::now();
  return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace platform
