// The three operations the program performs on profile files: read a value, write a value, delete a
// section. Every persistent value of the program goes through them; the file format, its caching and
// its atomic replacement belong to the engine in platform/profile_engine.h.
#pragma once

#include <vector>

#include "platform/text.h"

namespace profile {

// The value of `key` in `section` of the file at `path`, whole and byte for byte as written. Leading
// bytes of value 32 or less are skipped in all three names first; an empty name, a missing file,
// section or key all give the empty text, and no file is ever created by a read.
Text readValue(const Text& path, const Text& section, const Text& key);

// Stores `value` under `key` in `section`, creating the file (not its folder) and the section when
// missing. Returns false, leaving the file as it was, when a name or value would break the file's
// structure or when the file cannot be written.
bool writeValue(const Text& path, const Text& section, const Text& key, const Text& value);

// Removes `section` with all its keys. A missing section or file is success and creates nothing.
bool deleteSection(const Text& path, const Text& section);

// Renames `from` to `to` with every key and value it holds. A missing section or file changes
// nothing and succeeds; false, changing nothing, when `to` is present already or not a valid name.
bool renameSection(const Text& path, const Text& from, const Text& to);

// Whether the file at `path` holds `section`, with or without keys. Never creates a file.
bool sectionExists(const Text& path, const Text& section);

// The numbers n, ascending, for which the file holds a section named by the decimal digits of n
// ("7", never "07" or "+7"); empty when it holds none or does not exist. Walks over numbered
// sections use it to go by what is really there.
std::vector<int> numberedSections(const Text& path);

// The highest of numberedSections(path), or 0 when there is none.
int highestNumberedSection(const Text& path);

}  // namespace profile
