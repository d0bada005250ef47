// How many groups a data folder holds: every file of it whose name profile::isGroupFileName()
// accepts ("data<anything>.db") is one, and the groups are numbered 1 to their count ("data1.db",
// "data2.db", …; profile/data_folder_names.h).
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"

namespace store {

// Sets `count` to the number of files in `directory` (with or without its trailing "/") whose names
// are group file names, folders not counted; 0 for a missing folder. Inside a file transaction it
// counts the transaction's view. A folder that cannot be listed fails, naming it.
[[nodiscard]] Outcome countGroupFiles(const Text& directory, int& count);

}  // namespace store
