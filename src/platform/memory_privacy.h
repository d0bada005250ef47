// Keeping secrets in the process's memory from other eyes: other processes of the same user may not
// attach to this one or read its memory, no core file is written when it crashes, and a secret's
// bytes are overwritten before the memory that held them is given back.
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"

namespace platform {

// Makes the process not dumpable (prctl PR_SET_DUMPABLE 0): no core dump, and no ptrace attach nor
// read of /proc/<pid>/mem by another process without CAP_SYS_PTRACE. It holds until the process
// ends or executes another program. The outcome names the system's error when the kernel refused.
[[nodiscard]] Outcome keepMemoryPrivate();

// Overwrites every byte `text` holds, up to its capacity, with zeros in a way the compiler may not
// leave out, then empties it. The buffer stays allocated to `text`.
void wipe(Text& text);

// Wipes the text it watches when the scope ends, however it ends: for a secret held in a local on its
// way through a function that may return early.
class WipeOnExit {
 public:
  explicit WipeOnExit(Text& text) : text_(text) {}
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;
  ~WipeOnExit() { wipe(text_); }

 private:
  Text& text_;
};

}  // namespace platform
