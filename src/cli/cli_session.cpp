#include "cli/cli_session.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"
#include "profile/file_transaction.h"

namespace cli {

namespace {

std::string reason(int error) {
  return platform::toUtf8(platform::errorText(error != 0 ? error : EIO));
}

}  // namespace

CliSession::CliSession(const Text& dataDirectory)
    : dataDirectory_(platform::withTrailingSlash(dataDirectory)),
      vault_(profile::verifierPathIn(dataDirectory_)),
      store_(dataDirectory_, vault_) {}

std::optional<std::string> CliSession::open(bool forWriting, CliIo& io) {
  if (std::optional<std::string> problem = hold(forWriting)) {
    return problem;
  }
  return passGate(io);
}

std::optional<std::string> CliSession::hold(bool forWriting) {
  const Text folder = platform::withoutTrailingSlash(dataDirectory_);
  // Shown as the file system spells it, which is how it was given.
  const std::string& shown = folder;
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    if (!forWriting) {
      return "no data folder at " + shown;
    }
    if (const Outcome created = platform::createDirectory(folder); !created) {
      return "cannot create the data folder " + shown + ": " + reason(created.error);
    }
  }
  const Outcome locked = lock_.acquire(profile::lockPathIn(dataDirectory_));
  if (!locked) {
    if (locked.error == EWOULDBLOCK) {
      if (forWriting) {
        return "Quorvel is running on the data folder " + shown + " (it holds its lock); nothing was changed";
      }
      // The program holds the folder: read beside it, without recovering anything.
      return std::nullopt;
    }
    if (forWriting) {
      return "cannot lock the data folder " + shown + ": " + reason(locked.error);
    }
    // A folder that cannot be locked (read-only media) can still be read.
    return std::nullopt;
  }
  if (const Outcome recovered = profile::recoverFileTransactions(folder); !recovered) {
    return "cannot finish an interrupted command in " + shown + ": " + reason(recovered.error);
  }
  return std::nullopt;
}

std::optional<std::string> CliSession::passGate(CliIo& io) {
  // A master password that is empty is never asked for, as in the program.
  vault_.setPassword(Text());
  if (!vault_.verifierExists() || vault_.checkPassword()) {
    return std::nullopt;
  }
  const std::optional<std::string> entered = io.readSecret("Master password: ");
  if (!entered) {
    return std::string("the data folder has a master password and none was given");
  }
  vault_.setPassword(platform::fromUtf8(*entered));
  if (!vault_.checkPassword()) {
    return std::string("wrong master password");
  }
  return std::nullopt;
}

}  // namespace cli
