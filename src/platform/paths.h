// Path handling: one spelling per file, so that a file is never held twice under two names, and the
// names of the temporary files that atomic replacement writes beside the file it replaces.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `path` made absolute (against the current folder) with repeated "/" and "." components removed and
// without a trailing "/". ".." components are kept as they stand.
std::string normalizePath(std::string_view path);
// The folder part of a normalized path ("/" for a file at the root).
std::string parentOf(const std::string& normalizedPath);
// The last component of a path.
std::string_view nameOf(std::string_view path);

// A folder's name spelt to have a file name appended: with one trailing "/" ("" becomes "/").
std::string withTrailingSlash(std::string folder);
// A folder's name spelt to compare and join the same way however it was given: without trailing "/"
// (a lone "/" stays).
std::string withoutTrailingSlash(std::string folder);

// Temporary files of atomic replacement: a hidden name (beginning with ".") that recovery recognizes
// as a leftover.
bool isTemporaryName(std::string_view name);
// A fresh temporary path in the folder of `finalPath` (a normalized path), unique in this process.
std::string temporaryPathBeside(const std::string& finalPath);

}  // namespace platform
