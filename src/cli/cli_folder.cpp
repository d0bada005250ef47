#include "cli/cli_folder.h"

#include <cerrno>

#include "cli/cli_failure.h"
#include "platform/code_page.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "store/rekey.h"
#include "store/seal_format.h"

namespace cli {

namespace {

// The secret typed after `prompt` as a text of the code page; nothing at the end of the input. The
// bytes read are overwritten once converted.
std::optional<Text> readPassword(const std::string& prompt, CliIo& io) {
  std::optional<std::string> typed = io.readSecret(prompt);
  if (!typed) {
    return std::nullopt;
  }
  Text password = platform::fromUtf8(*typed);
  platform::wipe(*typed);
  return password;
}

std::optional<std::string> unlockTyped(store::DataFolder& folder, CliIo& io) {
  std::optional<Text> candidate = readPassword("Master password: ", io);
  if (!candidate) {
    return std::string("the data folder has a master password and none was given");
  }
  // A sealed folder's damaged or missing key file is told as such, never as a wrong password.
  if (const Outcome unlocked = folder.unlockFolder(*candidate); !unlocked) {
    return unlocked.error == store::sealWrongPasswordError ? std::string("wrong master password") : describe(unlocked);
  }
  return std::nullopt;
}

std::optional<std::string> setFirstPassword(store::DataFolder& folder, CliIo& io) {
  std::optional<Text> first = readPassword("New master password (empty for none): ", io);
  std::optional<Text> again = first ? readPassword("Repeat the new master password: ", io) : std::nullopt;
  const bool same = again && *again == *first;
  if (again) {
    platform::wipe(*again);
  }
  if (!same) {
    if (first) {
      platform::wipe(*first);
    }
    return std::string(again ? "the two master passwords differ; nothing was changed"
                             : "the data folder has no master password yet and none was given; nothing was changed");
  }
  // Records kept without a verifier are enciphered under the empty password: they are enciphered
  // again under the new one together with the verifier's first writing, all or nothing.
  Outcome set = folder.store().groupCount() == 0 ? folder.setFirstPassword(*first)
                                                 : store::changePassword(folder.vault(), folder.store(), *first);
  if (set && !folder.isUnlocked() && !folder.unlock(*first)) {
    set = Outcome::failure(EIO, "prove the new master password");
  }
  platform::wipe(*first);
  if (!set) {
    return describe(set) + "; nothing was changed";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> openFolder(store::DataFolder& folder, bool writes, CliIo& io) {
  // Shown as the file system spells it, which is how --data gave it.
  const std::string shown = platform::withoutTrailingSlash(folder.dataDirectory());
  if (const Outcome opened = folder.open(writes ? store::FolderAccess::Write : store::FolderAccess::Read); !opened) {
    if (!writes && opened.error == ENOENT) {
      return "no data folder at " + shown;
    }
    if (writes && opened.error == EWOULDBLOCK) {
      return "Quorvel is running on the data folder " + shown + " (it holds its lock); nothing was changed";
    }
    return describe(opened);
  }
  if (folder.passwordNeeded()) {
    return unlockTyped(folder, io);
  }
  if (folder.openWithoutPassword() || !writes) {
    // Without a verifier the vault holds the empty password, which the records are read under.
    return std::nullopt;
  }
  return setFirstPassword(folder, io);
}

}  // namespace cli
