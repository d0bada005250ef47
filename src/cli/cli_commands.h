// The commands of quorvel-cli that work on a data folder: ls, show and search (cli_read_commands.h),
// add (cli_add_command.h), passwd (cli_passwd_command.h), export and import, each run on a data folder that is open
// already (held as the command needs, past the master password: cli_folder.h).
#pragma once

#include <optional>

#include "cli/cli_io.h"
#include "cli/cli_options.h"
#include "exchange/exchange_records.h"
#include "store/data_folder.h"

namespace cli {

// The file of an import, read and parsed before the data folder is touched, so that a file that
// cannot be read or is malformed leaves the folder as it was, not even created. Nothing when it
// cannot be used; the reason is told on io.err.
std::optional<exchange::ReadResult> readImportFile(const CliOptions& options, CliIo& io);

// Runs options.command on `session`; the exit status as runCli gives it. `imported` is the file
// readImportFile gave for an import, null for the other commands.
int runDataCommand(const CliOptions& options, store::DataFolder& folder, CliIo& io,
                   const exchange::ReadResult* imported);

}  // namespace cli
