// The file-system services the program needs, on POSIX, straight on the disk. Paths are Text (bytes);
// nothing is converted.
//
// Every function that can fail gives back an Outcome with the system's error and what failed, the
// path included ("create /home/u/data"). renameWithoutReplacing syncs the folders involved, so a
// rename it reports is durable.
#pragma once

#include <string>
#include <vector>

#include "platform/outcome.h"
#include "platform/text.h"

namespace platform {

// Makes `path` the process's current folder.
[[nodiscard]] Outcome setCurrentDirectory(const Text& path);
// Creates the folder `path` (mode 0700). Fails (EEXIST) when something exists there already.
[[nodiscard]] Outcome createDirectory(const Text& path);
// Renames `from` to `to` (normalized paths) and syncs the folders; never replaces an existing entry
// at `to` (fails with EEXIST instead), also on file systems that offer no such rename.
[[nodiscard]] Outcome renameWithoutReplacing(const std::string& from, const std::string& to);
// Puts into `names` the names of the entries of `folder` that are not folders (symbolic links
// included). A missing folder fails with ENOENT, one that cannot be read with the system's error;
// `names` is then empty.
[[nodiscard]] Outcome filesIn(const std::string& folder, std::vector<std::string>& names);

// The system's message for the errno value `error` (as strerror gives it in the current locale), in
// the program's code page.
Text errorText(int error);

}  // namespace platform
