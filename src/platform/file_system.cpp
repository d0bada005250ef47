#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace platform {

namespace {

thread_local int lastFailure = 0;

bool validPath(const Text& path) {
  return (!path.empty() && path.find('\0') == Text::npos) || fail(path.empty() ? ENOENT : EINVAL);
}

// rename() that fails rather than replace, on file systems without RENAME_NOREPLACE as well.
bool renameOnDisk(const std::string& from, const std::string& to) {
  if (!announce("rename")) {
    return false;
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    return failWithErrno();
  }
  if (link(from.c_str(), to.c_str()) == 0) {
    return unlink(from.c_str()) == 0 || failWithErrno();
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
    return failWithErrno();
  }
  // Neither is offered (FAT and some network file systems): look first, then rename.
  struct stat status {};
  if (lstat(to.c_str(), &status) == 0) {
    return fail(EEXIST);
  }
  return rename(from.c_str(), to.c_str()) == 0 || failWithErrno();
}

}  // namespace

bool fail(int error) {
  lastFailure = error;
  errno = error;
  return false;
}

bool failWithErrno() {
  return fail(errno);
}

int lastError() {
  return lastFailure;
}

bool setCurrentDirectory(const Text& path) {
  return (validPath(path) && chdir(path.c_str()) == 0) || failWithErrno();
}

bool createDirectory(const Text& path) {
  return (validPath(path) && mkdir(path.c_str(), 0700) == 0) || failWithErrno();
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  return renameOnDisk(from, to) && syncFolder(parentOf(to)) &&
         (parentOf(from) == parentOf(to) || syncFolder(parentOf(from)));
}

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    bool folderEntry = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      folderEntry =
          fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    }
    if (!folderEntry) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(listing);
  return names;
}

Text errorText(int error) {
  char buffer[256];
  std::string message = strerror_r(error, buffer, sizeof buffer);
  const std::string_view codeSet = nl_langinfo(CODESET);
  if (codeSet == "UTF-8" || codeSet == "utf8") {
    return fromUtf8(message);
  }
  return message;
}

Text lastErrorText() {
  return errorText(lastError());
}

}  // namespace platform
