/*
 * Keeps the per-folder registry of FolderCodec objects, keyed by normalized path without a
 * trailing slash. It also holds the helpers that turn an engine path into its disk path and
 * content into sealed disk bytes. The public functions take engineMutex() themselves, while the
 * detail functions expect the caller to hold it. A raw write or a forced rewrite is recorded in
 * the open transaction's view; outside one, a raw write replaces the file at once.
 */
#include "profile/folder_codec.h"

#include "profile/data_folder_names.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/file_io.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "profile/document_cache.h"
#include "profile/transaction_view.h"

namespace profile {

namespace {

// Folder (normalized, no trailing "/") → its codec; guarded by engineMutex().
std::map<std::string, std::shared_ptr<const FolderCodec>>& codecs() {
  static std::map<std::string, std::shared_ptr<const FolderCodec>> registered;
  return registered;
}

std::string folderKey(const Text& directory) {
  // The trailing slash is stripped before normalizing, so "/a/b/" and "/a/b" share one key,
  // matching the parentOf() lookups below.
  return platform::normalizePath(platform::withoutTrailingSlash(directory));
}

}  // namespace

void setFolderCodec(const Text& directory, std::shared_ptr<const FolderCodec> codec) {
  std::lock_guard lock(detail::engineMutex());
  if (codec == nullptr) {
    codecs().erase(folderKey(directory));
  } else {
    codecs()[folderKey(directory)] = std::move(codec);
  }
  // The cache is cleared on every call, even one removing a codec that was never set.
  detail::documentCache().clear();
}

std::shared_ptr<const FolderCodec> folderCodec(const Text& directory) {
  std::lock_guard lock(detail::engineMutex());
  auto found = codecs().find(folderKey(directory));
  return found == codecs().end() ? nullptr : found->second;
}

Outcome writeRawFile(const Text& path, std::string_view bytes) {
  if (path.empty() || path.find('\0') != Text::npos) {
    return detail::noteOutcome(Outcome::failure(path.empty() ? ENOENT : EINVAL, "write " + path));
  }
  const std::string full = platform::normalizePath(path);
  std::lock_guard lock(detail::engineMutex());
  if (detail::TransactionView* view = detail::currentView()) {
    // The entry is created when the view has none. Its document is dropped, so the commit takes
    // the raw bytes and writes them byte for byte.
    detail::ViewedFile& file = view->files[full];
    file.exists = true;
    file.changed = true;
    file.fromCache = false;
    file.document.reset();
    file.raw = std::string(bytes);
    return Outcome::success();
  }
  // Forgotten before the replace, so no parse of the old content is read afterwards.
  detail::documentCache().forget(full);
  return platform::replaceFile(full, bytes, temporaryFileNames);
}

Outcome rewriteInTransaction(const Text& path) {
  std::lock_guard lock(detail::engineMutex());
  detail::TransactionView* view = detail::currentView();
  if (view == nullptr) {
    return Outcome::success();
  }
  detail::ViewedFile* file = nullptr;
  if (Outcome touched = detail::touchFile(*view, platform::normalizePath(path), file); !touched) {
    return detail::noteOutcome(touched);
  }
  // A file gone in the view, or missing on disk, is left unchanged, so the commit writes nothing
  // for it.
  if (file->exists) {
    file->changed = true;
  }
  return Outcome::success();
}

}  // namespace profile

namespace profile::detail {

std::shared_ptr<const FolderCodec> codecOfFolder(const std::string& folder) {
  auto found = codecs().find(folder);
  return found == codecs().end() ? nullptr : found->second;
}

DiskFile diskFileOf(const std::string& path) {
  // Without a codec, or when the codec leaves this name alone, the disk file is the engine path
  // itself.
  DiskFile disk{path, std::string(platform::nameOf(path)), nullptr};
  auto found = codecs().find(platform::parentOf(path));
  if (found == codecs().end()) {
    return disk;
  }
  Text diskName = found->second->diskNameOf(disk.name);
  if (diskName.empty()) {
    return disk;
  }
  const std::string folder = platform::parentOf(path);
  // A file in the root folder gets "/" + name rather than "//" + name.
  disk.path = (folder == "/" ? folder : folder + "/") + diskName;
  disk.name = std::move(diskName);
  disk.codec = found->second;
  return disk;
}

Outcome diskBytesOf(const DiskFile& disk, std::string& content, std::string& bytes) {
  if (disk.codec == nullptr) {
    bytes = std::move(content);
    return Outcome::success();
  }
  Outcome sealed = disk.codec->seal(disk.name, content, bytes);
  // The plain content is wiped once sealed, whether sealing succeeded or not. Without a codec it
  // is moved into bytes instead.
  platform::wipe(content);
  return sealed;
}

}  // namespace profile::detail
