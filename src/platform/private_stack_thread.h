// A thread for work on secrets whose stack leaves nothing behind: it runs on a stack mapped for it
// alone (its thread-local storage included), which is unmapped, and so given back to the kernel,
// when the thread is joined. A thread of the C library's own would leave its stack, with whatever the
// work wrote there, cached for the next thread.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

#include "platform/outcome.h"

namespace platform {

class PrivateStackThread {
 public:
  PrivateStackThread() = default;
  PrivateStackThread(const PrivateStackThread&) = delete;
  PrivateStackThread& operator=(const PrivateStackThread&) = delete;
  // Joins the thread if it still runs.
  ~PrivateStackThread();

  // Starts `work` on a new thread with a stack of `stackBytes`. On failure (no memory for the stack,
  // no thread) nothing runs and the outcome names what failed.
  [[nodiscard]] Outcome start(std::function<void()> work, std::size_t stackBytes = std::size_t{8} << 20);

  // Waits for the work to end and gives its stack back. Does nothing when no thread was started.
  void join();

 private:
  static void* run(void* self);

  std::function<void()> work_;
  void* stack_ = nullptr;
  std::size_t stackBytes_ = 0;
  pthread_t thread_{};
  bool running_ = false;
};

}  // namespace platform
