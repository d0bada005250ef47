#include "platform/random_bytes.h"

#include <sys/random.h>
#include <cerrno>

namespace platform {

Outcome randomBytes(void* buffer, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t filled = 0;
  // A request larger than 256 bytes may come back short, and any may be interrupted by a signal.
  while (filled < size) {
    const ssize_t got = getrandom(bytes + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Outcome::failure(errno, "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
  return Outcome::success();
}

}  // namespace platform
