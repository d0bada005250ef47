// The file-system services the program needs, on POSIX. Paths are Text (bytes); nothing is converted.
//
// Every function reports failure by its result and leaves errno set; lastErrorText() turns the last
// failure of this layer into the system's message. deleteFile and renameNoReplace sync the folder, so
// a change they report is durable. While a file transaction is open on the calling
// thread (file_transaction.h), exists, countGroupFiles, deleteFile and renameNoReplace see and change
// the transaction's view instead of the disk.
#pragma once

#include "platform/text.h"

namespace platform {

// Makes `path` the process's current folder.
bool setCurrentDirectory(const Text& path);
// Creates the folder `path` (mode 0700). False when it exists already or cannot be made.
bool createDirectory(const Text& path);
// True when any entry, of whatever kind, exists at `path`.
bool exists(const Text& path);
// The number of entries of folder `directory` (given with or without its trailing "/") that are not
// folders and whose names begin with "data" and end with ".db". A missing folder counts 0.
int countGroupFiles(const Text& directory);
// Removes the file at `path`.
bool deleteFile(const Text& path);
// Renames `from` to `to`; never replaces an existing entry at `to` (fails instead).
bool renameNoReplace(const Text& from, const Text& to);

// The errno of the last failure of this layer on the calling thread (0 before any): of the functions
// above, of a profile write or deletion, of a file transaction's commit or recovery.
int lastError();
// The system's message for lastError() (as strerror gives it in the current locale), in the program's
// code page.
Text lastErrorText();
// The system's message for the errno value `error`, in the program's code page.
Text errorText(int error);

}  // namespace platform
