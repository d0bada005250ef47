// Which files are groups: every file of the data folder named "data<anything>.db" is one, and the
// groups are numbered 1 to their count ("data1.db", "data2.db", …).
#pragma once

#include <string_view>

#include "platform/text.h"

namespace store {

// Names the group count matches: beginning with "data" and ending with ".db".
bool isGroupFileName(std::string_view name);

// The number of files in `directory` (with or without its trailing "/") whose names are group file
// names, folders not counted; 0 for a missing folder. Inside a file transaction it counts the
// transaction's view.
int countGroupFiles(const Text& directory);

}  // namespace store
