/*
 * Keeps parsed profile documents by path with the stamp each file had when read, and hands one
 * back only while a fresh stat gives the same stamp and the entry was not racy. Otherwise the file
 * is read and parsed again. take() and putWritten() surround a change: the document leaves the
 * cache before it is altered and comes back stamped as the file stands after the write. The
 * process-wide cache and its mutex are function-local statics, built on first use.
 */
#include "platform/document_cache.h"

#include <utility>

namespace platform::detail {

namespace {
// Beyond this many files the cache starts afresh; the program itself touches a few dozen at most.
constexpr size_t maximumEntries = 512;
}  // namespace

ReadResult DocumentCache::load(const std::string& path, CachedDocument& found) {
  auto entry = entries_.find(path);
  // A racy entry is never served, because its stamp could still match a file changed since then,
  // so it is read afresh.
  if (entry != entries_.end() && !entry->second.racy) {
    FileStamp now;
    if (currentStamp(path, now) && now == entry->second.stamp) {
      found = entry->second;
      return ReadResult::ok;
    }
  }
  std::string bytes;
  CachedDocument fresh;
  const ReadResult result = readWholeFile(path, bytes, fresh.stamp, fresh.racy);
  if (result != ReadResult::ok) {
    // A file that can no longer be read loses its entry, so no stale document outlives it.
    if (entry != entries_.end()) {
      entries_.erase(entry);
    }
    return result;
  }
  fresh.document = std::make_shared<ProfileDocument>(bytes);
  found = fresh;
  put(path, std::move(fresh));
  return ReadResult::ok;
}

ReadResult DocumentCache::take(const std::string& path, CachedDocument& found) {
  const ReadResult result = load(path, found);
  entries_.erase(path);
  return result;
}

void DocumentCache::put(const std::string& path, CachedDocument entry) {
  // The map is emptied only when a new path would go past the limit. Replacing a path already held
  // never clears it. For example, with 512 entries a 513th path empties the map, which then holds
  // just that path.
  if (entries_.size() >= maximumEntries && !entries_.contains(path)) {
    entries_.clear();
  }
  entries_[path] = std::move(entry);
}

void DocumentCache::putWritten(const std::string& path, std::shared_ptr<ProfileDocument> document) {
  CachedDocument entry;
  if (currentStamp(path, entry.stamp)) {
    entry.document = std::move(document);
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

}  // namespace platform::detail
