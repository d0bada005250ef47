#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

InstanceLock::~InstanceLock() {
  release();
}

Outcome InstanceLock::acquire(const Text& lockPath) {
  release();
  // Never through a link: a link planted in its place would have the program create or lock a
  // file elsewhere.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return Outcome::failure(errno, "open " + lockPath);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return Outcome::failure(error, "lock " + lockPath);
  }
  fd_ = fd;
  return Outcome::success();
}

void InstanceLock::release() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform
