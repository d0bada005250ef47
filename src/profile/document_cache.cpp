#include "profile/document_cache.h"

#include <utility>

namespace profile::detail {

using namespace platform;

namespace {
// Beyond this many files the cache starts afresh; the program itself touches a few dozen at most.
constexpr size_t maximumEntries = 512;
}  // namespace

ReadResult DocumentCache::load(const std::string& path, CachedDocument& found) {
  auto entry = entries_.find(path);
  if (entry != entries_.end()) {
    FileStamp now;
    bool racy = false;
    if (!currentStamp(path, now, racy) || now != entry->second.stamp) {
      entries_.erase(entry);
      entry = entries_.end();
    } else if (!entry->second.racy) {
      found.stamp = entry->second.stamp;
      found.racy = false;
      found.document = entry->second.document;
      return ReadResult::ok;
    }
  }
  CachedDocument fresh;
  std::string bytes;
  const ReadResult result = readWholeFile(path, bytes, fresh.stamp, fresh.racy);
  if (result != ReadResult::ok) {
    if (entry != entries_.end()) {
      entries_.erase(entry);
    }
    return result;
  }
  if (entry != entries_.end() && entry->second.racyBytes == bytes) {
    fresh.document = std::move(entry->second.document);
  } else {
    fresh.document = std::make_shared<ProfileDocument>(bytes);
  }
  if (fresh.racy) {
    fresh.racyBytes = std::move(bytes);
  }
  found.stamp = fresh.stamp;
  found.racy = fresh.racy;
  found.document = fresh.document;
  put(path, std::move(fresh));
  return ReadResult::ok;
}

ReadResult DocumentCache::take(const std::string& path, CachedDocument& found) {
  const ReadResult result = load(path, found);
  if (auto entry = entries_.find(path); entry != entries_.end()) {
    found = std::move(entry->second);
    entries_.erase(entry);
  }
  return result;
}

void DocumentCache::put(const std::string& path, CachedDocument entry) {
  if (entries_.size() >= maximumEntries && !entries_.contains(path)) {
    entries_.clear();
  }
  entries_[path] = std::move(entry);
}

void DocumentCache::putWritten(const std::string& path, std::shared_ptr<ProfileDocument> document, std::string bytes) {
  CachedDocument entry;
  if (currentStamp(path, entry.stamp, entry.racy)) {
    entry.document = std::move(document);
    if (entry.racy) {
      entry.racyBytes = std::move(bytes);
    }
    put(path, std::move(entry));
  } else {
    forget(path);
  }
}

void DocumentCache::forget(const std::string& path) {
  entries_.erase(path);
}

void DocumentCache::clear() {
  entries_.clear();
}

std::mutex& engineMutex() {
  static std::mutex mutex;
  return mutex;
}

DocumentCache& documentCache() {
  static DocumentCache cache;
  return cache;
}

}  // namespace profile::detail
