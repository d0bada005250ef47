// The parse cache of the profile engine: every profile file parsed once and kept with the stamp
// (identity, size, change times) it had, so a read of an unchanged file costs one stat() call. A
// file whose stamp differs is parsed again. A file that changed so recently that another change
// could keep its stamp (within the same tick of the file system's clock) is read again and compared
// with the bytes remembered for it until its stamp can vouch for it. Callers hold engineMutex()
// around every use.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/file_io.h"
#include "platform/outcome.h"
#include "profile/profile_document.h"

namespace profile::detail {

using platform::FileStamp;

struct CachedDocument {
  FileStamp stamp;
  bool racy = false;
  // The file's bytes, kept only while it is racy.
  std::string racyBytes;
  std::shared_ptr<ProfileDocument> document;
};

class DocumentCache {
 public:
  // The document of the file now at the normalized path `path` (with its stamp, not its bytes), kept
  // in the cache. A missing file is a success that leaves `found.document` null; a file that cannot
  // be read is a failure naming it.
  [[nodiscard]] Outcome load(const std::string& path, CachedDocument& found);
  // Like load(), but the document leaves the cache: the caller is about to change it.
  [[nodiscard]] Outcome take(const std::string& path, CachedDocument& found);
  // Records `entry` as the content of `path` (the caller has just written it or took it unchanged).
  void put(const std::string& path, CachedDocument entry);
  // Records `document`, whose bytes on disk are `bytes` (sealed by the folder's codec, if any), as
  // the content just written to `path`, stamped as the file is now.
  void putWritten(const std::string& path, std::shared_ptr<ProfileDocument> document, std::string bytes);
  void forget(const std::string& path);
  void clear();

 private:
  std::unordered_map<std::string, CachedDocument> entries_;
};

std::mutex& engineMutex();
DocumentCache& documentCache();

}  // namespace profile::detail
