// The view of the files that an open file transaction gives its thread: every file the transaction
// touched, with its content as the transaction left it. Files it did not touch are seen on disk.
// Used by the profile engine, the file-system functions and the transaction itself, under
// engineMutex().
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/outcome.h"
#include "profile/document_cache.h"

namespace profile {
class FileTransaction;
}

namespace profile::detail {

struct ViewedFile {
  bool exists = false;
  // The view differs from the disk: the file is to be written (exists) or removed (not exists).
  bool changed = false;
  // The content read from disk, still unchanged, with its stamp (for giving it back to the cache).
  bool fromCache = false;
  CachedDocument original;
  std::shared_ptr<ProfileDocument> document;
  // A raw file (folder_codec.h): its exact bytes, written under its exact path; no document.
  std::optional<std::string> raw;
};

struct TransactionView {
  const FileTransaction* owner = nullptr;
  std::string folder;
  // The first write, deletion or rename that failed inside the transaction; its commit then writes
  // nothing and fails with it.
  Outcome firstFailure;
  std::map<std::string, ViewedFile> files;
};

// The open transaction of the calling thread, or null.
TransactionView* currentView();
void setCurrentView(std::unique_ptr<TransactionView> view);
std::unique_ptr<TransactionView> releaseCurrentView();

// Points `file` at the entry of normalized `path` in `view`, reading the file on first touch. Fails,
// leaving `file` null, when the file exists but cannot be read.
[[nodiscard]] Outcome touchFile(TransactionView& view, const std::string& path, ViewedFile*& file);
// Whether `path` exists in the view (files not touched are looked up on disk).
bool existsInView(const TransactionView& view, const std::string& path);
// Passes `outcome` through; the first failure inside an open transaction is remembered by it.
Outcome noteOutcome(Outcome outcome);
// Gives the untouched documents of a finished view back to the parse cache.
void returnUnchanged(TransactionView& view);

}  // namespace profile::detail
