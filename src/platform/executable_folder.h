// The executable's folder: where the running program's file lies, which a portable copy keeps its
// data beside.
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"

namespace platform {

// Sets `folder` to the folder that holds the running executable (read from /proc/self/exe), without
// a trailing "/". Fails, leaving `folder` empty, when the system does not tell.
[[nodiscard]] Outcome executableFolder(Text& folder);

}  // namespace platform
