// Writing a file a person names on the command line or in a save dialog (an export holding every
// password in clear): whole or not at all, readable by its owner only, and never leaving a named
// file with the content behind, whenever the process dies.
//
// What the path names decides how it is written:
//   - nothing yet, or a regular file: the bytes go into an unnamed file in the same folder
//     (O_TMPFILE), synced, which is then given the name (or renamed over the old file) with the
//     terminating signals held back; a file system without unnamed files gets a hidden named one,
//     written with those signals held back throughout. The file has mode 0600.
//   - a symbolic link to a regular file: the file it points to is replaced as above; the link stays.
//   - a FIFO or a terminal: written directly, as a stream (a reader on the other end gets the bytes).
//   - anything else (a device such as /dev/null, a socket, a folder, a link to one of these or to
//     nothing): refused (EINVAL, or the system's error), with nothing written or replaced.
#pragma once

#include <string_view>

#include "platform/outcome.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

// `names`: the shape of the short-lived name an unnamed file gets before it replaces an existing one.
Outcome writeOutputFile(const Text& path, std::string_view bytes, const TemporaryNames& names);

}  // namespace platform
