#include "profile/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"
#include "profile/document_cache.h"
#include "profile/folder_codec.h"
#include "profile/profile_text.h"
#include "profile/transaction_view.h"

namespace profile {

namespace {

using detail::CachedDocument;
using detail::hasLineBreak;
using detail::lookupName;
using detail::ProfileDocument;
using detail::skipLeadingControls;
using detail::storableName;

// The normalized path, or nothing when the path is empty or holds a NUL byte.
std::optional<std::string> filePath(std::string_view path) {
  path = skipLeadingControls(path);
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return platform::normalizePath(path);
}

// A new file can be made at `path`: its folder is there.
Outcome folderExists(const std::string& path) {
  const std::string folder = platform::parentOf(path);
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) {
    return Outcome::failure(errno, "write " + path);
  }
  return S_ISDIR(status.st_mode) ? Outcome::success() : Outcome::failure(ENOTDIR, "write " + path);
}

// A document a ProfileReading holds never changes under it: the change goes to a copy.
void unshare(std::shared_ptr<ProfileDocument>& document) {
  if (document != nullptr && document->isRead()) {
    document = std::make_shared<ProfileDocument>(*document);
  }
}

// Applies `change` to the document of `path` and stores the result: in the open transaction's view,
// or on disk at once. `change` returns whether it changed the document. With `create`, a missing
// file starts empty; without, a missing file is left missing and the call succeeds.
template <typename Change>
Outcome changeDocument(const std::string& path, bool create, Change change) {
  std::lock_guard lock(detail::engineMutex());
  if (detail::TransactionView* view = detail::currentView()) {
    detail::ViewedFile* file = nullptr;
    if (Outcome touched = detail::touchFile(*view, path, file); !touched) {
      return touched;
    }
    if (!file->exists) {
      if (!create) {
        return Outcome::success();
      }
      if (Outcome folder = folderExists(path); !folder) {
        return folder;
      }
      file->document = std::make_shared<ProfileDocument>();
      file->exists = true;
      file->changed = true;
    }
    unshare(file->document);
    if (change(*file->document)) {
      file->changed = true;
    }
    return Outcome::success();
  }

  CachedDocument entry;
  if (Outcome taken = detail::documentCache().take(path, entry); !taken) {
    return taken;
  }
  const bool existed = entry.document != nullptr;
  if (!existed) {
    if (!create) {
      return Outcome::success();
    }
    entry.document = std::make_shared<ProfileDocument>();
  }
  unshare(entry.document);
  if (!change(*entry.document)) {
    if (existed) {
      detail::documentCache().put(path, std::move(entry));
    }
    return Outcome::success();
  }
  const detail::DiskFile disk = detail::diskFileOf(path);
  std::string content = entry.document->bytes();
  std::string bytes;
  if (Outcome prepared = detail::diskBytesOf(disk, content, bytes); !prepared) {
    return prepared;
  }
  if (Outcome replaced = platform::replaceFile(disk.path, bytes, temporaryFileNames); !replaced) {
    return replaced;
  }
  detail::documentCache().putWritten(path, std::move(entry.document), std::move(bytes));
  return Outcome::success();
}

}  // namespace

namespace {

// Points `document` at the document of `path` as the calling thread sees it (its open transaction's
// view, or the disk), or at null when there is no file; fails when the file cannot be read. Called
// under engineMutex(). Inside a transaction the first read takes the file into the view: the
// transaction then reads a snapshot that needs no further look at the disk, which spares a listing
// or a compaction one stat per value.
Outcome documentForReading(const std::string& path, std::shared_ptr<ProfileDocument>& document) {
  document.reset();
  if (detail::TransactionView* view = detail::currentView(); view != nullptr) {
    detail::ViewedFile* file = nullptr;
    if (Outcome touched = detail::touchFile(*view, path, file); !touched) {
      return touched;
    }
    if (file->exists) {
      document = file->document;
    }
    return Outcome::success();
  }
  CachedDocument entry;
  Outcome loaded = detail::documentCache().load(path, entry);
  document = std::move(entry.document);
  return loaded;
}

// The document for a read that tells no failure: a file that cannot be read reads as missing.
std::shared_ptr<ProfileDocument> documentOrNothing(const std::string& path) {
  std::shared_ptr<ProfileDocument> document;
  return documentForReading(path, document).ok() ? document : nullptr;
}

// The failed read of `file` (the engine's name of `path`) as the reader tells it: named by the path,
// or, for a file its folder's codec could not open, as the codec names it (its disk name).
Outcome readFailure(Outcome read, const std::string& file, const Text& path) {
  return detail::diskFileOf(file).codec != nullptr ? read : Outcome::failure(read.error, "read " + path);
}

// The document of `path` as the calling thread sees it, nullptr for a missing file; a file that
// cannot be read fails as readFailure() tells. The caller holds the engine's lock.
Outcome documentNamed(const Text& path, std::shared_ptr<ProfileDocument>& document) {
  const std::optional<std::string> file = filePath(path);
  if (!file) {
    return Outcome::failure(ENOENT, "read " + path);
  }
  if (Outcome read = documentForReading(*file, document); !read) {
    return readFailure(read, *file, path);
  }
  return Outcome::success();
}

// The values of `keys` in the section named `section` of `document`, with one look-up of the
// section: found[i] gets the value of keys[i], and keeps what it held when there is none. The
// caller holds the engine's lock, since a look-up may build the document's key index.
template <typename Value>
void valuesIn(const ProfileDocument& document, std::string_view section, std::span<const std::string_view> keys,
              std::span<Value> found) {
  const std::optional<std::uint32_t> where = document.findSection(section);
  if (!where) {
    return;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (const std::optional<std::string_view> keyName = lookupName(keys[i])) {
      found[i] = document.valueAt(*where, *keyName).value_or(std::string_view());
    }
  }
}

}  // namespace

Text readValue(const Text& path, const Text& section, const Text& key) {
  const std::optional<std::string> file = filePath(path);
  const std::optional<std::string_view> sectionName = lookupName(section);
  const std::optional<std::string_view> keyName = lookupName(key);
  if (!file || !sectionName || !keyName) {
    return {};
  }
  std::lock_guard lock(detail::engineMutex());
  const std::shared_ptr<ProfileDocument> document = documentOrNothing(*file);
  if (document == nullptr) {
    return {};
  }
  return document->value(*sectionName, *keyName).value_or(Text());
}

void readValues(const Text& path, std::string_view section, std::span<const std::string_view> keys,
                std::span<Text> found) {
  for (Text& value : found) {
    value.clear();
  }
  const std::optional<std::string> file = filePath(path);
  const std::optional<std::string_view> sectionName = lookupName(section);
  if (!file || !sectionName) {
    return;
  }
  std::lock_guard lock(detail::engineMutex());
  const std::shared_ptr<ProfileDocument> document = documentOrNothing(*file);
  if (document == nullptr) {
    return;
  }
  valuesIn(*document, *sectionName, keys, found);
}

bool sectionExists(const Text& path, const Text& section) {
  const std::optional<std::string> file = filePath(path);
  const std::optional<std::string_view> sectionName = lookupName(section);
  if (!file || !sectionName) {
    return false;
  }
  std::lock_guard lock(detail::engineMutex());
  const std::shared_ptr<ProfileDocument> document = documentOrNothing(*file);
  return document != nullptr && document->hasSection(*sectionName);
}

std::vector<int> numberedSections(const Text& path) {
  std::vector<int> sections;
  // A file that cannot be read holds none.
  static_cast<void>(numberedSections(path, sections));
  return sections;
}

namespace {

Outcome writeValueNow(const Text& path, const Text& section, const Text& key, const Text& value) {
  const std::optional<std::string> file = filePath(path);
  const std::optional<std::string_view> sectionName = storableName(section, ']');
  const std::optional<std::string_view> keyName = storableName(key, '=');
  if (!file || !sectionName || !keyName || hasLineBreak(value)) {
    return Outcome::failure(EINVAL, "write " + path);
  }
  return changeDocument(*file, true,
                        [&](ProfileDocument& document) { return document.setValue(*sectionName, *keyName, value); });
}

Outcome writeValuesNow(const Text& path, std::string_view section, std::span<const std::string_view> keys,
                       std::span<const std::string_view> values) {
  const std::optional<std::string> file = filePath(path);
  const std::optional<std::string_view> sectionName = storableName(section, ']');
  if (!file || !sectionName) {
    return Outcome::failure(EINVAL, "write " + path);
  }
  std::vector<std::string_view> keyNames;
  keyNames.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::optional<std::string_view> keyName = storableName(keys[i], '=');
    if (!keyName || hasLineBreak(values[i])) {
      return Outcome::failure(EINVAL, "write " + path);
    }
    keyNames.push_back(*keyName);
  }
  if (keyNames.empty()) {
    return Outcome::success();
  }
  return changeDocument(*file, true,
                        [&](ProfileDocument& document) { return document.setValues(*sectionName, keyNames, values); });
}

Outcome deleteSectionNow(const Text& path, const Text& section) {
  const std::optional<std::string> file = filePath(path);
  const std::optional<std::string_view> sectionName = lookupName(section);
  if (!file || !sectionName) {
    return Outcome::failure(EINVAL, "write " + path);
  }
  return changeDocument(*file, false, [&](ProfileDocument& document) { return document.removeSection(*sectionName); });
}

Outcome renameSectionNow(const Text& path, const Text& from, const Text& to) {
  const std::optional<std::string> file = filePath(path);
  const std::optional<std::string_view> fromName = lookupName(from);
  const std::optional<std::string_view> toName = storableName(to, ']');
  if (!file || !fromName || !toName) {
    return Outcome::failure(EINVAL, "write " + path);
  }
  bool taken = false;
  Outcome done = changeDocument(*file, false, [&](ProfileDocument& document) {
    if (detail::sameName(*fromName, *toName)) {
      return false;
    }
    taken = document.hasSection(*toName);
    return !taken && document.renameSection(*fromName, *toName);
  });
  return taken ? Outcome::failure(EEXIST, "write " + *file) : done;
}

Outcome renumberSectionsNow(const Text& path, int count, const std::vector<Text>& keys, std::vector<int>& renamed) {
  const std::optional<std::string> file = filePath(path);
  std::vector<std::string_view> keyNames;
  for (const Text& key : keys) {
    const std::optional<std::string_view> keyName = storableName(key, '=');
    if (!keyName) {
      return Outcome::failure(EINVAL, "write " + path);
    }
    keyNames.push_back(*keyName);
  }
  if (!file) {
    return Outcome::failure(EINVAL, "write " + path);
  }
  return changeDocument(*file, false, [&](ProfileDocument& document) {
    renamed = document.renumberSections(count, keyNames);
    return !renamed.empty();
  });
}

}  // namespace

Outcome renumberSections(const Text& path, int count, const std::vector<Text>& keys, std::vector<int>* renamed) {
  std::vector<int> numbers;
  Outcome done = detail::noteOutcome(renumberSectionsNow(path, count, keys, numbers));
  if (renamed != nullptr) {
    *renamed = done ? std::move(numbers) : std::vector<int>();
  }
  return done;
}

Outcome renameSection(const Text& path, const Text& from, const Text& to) {
  return detail::noteOutcome(renameSectionNow(path, from, to));
}

Outcome writeValue(const Text& path, const Text& section, const Text& key, const Text& value) {
  return detail::noteOutcome(writeValueNow(path, section, key, value));
}

Outcome writeValues(const Text& path, std::string_view section, std::span<const std::string_view> keys,
                    std::span<const std::string_view> values) {
  return detail::noteOutcome(writeValuesNow(path, section, keys, values));
}

Outcome deleteSection(const Text& path, const Text& section) {
  return detail::noteOutcome(deleteSectionNow(path, section));
}

NumberedSectionsExtent numberedSectionsExtent(const Text& path) {
  const std::optional<std::string> file = filePath(path);
  if (!file) {
    return {};
  }
  std::lock_guard lock(detail::engineMutex());
  const std::shared_ptr<ProfileDocument> document = documentOrNothing(*file);
  if (document == nullptr) {
    return {};
  }
  const std::vector<int>& numbers = document->numberedSections();
  return {numbers.size(), numbers.empty() ? 0 : numbers.back()};
}

int highestNumberedSection(const Text& path) {
  return numberedSectionsExtent(path).highest;
}

ProfileReading::ProfileReading() = default;
ProfileReading::~ProfileReading() = default;
ProfileReading::ProfileReading(const ProfileReading&) = default;
ProfileReading& ProfileReading::operator=(const ProfileReading&) = default;

Text ProfileReading::value(const Text& section, const Text& key) const {
  const std::optional<std::string_view> sectionName = lookupName(section);
  const std::optional<std::string_view> keyName = lookupName(key);
  if (document_ == nullptr || !sectionName || !keyName) {
    return {};
  }
  // A look-up may build the document's key index, which other readers share.
  std::lock_guard lock(detail::engineMutex());
  return document_->value(*sectionName, *keyName).value_or(Text());
}

void ProfileReading::values(std::string_view section, std::span<const std::string_view> keys,
                            std::span<std::string_view> found) const {
  std::fill(found.begin(), found.end(), std::string_view());
  const std::optional<std::string_view> sectionName = lookupName(section);
  if (document_ == nullptr || !sectionName) {
    return;
  }
  // A look-up may build the document's key index, which other readers share.
  std::lock_guard lock(detail::engineMutex());
  valuesIn(*document_, *sectionName, keys, found);
}

bool ProfileReading::hasSection(const Text& section) const {
  const std::optional<std::string_view> sectionName = lookupName(section);
  std::lock_guard lock(detail::engineMutex());
  return document_ != nullptr && sectionName && document_->hasSection(*sectionName);
}

std::vector<int> ProfileReading::numberedSections() const {
  std::lock_guard lock(detail::engineMutex());
  return document_ == nullptr ? std::vector<int>() : document_->numberedSections();
}

Outcome readProfile(const Text& path, ProfileReading& reading) {
  reading.document_.reset();
  std::lock_guard lock(detail::engineMutex());
  std::shared_ptr<ProfileDocument> document;
  if (Outcome read = documentNamed(path, document); !read) {
    return read;
  }
  if (document != nullptr) {
    document->markRead();
  }
  reading.document_ = std::move(document);
  return Outcome::success();
}

Outcome numberedSections(const Text& path, std::vector<int>& sections) {
  sections.clear();
  std::lock_guard lock(detail::engineMutex());
  std::shared_ptr<ProfileDocument> document;
  if (Outcome read = documentNamed(path, document); !read) {
    return read;
  }
  if (document != nullptr) {
    sections = document->numberedSections();
  }
  return Outcome::success();
}

Outcome readProfiles(const std::vector<Text>& paths, std::vector<ProfileReading>& readings) {
  readings.clear();
  std::vector<std::string> files;
  files.reserve(paths.size());
  for (const Text& path : paths) {
    const std::optional<std::string> file = filePath(path);
    if (!file) {
      break;
    }
    files.push_back(*file);
  }
  std::lock_guard lock(detail::engineMutex());
  std::vector<std::shared_ptr<ProfileDocument>> documents;
  Outcome read = Outcome::success();
  if (detail::currentView() != nullptr) {
    // Inside a transaction every file is taken into its view, one by one.
    for (const std::string& file : files) {
      std::shared_ptr<ProfileDocument> document;
      if (read = documentForReading(file, document); !read) {
        break;
      }
      documents.push_back(std::move(document));
    }
  } else {
    read = detail::documentCache().loadAll(files, documents);
  }
  // documents.size() is the index of the path that failed.
  if (!read) {
    return readFailure(read, files[documents.size()], paths[documents.size()]);
  }
  if (files.size() < paths.size()) {
    return Outcome::failure(ENOENT, "read " + paths[files.size()]);
  }
  readings.resize(documents.size());
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (documents[i] != nullptr) {
      documents[i]->markRead();
    }
    readings[i].document_ = std::move(documents[i]);
  }
  return Outcome::success();
}

void forgetParsedProfiles() {
  std::lock_guard lock(detail::engineMutex());
  detail::documentCache().clear();
}

}  // namespace profile
