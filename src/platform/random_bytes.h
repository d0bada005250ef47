// The operating system's random bytes: the one source of randomness for what the program makes up
// itself (generated passwords). Nothing here seeds or stretches anything; every byte comes straight
// from the kernel's generator through getrandom(2).
#pragma once

#include <cstddef>

#include "platform/outcome.h"

namespace platform {

// Fills `size` bytes at `buffer` with random bytes from the kernel, waiting (only at early boot)
// until its generator is ready. On failure (no getrandom on this kernel, or another system error)
// the bytes are unspecified and the outcome names the error.
[[nodiscard]] Outcome randomBytes(void* buffer, std::size_t size);

}  // namespace platform
