// The time since the machine started, suspended time included: the clock for waits that must count
// the hours a laptop spent asleep (the idle lock), which a monotonic timer would leave out.
#pragma once

#include <chrono>

namespace platform {

// Milliseconds since boot by CLOCK_BOOTTIME, which goes on while the system is suspended; never
// goes back. Where the kernel lacks that clock, CLOCK_MONOTONIC (suspended time then missing).
std::chrono::milliseconds sinceBoot();

}  // namespace platform
