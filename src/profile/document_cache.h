// The parse cache of the profile engine: every profile file parsed once and kept with the stamp
// (identity, size, change times) it had, so a read of an unchanged file costs one stat() call. A
// file whose stamp differs is parsed again. A file that changed so recently that another change
// could keep its stamp (within the same tick of the file system's clock) is read again and compared
// with the bytes remembered for it until its stamp can vouch for it. Callers hold engineMutex()
// around every use.
//
// Many files at once (loadAll): the files a folder's codec opens (folder_codec.h) are read and opened
// on a second thread, a few files ahead of the calling thread, which parses them in order; where the
// machine has a single core, or fewer than two such files are to be read, the calling thread does it
// all. Either way the cache and the outcome are those of load() called for each file in turn.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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

struct DiskFile;
struct DiskRead;

class DocumentCache {
 public:
  // The document of the file now at the normalized path `path` (with its stamp, not its bytes), kept
  // in the cache. A missing file is a success that leaves `found.document` null; a file that cannot
  // be read is a failure naming it.
  [[nodiscard]] Outcome load(const std::string& path, CachedDocument& found);
  // load() for each of the normalized `paths` in order: `documents` gets the document of each (null
  // for a missing file). At the first failure it stops and gives that back; `documents` then holds
  // the documents of the files before the one that failed, so its size tells which one it was.
  [[nodiscard]] Outcome loadAll(const std::vector<std::string>& paths,
                                std::vector<std::shared_ptr<ProfileDocument>>& documents);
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
  // What the cache knew of a racy file before reading it again.
  struct Known {
    bool racy = false;
    std::string bytes;
    std::shared_ptr<ProfileDocument> document;
  };
  // True when the cache holds `path` with the stamp its disk file `disk` has now and not racy:
  // `found` then gets it. A stale entry is dropped; a racy one that kept its stamp hands its bytes
  // and document to `known`, for the bytes read next to be compared with.
  bool holds(const std::string& path, const DiskFile& disk, CachedDocument& found, Known& known);
  // Makes of `read`, the disk file `disk` of `path` as just read, the document that the cache and
  // `found` get, or the failure load() gives.
  Outcome settle(const std::string& path, const DiskFile& disk, DiskRead& read, Known& known, CachedDocument& found);

  std::unordered_map<std::string, CachedDocument> entries_;
};

std::mutex& engineMutex();
DocumentCache& documentCache();

}  // namespace profile::detail
