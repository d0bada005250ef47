// Where the program keeps its files: everything lives beside the executable.
#pragma once

#include "platform/text.h"

namespace platform {

// The folder that holds the running executable (read from /proc/self/exe), without a trailing "/".
Text runDirectory();

// runDirectory() + "/data/": the data folder, with its trailing separator.
Text dataDirectoryOf(const Text& runDirectory);
// runDirectory() + "/data/bsFsSs.EDU": the verifier file.
Text verifierPathOf(const Text& runDirectory);
// runDirectory() + "/config.ini": the layout file.
Text layoutPathOf(const Text& runDirectory);

}  // namespace platform
