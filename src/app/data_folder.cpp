#include "app/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/file_system.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"

namespace {

// Creates a file in `folder` and removes it again. An unnamed file (O_TMPFILE) is never seen by
// anyone and cannot outlive the process; where the file system offers none, a named one is made
// whose name the recovery of file transactions throws away should the process die before removing it.
int probeWritable(const Text& folder) {
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::close(unnamed);
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return errno;
  }
  const Text probe = platform::temporaryPathIn(folder, profile::temporaryFileNames);
  const int named = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (named < 0) {
    return errno;
  }
  ::close(named);
  ::unlink(probe.c_str());
  return 0;
}

}  // namespace

int prepareDataFolder(const Text& folder) {
  if (folder.empty() || folder.find('\0') != Text::npos) {
    return ENOENT;
  }
  int creationError = 0;
  if (!platform::setCurrentDirectory(folder)) {
    // EEXIST: something is there already; the probe below tells what is wrong with it.
    if (const Outcome created = platform::createDirectory(folder); !created && created.error != EEXIST) {
      creationError = created.error;
    }
  }
  const int probeError = probeWritable(folder);
  if (probeError == 0) {
    return 0;
  }
  // A folder that could not be created says more (no permission on its parent) than the probe's
  // "no such file" that follows from it.
  return creationError != 0 ? creationError : probeError;
}

namespace app {

int createFolderPath(const Text& folder) {
  if (folder.empty()) {
    return ENOENT;
  }
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const Text part = folder.substr(0, slash);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return errno;
    }
    if (slash == Text::npos) {
      return 0;
    }
  }
}

}  // namespace app
