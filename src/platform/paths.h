// Path handling: one spelling per file, so that a file is never held twice under two names, and the
// paths of the temporary files that atomic replacement writes beside the file it replaces.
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

// How temporary files are named: `prefix`, a part unique in the process, `suffix`. The layer that
// writes them chooses the shape (the program's is profile/data_folder_names.h's), so that whoever
// cleans up after a crash knows its leftovers by their names.
struct TemporaryNames {
  std::string_view prefix;
  std::string_view suffix;
  // Whether `name` (a file name without its folder) has this shape.
  bool matches(std::string_view name) const;
};
// A fresh path of the shape `names` in the folder `folder` (a normalized path), unique in this
// process.
std::string temporaryPathIn(const std::string& folder, const TemporaryNames& names);
// temporaryPathIn() the folder of `finalPath` (a normalized path).
std::string temporaryPathBeside(const std::string& finalPath, const TemporaryNames& names);

}  // namespace platform
