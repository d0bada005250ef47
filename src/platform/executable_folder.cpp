/*
 * Finds the running executable's folder by reading the /proc/self/exe link and cutting it at its
 * last slash.
 */
#include "platform/executable_folder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

Outcome executableFolder(Text& folder) {
  folder.clear();
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return Outcome::failure(errno, "read /proc/self/exe");
    }
    // readlink does not report truncation, so a result that fills the whole buffer may be cut
    // short. Only a shorter result is taken; otherwise the buffer doubles, 4096 to 8192 and on,
    // and the read repeats.
    if (static_cast<size_t>(length) < buffer.size()) {
      const Text executable(buffer.data(), static_cast<size_t>(length));
      const size_t slash = executable.rfind('/');
      if (slash == Text::npos) {
        return Outcome::failure(ENOENT, "read /proc/self/exe");
      }
      // For example, "/usr/bin/tool" gives "/usr/bin".
      folder = executable.substr(0, slash);
      return Outcome::success();
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
