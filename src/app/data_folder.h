// The data folder at start-up: made current, created when missing, and proved writable before the
// program takes its lock, recovers an interrupted command there and reads anything from it.
#pragma once

#include "platform/text.h"

// Makes `folder` (given without its trailing "/") the current folder, or creates it (mode 0700) when
// that fails, then proves that a file can be created in it. Returns 0 when the folder is usable,
// otherwise the errno that tells why not (a file in its place, a path through a file, no permission,
// a read-only file system, a name too long). Leaves no file behind.
int prepareDataFolder(const Text& folder);
