#include "cli/cli_passwd_command.h"

#include <optional>

#include "cli/cli_failure.h"
#include "cli/cli_folder.h"
#include "platform/memory_privacy.h"
#include "profile/file_transaction.h"
#include "vault/password_vault.h"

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

// Whether `password` opens the verifier of `folder` as its files now are.
bool opens(store::DataFolder& folder, const Text& password) {
  PasswordVault verifier(folder.vault().verifierPath());
  verifier.setPassword(password);
  const bool opened = verifier.checkPassword();
  verifier.setPassword(Text());
  return opened;
}

// What a failed change left: a commit that failed after its commit record was durable is finished
// by the recovery rather than undone, so the folder is recovered at once (this session holds its
// lock) and the verifier tells which password is in force. The exit status of what is told.
int reportFailedChange(const Outcome& failed, store::DataFolder& folder, const Text& fresh, CliIo& io) {
  const std::string cannot = describe(failed, "change the master password");
  if (const Outcome recovered = profile::recoverFileTransactions(folder.dataDirectory()); !recovered) {
    return fail(io, cannot +
                        "; the change is finished the next time the data folder is opened, and the new "
                        "master password is then the one in force");
  }
  if (opens(folder, fresh)) {
    io.out << "The master password was changed.\n";
    return 0;
  }
  return fail(io, cannot + "; nothing was changed");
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
  const Outcome stored = storeMasterPassword(folder, fresh);
  if (!stored) {
    const int status = reportFailedChange(stored, folder, fresh, io);
    platform::wipe(fresh);
    return status;
  }
  platform::wipe(fresh);
  if (none) {
    io.out << (hadPassword ? "The master password was removed: every record is readable without a password.\n"
                           : "The data folder has no master password.\n");
  } else {
    io.out << (hadPassword ? "The master password was changed.\n" : "The master password was set.\n");
  }
  return 0;
}

}  // namespace cli
