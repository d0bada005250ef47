#include "cli/cli_folder.h"

#include <cerrno>

#include "cli/cli_failure.h"
#include "cli/cli_text.h"
#include "platform/code_page.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "profile/file_transaction.h"
#include "store/rekey.h"
#include "vault/password_vault.h"
#include "store/seal_format.h"

namespace cli {

namespace {

const std::string kNothingChanged = "; nothing was changed";

// Reads a master password typed after `prompt` into `password`, in the code page; the bytes read are
// overwritten once converted. The problem when none was given (`missing`) or it is not UTF-8.
std::optional<std::string> readPassword(const std::string& prompt, const std::string& missing, CliIo& io,
                                        Text& password) {
  std::optional<std::string> typed = io.readSecret(prompt);
  if (!typed) {
    return missing;
  }
  WipedString answer(std::move(*typed));
  platform::wipe(*typed);
  if (auto refused = typedTextRefusal("the master password", *answer)) {
    return refused;
  }
  password = takeTyped(*answer);
  return std::nullopt;
}

std::optional<std::string> unlockTyped(store::DataFolder& folder, CliIo& io) {
  Text candidate;
  if (auto problem = readPassword("Master password: ", "the data folder has a master password and none was given", io,
                                  candidate)) {
    return problem;
  }
  // A sealed folder's damaged or missing key file is told as such, never as a wrong password.
  if (const Outcome unlocked = folder.unlockFolder(candidate); !unlocked) {
    return unlocked.error == store::sealWrongPasswordError ? std::string("wrong master password") : describe(unlocked);
  }
  return std::nullopt;
}

std::optional<std::string> setFirstPassword(store::DataFolder& folder, CliIo& io) {
  Text first;
  if (auto problem =
          readNewMasterPassword(io, "the data folder has no master password yet and none was given", first)) {
    return problem;
  }
  std::optional<std::string> problem = storeMasterPassword(folder, first, "set the master password");
  platform::wipe(first);
  return problem;
}

// What the front-end tells once per command: a folder whose owners cannot be checked, and files
// that would belong to root in another user's home.
void warnAboutTrust(const store::DataFolder& folder, CliIo& io) {
  if (folder.ownershipUnchecked()) {
    io.err << "quorvel-cli: warning: the data folder lies on a file system that keeps no owners or modes (FAT, "
              "exFAT, NTFS): whether someone else changed its files cannot be checked\n";
  }
  if (const Text owner = store::foreignHomeOwner(); !owner.empty()) {
    io.err << "quorvel-cli: warning: running as root with a HOME that belongs to " << owner
           << ": what is written there will belong to root\n";
  }
}

}  // namespace

std::optional<std::string> readNewMasterPassword(CliIo& io, const std::string& missing, Text& password) {
  Text first;
  Text again;
  std::optional<std::string> problem = readPassword(kNewMasterPrompt, missing, io, first);
  if (!problem) {
    problem = readPassword(kRepeatMasterPrompt, missing, io, again);
  }
  if (!problem && again != first) {
    problem = "the two master passwords differ";
  }
  platform::wipe(again);
  if (problem) {
    platform::wipe(first);
    return *problem + kNothingChanged;
  }
  password = std::move(first);
  platform::wipe(first);  // what a short text left in its own storage
  return std::nullopt;
}

std::optional<std::string> storeMasterPassword(store::DataFolder& folder, const Text& password,
                                               const std::string& what) {
  // Records kept without a verifier are enciphered under the empty password: they are enciphered
  // again under the new one together with the verifier's first writing, all or nothing.
  const Outcome set = folder.firstPasswordNeeded() && folder.store().groupCount() == 0
                          ? folder.setFirstPassword(password)
                          : store::changePassword(folder.vault(), folder.store(), password);
  if (!set) {
    // A commit that failed after its commit record was durable is finished by the recovery rather
    // than undone: the folder is recovered at once (this session holds its lock), and the verifier
    // tells which password is in force.
    const std::string cannot = describe(set, what);
    if (!profile::recoverFileTransactions(folder.dataDirectory())) {
      return cannot +
             "; the change is finished the next time the data folder is opened, and the new master password is "
             "then the one in force";
    }
    PasswordVault verifier(folder.vault().verifierPath());
    verifier.setPassword(password);
    if (!verifier.checkPassword()) {
      return cannot + kNothingChanged;
    }
  }
  // The session goes on under the new password (the vault of a failed re-keying holds the old one).
  Text proof = password;
  if (!folder.unlock(proof)) {
    return "cannot prove the new master password" + kNothingChanged;
  }
  return std::nullopt;
}

std::optional<std::string> openFolder(store::DataFolder& folder, FolderUse use, CliIo& io) {
  const bool writes = use != FolderUse::Read;
  // Shown as the file system spells it, which is how --data gave it.
  const std::string shown = platform::withoutTrailingSlash(folder.dataDirectory());
  if (const Outcome opened = folder.open(writes ? store::FolderAccess::Write : store::FolderAccess::Read); !opened) {
    if (!writes && opened.error == ENOENT) {
      return "no data folder at " + shown + ": nothing to read yet (add or import creates it)";
    }
    if (writes && opened.error == EWOULDBLOCK) {
      return "Quorvel is running on the data folder " + shown + " (it holds its lock); nothing was changed";
    }
    return describe(opened);
  }
  warnAboutTrust(folder, io);
  if (folder.passwordNeeded()) {
    return unlockTyped(folder, io);
  }
  if (folder.openWithoutPassword() || use != FolderUse::Write) {
    // Without a verifier the vault holds the empty password, which the records are read under.
    return std::nullopt;
  }
  return setFirstPassword(folder, io);
}

}  // namespace cli
