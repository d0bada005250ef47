// Fault injection through the file-operation hook (platform/file_io.h): while a FailingOperations
// lives, the file operations of the process are counted, and the chosen ones fail with a chosen
// error (ENOSPC, EIO, EACCES…) exactly as if the system had refused them. It works the same for
// root, needs no file-size limit and plants no file.
#pragma once

#include <string>

#include "platform/file_io.h"

class FailingOperations {
 public:
  // Every operation named `operation` ("write", "sync", "rename", "unlink"; "" for any) from its
  // `first`-th occurrence on (1 = the first one) fails with `error`.
  FailingOperations(int error, const char* operation = "", int first = 1) {
    state().error = error;
    state().operation = operation;
    state().first = first;
    state().seen = 0;
    state().failed = 0;
    platform::setFileOperationHook(&hook);
  }
  FailingOperations(const FailingOperations&) = delete;
  FailingOperations& operator=(const FailingOperations&) = delete;
  ~FailingOperations() { platform::setFileOperationHook(nullptr); }

  // How many operations were made to fail so far.
  int failed() const { return state().failed; }

 private:
  struct State {
    int error = 0;
    std::string operation;
    int first = 1;
    int seen = 0;
    int failed = 0;
  };
  static State& state() {
    static State current;
    return current;
  }
  static int hook(const char* operation) {
    State& s = state();
    if (!s.operation.empty() && s.operation != operation) {
      return 0;
    }
    if (++s.seen < s.first) {
      return 0;
    }
    ++s.failed;
    return s.error;
  }
};
