/*
 * Maps an anonymous stack, starts a pthread on it whose entry run() calls the stored work, and on
 * join waits, drops the work and unmaps the stack. start() joins any earlier thread first, so one
 * object runs one thread at a time.
 */
#include "platform/private_stack_thread.h"

#include <sys/mman.h>

#include <cerrno>
#include <utility>

namespace platform {

PrivateStackThread::~PrivateStackThread() {
  join();
}

Outcome PrivateStackThread::start(std::function<void()> work, std::size_t stackBytes) {
  join();
  void* stack = mmap(nullptr, stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) {
    return Outcome::failure(errno, "mmap a thread's stack");
  }
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error == 0) {
    error = pthread_attr_setstack(&attributes, stack, stackBytes);
    // work_ must be set before pthread_create, because the new thread may call it through run() at
    // once.
    work_ = std::move(work);
    if (error == 0) {
      error = pthread_create(&thread_, &attributes, &PrivateStackThread::run, this);
    }
    pthread_attr_destroy(&attributes);
  }
  // On any failure the mapping is released and work_ cleared, so nothing is left mapped.
  if (error != 0) {
    work_ = nullptr;
    munmap(stack, stackBytes);
    return Outcome::failure(error, "pthread_create");
  }
  stack_ = stack;
  stackBytes_ = stackBytes;
  running_ = true;
  return Outcome::success();
}

void PrivateStackThread::join() {
  if (!running_) {
    return;
  }
  pthread_join(thread_, nullptr);
  running_ = false;
  work_ = nullptr;
  munmap(stack_, stackBytes_);
  stack_ = nullptr;
}

void* PrivateStackThread::run(void* self) {
  static_cast<PrivateStackThread*>(self)->work_();
  return nullptr;
}

}  // namespace platform
