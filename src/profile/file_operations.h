// The file operations that look through an open file transaction: whether a file exists, removing
// one, renaming one without replacing another, and counting the files of a folder. Outside a
// transaction they act on the disk at once and durably (the folder is synced); inside one they see
// and change the transaction's view, and a failure makes its commit fail (file_transaction.h).
//
// Paths are Text (bytes); nothing is converted. Every failure is an Outcome naming the path.
#pragma once

#include <string_view>

#include "platform/outcome.h"
#include "platform/text.h"

namespace profile {

// True when any entry, of whatever kind, exists at `path`.
bool exists(const Text& path);
// Removes the file at `path`; fails (ENOENT, EISDIR…) when there is no file to remove.
[[nodiscard]] Outcome deleteFile(const Text& path);
// Renames `from` to `to`; never replaces an existing entry at `to` (fails with EEXIST instead).
[[nodiscard]] Outcome renameNoReplace(const Text& from, const Text& to);

// Sets `count` to the number of entries of folder `directory` (given with or without its trailing
// "/") that are not folders and whose names `matches`. A missing folder counts 0; a folder that
// cannot be read fails, counting 0.
using FileNameTest = bool (*)(std::string_view name);
[[nodiscard]] Outcome countFiles(const Text& directory, FileNameTest matches, int& count);

}  // namespace profile
