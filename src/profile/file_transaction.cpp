#include "profile/file_transaction.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"
#include "profile/folder_codec.h"
#include "profile/journal.h"
#include "profile/transaction_view.h"

namespace profile {

namespace {

using namespace detail;
using namespace platform;

// Up to this many new files a commit syncs each as it writes it; beyond, one sync of the file system
// makes them all durable together.
constexpr std::size_t kFilesSyncedOneByOne = 8;

std::string journalPathOf(const std::string& folder) {
  return withTrailingSlash(folder) + std::string(journalFileName);
}

struct PendingWrite {
  std::string path;  // on disk
  std::string enginePath;  // the engine's name, for the parse cache; empty for a raw file
  std::shared_ptr<ProfileDocument> document;
  std::string temporary;
  std::string bytes;  // as written to disk
};

// The bytes of `write` as they go to disk: its raw bytes, or its document in the folder's form.
Outcome prepareBytes(PendingWrite& write) {
  if (write.enginePath.empty()) {
    return Outcome::success();
  }
  std::string content = write.document->bytes();
  return diskBytesOf(diskFileOf(write.enginePath), content, write.bytes);
}

// The cache learns the content just written, in the engine's name.
void rememberWritten(PendingWrite& write) {
  if (!write.enginePath.empty()) {
    documentCache().putWritten(write.enginePath, std::move(write.document), std::move(write.bytes));
  } else {
    documentCache().forget(write.path);
  }
}

// Replaces or removes one file: a single rename or removal is atomic without a journal.
Outcome commitSingle(std::vector<PendingWrite>& writes, std::vector<std::string>& removals) {
  if (!writes.empty()) {
    PendingWrite& only = writes.front();
    if (Outcome prepared = prepareBytes(only); !prepared) {
      return prepared;
    }
    if (Outcome replaced = replaceFile(only.path, only.bytes, temporaryFileNames); !replaced) {
      documentCache().forget(only.enginePath.empty() ? only.path : only.enginePath);
      return replaced;
    }
    rememberWritten(only);
    return Outcome::success();
  }
  documentCache().forget(removals.front());
  if (Outcome removed = removeEntry(removals.front(), false); !removed) {
    return removed;
  }
  return syncFolder(parentOf(removals.front()));
}

Outcome commitView(TransactionView& view) {
  std::vector<PendingWrite> writes;
  std::vector<std::string> removals;
  for (auto& [path, file] : view.files) {
    if (!file.changed) {
      continue;
    }
    if (file.exists && file.raw.has_value()) {
      writes.push_back({path, {}, nullptr, {}, std::move(*file.raw)});
    } else if (file.exists) {
      const std::string onDisk = diskFileOf(path).path;
      writes.push_back({onDisk, path, file.document, {}, {}});
      // Written in its folder's form, the file takes the place of one in the engine's own form.
      struct stat status {};
      if (onDisk != path && lstat(path.c_str(), &status) == 0) {
        removals.push_back(path);
      }
    } else {
      const std::string onDisk = diskFileOf(path).path;
      struct stat status {};
      if (lstat(onDisk.c_str(), &status) == 0) {
        removals.push_back(onDisk);
      }
      documentCache().forget(path);
    }
  }
  returnUnchanged(view);
  if (writes.size() + removals.size() <= 1) {
    return writes.empty() && removals.empty() ? Outcome::success() : commitSingle(writes, removals);
  }

  // The record names files by their names in its folder; a command's files all lie there.
  JournalPlan plan;
  for (const std::string& path : removals) {
    if (parentOf(path) != view.folder) {
      return Outcome::failure(EXDEV, "commit " + path);
    }
    plan.removals.emplace_back(nameOf(path));
  }
  for (const PendingWrite& write : writes) {
    if (parentOf(write.path) != view.folder) {
      return Outcome::failure(EXDEV, "commit " + write.path);
    }
  }
  const std::string journalPath = journalPathOf(view.folder);
  // Throws the commit away before its record is durable, giving back `failure`. Temporary files are
  // removed only once the record is surely gone: recovery takes a missing temporary file for one
  // already renamed.
  auto abandon = [&](Outcome failure, bool recordWritten) {
    bool recordGone = true;
    if (recordWritten) {
      recordGone = removeEntry(journalPath, true).ok() && syncFolder(view.folder).ok();
    }
    if (recordGone) {
      for (const PendingWrite& write : writes) {
        if (!write.temporary.empty()) {
          // One that cannot go is thrown away by the next recovery.
          static_cast<void>(removeEntry(write.temporary, true));
        }
      }
    }
    return failure;
  };

  // A command writes a few files, each synced as it is written; an import of thousands of groups
  // would wait for the disk once per file, so many files are synced together, once, instead.
  const Sync sync = writes.size() > kFilesSyncedOneByOne ? Sync::Later : Sync::Now;
  for (PendingWrite& write : writes) {
    if (Outcome prepared = prepareBytes(write); !prepared) {
      return abandon(prepared, false);
    }
    if (Outcome written = writeTemporaryBeside(write.path, write.bytes, temporaryFileNames, write.temporary, sync);
        !written) {
      write.temporary.clear();
      return abandon(written, false);
    }
    plan.renames.emplace_back(nameOf(write.temporary), nameOf(write.path));
  }
  if (sync == Sync::Later) {
    std::vector<std::string> temporaries;
    temporaries.reserve(writes.size());
    for (const PendingWrite& write : writes) {
      temporaries.push_back(write.temporary);
    }
    if (Outcome synced = syncNewFiles(temporaries); !synced) {
      synced.what = "sync " + writes.front().path;
      return abandon(synced, false);
    }
  }
  if (Outcome recorded = writeNewFile(journalPath, encodeJournal(plan)); !recorded) {
    return abandon(recorded, false);
  }
  if (Outcome synced = syncFolder(view.folder); !synced) {
    return abandon(synced, true);
  }
  // From here on the commit stands: what is not finished now is finished by the next recovery.
  if (Outcome applied = applyJournal(plan, view.folder); !applied) {
    return applied;
  }
  if (Outcome removed = removeEntry(journalPath, false); !removed) {
    return removed;
  }
  if (Outcome synced = syncFolder(view.folder); !synced) {
    return synced;
  }
  for (PendingWrite& write : writes) {
    rememberWritten(write);
  }
  return Outcome::success();
}

Outcome removeLeftovers(const std::string& folder) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    return errno == ENOENT ? Outcome::success() : Outcome::failure(errno, "list " + folder);
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(listing)) {
    if (temporaryFileNames.matches(entry->d_name)) {
      leftovers.push_back(folder + "/" + entry->d_name);
    }
  }
  closedir(listing);
  for (const std::string& path : leftovers) {
    if (Outcome removed = removeEntry(path, true); !removed) {
      return removed;
    }
  }
  return leftovers.empty() ? Outcome::success() : syncFolder(folder);
}

}  // namespace

FileTransaction::FileTransaction(const Text& directory) {
  std::lock_guard lock(engineMutex());
  if (currentView() == nullptr) {
    auto view = std::make_unique<TransactionView>();
    view->owner = this;
    view->folder = normalizePath(directory);
    setCurrentView(std::move(view));
  }
}

FileTransaction::~FileTransaction() {
  std::lock_guard lock(engineMutex());
  if (TransactionView* view = currentView(); view != nullptr && view->owner == this) {
    returnUnchanged(*view);
    releaseCurrentView();
  }
}

Outcome FileTransaction::commit() {
  std::lock_guard lock(engineMutex());
  TransactionView* view = currentView();
  if (view == nullptr || view->owner != this) {
    return Outcome::success();
  }
  std::unique_ptr<TransactionView> finished = releaseCurrentView();
  if (!finished->firstFailure) {
    // Something the command meant to do did not happen: none of it reaches the disk.
    returnUnchanged(*finished);
    return finished->firstFailure;
  }
  return commitView(*finished);
}

Outcome FileTransaction::firstFailure() const {
  std::lock_guard lock(engineMutex());
  const TransactionView* view = currentView();
  return view != nullptr && view->owner == this ? view->firstFailure : Outcome::success();
}

bool inFileTransaction() {
  return currentView() != nullptr;
}

namespace {

Outcome recoverNow(const std::string& folder) {
  const std::string journalPath = journalPathOf(folder);
  std::string record;
  FileStamp stamp;
  bool racy = false;
  if (Outcome read = readWholeFile(journalPath, record, stamp, racy); !read) {
    if (!isMissingFile(read)) {
      return read;
    }
  } else {
    if (std::optional<JournalPlan> plan = decodeJournal(record)) {
      const std::optional<JournalPlan> confined = confineToFolder(*plan, folder);
      if (!confined) {
        // Not this program's record of this folder: nothing it says is done, nothing is thrown
        // away, and the folder is not used until someone looks.
        return Outcome::failure(EPERM, "recovery in " + folder + ": " + journalPath +
                                           " names files outside the data folder or not the program's own");
      }
      if (Outcome applied = applyJournal(*confined, folder); !applied) {
        return applied;
      }
    }
    if (Outcome removed = removeEntry(journalPath, true); !removed) {
      return removed;
    }
    if (Outcome synced = syncFolder(folder); !synced) {
      return synced;
    }
  }
  return removeLeftovers(folder);
}

}  // namespace

Outcome recoverFileTransactions(const Text& directory) {
  std::lock_guard lock(engineMutex());
  documentCache().clear();
  return recoverNow(normalizePath(directory));
}

}  // namespace profile
