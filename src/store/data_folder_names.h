// The names of the data folder and the verifier file inside the program's folder (the one
// data_location.h chooses): the window program and the command-line tool find the same data folder
// from the same folder.
#pragma once

#include "platform/text.h"

namespace store {

// runDirectory + "/data/": the data folder, with its trailing separator.
inline Text dataDirectoryOf(const Text& runDirectory) {
  return runDirectory + "/data/";
}

// The verifier file inside `dataDirectory` (given with its trailing "/").
inline Text verifierPathIn(const Text& dataDirectory) {
  return dataDirectory + "bsFsSs.EDU";
}

// runDirectory + "/data/bsFsSs.EDU": the verifier file.
inline Text verifierPathOf(const Text& runDirectory) {
  return verifierPathIn(dataDirectoryOf(runDirectory));
}

}  // namespace store
