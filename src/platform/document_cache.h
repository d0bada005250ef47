// The parse cache of the profile engine: every profile file parsed once and kept with the stamp
// (identity, size, change times) it had, so a read of an unchanged file costs one stat() call. A
// file whose stamp differs, or that changed too recently to be vouched for by its stamp, is parsed
// again. Callers hold engineMutex() around every use.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/file_io.h"
#include "platform/profile_document.h"

namespace platform::detail {

struct CachedDocument {
  FileStamp stamp;
  bool racy = false;
  std::shared_ptr<ProfileDocument> document;
};

class DocumentCache {
 public:
  // The document of the file now at the normalized path `path`, kept in the cache.
  ReadResult load(const std::string& path, CachedDocument& found);
  // Like load(), but the document leaves the cache: the caller is about to change it.
  ReadResult take(const std::string& path, CachedDocument& found);
  // Records `entry` as the content of `path` (the caller has just written it or took it unchanged).
  void put(const std::string& path, CachedDocument entry);
  // Records `document` as the content just written to `path`, stamped as the file is now.
  void putWritten(const std::string& path, std::shared_ptr<ProfileDocument> document);
  void forget(const std::string& path);
  void clear();

 private:
  std::unordered_map<std::string, CachedDocument> entries_;
};

std::mutex& engineMutex();
DocumentCache& documentCache();

}  // namespace platform::detail
