#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/transaction_view.h"

namespace platform {

namespace {

using namespace detail;

bool validPath(const Text& path) {
  return (!path.empty() && path.find('\0') == Text::npos) || fail(path.empty() ? ENOENT : EINVAL);
}

// The names counted in `folder` on disk.
std::set<std::string> groupFilesOnDisk(const std::string& folder) {
  std::set<std::string> names;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    if (!isGroupFileName(entry->d_name)) {
      continue;
    }
    bool folderEntry = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      folderEntry =
          fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    }
    if (!folderEntry) {
      names.insert(entry->d_name);
    }
  }
  closedir(listing);
  return names;
}

// rename() that fails rather than replace, on file systems without RENAME_NOREPLACE as well.
bool renameOnDisk(const std::string& from, const std::string& to) {
  announce("rename");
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

bool setCurrentDirectory(const Text& path) {
  return (validPath(path) && chdir(path.c_str()) == 0) || failWithErrno();
}

bool createDirectory(const Text& path) {
  return (validPath(path) && mkdir(path.c_str(), 0700) == 0) || failWithErrno();
}

bool exists(const Text& path) {
  if (path.empty() || path.find('\0') != Text::npos) {
    return false;
  }
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView()) {
    return existsInView(*view, normalizePath(path));
  }
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

int countGroupFiles(const Text& directory) {
  if (directory.find('\0') != Text::npos) {
    return 0;
  }
  const std::string folder = normalizePath(directory);
  std::set<std::string> names = groupFilesOnDisk(folder);
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView()) {
    for (const auto& [path, file] : view->files) {
      const std::string_view name = nameOf(path);
      if (isGroupFileName(name) && parentOf(path) == folder) {
        if (file.exists) {
          names.emplace(name);
        } else {
          names.erase(std::string(name));
        }
      }
    }
  }
  return static_cast<int>(names.size());
}

namespace {

bool deleteFileNow(const Text& path) {
  if (!validPath(path)) {
    return false;
  }
  const std::string full = normalizePath(path);
  std::lock_guard lock(engineMutex());
  struct stat status {};
  if (TransactionView* view = currentView()) {
    auto entry = view->files.find(full);
    if (entry == view->files.end()) {
      if (lstat(full.c_str(), &status) != 0) {
        return failWithErrno();
      }
      if (S_ISDIR(status.st_mode)) {
        return fail(EISDIR);
      }
      entry = view->files.try_emplace(full).first;
    } else if (!entry->second.exists) {
      return fail(ENOENT);
    }
    entry->second.exists = false;
    entry->second.changed = true;
    entry->second.document.reset();
    return true;
  }
  documentCache().forget(full);
  return removeEntry(full, false) && syncFolder(parentOf(full));
}

bool renameNoReplaceNow(const Text& from, const Text& to) {
  if (!validPath(from) || !validPath(to)) {
    return false;
  }
  const std::string source = normalizePath(from);
  const std::string target = normalizePath(to);
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView()) {
    if (existsInView(*view, target)) {
      return fail(EEXIST);
    }
    struct stat status {};
    if (stat(parentOf(target).c_str(), &status) != 0) {
      return failWithErrno();
    }
    ViewedFile* moved = touchFile(*view, source);
    if (moved == nullptr) {
      return false;
    }
    if (!moved->exists) {
      return fail(ENOENT);
    }
    ViewedFile& arrived = view->files[target];
    arrived.exists = true;
    arrived.changed = true;
    arrived.fromCache = false;
    arrived.document = std::move(moved->document);
    moved->exists = false;
    moved->changed = true;
    moved->document.reset();
    return true;
  }
  documentCache().forget(source);
  documentCache().forget(target);
  return renameOnDisk(source, target) && syncFolder(parentOf(target)) &&
         (parentOf(source) == parentOf(target) || syncFolder(parentOf(source)));
}

}  // namespace

bool deleteFile(const Text& path) {
  return noteOutcome(deleteFileNow(path));
}

bool renameNoReplace(const Text& from, const Text& to) {
  return noteOutcome(renameNoReplaceNow(from, to));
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
