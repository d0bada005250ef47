#include "platform/memory_privacy.h"

#include <sys/prctl.h>
#include <cerrno>
#include <cstring>

namespace platform {

Outcome keepMemoryPrivate() {
  if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
    return Outcome::failure(errno, "prctl PR_SET_DUMPABLE");
  }
  return Outcome::success();
}

void wipe(Text& text) {
  // Growing to the capacity never reallocates, and makes every byte the buffer holds part of the
  // text, so all of it is overwritten, not only what the text last used.
  text.resize(text.capacity());
  explicit_bzero(text.data(), text.size());
  text.clear();
}

}  // namespace platform
