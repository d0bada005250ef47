#include "profile/document_cache.h"

#include <utility>

#include "platform/memory_privacy.h"
#include "profile/folder_codec.h"

namespace profile::detail {

using namespace platform;

namespace {
// Beyond this many files the cache starts afresh; the program itself touches a few dozen at most.
constexpr size_t maximumEntries = 512;
}  // namespace

Outcome DocumentCache::load(const std::string& path, CachedDocument& found) {
  found.document.reset();
  // Stamps and bytes are the disk file's; the document is its content as the folder's codec opens it.
  const DiskFile disk = diskFileOf(path);
  auto entry = entries_.find(path);
  if (entry != entries_.end()) {
    FileStamp now;
    bool racy = false;
    // A file that cannot be examined any more is read afresh below, which tells why.
    if (!currentStamp(disk.path, now, racy).ok() || now != entry->second.stamp) {
      entries_.erase(entry);
      entry = entries_.end();
    } else if (!entry->second.racy) {
      found.stamp = entry->second.stamp;
      found.racy = false;
      found.document = entry->second.document;
      return Outcome::success();
    }
  }
  CachedDocument fresh;
  std::string bytes;
  if (Outcome read = readWholeFile(disk.path, bytes, fresh.stamp, fresh.racy); !read) {
    if (entry != entries_.end()) {
      entries_.erase(entry);
    }
    return isMissingFile(read) ? Outcome::success() : read;
  }
  if (entry != entries_.end() && entry->second.racyBytes == bytes) {
    fresh.document = std::move(entry->second.document);
  } else if (disk.codec != nullptr) {
    std::string content;
    if (Outcome opened = disk.codec->open(disk.name, bytes, content); !opened) {
      if (entry != entries_.end()) {
        entries_.erase(entry);
      }
      // Named with its folder.
      if (const size_t name = opened.what.find(disk.name); name != std::string::npos) {
        opened.what.replace(name, disk.name.size(), disk.path);
      }
      return opened;
    }
    fresh.document = std::make_shared<ProfileDocument>(content);
    platform::wipe(content);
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
  return Outcome::success();
}

Outcome DocumentCache::take(const std::string& path, CachedDocument& found) {
  Outcome loaded = load(path, found);
  if (auto entry = entries_.find(path); entry != entries_.end()) {
    found = std::move(entry->second);
    entries_.erase(entry);
  }
  return loaded;
}

void DocumentCache::put(const std::string& path, CachedDocument entry) {
  if (entries_.size() >= maximumEntries && !entries_.contains(path)) {
    entries_.clear();
  }
  entries_[path] = std::move(entry);
}

void DocumentCache::putWritten(const std::string& path, std::shared_ptr<ProfileDocument> document, std::string bytes) {
  CachedDocument entry;
  // A file that cannot be examined is left out of the cache: the next read reads it afresh.
  if (currentStamp(diskFileOf(path).path, entry.stamp, entry.racy).ok()) {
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
