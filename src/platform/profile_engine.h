// The profile-file engine behind profile.h: reading a value, writing a value and deleting a section
// of a profile file (the format is described in profile_document.h).
//
// Names: leading bytes of value 32 or less and trailing blanks of the path, section and key given
// do not count. A write refuses (returns false with errno EINVAL, changing nothing) any input that
// would break the file's structure or not read back: CR or LF anywhere, an empty section or key, one
// beginning with ";", "[" or a control byte, "]" in a section, "=" in a key.
//
// Values round-trip exactly: a value with a leading or trailing blank, or wrapped in a pair of the
// same quote, is stored inside one more pair of double quotes. Files are replaced atomically (a synced
// temporary file renamed over the old one) with mode 0600, and a write that changes nothing leaves
// the file as it was. Parsed files are cached and checked against their stamp on every read. While a
// file transaction is open on the thread, everything happens in the transaction's view.
#pragma once

#include <vector>

#include "platform/text.h"

namespace platform {

// The value, whole; empty when the file, section or key is missing or a name is empty. Never
// creates a file.
Text readProfileValue(const Text& path, const Text& section, const Text& key);
// Whether the file holds the section (looked up as a read looks it up), whatever keys it has.
bool profileSectionExists(const Text& path, const Text& section);
// The numbers naming sections of the file ("7", never "07" or "+7"), ascending; empty for no file.
std::vector<int> numberedProfileSections(const Text& path);
// Stores a value, creating the file (in an existing folder) and the section when missing.
bool writeProfileValue(const Text& path, const Text& section, const Text& key, const Text& value);
// Removes every occurrence of the section. True when there is none, or no file, creating nothing.
bool deleteProfileSection(const Text& path, const Text& section);

// Renames section `from` to `to`, its keys and values unchanged. A missing `from` or file changes
// nothing and succeeds; a `to` already present fails with EEXIST, so nothing is ever written over.
bool renameProfileSection(const Text& path, const Text& from, const Text& to);

// Forgets every parsed file, so the next read of each parses it again.
void forgetParsedProfiles();

}  // namespace platform
