// The run directory: the folder of the running executable, beside which the program keeps its files.
#pragma once

#include "platform/text.h"

namespace platform {

// The folder that holds the running executable (read from /proc/self/exe), without a trailing "/".
Text runDirectory();

}  // namespace platform
