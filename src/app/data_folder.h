// The data folder at start-up: its place found from the system (the executable's folder, the
// environment, the home folder), its parents made, and the folder itself made current, created when
// missing, and proved writable before the program takes its lock, recovers an interrupted command
// there and reads anything from it.
#pragma once

#include "platform/text.h"

namespace app {

// Creates `folder` and every missing folder above it, each with mode 0700; existing ones are left
// as they are. Returns 0 on success, otherwise the errno of the first folder that could not be made.
int createFolderPath(const Text& folder);

}  // namespace app

// Makes `folder` (given without its trailing "/") the current folder, or creates it (mode 0700) when
// that fails, then proves that a file can be created in it. Returns 0 when the folder is usable,
// otherwise the errno that tells why not (a file in its place, a path through a file, no permission,
// a read-only file system, a name too long). Leaves no file behind.
int prepareDataFolder(const Text& folder);
