#include "profile/transaction_view.h"

#include <cerrno>

#include <sys/stat.h>

#include <utility>

namespace profile::detail {

using namespace platform;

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

ViewedFile* touchFile(TransactionView& view, const std::string& path) {
  auto [entry, added] = view.files.try_emplace(path);
  if (!added) {
    return &entry->second;
  }
  CachedDocument cached;
  const ReadResult result = documentCache().take(path, cached);
  if (result == ReadResult::failed) {
    view.files.erase(entry);
    return nullptr;
  }
  ViewedFile& file = entry->second;
  if (result == ReadResult::ok) {
    file.exists = true;
    file.fromCache = true;
    file.document = cached.document;
    file.original = std::move(cached);
  }
  return &file;
}

bool existsInView(const TransactionView& view, const std::string& path) {
  auto entry = view.files.find(path);
  if (entry != view.files.end()) {
    return entry->second.exists;
  }
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

bool noteOutcome(bool succeeded) {
  if (!succeeded) {
    TransactionView* view = currentView();
    if (view != nullptr && view->firstFailure == 0) {
      view->firstFailure = errno != 0 ? errno : EIO;
    }
  }
  return succeeded;
}

void returnUnchanged(TransactionView& view) {
  for (auto& [path, file] : view.files) {
    if (!file.changed && file.fromCache) {
      documentCache().put(path, std::move(file.original));
    }
  }
}

}  // namespace profile::detail
