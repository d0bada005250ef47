/*
 * Finds the executable's folder by reading the /proc/self/exe link, growing the buffer until the
 * whole name fits.
 */
#include "platform/run_directory.h"

#include <unistd.h>

#include <vector>

namespace platform {

Text runDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return {};
    }
    // readlink truncates without saying so, so a full buffer means the name may be cut off; the
    // buffer then doubles and the read repeats.
    if (static_cast<size_t>(length) < buffer.size()) {
      const Text executable(buffer.data(), static_cast<size_t>(length));
      const size_t slash = executable.rfind('/');
      return slash == Text::npos ? Text() : executable.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
