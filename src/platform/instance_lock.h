// InstanceLock: one running program per data folder.
//
// The lock is an advisory lock (flock) on a lock file that the caller names (the program's lies in
// its data folder), held for as long as the InstanceLock lives; the system drops it when the process
// dies, so a crash never leaves a stale lock behind.
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Tries to take the lock on the file `lockPath` (created with mode 0600 when missing) without
  // waiting. Fails with EWOULDBLOCK when another process holds it, and with the system's error when
  // the lock file could not be opened or created.
  Outcome acquire(const Text& lockPath);
  // Gives the lock back; nothing happens when it is not held.
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
