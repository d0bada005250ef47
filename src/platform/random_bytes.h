// Random bytes from the system's generator (getrandom), for the secrets the program makes up. Never a
// seeded or predictable generator.
#pragma once

#include <cstddef>

namespace platform {

// Fills `size` bytes at `buffer` from the system's random generator, waiting for it to be seeded
// when it is not yet. False, with the last error set, when the system refuses.
[[nodiscard]] bool fillRandom(void* buffer, std::size_t size);

}  // namespace platform
