#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/file_system.h"

namespace platform {

bool fillRandom(void* buffer, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::getrandom(bytes + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return failWithErrno();
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace platform
