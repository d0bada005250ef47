// The data folder as one run of quorvel-cli opens it: through store::DataFolder, the session the
// window program opens too, then past its master password.
//
// A command that writes opens the folder for writing: created when missing, with every missing
// folder above it, each readable by its owner only (as the window program creates it), and refused
// while the program (or another writer) holds it. A command that only reads creates nothing: a
// missing folder has nothing to read, and it says so. A command that only reads goes on beside the program; the
// files are replaced atomically, so it always reads whole files.
//
// The master password is asked only when the verifier needs a typed one. A folder without a
// verifier has no master password yet: a reading command reads it under the empty password, as the
// program would; a writing command first asks for the new master password twice, as the program's
// first start does, and sets it (the records already there enciphered under it) before it writes.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "store/data_folder.h"

namespace cli {

// The prompts of a new master password, asked twice.
inline const std::string kNewMasterPrompt = "New master password (empty for none): ";
inline const std::string kRepeatMasterPrompt = "Repeat the new master password: ";

// Reads a new master password, typed twice, into `password` (in the code page). The problem, ending
// in "; nothing was changed", when the input ends first (`missing` tells it), the two differ or one
// is not UTF-8; `password` is left as it was then.
std::optional<std::string> readNewMasterPassword(CliIo& io, const std::string& missing, Text& password);

// Opens `folder` for a command that writes (`writes`) or only reads and unlocks it, reading the
// passwords through io.readSecret. The problem, in UTF-8, when the command cannot go on; nothing is
// written then.
std::optional<std::string> openFolder(store::DataFolder& folder, bool writes, CliIo& io);

}  // namespace cli
