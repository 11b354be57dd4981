// A monotonic clock that is cheap to read.
//
// The message bases look at their files again when a quarter of a second has
// passed since the last look, and ask the time once per message of a walk:
// 100,000 reads of the precise clock cost more than reading the headers of a
// small-record base. The kernel's coarse clock is read without a system call
// and is a few milliseconds fine, far finer than the intervals measured by it.
#pragma once

#include <chrono>

namespace platform {

// The same clock as std::chrono::steady_clock (CLOCK_MONOTONIC), coarsely.
std::chrono::steady_clock::time_point CoarseSteadyNow();

}  // namespace platform
