#include "profile/file_operations.h"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string>

#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "profile/document_cache.h"
#include "profile/transaction_view.h"

namespace profile {

namespace {

using namespace detail;

bool validPath(const Text& path) {
  return (!path.empty() && path.find('\0') == Text::npos) || platform::fail(path.empty() ? ENOENT : EINVAL);
}

bool deleteFileNow(const Text& path) {
  if (!validPath(path)) {
    return false;
  }
  const std::string full = platform::normalizePath(path);
  std::lock_guard lock(engineMutex());
  struct stat status {};
  if (TransactionView* view = currentView()) {
    auto entry = view->files.find(full);
    if (entry == view->files.end()) {
      if (lstat(full.c_str(), &status) != 0) {
        return platform::failWithErrno();
      }
      if (S_ISDIR(status.st_mode)) {
        return platform::fail(EISDIR);
      }
      entry = view->files.try_emplace(full).first;
    } else if (!entry->second.exists) {
      return platform::fail(ENOENT);
    }
    entry->second.exists = false;
    entry->second.changed = true;
    entry->second.document.reset();
    return true;
  }
  documentCache().forget(full);
  return platform::removeEntry(full, false) && platform::syncFolder(platform::parentOf(full));
}

bool renameNoReplaceNow(const Text& from, const Text& to) {
  if (!validPath(from) || !validPath(to)) {
    return false;
  }
  const std::string source = platform::normalizePath(from);
  const std::string target = platform::normalizePath(to);
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView()) {
    if (existsInView(*view, target)) {
      return platform::fail(EEXIST);
    }
    struct stat status {};
    if (stat(platform::parentOf(target).c_str(), &status) != 0) {
      return platform::failWithErrno();
    }
    ViewedFile* moved = touchFile(*view, source);
    if (moved == nullptr) {
      return false;
    }
    if (!moved->exists) {
      return platform::fail(ENOENT);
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
  return platform::renameWithoutReplacing(source, target);
}

}  // namespace

bool exists(const Text& path) {
  if (path.empty() || path.find('\0') != Text::npos) {
    return false;
  }
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView()) {
    return existsInView(*view, platform::normalizePath(path));
  }
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

int countFiles(const Text& directory, FileNameTest matches) {
  if (directory.find('\0') != Text::npos) {
    return 0;
  }
  const std::string folder = platform::normalizePath(directory);
  std::set<std::string> names;
  for (std::string& name : platform::filesIn(folder)) {
    if (matches(name)) {
      names.insert(std::move(name));
    }
  }
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView()) {
    for (const auto& [path, file] : view->files) {
      const std::string_view name = platform::nameOf(path);
      if (matches(name) && platform::parentOf(path) == folder) {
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

bool deleteFile(const Text& path) {
  return noteOutcome(deleteFileNow(path));
}

bool renameNoReplace(const Text& from, const Text& to) {
  return noteOutcome(renameNoReplaceNow(from, to));
}

}  // namespace profile
