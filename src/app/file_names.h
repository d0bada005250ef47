// Where the program keeps its files, all beside its executable: the data folder with the group files
// and the verifier (named in store/data_folder_names.h, shared with the command-line tool), and the
// layout file. Start-up builds every path from these.
#pragma once

#include "platform/text.h"
#include "store/data_folder_names.h"

namespace app {

using store::dataDirectoryOf;
using store::verifierPathOf;

// runDirectory + "/config.ini": the layout file.
inline Text layoutPathOf(const Text& runDirectory) {
  return runDirectory + "/config.ini";
}

}  // namespace app
