/*
 * Keeps one TransactionView per thread in openView, installed, read and taken back by the three
 * accessors. touchFile brings a file into the view on first use, taking its document out of the
 * shared document cache; returnUnchanged hands back the documents the view never changed.
 * noteOutcome keeps the first failure.
 */
#include "profile/transaction_view.h"

#include <sys/stat.h>

#include <utility>

#include "profile/folder_codec.h"

namespace profile::detail {

namespace {
thread_local std::unique_ptr<TransactionView> openView;
}  // namespace

TransactionView* currentView() {
  return openView.get();
}

void setCurrentView(std::unique_ptr<TransactionView> view) {
  openView = std::move(view);
}

std::unique_ptr<TransactionView> releaseCurrentView() {
  return std::move(openView);
}

Outcome touchFile(TransactionView& view, const std::string& path, ViewedFile*& file) {
  file = nullptr;
  // A path already in the view returns its entry without going to the cache again.
  auto [entry, added] = view.files.try_emplace(path);
  if (!added) {
    file = &entry->second;
    return Outcome::success();
  }
  CachedDocument cached;
  if (Outcome taken = documentCache().take(path, cached); !taken) {
    // A failed take leaves no entry for the path in the view.
    view.files.erase(entry);
    return taken;
  }
  file = &entry->second;
  // Without a cached document the entry stays as try_emplace built it.
  if (cached.document != nullptr) {
    file->exists = true;
    file->fromCache = true;
    file->document = cached.document;
    file->original = std::move(cached);
  }
  return Outcome::success();
}

bool existsInView(const TransactionView& view, const std::string& path) {
  auto entry = view.files.find(path);
  if (entry != view.files.end()) {
    return entry->second.exists;
  }
  struct stat status {};
  // A path not yet in the view is checked on disk; lstat does not follow a final symbolic link.
  return lstat(diskFileOf(path).path.c_str(), &status) == 0;
}

Outcome noteOutcome(Outcome outcome) {
  if (!outcome) {
    TransactionView* view = currentView();
    // Only while firstFailure still holds a success is it replaced, so later failures leave the
    // first one in place.
    if (view != nullptr && view->firstFailure) {
      view->firstFailure = outcome;
    }
  }
  return outcome;
}

void returnUnchanged(TransactionView& view) {
  for (auto& [path, file] : view.files) {
    // Changed documents and those not taken from the cache are not put back.
    if (!file.changed && file.fromCache) {
      documentCache().put(path, std::move(file.original));
    }
  }
}

}  // namespace profile::detail
