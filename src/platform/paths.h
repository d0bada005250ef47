// Path handling shared by the file-system functions, the profile engine and file transactions: one
// spelling per file, so that the transaction's view and the parse cache never hold a file twice.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// `path` made absolute (against the current folder) with repeated "/" and "." components removed and
// without a trailing "/". ".." components are kept as they stand.
std::string normalizePath(std::string_view path);
// The folder part of a normalized path ("/" for a file at the root).
std::string parentOf(const std::string& normalizedPath);
// The last component of a path.
std::string_view nameOf(std::string_view path);

// Names the group count matches: beginning with "data" and ending with ".db".
bool isGroupFileName(std::string_view name);

// Temporary files of atomic replacement: a name beginning with "." (so no group count matches it)
// that recovery recognizes as a leftover.
bool isTemporaryName(std::string_view name);
// A fresh temporary path in the folder of `finalPath` (a normalized path), unique in this process.
std::string temporaryPathBeside(const std::string& finalPath);

// The name of a folder's transaction journal.
inline constexpr std::string_view journalName = ".quorvel-journal";

}  // namespace platform::detail
