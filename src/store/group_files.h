// Which files are groups: every file of the data folder named "data<anything>.db" is one, and the
// groups are numbered 1 to their count ("data1.db", "data2.db", …).
#pragma once

#include <string_view>

#include "platform/outcome.h"
#include "platform/text.h"

namespace store {

// Names the group count matches: beginning with "data" and ending with ".db".
bool isGroupFileName(std::string_view name);

// Sets `count` to the number of files in `directory` (with or without its trailing "/") whose names
// are group file names, folders not counted; 0 for a missing folder. Inside a file transaction it
// counts the transaction's view. A folder that cannot be listed fails, naming it.
[[nodiscard]] Outcome countGroupFiles(const Text& directory, int& count);

}  // namespace store
