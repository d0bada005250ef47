// Where the program keeps its files inside its folder (the executable's own for a portable copy, the
// user's for an installed one, or --data's: see store/data_location.h): the data folder with the group
// files and the verifier, and the layout file. Start-up builds every path from these.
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
