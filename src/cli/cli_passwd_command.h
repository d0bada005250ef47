// quorvel-cli passwd: the change of the master password, through the store's re-keying
// (store/rekey.h), the one way the window's change-password wizard takes too, so that the command is
// all or nothing as the store makes it.
//
// The folder is opened as every command opens it (the current master password asked when it has
// one); the new password is then typed twice without echo. Removing a master password (the new one
// empty) asks first, unless --yes: every record becomes readable without a password.
#pragma once

#include <string>

#include "cli/cli_io.h"
#include "cli/cli_options.h"
#include "store/data_folder.h"

namespace cli {

inline const std::string kRemovePasswordQuestion =
    "Remove the master password? Every record will be readable without a password. [y/N] ";

// Changes the master password of `folder` (open for writing, past its current master password);
// the exit status as runCli gives it. Nothing is written when the command is refused or fails.
int changeMasterPassword(const CliOptions& options, store::DataFolder& folder, CliIo& io);

}  // namespace cli
