// The file-system services the program needs, on POSIX, straight on the disk. Paths are Text (bytes);
// nothing is converted.
//
// Every function reports failure by its result and leaves errno set; the failure is also recorded as
// the calling thread's last error of this layer, which lastErrorText() turns into the system's
// message. renameWithoutReplacing syncs the folders involved, so a rename it reports is durable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform {

// Makes `path` the process's current folder.
[[nodiscard]] bool setCurrentDirectory(const Text& path);
// Creates the folder `path` (mode 0700). False when it exists already or cannot be made.
[[nodiscard]] bool createDirectory(const Text& path);
// Renames `from` to `to` (normalized paths) and syncs the folders; never replaces an existing entry
// at `to` (fails with EEXIST instead), also on file systems that offer no such rename.
[[nodiscard]] bool renameWithoutReplacing(const std::string& from, const std::string& to);
// The names of the entries of `folder` that are not folders (symbolic links included); empty when the
// folder is missing or cannot be read.
std::vector<std::string> filesIn(const std::string& folder);

// The errno of the last failure of this layer on the calling thread (0 before any): of the functions
// above and of file_io.h, and of the layers above that record theirs through fail().
int lastError();
// The system's message for lastError() (as strerror gives it in the current locale), in the program's
// code page.
Text lastErrorText();
// The system's message for the errno value `error`, in the program's code page.
Text errorText(int error);

// Sets errno and the calling thread's last error to `error`; returns false.
bool fail(int error);
// Records errno as the calling thread's last error; returns false.
bool failWithErrno();

}  // namespace platform
