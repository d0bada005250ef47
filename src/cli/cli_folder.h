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

// What a command does with the data folder, which decides how it is opened.
enum class FolderUse {
  Read,   // read beside the program; a folder without a master password is read as it is
  Write,  // held; a folder without a master password gets its first one before anything is written
  // Held, past the current master password; a folder without one is left for the command to give
  // it one (passwd).
  ChangePassword,
};

// Opens `folder` for `use` and unlocks it, reading the passwords through io.readSecret. The
// problem, in UTF-8, when the command cannot go on; nothing is written then. A folder on a file
// system without owners, or a run as root with another user's HOME, is told on io.err and goes on.
std::optional<std::string> openFolder(store::DataFolder& folder, FolderUse use, CliIo& io);

// Makes `password` the master password of `folder` (open for writing, unlocked or without a master
// password yet): the verifier and every record enciphered under it, all or nothing, through the
// store's re-keying (store/rekey.h), or the first verifier of a folder that holds no group yet. The
// session is unlocked under `password` afterwards. When the change fails, the problem, "cannot
// <what>: <reason>" followed by what the folder holds now: nothing changed, or a change the next
// opening finishes (a commit that failed after its record was durable and that the recovery could
// not finish at once; one it could finish is a success).
std::optional<std::string> storeMasterPassword(store::DataFolder& folder, const Text& password,
                                               const std::string& what);

}  // namespace cli
