/*
 * Reads milliseconds since boot, counting suspended time where the kernel allows.
 */
#include "platform/boot_clock.h"

#include <ctime>

namespace platform {

std::chrono::milliseconds sinceBoot() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
    clock_gettime(CLOCK_MONOTONIC, &now);
  }
  // Nanoseconds truncate: 1 s and 999999999 ns give 1999 ms.
  return std::chrono::seconds(now.tv_sec) +
         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace platform
