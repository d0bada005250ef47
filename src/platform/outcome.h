// Outcome: what every operation that can fail gives back, from a file transaction's commit up to a
// store command: success, or the system error (an errno value) with a short note of what failed.
//
// The type is [[nodiscard]]: a caller either acts on it or says in code why it may be ignored.
#pragma once

#include <utility>

#include "platform/text.h"

struct [[nodiscard]] Outcome {
  // 0 on success; otherwise the errno value that tells why, never 0.
  int error = 0;
  // What failed, for messages and tests ("commit", "write data2.db", "lock"); empty on success.
  Text what;

  static Outcome success() { return {}; }
  // A failure with `error`; an error of 0 (a failure that set none) becomes EIO, so that a failure
  // never reads as success.
  static Outcome failure(int error, Text what) { return {error != 0 ? error : 5 /* EIO */, std::move(what)}; }

  bool ok() const { return error == 0; }
  explicit operator bool() const { return ok(); }
};
