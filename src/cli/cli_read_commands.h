// The commands of quorvel-cli that only read a data folder: ls, show and search. Each reads through
// the store's reads without a cursor (store/folder_snapshot.h, store/account_search.h), which see
// every group file whole and fail naming the file they could not read; a command that meets such a
// file fails with it rather than show part of the folder.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/cli_options.h"
#include "platform/outcome.h"
#include "store/account_store.h"

namespace cli {

// Why ls, show or search cannot take a text of its command line (one that is not UTF-8 or holds a
// NUL), naming it; asked before the data folder is opened. Nothing when every one can be taken.
std::optional<std::string> refusedReadArgument(const CliOptions& options);

// ls [GROUP]: the groups' names, or the name and id of each record of GROUP (a name or "#N":
// cli_group_choice.h, as for show and add).
int listRecords(const CliOptions& options, const AccountStore& store, CliIo& io);
// What show writes after "Password: " when the password is not asked for: words, not a value.
inline constexpr const char* kHiddenPassword = "(hidden; --show-password shows it)";

// show GROUP NAME [--show-password]: every record named NAME in GROUP; its password deciphered
// only when asked.
int showRecords(const CliOptions& options, const AccountStore& store, CliIo& io);
// search TEXT: the group, name and id of every record whose name, id, e-mail or notes hold TEXT, by
// the rules of the window's search (store::AccountSearch).
int searchRecords(const CliOptions& options, const AccountStore& store, CliIo& io);

}  // namespace cli
