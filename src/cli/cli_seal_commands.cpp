/*
 * Seals or unseals the open folder with the master password taken from its vault, after checking
 * that the folder's sealed state fits the command; the password copy is wiped once it is no longer
 * needed. folderLine only asks a folder built from the path whether it is sealed.
 */
#include "cli/cli_seal_commands.h"

#include "cli/cli_failure.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "store/seal_commands.h"

namespace cli {

int runSealCommand(const CliOptions& options, store::DataFolder& folder, CliIo& io) {
  // Messages name the folder without its trailing slash.
  const std::string shown = platform::withoutTrailingSlash(folder.dataDirectory());
  Text password = folder.vault().masterPassword();
  Outcome done = Outcome::success();
  if (options.command == Command::seal) {
    if (folder.isSealed()) {
      platform::wipe(password);
      return fail(io, "the data folder " + shown + " is sealed already");
    }
    // An empty master password is refused before the store is asked to seal.
    if (password.empty()) {
      return fail(io, "a sealed data folder needs a master password, and " + shown + " has none; nothing was changed");
    }
    done = store::sealFolder(folder, password);
  } else {
    if (!folder.isSealed()) {
      platform::wipe(password);
      return fail(io, "the data folder " + shown + " is not sealed");
    }
    done = store::unsealFolder(folder, password);
  }
  platform::wipe(password);
  if (!done) {
    return fail(io, describe(done) + "; nothing was changed");
  }
  io.out << (options.command == Command::seal ? "sealed " : "unsealed ") << shown << "\n";
  return 0;
}

std::string folderLine(const std::string& dataDirectory) {
  // A folder object of its own, built only to ask whether the folder is sealed.
  const store::DataFolder folder(dataDirectory);
  return "Data folder: " + platform::withoutTrailingSlash(dataDirectory) +
         (folder.isSealed() ? " (sealed)\n" : " (not sealed)\n");
}

}  // namespace cli
