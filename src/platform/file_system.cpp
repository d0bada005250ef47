/*
 * Provides the POSIX file-system services: entering and creating folders after checking that the
 * path is usable, listing a folder's non-folder entries, giving errno messages in the program's
 * code page, and a rename that never replaces its target. That rename tries three ways in order:
 * renameat2 with RENAME_NOREPLACE, then link plus unlink, then a look-then-rename for file systems
 * that offer neither. Afterwards it syncs the folders it touched.
 */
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

// A path the system could take at all: not empty (ENOENT) and without a NUL byte (EINVAL).
Outcome validPath(const Text& path, const char* operation) {
  if (path.empty() || path.find('\0') != Text::npos) {
    // Example: "" gives ENOENT and "a\0b" gives EINVAL.
    return Outcome::failure(path.empty() ? ENOENT : EINVAL, operation + (" " + path));
  }
  return Outcome::success();
}

// rename() that fails rather than replace, on file systems without RENAME_NOREPLACE as well.
Outcome renameOnDisk(const std::string& from, const std::string& to) {
  if (Outcome announced = announce("rename", to); !announced) {
    return announced;
  }
  const auto failed = [&](int error) { return Outcome::failure(error, "rename " + from + " to " + to); };
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return Outcome::success();
  }
  // Only errors meaning the flag or the call is unsupported fall through; EEXIST and the rest are
  // final.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    return failed(errno);
  }
  // link fails with EEXIST when `to` exists, which keeps the no-replace rule, and unlink then
  // drops the old name.
  if (link(from.c_str(), to.c_str()) == 0) {
    return unlink(from.c_str()) == 0 ? Outcome::success() : failed(errno);
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
    return failed(errno);
  }
  // Neither is offered (FAT and some network file systems): look first, then rename.
  struct stat status {};
  // lstat, so that a dangling link at `to` also counts as existing.
  if (lstat(to.c_str(), &status) == 0) {
    return failed(EEXIST);
  }
  return rename(from.c_str(), to.c_str()) == 0 ? Outcome::success() : failed(errno);
}

}  // namespace

Outcome setCurrentDirectory(const Text& path) {
  if (Outcome valid = validPath(path, "enter"); !valid) {
    return valid;
  }
  return chdir(path.c_str()) == 0 ? Outcome::success() : Outcome::failure(errno, "enter " + path);
}

Outcome createDirectory(const Text& path) {
  if (Outcome valid = validPath(path, "create"); !valid) {
    return valid;
  }
  return mkdir(path.c_str(), 0700) == 0 ? Outcome::success() : Outcome::failure(errno, "create " + path);
}

Outcome renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (Outcome renamed = renameOnDisk(from, to); !renamed) {
    return renamed;
  }
  if (Outcome synced = syncFolder(parentOf(to)); !synced) {
    return synced;
  }
  // When both paths sit in one folder, one sync covers both. Otherwise the source folder is synced
  // too, so the removal of the old name lasts.
  return parentOf(from) == parentOf(to) ? Outcome::success() : syncFolder(parentOf(from));
}

Outcome filesIn(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    return Outcome::failure(errno, "list " + folder);
  }
  for (;;) {
    // errno is cleared before each readdir, since a null return means either the end or an error
    // and only errno tells them apart.
    errno = 0;
    const dirent* entry = readdir(listing);
    if (entry == nullptr) {
      break;
    }
    bool folderEntry = entry->d_type == DT_DIR;
    // Some file systems leave the type unknown. fstatat without following links then decides, so a
    // link to a folder counts as a file name.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      folderEntry =
          fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    }
    if (!folderEntry) {
      names.emplace_back(entry->d_name);
    }
  }
  const int error = errno;
  closedir(listing);
  if (error != 0) {
    // On a read error no partial list is returned.
    names.clear();
    return Outcome::failure(error, "list " + folder);
  }
  return Outcome::success();
}

Text errorText(int error) {
  char buffer[256];
  // This form returns a char pointer (the GNU variant), which may point at a static string rather
  // than `buffer`; assigning it copies the message.
  std::string message = strerror_r(error, buffer, sizeof buffer);
  const std::string_view codeSet = nl_langinfo(CODESET);
  // Both spellings of the UTF-8 code set name are accepted; under any other code set the bytes
  // return unchanged.
  if (codeSet == "UTF-8" || codeSet == "utf8") {
    return fromUtf8(message);
  }
  return message;
}

}  // namespace platform
