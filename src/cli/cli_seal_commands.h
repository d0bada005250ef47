// quorvel-cli seal and unseal: the data folder sealed under its master password, or given back the
// format older copies read (store/seal_commands.h), each one all-or-nothing change. The master
// password is the one the session was opened with (cli_folder.h asked for it, or for a first one);
// seal refuses a folder whose master password is empty.
#pragma once

#include <string>

#include "cli/cli_io.h"
#include "cli/cli_options.h"
#include "store/data_folder.h"

namespace cli {

// Runs seal or unseal (options.command) on the open, unlocked `folder`; the exit status.
int runSealCommand(const CliOptions& options, store::DataFolder& folder, CliIo& io);

// The line of --help that tells the data folder at `dataDirectory` and whether it is sealed.
std::string folderLine(const std::string& dataDirectory);

}  // namespace cli
