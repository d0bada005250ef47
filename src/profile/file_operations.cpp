/*
 * Carries out existence checks, removals, no-replace renames and file counts, either on the disk
 * or on the open transaction's view. Which one is decided under engineMutex() by whether
 * currentView() returns a view. Paths are checked for emptiness and NUL bytes, then normalized,
 * then mapped through diskFileOf(), so a folder with a codec is seen by its engine names. Outside
 * a view, a removal or rename first drops the parse cache's entries so later reads go to disk.
 * Inside one, only ViewedFile entries change, and the commit writes them.
 */
#include "profile/file_operations.h"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "profile/document_cache.h"
#include "profile/file_transaction.h"
#include "profile/folder_codec.h"
#include "profile/transaction_view.h"

namespace profile {

namespace {

using namespace detail;

// An empty path fails with ENOENT and one holding a NUL with EINVAL, since a C path would be cut
// at the NUL. The message is the operation, a space and the path.
Outcome validPath(const Text& path, const char* operation) {
  if (path.empty() || path.find('\0') != Text::npos) {
    return Outcome::failure(path.empty() ? ENOENT : EINVAL, operation + (" " + path));
  }
  return Outcome::success();
}

Outcome deleteFileNow(const Text& path) {
  if (Outcome valid = validPath(path, "remove"); !valid) {
    return valid;
  }
  const std::string full = platform::normalizePath(path);
  const auto failed = [&](int error) { return Outcome::failure(error, "remove " + full); };
  std::lock_guard lock(engineMutex());
  struct stat status {};
  // In a transaction nothing is unlinked. The entry is marked gone and changed, its document and
  // raw bytes are dropped, and the commit removes the file from disk.
  if (TransactionView* view = currentView()) {
    auto entry = view->files.find(full);
    if (entry == view->files.end()) {
      // A file the view has not seen yet is checked on disk under its disk name. lstat's errno
      // (ENOENT, say) becomes the failure, and a folder fails with EISDIR.
      if (lstat(diskFileOf(full).path.c_str(), &status) != 0) {
        return failed(errno);
      }
      if (S_ISDIR(status.st_mode)) {
        return failed(EISDIR);
      }
      // A default entry is added for a file known only on disk, so the flags below can mark it.
      entry = view->files.try_emplace(full).first;
    } else if (!entry->second.exists) {
      return failed(ENOENT);
    }
    entry->second.exists = false;
    entry->second.changed = true;
    entry->second.document.reset();
    entry->second.raw.reset();
    return Outcome::success();
  }
  // Outside a transaction the cached parse is forgotten first. After the unlink the parent folder
  // is synced so the removal is durable.
  documentCache().forget(full);
  const std::string onDisk = diskFileOf(full).path;
  if (Outcome removed = platform::removeEntry(onDisk, false); !removed) {
    return removed;
  }
  return platform::syncFolder(platform::parentOf(onDisk));
}

Outcome renameNoReplaceNow(const Text& from, const Text& to) {
  if (Outcome valid = validPath(from, "rename"); !valid) {
    return valid;
  }
  if (Outcome valid = validPath(to, "rename to"); !valid) {
    return valid;
  }
  const std::string source = platform::normalizePath(from);
  const std::string target = platform::normalizePath(to);
  const auto failed = [&](int error) { return Outcome::failure(error, "rename " + source + " to " + target); };
  std::lock_guard lock(engineMutex());
  // Inside a transaction the rename moves the document between view entries. The disk sees it only
  // at commit, as a write under the new name and a removal of the old one.
  if (TransactionView* view = currentView()) {
    // The target is checked in the view, so a file created earlier in this transaction also blocks
    // the rename.
    if (existsInView(*view, target)) {
      return failed(EEXIST);
    }
    struct stat status {};
    // The target's parent folder must exist now; stat's errno (ENOENT, ENOTDIR) is returned.
    if (stat(platform::parentOf(target).c_str(), &status) != 0) {
      return failed(errno);
    }
    ViewedFile* moved = nullptr;
    if (Outcome touched = touchFile(*view, source, moved); !touched) {
      return touched;
    }
    if (!moved->exists) {
      return failed(ENOENT);
    }
    ViewedFile& arrived = view->files[target];
    arrived.exists = true;
    arrived.changed = true;
    arrived.fromCache = false;
    arrived.document = std::move(moved->document);
    moved->exists = false;
    moved->changed = true;
    moved->document.reset();
    return Outcome::success();
  }
  // Both names are forgotten before the disk rename, so no cached parse remains under either.
  documentCache().forget(source);
  documentCache().forget(target);
  return platform::renameWithoutReplacing(source, target);
}

}  // namespace

// A bad path only answers false. In a transaction the view decides, so a file removed there is
// gone even while it is still on disk. lstat does not follow a final symlink, so a dangling link
// counts.
bool exists(const Text& path) {
  if (path.empty() || path.find('\0') != Text::npos) {
    return false;
  }
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView()) {
    return existsInView(*view, platform::normalizePath(path));
  }
  struct stat status {};
  return lstat(diskFileOf(platform::normalizePath(path)).path.c_str(), &status) == 0;
}

Outcome countFiles(const Text& directory, FileNameTest matches, int& count) {
  // Zeroed first, so every failure leaves a count of 0.
  count = 0;
  if (directory.find('\0') != Text::npos) {
    return Outcome::failure(EINVAL, "list " + directory);
  }
  const std::string folder = platform::normalizePath(directory);
  std::vector<std::string> onDisk;
  // A missing folder lists as empty rather than failing, since the transaction's view may still
  // add files to it.
  if (Outcome listed = platform::filesIn(folder, onDisk); !listed && listed.error != ENOENT) {
    return listed;
  }
  std::lock_guard lock(engineMutex());
  // A folder kept in a codec's form is counted by the engine's names of its files; a file there in
  // the engine's own form is not one of them.
  const std::shared_ptr<const FolderCodec> codec = codecOfFolder(folder);
  // A set, so an engine name met twice (its disk form and a view entry, say) counts once.
  std::set<std::string> names;
  for (std::string& name : onDisk) {
    // A disk name the codec recognizes is counted by its engine name: with data3.db stored as
    // data3.qvs, the file data3.qvs counts as data3.db. A file still in engine form, which the
    // codec would store elsewhere, is skipped.
    if (Text engineName = codec == nullptr ? Text() : codec->nameOf(name); !engineName.empty()) {
      name = std::move(engineName);
    } else if (codec != nullptr && !codec->diskNameOf(name).empty()) {
      continue;
    }
    if (matches(name)) {
      names.insert(std::move(name));
    }
  }
  // View entries in this folder override the disk: created ones are added and removed ones taken
  // away, so the count matches what the commit would leave.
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
  count = static_cast<int>(names.size());
  return Outcome::success();
}

Outcome deleteFile(const Text& path) {
  return noteOutcome(deleteFileNow(path));
}

Outcome renameNoReplace(const Text& from, const Text& to) {
  // In a folder with a codec the file is written again under its new name (its name is bound into
  // its disk form), which takes a transaction of its own when none is open.
  if (!inFileTransaction() && !from.empty() && folderCodec(platform::parentOf(platform::normalizePath(from))) != nullptr) {
    // Opened only when none is open, so this one is outermost and its commit() writes. A failing
    // rename returns before commit, and the destructor throws the view away.
    FileTransaction transaction(platform::parentOf(platform::normalizePath(from)));
    if (Outcome renamed = renameNoReplaceNow(from, to); !renamed) {
      return renamed;
    }
    return transaction.commit();
  }
  return noteOutcome(renameNoReplaceNow(from, to));
}

}  // namespace profile
