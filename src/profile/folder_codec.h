// FolderCodec: the form a data folder's files take on disk when it is not the profile engine's own.
// The engine (profile.h, file_transaction.h, file_operations.h) always works on whole files under
// their own names ("data3.db"); a codec registered for a folder maps such a name to the name the file
// has on disk there ("data3.qvs"), opens the bytes read from disk into the file's content, and seals
// the content into the bytes written. Reads of the parse cache, the writes of a commit (its temporary
// files too: a temporary file is sealed for its target), single-file replacements, removals, renames
// (inside a transaction a renamed file is written again under its new name, never renamed on disk),
// existence checks and counting all go through it, so nothing above the engine knows the difference.
// The journal holds names only; recovery renames and removes files as they are. A file a commit
// writes in a codec's form takes the place of a file under its engine name, which the same commit
// removes: a folder changes form in one transaction by setting its codec before the commit.
//
// Raw files (writeRawFile) are the exception: written byte for byte under the exact path given,
// through an open transaction like any other change, for files that are not profile files (a key
// file) or for changing a folder's form within one transaction.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "platform/text.h"

namespace profile {

class FolderCodec {
 public:
  virtual ~FolderCodec() = default;
  // The disk name of the file the engine calls `name` (no folder); empty when this codec leaves that
  // file as it is (its disk name is `name`).
  virtual Text diskNameOf(std::string_view name) const = 0;
  // The engine's name of the file called `diskName` on disk; empty for a file not in this form.
  virtual Text nameOf(std::string_view diskName) const = 0;
  // Opens in place the file stored as `diskName` whose bytes on disk `bytes` holds: `plain` gets the
  // part of `bytes` that then holds the file's content. `bytes` is the caller's to wipe afterwards,
  // whether or not it opened. A failure names the file; `plain` is then empty. The engine may call
  // open() on two threads at once (on different files), never beside seal() or the codec's end.
  virtual Outcome open(std::string_view diskName, std::string& bytes, std::string_view& plain) const = 0;
  // `bytes` gets what is written to disk as `diskName` for the content `plain`.
  virtual Outcome seal(std::string_view diskName, std::string_view plain, std::string& bytes) const = 0;
};

// Makes `codec` the form of the files of `directory` (with or without its trailing "/") from now on,
// replacing any other; a null codec leaves the files as they are. Everything parsed is forgotten, so
// no content read in one form is seen through another.
void setFolderCodec(const Text& directory, std::shared_ptr<const FolderCodec> codec);
// The codec of `directory`, or null.
std::shared_ptr<const FolderCodec> folderCodec(const Text& directory);

// Writes `bytes` as the whole file at `path`, exactly, no codec involved: inside an open transaction
// with its commit, outside one at once (atomically replaced, synced). Fails naming the file.
[[nodiscard]] Outcome writeRawFile(const Text& path, std::string_view bytes);

// Marks the file at `path` (an engine name) as written by the open transaction, so that its commit
// writes it again, in the folder's form at that time, even when nothing in it changed. Success and
// nothing done for a missing file or outside a transaction.
[[nodiscard]] Outcome rewriteInTransaction(const Text& path);

}  // namespace profile

namespace profile::detail {

// Where the file the engine calls `path` (normalized) lies on disk, and the codec between.
struct DiskFile {
  std::string path;
  std::string name;  // the disk name, no folder
  std::shared_ptr<const FolderCodec> codec;  // null: the bytes on disk are the content
};
// Called under engineMutex(): the codec of the normalized `folder`, or null.
std::shared_ptr<const FolderCodec> codecOfFolder(const std::string& folder);
// Called under engineMutex().
DiskFile diskFileOf(const std::string& path);
// The disk bytes of `content` for `disk`; `content` is wiped when a codec sealed it.
[[nodiscard]] Outcome diskBytesOf(const DiskFile& disk, std::string& content, std::string& bytes);

}  // namespace profile::detail
