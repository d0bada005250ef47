// quorvel-cli add GROUP NAME: a new record at the end of a group. The name is the one field given
// only on the command line; each protected field (account, password, e-mail address, notes) not
// given as an option is asked for as a secret, in that order, since the command lines of running
// programs can be read by every user of the machine.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/cli_options.h"
#include "store/data_folder.h"

namespace cli {

// The prompts of the fields add asks for, in the order it asks them.
inline const std::string kAccountPrompt = "Account (id) of the new record: ";
inline const std::string kRecordPasswordPrompt = "Password for the new record: ";
inline const std::string kEmailPrompt = "E-mail address of the new record (empty for none): ";
inline const std::string kNotesPrompt = "Notes of the new record (one line, empty for none): ";

// Why add cannot take a text of its command line (one that is not UTF-8 or holds a NUL), naming it;
// asked before the data folder is opened. Nothing when every one can be taken.
std::optional<std::string> refusedAddArgument(const CliOptions& options);

// Adds the record options describe to `folder` (open for writing, past its master password; one
// without a verifier gets its first master password just before the record is written); the exit
// status as runCli gives it. Nothing is written when any value is refused.
int addRecord(const CliOptions& options, store::DataFolder& folder, CliIo& io);

}  // namespace cli
