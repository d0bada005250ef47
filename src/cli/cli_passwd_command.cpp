#include "cli/cli_passwd_command.h"

#include <optional>

#include "cli/cli_failure.h"
#include "cli/cli_folder.h"
#include "platform/memory_privacy.h"

namespace cli {

namespace {

// Whether `answer` says yes: y or yes, in any case.
bool saysYes(const std::optional<std::string>& answer) {
  if (!answer) {
    return false;
  }
  std::string lower;
  for (const char c : *answer) {
    lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return lower == "y" || lower == "yes";
}

}  // namespace

int changeMasterPassword(const CliOptions& options, store::DataFolder& folder, CliIo& io) {
  // A typed password opened the folder: removing it leaves the records readable by anyone.
  const bool hadPassword = folder.passwordNeeded();
  const bool hadVerifier = folder.hasVerifier();
  Text fresh;
  if (const std::optional<std::string> problem = readNewMasterPassword(io, "no new master password given", fresh)) {
    return fail(io, *problem);
  }
  if (fresh.empty() && hadPassword && !options.yes && !saysYes(io.ask(kRemovePasswordQuestion))) {
    return fail(io, "the master password was kept; nothing was changed");
  }
  const bool none = fresh.empty();
  if (none && !hadPassword && hadVerifier) {
    io.out << "The data folder has no master password; nothing was changed.\n";
    return 0;
  }
  // A folder without a verifier gets its first one, under the empty password when that was chosen.
  const std::optional<std::string> problem = storeMasterPassword(folder, fresh, "change the master password");
  platform::wipe(fresh);
  if (problem) {
    return fail(io, *problem);
  }
  if (none) {
    io.out << (hadPassword ? "The master password was removed: every record is readable without a password.\n"
                           : "The data folder has no master password.\n");
  } else {
    io.out << (hadPassword ? "The master password was changed.\n" : "The master password was set.\n");
  }
  return 0;
}

}  // namespace cli
